/*
 * Shows a grid of journal lines, filled through Escribir_Linea or by hand, and books them into the
 * current year's journal. The five box lists run in parallel: index i is the same line in each,
 * and the boxes' object names carry that index too. Contabilizar collects the texts of the whole
 * grid, leaves checking and writing to AgregarLibro::Contabilizar, and turns the resulting state
 * into a message. An account search goes out through Buscar_Cuenta to the accounts window, and the
 * choice comes back through Recibir_Cuenta.
 */
#include "journal/frmagregarlibro.h"

#include "platform/os/programfolder.h"
#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

FrmAgregarLibro::FrmAgregarLibro(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmAgregarLibro"));
    setWindowTitle(QStringLiteral("Agregar a Contabilidad"));
    // This changes the working directory of the whole process, not just of this window, so
    // relative paths used elsewhere are affected too.
    QDir::setCurrent(os::programFolder());

    auto *rejilla = new QGridLayout;
    const char *const Titulos[5] = {"Fecha", "Cuenta", "Descripcion", "Debe", "Haber"};
    for (int c = 0; c < 5; ++c) {
        auto *l = new QLabel(QString::fromLatin1(Titulos[c]), this);
        l->setObjectName(QStringLiteral("Label_%1").arg(c));
        rejilla->addWidget(l, 0, c);
    }
    // Arrays, Nombres, Limites and Titulos share one column order; a column added or moved must
    // change in all four, as well as in the loop bounds and the stretch factors.
    QList<QLineEdit *> *const Arrays[5] = {&TxtFecha, &TxtCuenta, &TxtDescripcion, &TxtDebe, &TxtHaber};
    const char *const Nombres[5] = {"TxtFecha", "TxtCuenta", "TxtDescripcion", "TxtDebe", "TxtHaber"};
    // The 9 and the 50 equal Diario::LargoCuenta and Diario::LargoDescripcion, so they have to
    // change together.
    const int Limites[5] = {0, 9, 50, 0, 0};
    for (int i = 0; i < Lineas; ++i) {
        for (int c = 0; c < 5; ++c) {
            // The name is column plus line, such as "TxtDebe_2". Contabilizar rebuilds it to find
            // the box at fault, so the format must stay the same in both places.
            auto *caja = ui::lineBox(QStringLiteral("%1_%2").arg(QString::fromLatin1(Nombres[c])).arg(i), Limites[c],
                                     c >= 3, this);
            caja->setReadOnly(false);
            caja->setAccessibleName(QStringLiteral("%1 linea %2").arg(QString::fromLatin1(Titulos[c])).arg(i));
            ui::installFocusColour(caja);
            // Needed for the F1 and F2 keys, which eventFilter handles for the boxes.
            caja->installEventFilter(this);
            // Grid row 0 holds the titles, so line i sits in row i + 1.
            rejilla->addWidget(caja, i + 1, c);
            Arrays[c]->append(caja);
        }
    }
    // The description gets four shares of the spare width and the other four columns one each, so
    // it takes half.
    rejilla->setColumnStretch(2, 4);
    for (int c : {0, 1, 3, 4})
        rejilla->setColumnStretch(c, 1);

    auto *botones = new QHBoxLayout;
    const char *const Iconos[2] = {"grabar", "cancelar"};
    const char *const Accesibles[2] = {"Agregar las lineas a contabilidad", "Cancelar sin agregar nada"};
    for (int i = 0; i < 2; ++i) {
        QToolButton *b = ui::pictureButton(QStringLiteral("CmdACont_%1").arg(i), QString::fromLatin1(Iconos[i]),
                                           QString(), this);
        b->setAccessibleName(QString::fromLatin1(Accesibles[i]));
        // `i` is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdACont_Click(i); });
        botones->addWidget(b);
        CmdACont << b;
    }
    botones->addStretch();

    LblAyuda = new QLabel(QStringLiteral("Pulsando F2 en \"Cuenta\" se abre la ventana de cuentas | F1 en \"Fecha\" se "
                                         "introduce la fecha del dia automaticamente"),
                          this);
    LblAyuda->setObjectName(QStringLiteral("LblAyuda"));
    LblAyuda->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rejilla);
    layout->addLayout(botones);
    layout->addStretch();
    layout->addWidget(LblAyuda);
}

// Reuses the window when the parent already has one. Nothing is cleared here, so a caller that
// wants other lines must write them itself.
FrmAgregarLibro *FrmAgregarLibro::Mostrar(FrmPadre &padre)
{
    FrmAgregarLibro *ventana = padre.hija<FrmAgregarLibro>();
    if (!ventana)
        ventana = new FrmAgregarLibro(padre);
    padre.mostrarHija(ventana, true, true);
    return ventana;
}

void FrmAgregarLibro::Escribir_Linea(int i, const AgregarLibro::LineaCajas &linea)
{
    // An index outside the grid is ignored. Linea makes no such check, so its callers must stay
    // within 0 and Lineas - 1.
    if (i < 0 || i >= Lineas)
        return;
    TxtFecha[i]->setText(linea.Fecha);
    TxtCuenta[i]->setText(linea.Cuenta);
    TxtDescripcion[i]->setText(linea.Descripcion);
    TxtDebe[i]->setText(linea.Debe);
    TxtHaber[i]->setText(linea.Haber);
}

AgregarLibro::LineaCajas FrmAgregarLibro::Linea(int i) const
{
    return {TxtFecha[i]->text(), TxtCuenta[i]->text(), TxtDescripcion[i]->text(), TxtDebe[i]->text(),
            TxtHaber[i]->text()};
}

void FrmAgregarLibro::CmdACont_Click(int Index)
{
    if (Index == 0)
        Contabilizar();
    else if (Index == 1)
        Cancelar();
}

void FrmAgregarLibro::Contabilizar()
{
    QList<AgregarLibro::LineaCajas> lineas;
    for (int i = 0; i < Lineas; ++i)
        lineas << Linea(i);
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // A connection that did not open is turned into an ErrorBase result, so the switch below
    // reports it like any other data base failure.
    const AgregarLibro::Resultado r = conexion.isOpen()
                                          ? AgregarLibro::Contabilizar(padre_.sesion, conexion, padre_.sesion.AnoActual, lineas)
                                          : AgregarLibro::Resultado{AgregarLibro::Resultado::Estado::ErrorBase, 0, 0,
                                                                    -1, {}, conexion.lastError()};
    using E = AgregarLibro::Resultado::Estado;
    switch (r.estado) {
    case E::Agregado:
        // Only success closes the window; the other states leave it open with the typed lines, so
        // the user can correct them and try again.
        close();
        ui::msgBox(QStringLiteral("Los datos se han agregado correctamente."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Insercion Correcta"));
        return;
    case E::LineaErronea:
        ui::msgBox(r.mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        if (QLineEdit *caja = findChild<QLineEdit *>(QStringLiteral("%1_%2").arg(r.caja).arg(r.linea)))
            caja->setFocus();
        return;
    case E::SinLineas:
        ui::msgBox(r.mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Agregar a Contabilidad"));
        return;
    case E::SinTabla:
    case E::ErrorBase:
        ui::msgBox(r.mensaje, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    }
}

void FrmAgregarLibro::Cancelar()
{
    // The sales document editor closes too, through its own closing steps.
    for (QMdiSubWindow *sub : padre_.mdiArea()->subWindowList()) {
        // The class is tested by name, so this file does not need that window's header.
        // subWindowList returns a copy, so closing windows inside the loop does not disturb it,
        // and a subwindow may have no inner widget.
        if (QWidget *w = sub->widget(); w && w->inherits("FrmAgregar"))
            w->close();
    }
    close();
}

void FrmAgregarLibro::Buscar_Cuenta(int i)
{
    FrmCuentas *picker = FrmCuentas::Mostrar(padre_);
    // This text and the index identify the request; Recibir_Cuenta accepts an answer only with the
    // same text, so the two must change together.
    picker->Llamado = QStringLiteral("agregarlibro");
    picker->Indice = qint16(i);
    PlanContable::Filtro filtro = PlanContable::Por_Codigo(QString());
    // What is already typed becomes a prefix pattern: "430" gives "430%", and an empty box gives
    // "%", which matches every code.
    filtro.codigo = TxtCuenta[i]->text() + QStringLiteral("%");
    filtro.sumas = false;
    picker->Mostrar_Cuentas(filtro);
    for (int b = 0; b <= 6; ++b)
        picker->CmdCliente[b]->setEnabled(false);
}

void FrmAgregarLibro::Recibir_Cuenta(const QString &llamado, qint16 indice, const QString &codigo,
                                     const QString &nombre)
{
    // Answers meant for another caller, or with an index outside the grid, are dropped without a
    // message.
    if (llamado != QLatin1String("agregarlibro") || indice < 0 || indice >= Lineas)
        return;
    TxtCuenta[indice]->setText(codigo);
    // The account's name replaces whatever description the line had.
    TxtDescripcion[indice]->setText(nombre);
}

bool FrmAgregarLibro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // The cast gives null when the watched object is not a line edit; neither list contains
        // null, so the event goes on to the default handling.
        auto *caja = qobject_cast<QLineEdit *>(watched);
        if (tecla == Qt::Key_F2 && TxtCuenta.contains(caja)) {
            Buscar_Cuenta(int(TxtCuenta.indexOf(caja)));
            // Returning true stops the key here, so the box does not process it as well.
            return true;
        }
        if (tecla == Qt::Key_F1 && TxtFecha.contains(caja)) {
            TxtFecha[TxtFecha.indexOf(caja)]->setText(text::formatDate(os::hoy()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
