/*
 * Shows the chart of accounts of the open firm, edits it one row at a time, imports it from a text
 * file and hands a picked account to another window. CmdCliente_Click sends each button to its
 * handler, and the searches end in Mostrar_Cuentas, which drops a pending edit before it reads the
 * list. Agregar and Modificar start an edit that Grabar writes or Cancelar undoes; nueva_ tells
 * the two kinds apart. The caller's tag, line and receivers live in a child object of FrmPadre, so
 * they outlast the window. The connection is made in Form_Load, so methods that callers may use
 * early run cargar() first.
 */
#include "journal/frmcuentas.h"

#include "journal/cuentas.h"
#include "platform/db/money.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIdentityProxyModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values index Botones and CmdCliente, and end the buttons' object names, so they must stay in
// step with the table. They are not screen positions: BotonBuscarCodigo is 8 but stands fifth in
// the bar, as OrdenBarra says.
enum Boton {
    BotonAgregar = 0,
    BotonModificar,
    BotonGrabar,
    BotonBuscarNombre,
    BotonBorrar,
    BotonTodas,
    BotonCancelar,
    BotonCerrar,
    BotonBuscarCodigo,
};

const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloBusqueda = QStringLiteral("Busqueda de Cuentas");
const QString FormatoImporte = QStringLiteral("###,###,##0.00");

struct BotonImagen {
    const char *icono;
    const char *ayuda;
    const char *descripcion;  // what a screen reader adds where two buttons share their tooltip
};

// In the order of Boton. A null third text leaves the button without an accessible description;
// only the two searches, which share icon and tooltip, need one.
const BotonImagen Botones[9] = {
    {"agregar", "Agregar un nuevo cliente", nullptr},
    {"modificar", "Modificar un cliente existente", nullptr},
    {"grabar", "Grabar datos, cuando estamos introduciendo un cliente", nullptr},
    {"buscar", "Buscar uno o varios clientes, por su nombre", "Busca las cuentas cuyo nombre contiene un texto"},
    {"borrar", "Borrar un cliente", nullptr},
    {"clientes", "Mostrar Todos", nullptr},
    {"cancelar", "Cancelar al introducir o modificar un cliente", nullptr},
    {"cerrar", "Cerrar esta ventana", nullptr},
    {"buscar", "Buscar uno o varios clientes, por su nombre", "Busca las cuentas cuyo codigo empieza por un texto"},
};

// Left to right along the bar.
const int OrdenBarra[9] = {0, 1, 2, 3, 8, 5, 4, 6, 7};

// Column widths of the list, in twips.
const int AnchoColumna[4] = {1485, 6000, 1395, 1395};

// What outlives the window for the whole session: the last caller's tag and
// line, and the windows that receive a picked account.
class EstadoCuentas : public QObject {
public:
    using QObject::QObject;
    QString Llamado;
    qint16 Indice = 0;
    // Functions rather than window pointers: the window is asked for at the moment of the pick, so
    // it need not be loaded when its tag is registered, and no stale pointer is kept.
    QHash<QString, std::function<ReceptorCuenta *()>> receptores;
};

// Finds the state among the direct children of `padre`, or creates it there on first use, so it is
// deleted together with `padre`. The class declares no Q_OBJECT, which is why the search uses
// dynamic_cast and not qobject_cast or findChild.
EstadoCuentas &estado(FrmPadre &padre)
{
    for (QObject *hijo : padre.children()) {
        if (auto *e = dynamic_cast<EstadoCuentas *>(hijo))
            return *e;
    }
    return *new EstadoCuentas(&padre);
}

// A twip is 1/1440 inch, so at 96 dpi the 1485 twips of the first column give 1485 * 96 / 1440 =
// 99 pixels. The division drops any fraction.
int pixeles(const QWidget *w, int twips) { return twips * w->logicalDpiX() / 1440; }

}  // namespace

// The list as the grid shows it: the two sums as amounts, at the right.
class FrmCuentas::Importes : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;

    // The code and name columns (0 and 1) pass through unchanged. For the sums the raw value is
    // read from QIdentityProxyModel directly, past ui::ListFormat, and formatted here.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.column() < 2)
            return QIdentityProxyModel::data(index, role);
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // The remaining roles, the edit role included, give nothing for the sums.
        if (role != Qt::DisplayRole)
            return {};
        const QVariant valor = QIdentityProxyModel::data(index, role);
        const auto suma = valor.isNull() ? std::nullopt : db::Money::fromVariant(valor);
        // A sum that is null or does not convert to Money shows as a blank cell, not as zero.
        return suma ? suma->format(FormatoImporte) : QString();
    }
};

// Llamado and Indice are references into the session state, so a caller that assigns them through
// this window changes what the next window will see too. No data base is touched here; that waits
// for Form_Load.
FrmCuentas::FrmCuentas(FrmPadre &padre)
    : Llamado(estado(padre).Llamado), Indice(estado(padre).Indice), padre_(padre), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmCuentas"));
    setWindowTitle(QStringLiteral("Area de Cuentas"));
    resize(900, 600);

    // The button bar, and the import just below it at the left edge.
    for (int i = 0; i < 9; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromUtf8(Botones[i].ayuda), this);
        if (Botones[i].descripcion)
            b->setAccessibleDescription(QString::fromUtf8(Botones[i].descripcion));
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        CmdCliente << b;
    }
    auto *barra = new QHBoxLayout;
    barra->setSpacing(0);
    for (int i : OrdenBarra)
        barra->addWidget(CmdCliente[i]);
    barra->addStretch();
    // Eight pairs chain the nine buttons in bar order, so the tab key goes from 3 to 8 and then to
    // 5, as the eye does.
    for (int i = 0; i + 1 < 9; ++i)
        setTabOrder(CmdCliente[OrdenBarra[i]], CmdCliente[OrdenBarra[i + 1]]);

    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleDescription(QStringLiteral("Importa un plan contable de un fichero de texto"));
    Command1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(Command1, &QPushButton::clicked, this, &FrmCuentas::Command1_Click);

    // The boxes of the current account.
    auto *marco = new QGroupBox(QStringLiteral("Datos de la Cuenta"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto *datos = new QGridLayout(marco);
    const QFontMetrics medidas(font());
    const char *const Etiquetas[2] = {"Numero Cuenta", "Descripcion"};
    // Longest code and longest name that can be typed. The minimum width leaves four characters to
    // spare.
    const int Maximos[2] = {9, 50};
    for (int i = 0; i < 2; ++i) {
        auto *caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        caja->setMaxLength(Maximos[i]);
        caja->setMinimumWidth(medidas.averageCharWidth() * (Maximos[i] + 4));
        auto *etiqueta = new QLabel(QString::fromLatin1(Etiquetas[i]), marco);
        etiqueta->setObjectName(QStringLiteral("Label_%1").arg(i));
        ui::setCaption(etiqueta, caja);
        datos->addWidget(etiqueta, i, 0);
        datos->addWidget(caja, i, 1, Qt::AlignLeft);
        TxtCliente << caja;
    }
    // Column 2 is empty and takes the spare width, which keeps the boxes at the left.
    datos->setColumnStretch(2, 1);
    // Replaces the minimum of 13 characters that the loop gave this box (9 + 4) with a fixed width
    // of 16.
    TxtCliente[0]->setFixedWidth(medidas.averageCharWidth() * 16);
    setTabOrder(TxtCliente[0], TxtCliente[1]);

    // The list, with its caption.
    DTA_Clientes = new QTableView(this);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    // The column order matters elsewhere: mostrarFila, Grabar and Borrar read or write the code in
    // column 0 and the name in column 1, and Importes treats columns from 2 on as sums.
    enlazarGrid(DTA_Clientes,
                {QStringLiteral("Cuenta"), QStringLiteral("Descripcion"), QStringLiteral("Debe"), QStringLiteral("Haber")},
                new Importes(this));
    DTA_Clientes->horizontalHeader()->setStretchLastSection(false);
    anchosColumnas();
    // An item view gets its mouse events on the viewport, so a filter on the view itself would
    // miss the double clicks.
    DTA_Clientes->viewport()->installEventFilter(this);
    ui::onRowChosen(DTA_Clientes, [this] { DTA_Clientes_DblClick(); });
    auto *tituloLista = new QLabel(QStringLiteral("Listado de Cuentas"), this);
    tituloLista->setObjectName(QStringLiteral("DTA_Clientes_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    ui::setCaption(tituloLista, DTA_Clientes);

    // The frame and the list take the window's width less 800 twips.
    auto *layout = new QVBoxLayout(this);
    // Half of the 800 twips on each side; 26 pixels at 96 dpi.
    const int lado = pixeles(this, 400);
    layout->setContentsMargins(lado, layout->contentsMargins().top(), lado, layout->contentsMargins().bottom());
    layout->addLayout(barra);
    layout->addWidget(Command1, 0, Qt::AlignLeft);
    layout->addWidget(marco);
    layout->addWidget(tituloLista);
    layout->addWidget(DTA_Clientes, 1);

    // Copied in the order of Boton, because the save and cancel buttons are named to the pattern
    // by their position in this list.
    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdCliente))
        botones << b;
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets({TxtCliente[0], TxtCliente[1]});
    patron_->setList(DTA_Clientes);
    patron_->setEnterChain(TxtCliente);

    patron_->setBrowsing();
}

// The connection must be in place before Mostrar_Cuentas runs, since that dereferences conexion_
// without a test.
void FrmCuentas::Form_Load()
{
    // The program folder is the current directory; the list is the sums
    // view of every account on the open firm's data base.
    QDir::setCurrent(os::programFolder());
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    patron_->setBrowsing();
    Mostrar_Cuentas(PlanContable::Todas());
}

void FrmCuentas::anchosColumnas()
{
    for (int c = 0; c < 4; ++c)
        DTA_Clientes->setColumnWidth(c, pixeles(this, AnchoColumna[c]));
}

// Reuses the window that `padre` already has, so a caller may find it with an earlier list, or in
// the middle of an edit that Mostrar_Cuentas will drop.
FrmCuentas *FrmCuentas::Mostrar(FrmPadre &padre)
{
    FrmCuentas *ventana = padre.hija<FrmCuentas>();
    if (!ventana)
        ventana = new FrmCuentas(padre);
    padre.mostrarHija(ventana, true, true);
    return ventana;
}

// Registering a tag again replaces its earlier receiver.
void FrmCuentas::Registrar_Receptor(FrmPadre &padre, const QString &llamado, std::function<ReceptorCuenta *()> receptor)
{
    estado(padre).receptores.insert(llamado, std::move(receptor));
}

// Numbers outside 0 to 8 are ignored, though the window is still loaded.
void FrmCuentas::CmdCliente_Click(int Index)
{
    cargar();  // a caller may drive the window before it is shown
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscarNombre: Buscar_Nombre(); break;
    case BotonBorrar: Borrar(); break;
    case BotonTodas: Mostrar_Cuentas(PlanContable::Todas()); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    case BotonBuscarCodigo: Buscar_Codigo(); break;
    default: break;
    }
}

bool FrmCuentas::Mostrar_Cuentas(const PlanContable::Filtro &filtro)
{
    cargar();
    // This has to come before the read: Cancelar removes an added row by its position, and in a
    // new list that position would belong to another account.
    if (patron_->isEditing())
        Cancelar();  // a new list drops the pending change
    const PlanContable::Vista vista = PlanContable::Vista_Sumas(*conexion_, padre_.sesion.AnoActual, filtro);
    QString error;
    const bool ok = listar({vista.columnas, vista.from, vista.where, vista.parametros, {{vista.orden, true, {}}}}, &error);
    // Applied again after each read, failed ones included, so the widths do not depend on what
    // listar does to the header.
    DTA_Clientes->horizontalHeader()->setStretchLastSection(false);
    anchosColumnas();
    if (!ok)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
    return ok;
}

void FrmCuentas::mostrarFila()
{
    if (patron_->isEditing())
        return;  // the boxes hold what is being typed
    const int fila = filaActual();
    TxtCliente[0]->setText(fila < 0 ? QString() : texto(fila, 0));
    TxtCliente[1]->setText(fila < 0 ? QString() : texto(fila, 1));
}

// Puts an empty row in the list only; the data base sees nothing until Grabar. The current row and
// its code are noted first, because the moves that follow lose them and Cancelar needs both to go
// back.
void FrmCuentas::Agregar()
{
    if (patron_->isEditing())
        return;
    filaAnterior_ = filaActual();
    cuentaAnterior_ = texto(filaAnterior_, 0);
    // The new row goes after the last account of the list.
    if (lista()->canFetchMore())
        irAlFinal();
    // Editing starts before the move to the new row, so that a call to mostrarFila during the move
    // leaves the boxes alone.
    patron_->setEditing();
    moverA(lista()->appendListedRow());
    nueva_ = true;
    for (QLineEdit *caja : std::as_const(TxtCliente))
        caja->clear();
    TxtCliente[0]->setFocus();
}

void FrmCuentas::Modificar()
{
    const int fila = filaActual();
    if (patron_->isEditing() || fila < 0)
        return;  // nothing to modify
    // Kept apart from the box because the code itself may be retyped. With 430 stored and 431
    // typed, Grabar passes both, and the account is found by 430.
    codigoAnterior_ = texto(fila, 0);
    nueva_ = false;
    patron_->setEditing();
    TxtCliente[0]->setFocus();
}

// Inserts or updates according to nueva_. A missing text or a refusal by the data base returns
// with editing still on, so the user can correct the boxes and save again.
void FrmCuentas::Grabar()
{
    if (!patron_->isEditing())
        return;
    const QString codigo = TxtCliente[0]->text();
    const QString descripcion = TxtCliente[1]->text();
    if (codigo.isEmpty() || descripcion.isEmpty()) {
        ui::msgBox(QStringLiteral("Debes introducir todos los datos"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Error en entrada de datos"));
        return;
    }
    QString error;
    const bool grabada = nueva_ ? PlanContable::Agregar_Cuenta(*conexion_, codigo, descripcion, &error)
                                : PlanContable::Modificar_Cuenta(*conexion_, codigoAnterior_, codigo, descripcion, &error);
    if (!grabada) {
        // The typed account stays in the boxes, to be corrected or cancelled.
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError);
        return;
    }
    // The row keeps its place in the list, sums as they were read: the list
    // is not read again.
    const int fila = filaActual();
    // The current row is taken to be the edited one. A changed code does not move it, so it may
    // stand out of code order until the next read.
    lista()->setListedValue(fila, 0, codigo);
    lista()->setListedValue(fila, 1, descripcion);
    // Cancelar looks at this flag alone to decide whether to remove a row; left set, a later
    // cancel would take the saved account off the list.
    nueva_ = false;
    patron_->setBrowsing();
}

// The text is passed on whatever it is, so the list is read again even when it is empty.
void FrmCuentas::Buscar_Nombre()
{
    const QString texto = ui::askNameToSearch(TituloBusqueda);
    Mostrar_Cuentas(PlanContable::Por_Nombre(texto));
}

void FrmCuentas::Buscar_Codigo()
{
    const QString texto = ui::inputBox(QStringLiteral("Introduce la cuenta o parte de la cuenta a buscar"), TituloBusqueda);
    Mostrar_Cuentas(PlanContable::Por_Codigo(texto));
}

void FrmCuentas::Borrar()
{
    const int fila = filaActual();
    if (patron_->isEditing() || fila < 0)
        return;  // nothing to delete
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion")))
        return;
    // The code comes from the list, not from the box. The row leaves the list only after the data
    // base has accepted the deletion; on a refusal it stays and the boxes are filled again from
    // it.
    if (!Cuentas::Borrar_Cuenta(*conexion_, texto(fila, 0))) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::None, TituloError);
        mostrarFila();
        return;
    }
    // The next row, or the last one when the deleted row was the last.
    quitarFila(fila);
}

// Undoes either kind of edit. A changed row needs no repair in the list, since Grabar alone writes
// there: refilling the boxes is enough. An added row is taken out, and the row noted by Agregar
// becomes current again. If the noted position still holds the noted code, a move will do; if not,
// the record is looked up by its code.
void FrmCuentas::Cancelar()
{
    if (nueva_) {
        const int fila = filaActual();
        if (fila >= 0)
            lista()->removeListedRow(fila);
        // Back to the row that was current, read again if the list had to
        // move to its end for the new row.
        if (texto(filaAnterior_, 0) == cuentaAnterior_)
            moverA(filaAnterior_);
        else
            mostrarRegistro(QStringLiteral("C.COD_CUENTA = ?"), {cuentaAnterior_});
    }
    nueva_ = false;
    // Browsing must be set before mostrarFila, which does nothing while editing.
    patron_->setBrowsing();
    mostrarFila();
}

// Three outcomes: the file could not be read, each line was accepted, or some lines were rejected.
// In the last case the accepted accounts are counted and the first rejected lines are shown with
// their reasons.
void FrmCuentas::Command1_Click()
{
    cargar();
    const QString fichero = ui::openFileName(QStringLiteral("Importar Plan Contable"),
                                             QStringLiteral("Ficheros de texto (*.txt *.TXT);;Todos los ficheros (*)"));
    if (fichero.isEmpty())
        return;
    const PlanContable::Importacion resultado = PlanContable::Importar(*conexion_, fichero);
    if (!resultado.leido) {
        ui::msgBox(QStringLiteral("No se ha podido leer el fichero %1").arg(QDir::toNativeSeparators(fichero)),
                   ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (resultado.rechazadas.isEmpty()) {
        ui::msgBox(QStringLiteral("FIN"));
        return;
    }
    // Keeps the message box to a readable height: with 12 rejected lines, five are listed and the
    // last line says "... y 7 mas".
    constexpr int Mostradas = 5;
    QString texto = QStringLiteral("FIN\n\nSe han importado %1 cuentas. La base de datos ha rechazado %2 lineas del "
                                   "fichero:")
                        .arg(resultado.importadas)
                        .arg(resultado.rechazadas.size());
    for (qsizetype i = 0; i < resultado.rechazadas.size() && i < Mostradas; ++i) {
        const PlanContable::Rechazo &r = resultado.rechazadas.at(i);
        // The two texts go in through one arg call, so a "%3" inside a line of the file is not
        // mistaken for the place of the reason.
        texto += QStringLiteral("\nLinea %1: %2\n    %3").arg(r.linea).arg(r.texto, r.motivo);
    }
    if (resultado.rechazadas.size() > Mostradas)
        texto += QStringLiteral("\n... y %1 mas").arg(resultado.rechazadas.size() - Mostradas);
    ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation);
}

// Takes the account from the boxes, which follow the current row, and copies both texts before the
// receiver runs. The tag must match exactly. With no receiver for it, or one that gives no window,
// the chart just closes.
void FrmCuentas::DTA_Clientes_DblClick()
{
    const QString codigo = TxtCliente[0]->text();
    const QString nombre = TxtCliente[1]->text();
    const EstadoCuentas &e = estado(padre_);
    const auto receptor = e.receptores.constFind(Llamado);
    if (receptor != e.receptores.constEnd() && *receptor) {
        if (ReceptorCuenta *ventana = (*receptor)())
            ventana->Recibir_Cuenta(Llamado, Indice, codigo, nombre);
    }
    close();
}

// Handles a left double click on the list itself; other events go on to the base class. The row
// under the mouse is made current first, because the pick reads the boxes. A double click below
// the last row picks the account that was already current.
bool FrmCuentas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DTA_Clientes->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *raton = static_cast<QMouseEvent *>(event);
        if (raton->button() == Qt::LeftButton) {
            // The clicked row becomes current, and the boxes show it.
            const QModelIndex celda = DTA_Clientes->indexAt(raton->position().toPoint());
            if (celda.isValid())
                moverA(celda.row());
            else
                mostrarFila();
            DTA_Clientes_DblClick();
            // Consumed, so the view does not also act on a double click whose window has just been
            // closed.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmCuentas::closeEvent(QCloseEvent *event)
{
    // Nothing is written until Save: a pending new or changed row is dropped.
    if (patron_->isEditing())
        Cancelar();
    event->accept();
}
