/*
 * Drives the list window of the income and expense book: a grid shows the rows, four boxes show
 * the current one, and seven buttons act on it. Form_Load opens the connection and lists the book,
 * and mostrarFila copies the current row into the boxes unless the user is editing. Agregar and
 * Modificar switch patron_ to editing and set nueva_, which tells Grabar whether to insert or to
 * update the row named by idModificado_. Saving, cancelling and closing return to browsing, which
 * must come before the boxes are refilled. LibroGI parses and writes the entries.
 */
#include "tax/frmlibrogi.h"

#include "platform/db/dates.h"
#include "platform/db/values.h"
#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/librogi.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

// Empty until the first save, which Agregar takes as a request for today's date.
QString FrmLibroGI::UltimaFecha;

namespace {

// The values are positions in Botones and CmdCliente and the Index of CmdCliente_Click, so all of
// them must change together.
enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };
// Follows the order of the SELECT list in listarLibro and of the grid headings; moving a field in
// one place only would show or save the wrong column.
enum Columna { ColId = 0, ColFecha, ColDescripcion, ColIngreso, ColGasto };

const QString FormatoImporte = QStringLiteral("###,##0.00");
const QString ErrorEntrada = QStringLiteral("Error en entrada de datos");

struct Caja {
    const char *etiqueta;
    int largo;
};
// Indexed like TxtCliente. The second member is the box's maximum length in characters, and
// entries 2 and 3 are the amounts.
const Caja Cajas[4] = {{" Fecha", 10}, {" Descripcion", LibroGI::LargoDescripcion}, {" Ingresos", 10}, {" Gastos", 10}};

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};
const BotonImagen Botones[7] = {
    {"agregar", "Agregar una entrada nueva"},
    {"modificar", "Modificar una entrada existente"},
    {"grabar", "Grabar datos, cuando estamos introduciendo una entrada"},
    {"buscar", "Buscar una o varias entradas, por su descripcion"},
    {"borrar", "Borrar una entrada"},
    {"cancelar", "Cancelar al introducir o modificar una entrada"},
    {"cerrar", "Cerrar esta ventana"},
};

}  // namespace

FrmLibroGI::FrmLibroGI(FrmPadre &padre) : padre_(padre), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmLibroGI"));
    setWindowTitle(QStringLiteral("Libro de Gastos e Ingresos"));

    auto *cajas = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *etiqueta = new QLabel(QString::fromLatin1(Cajas[i].etiqueta), this);
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        caja->setMaxLength(Cajas[i].largo);
        ui::setCaption(etiqueta, caja);
        // Boxes 2 and 3 hold amounts, so they alone are right-aligned and get the decimal comma
        // handling.
        if (i >= 2) {
            caja->setAlignment(Qt::AlignRight);
            ui::installDecimalComma(caja);
        }
        cajas->addWidget(etiqueta, 0, i);
        cajas->addWidget(caja, 1, i);
        TxtCliente << caja;
    }
    cajas->setColumnStretch(1, 1);

    auto *botones = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromLatin1(Botones[i].ayuda), this);
        // The index is captured by value because the click arrives long after the loop variable is
        // gone.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        botones->addWidget(b);
        CmdCliente << b;
    }
    botones->addStretch(1);

    DTA_Clientes = new QTableView(this);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    // The first function gives the cell text: a date that cannot be read gives an empty cell, and
    // nullopt marks a column with no format of its own. The second picks out the two amount
    // columns.
    auto *formato = new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
            if (c == ColFecha) {
                const auto dia = db::fromDbDate(valor);
                return dia ? text::formatDate(*dia) : QString();
            }
            if (c == ColIngreso || c == ColGasto)
                return db::moneyText(valor, FormatoImporte);
            return std::nullopt;
        },
        [](int c) { return c == ColIngreso || c == ColGasto; }, this);
    // The identifier is bound as column 0, where Modificar and Borrar read it to know which entry
    // they act on.
    enlazarGrid(DTA_Clientes,
                {QStringLiteral("ID_ES"), QStringLiteral("FECHA"), QStringLiteral("DESCRIPCION"),
                 QStringLiteral("INGRESOS"), QStringLiteral("GASTOS")},
                formato);

    // The navigation bar of the list.
    ADO_Clientes = barraDatos(QStringLiteral("ADO_Clientes"), QStringLiteral("Gastos e Ingresos"),
                              {QStringLiteral("Primera entrada"), QStringLiteral("Entrada anterior"),
                               QStringLiteral("Entrada siguiente"), QStringLiteral("Ultima entrada")});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cajas);
    layout->addLayout(botones);
    layout->addWidget(DTA_Clientes, 1);
    layout->addWidget(ADO_Clientes);

    // A QList of QToolButton pointers does not convert to one of QAbstractButton pointers, so the
    // list is copied item by item. The order is kept because BotonGrabar (2) and BotonCancelar (5)
    // are passed as positions in it.
    QList<QAbstractButton *> lista;
    for (QToolButton *b : std::as_const(CmdCliente))
        lista << b;
    patron_->setButtons(lista, BotonGrabar, BotonCancelar);
    QList<QWidget *> bloqueadas;
    for (QLineEdit *c : std::as_const(TxtCliente))
        bloqueadas << c;
    patron_->setLockedWidgets(bloqueadas);
    patron_->setList(DTA_Clientes);
    patron_->setEnterChain(TxtCliente);
    patron_->setBrowsing();
    setFocusProxy(DTA_Clientes);
}

FrmLibroGI *FrmLibroGI::Mostrar(FrmPadre &padre)
{
    FrmLibroGI *ventana = padre.hija<FrmLibroGI>();
    if (!ventana)
        ventana = new FrmLibroGI(padre);
    padre.mostrarHija(ventana);
    ventana->cargar();
    // A window already open may hold a half-typed entry; moving to the last row is skipped then,
    // so the current row stays the one being modified.
    if (!ventana->patron_->isEditing())
        ventana->irAlFinal();
    return ventana;
}

void FrmLibroGI::Form_Load()
{
    // emplace destroys any connection held from an earlier load before the new one takes its
    // place.
    conexion_.emplace(Configuracion::Conexion_Al_Cargar(padre_.sesion, ErrorEntrada));
    nueva_ = false;
    // Browsing is set before listing because mostrarFila leaves the boxes alone while editing.
    patron_->setBrowsing();
    listarLibro();
}

void FrmLibroGI::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save: an entry being typed is dropped.
    nueva_ = false;
    patron_->setBrowsing();
    descargar();
    event->accept();
}

// Lists the whole book when `contiene` is empty, otherwise the entries whose description contains
// it. Buscar passes the user's text here.
void FrmLibroGI::listarLibro(const QString &contiene)
{
    QString error;
    // The search text travels as a bound parameter, so a quote typed in it stays part of the text
    // and cannot break the statement.
    const QString where = contiene.isEmpty() ? QString() : QStringLiteral("DESC_ES LIKE ?");
    const QVariantList params = contiene.isEmpty() ? QVariantList() : QVariantList{ui::likeContaining(contiene)};
    // Book order: by date, entries of one day in the order they were made.
    if (!listar({QStringLiteral("ID_ES, FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES"), QStringLiteral("T_LIBROGI"), where,
                 params, {{QStringLiteral("FECHA_ES"), false, QStringLiteral("'0001-01-01'")}, {QStringLiteral("ID_ES"), false, {}}}},
                &error) &&
        conexion_ && conexion_->isOpen())
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorEntrada);
}

void FrmLibroGI::mostrarFila()
{
    if (patron_->isEditing())
        return;  // the boxes hold what is being typed
    const int fila = filaActual();
    // No current row, as in an empty book or a search without matches: the boxes are emptied so
    // that they do not keep the previous entry.
    if (fila < 0) {
        for (QLineEdit *c : std::as_const(TxtCliente))
            c->clear();
        return;
    }
    const auto dia = db::fromDbDate(valor(fila, ColFecha));
    TxtCliente[0]->setText(dia ? text::formatDate(*dia) : QString());
    // A description stored longer than its box (written by another path) is
    // shown whole; a save then names it.
    ui::setStoredText(TxtCliente[1], texto(fila, ColDescripcion), LibroGI::LargoDescripcion);
    TxtCliente[2]->setText(db::moneyText(valor(fila, ColIngreso), FormatoImporte));
    TxtCliente[3]->setText(db::moneyText(valor(fila, ColGasto), FormatoImporte));
}

void FrmLibroGI::CmdCliente_Click(int Index)
{
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscar: Buscar(); break;
    case BotonBorrar: Borrar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    default: break;
    }
}

// Starts a new entry. Nothing reaches the database until Grabar, which inserts because nueva_ is
// true.
void FrmLibroGI::Agregar()
{
    nueva_ = true;
    patron_->setEditing();
    for (QLineEdit *c : std::as_const(TxtCliente))
        c->clear();
    // mostrarFila may have shown a description longer than the limit, so the normal limit is set
    // again for the new text.
    TxtCliente[1]->setMaxLength(LibroGI::LargoDescripcion);
    // With an earlier save in this run, say "05/03/2024", the new entry repeats that date;
    // otherwise it gets today's. The focus then goes to the description, as the date is already
    // filled in.
    TxtCliente[0]->setText(UltimaFecha.isEmpty() ? text::formatDate(os::hoy()) : UltimaFecha);
    TxtCliente[1]->setFocus();
}

void FrmLibroGI::Modificar()
{
    const int fila = filaActual();
    if (fila < 0)
        return;  // an empty book has no entry to modify
    // The identifier is kept now, so Grabar updates this entry whatever row is current by then.
    // The boxes already hold its values from mostrarFila.
    idModificado_ = valor(fila, ColId).toInt();
    nueva_ = false;
    patron_->setEditing();
    TxtCliente[0]->setFocus();
}

// Parses the boxes, writes the entry and shows it in the list. Rejected input or a failed write
// leaves the window in edit mode with the text intact, so the user can correct it and save again.
void FrmLibroGI::Grabar()
{
    const auto leida = LibroGI::Leer_Apunte(TxtCliente[0]->text(), TxtCliente[1]->text(), TxtCliente[2]->text(),
                                            TxtCliente[3]->text());
    if (const auto *fallo = std::get_if<LibroGI::Error>(&leida)) {
        QString mensaje = QStringLiteral("Faltan datos por introducir");
        // Box to focus after the message. It stays 0 for a wrong date; missing data names no
        // single box, so the focus is not moved in that case.
        int caja = 0;
        switch (*fallo) {
        case LibroGI::Error::FaltanDatos: break;
        case LibroGI::Error::FechaIncorrecta:
            mensaje = QStringLiteral("La fecha no es correcta. Escríbela como DD/MM/AAAA");
            break;
        case LibroGI::Error::DescripcionLarga:
            mensaje = LibroGI::Descripcion_Larga();
            caja = 1;
            break;
        case LibroGI::Error::IngresoIncorrecto:
            mensaje = QStringLiteral("El importe de ingresos no es un número");
            caja = 2;
            break;
        case LibroGI::Error::GastoIncorrecto:
            mensaje = QStringLiteral("El importe de gastos no es un número");
            caja = 3;
            break;
        }
        ui::msgBox(mensaje, ui::Buttons::Ok, ui::Icon::Exclamation, ErrorEntrada);
        if (*fallo != LibroGI::Error::FaltanDatos)
            TxtCliente[caja]->setFocus();
        return;
    }
    // Runs only after the texts were accepted. It changes what the boxes show, not `entrada`,
    // which was parsed before.
    for (int i = 2; i < 4; ++i) {
        if (TxtCliente[i]->text().isEmpty())
            TxtCliente[i]->setText(QStringLiteral("0"));
    }
    const LibroGI::Entrada &entrada = std::get<LibroGI::Entrada>(leida);
    // Starts with the connection's own error, so the message has a reason even when no write is
    // attempted.
    QString error = conexion_ ? conexion_->lastError() : QString();
    std::optional<int> id;
    // Stays Error for a new entry and for a closed connection; both are then judged by `id` alone,
    // which is set only after a successful write.
    auto modificacion = LibroGI::Modificacion::Error;
    if (conexion_ && conexion_->isOpen()) {
        if (nueva_)
            id = LibroGI::Agregar_Entrada(*conexion_, entrada, &error);
        else if ((modificacion = LibroGI::Modificar_Entrada(*conexion_, idModificado_, entrada, &error)) ==
                 LibroGI::Modificacion::Hecha)
            id = idModificado_;
    }
    if (modificacion == LibroGI::Modificacion::NoExiste) {
        // Deleted at another station: there is nothing left to change, and
        // the list no longer shows it.
        ui::msgBox(QStringLiteral("No se ha podido grabar la entrada.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
                   ErrorEntrada);
        // Editing ends before the row is removed, because mostrarFila would otherwise keep the
        // vanished entry in the boxes.
        patron_->setBrowsing();
        quitarFila(filaActual());
        return;
    }
    if (!id) {
        // The window keeps its mode and what was typed.
        ui::msgBox(QStringLiteral("No se ha podido grabar la entrada.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
                   ErrorEntrada);
        return;
    }
    // Reached only after a successful write, so a rejected date never becomes the proposal for the
    // next entry.
    UltimaFecha = TxtCliente[0]->text();
    nueva_ = false;
    patron_->setBrowsing();
    // The entry is looked up by identifier, since a changed date may have moved it elsewhere in
    // the book order.
    mostrarGuardado(QStringLiteral("ID_ES = ?"), {*id});
    CmdCliente[BotonAgregar]->setFocus();
}

void FrmLibroGI::Buscar()
{
    // An empty answer lists the whole book again, which is also the way to leave a search.
    listarLibro(ui::inputBox(QStringLiteral("Introduce el la descripcion o parte de la descripcion a buscar"),
                             QStringLiteral("Busqueda de Entradas")));
}

// Deletes the current entry once the user confirms. The row leaves the grid only after the
// database has deleted it, so a failure leaves the list unchanged.
void FrmLibroGI::Borrar()
{
    const int fila = filaActual();
    if (!ui::confirmDelete(fila >= 0))
        return;
    QString error;
    if (!LibroGI::Borrar_Entrada(*conexion_, valor(fila, ColId).toInt(), &error)) {
        ui::msgBox(QStringLiteral("No se ha podido borrar la entrada.\n") + error, ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Error en Borrado"));
        return;
    }
    quitarFila(fila);
    irAlPrincipio();
}

void FrmLibroGI::Cancelar()
{
    nueva_ = false;
    // Must precede mostrarFila, which returns at once while editing and would leave the cancelled
    // text in the boxes.
    patron_->setBrowsing();
    mostrarFila();
}
