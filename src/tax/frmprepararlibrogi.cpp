/*
 * Shows a small form with one book entry prepared by a calling window, and writes it when the user
 * accepts. Mostrar finds or creates the window and fills its four boxes; CmdACont_Click leads to
 * Aceptar or closes. Aceptar parses the texts through LibroGI, opens a connection only for a valid
 * entry, and closes the window only after the insert succeeds. Every failure leaves the form open
 * with the typed text, so the user can try again.
 */
#include "tax/frmprepararlibrogi.h"

#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/librogi.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

namespace {

const QString ErrorTitulo = QStringLiteral("Error en entrada de datos");

// One box of the form. `importe` marks an amount, which is right-aligned, gets the decimal comma
// handling and has its length limited in a different way.
struct Caja {
    const char *etiqueta;
    int largo;
    bool importe;
};
// The order is that of TxtCliente, of the texts in Mostrar and of the arguments to Leer_Entrada.
const Caja Cajas[4] = {
    {" Fecha", 10, false},
    {" Descripción", LibroGI::LargoDescripcion, false},
    {" Ingresos", 10, true},
    {" Gastos", 10, true},
};

}  // namespace

FrmPrepararLibroGI::FrmPrepararLibroGI(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmPrepararLibroGI"));
    setWindowTitle(QStringLiteral("Datos para Libro de Gastos e Ingresos"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label1 = ui::heading(QStringLiteral("INSERTAR EN LIBRO G/I"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *cajas = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // The labels are decoded as UTF-8 because "Descripción" has an accented letter, which
        // Latin-1 decoding would turn into two wrong characters.
        auto *etiqueta = new QLabel(QString::fromUtf8(Cajas[i].etiqueta), Frame1);
        auto *caja = new QLineEdit(Frame1);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        ui::setCaption(etiqueta, caja);
        if (Cajas[i].importe) {
            // The caller's amount is shown whole; the limit holds for typing.
            ui::limitTypedLength(caja, Cajas[i].largo);
            caja->setAlignment(Qt::AlignRight);
            ui::installDecimalComma(caja);
        } else {
            // setMaxLength also cuts text set by the program, so a description from the caller
            // longer than LargoDescripcion is shortened here, unlike an amount.
            caja->setMaxLength(Cajas[i].largo);
        }
        ui::selectAllOnFocus(caja);
        cajas->addWidget(etiqueta, i, 0);
        cajas->addWidget(caja, i, 1);
        TxtCliente << caja;
    }
    // Room for about 40 average characters; the column of boxes takes its width from this one.
    TxtCliente[1]->setMinimumWidth(TxtCliente[1]->fontMetrics().averageCharWidth() * 40);

    // The Part's buttons carry no tooltips: their accessible names say what they do.
    const char *const iconos[2] = {"grabar", "cancelar"};
    const char *const nombres[2] = {"Introducir la entrada en el libro", "Cancelar"};
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        QToolButton *b =
            ui::pictureButton(QStringLiteral("CmdACont_%1").arg(i), QString::fromLatin1(iconos[i]), QString(), Frame1);
        // The tooltip passed above is empty, so this name is the only text that describes the
        // button to a screen reader.
        b->setAccessibleName(QString::fromUtf8(nombres[i]));
        connect(b, &QToolButton::clicked, this, [this, i] { CmdACont_Click(i); });
        botones->addWidget(b);
        CmdACont << b;
    }
    botones->addStretch(1);

    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(Label1);
    marco->addLayout(cajas);
    marco->addLayout(botones);

    ui::centreFrame(this, Frame1);
    setFocusProxy(TxtCliente[0]);
}

// Reuses the open window if there is one. Its four boxes are overwritten in either case, so
// corrections not yet accepted give way to the new caller's data.
FrmPrepararLibroGI *FrmPrepararLibroGI::Mostrar(FrmPadre &padre, const QString &descripcion, const QString &ingreso,
                                                const QString &gasto)
{
    FrmPrepararLibroGI *ventana = padre.hija<FrmPrepararLibroGI>();
    if (!ventana)
        ventana = new FrmPrepararLibroGI(padre);
    padre.mostrarHija(ventana, true, false);
    const QString textos[4] = {text::formatDate(os::hoy()), descripcion, ingreso, gasto};
    for (int i = 0; i < 4; ++i)
        ventana->TxtCliente[i]->setText(textos[i]);
    return ventana;
}

// Index 0 accepts; any other value closes without writing.
void FrmPrepararLibroGI::CmdACont_Click(int Index)
{
    if (Index == 0)
        Aceptar();
    else
        close();
}

// Validates, writes and closes, in that order. Each early return keeps the window open.
void FrmPrepararLibroGI::Aceptar()
{
    const auto leida = LibroGI::Leer_Entrada(TxtCliente[0]->text(), TxtCliente[1]->text(), TxtCliente[2]->text(),
                                             TxtCliente[3]->text());
    // get_if gives null when the texts were parsed into an Entrada, so this block runs only for
    // rejected input.
    if (const auto *error = std::get_if<LibroGI::Error>(&leida)) {
        switch (*error) {
        // Missing data may concern more than one box, so the focus is not directed to any.
        case LibroGI::Error::FaltanDatos:
            ui::msgBox(QStringLiteral("Introduce todos los datos"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("Faltan Datos"));
            return;
        case LibroGI::Error::FechaIncorrecta:
            ui::msgBox(QStringLiteral("La fecha no es correcta. Escríbela como DD/MM/AAAA"), ui::Buttons::Ok,
                       ui::Icon::Exclamation, ErrorTitulo);
            TxtCliente[0]->setFocus();
            return;
        case LibroGI::Error::DescripcionLarga:
            ui::msgBox(LibroGI::Descripcion_Larga(), ui::Buttons::Ok, ui::Icon::Exclamation, ErrorTitulo);
            TxtCliente[1]->setFocus();
            return;
        case LibroGI::Error::IngresoIncorrecto:
        // Both amount errors share one path; the flag picks the message and the box, 2 for income
        // and 3 for expense.
        case LibroGI::Error::GastoIncorrecto: {
            const bool ingreso = *error == LibroGI::Error::IngresoIncorrecto;
            ui::msgBox(ingreso ? QStringLiteral("El importe de ingresos no es un número")
                               : QStringLiteral("El importe de gastos no es un número"),
                       ui::Buttons::Ok, ui::Icon::Exclamation, ErrorTitulo);
            TxtCliente[ingreso ? 2 : 3]->setFocus();
            return;
        }
        }
        // Keeps any held error from reaching the std::get below, which would throw if the variant
        // did not contain an Entrada.
        return;
    }
    // The connection is local to this call and is released on return, so the form holds none while
    // the user types.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error = conexion.lastError();
    // The insert is tried only on an open connection. If opening failed, `error` still has the
    // text taken from the connection on the line above.
    if (!conexion.isOpen() || !LibroGI::Insertar_Entrada(conexion, std::get<LibroGI::Entrada>(leida), &error)) {
        ui::msgBox(QStringLiteral("No se ha podido introducir la entrada en el libro.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, ErrorTitulo);
        return;
    }
    ui::msgBox(QStringLiteral("Entrada introducida correctamente"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Entrada Correcta"));
    close();
}
