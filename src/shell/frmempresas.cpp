/*
 * Keeps the table of firms T_EMPRESAS: a list to browse, eight boxes with the fields of the
 * current row, and a column of buttons that act on them. Whatever query fills the list is
 * remembered with its parameters, so that the list can be read again after a write. Adding and
 * modifying only switch to edit mode and note which of the two it is; saving then builds a firm
 * from the box texts, writes it through Empresas and looks it up again in the list by its code.
 * Column, box and button positions are plain indexes shared by several tables and loops, so an
 * order changed in one place has to be changed in the others.
 */
#include "shell/frmempresas.h"

#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "shell/empresas.h"
#include "shell/frmpadre.h"
#include "shell/seleccionempresa.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are positions in Botones and CmdCliente and the Index that CmdCliente_Click receives,
// so the three must keep the same order.
enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };

// Column i fills box i, and column 0 has to stay COD_EMP because the code of a row is read from
// there. There is no ORDER BY: each caller appends its own ending, starting with a space.
const QString Columnas = QStringLiteral("SELECT COD_EMP, NOMBRE_EMP, DNI, DIRECCION, CP, POBLACION, ESTADO, DECIMALES "
                                        "FROM T_EMPRESAS");

const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloEntrada = QStringLiteral("Error en entrada de datos");

struct Caja {
    const char *caption;  // null: the box has no caption of its own
    int maximo;
};

// Indexed as TxtCliente and as the columns of the query. The captions are read as UTF-8, which the
// "º" of the last one needs.
const Caja Cajas[8] = {
    {"Codigo", 6},     {"Razon Social", 50},          {"NIF/CIF", 9},  {"Direccion", 45},
    {"C.P.", 5},       {"Poblacion (Provincia)", 40}, {nullptr, 40},   {"Nº de Decimales", 40},
};

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};

const BotonImagen Botones[7] = {
    {"agregar", "Agregar una empresa nueva"},
    {"modificar", "Modificar una empresa existente"},
    {"grabar", "Grabar datos, cuando estamos introduciendo una empresa"},
    {"buscar", "Buscar una o varias empresas, por su nombre"},
    {"borrar", "Borrar una empresa"},
    {"cancelar", "Cancelar al introducir o modificar una empresa"},
    {"cerrar", "Cerrar esta ventana"},
};

}  // namespace

// Builds the controls first, then gives them to patron_, and lists the firms last, because listing
// already moves the current row and writes in the boxes.
FrmEmpresas::FrmEmpresas(FrmPadre &padre)
    : padre_(padre), ADO_Empresas_(Empresas::Catalogo()), modelo_(new QSqlQueryModel(this)),
      patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmEmpresas"));
    setWindowTitle(QStringLiteral("Area de Empresas"));
    resize(900, 600);
    ui::tabInReadingOrder(this);

    auto *titulo = ui::heading(QStringLiteral("EMPRESAS"), this);

    // The button column at the left.
    auto *columnaBotones = new QVBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromUtf8(Botones[i].ayuda), this);
        // The index is captured by value, since the loop variable no longer exists when the button
        // is clicked.
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        columnaBotones->addWidget(b);
        CmdCliente << b;
    }
    columnaBotones->addStretch();

    // The list, with its caption.
    DTA_Empresas = new QTableView(this);
    DTA_Empresas->setObjectName(QStringLiteral("DTA_Empresas"));
    ui::setUpGrid(DTA_Empresas, modelo_,
                  {QStringLiteral("Codigo"), QStringLiteral("Denominacion"), QStringLiteral("NIF/CIF"),
                   QStringLiteral("Direccion"), QStringLiteral("C.P."), QStringLiteral("Poblacion")});
    auto *tituloLista = new QLabel(QStringLiteral("Empresas"), this);
    tituloLista->setObjectName(QStringLiteral("DTA_Empresas_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    ui::setCaption(tituloLista, DTA_Empresas);

    // The boxes of the current firm.
    auto *marco = new QGroupBox(QStringLiteral("Datos de la Empresa"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    QList<QLabel *> etiquetas;
    const QFontMetrics medidas(font());
    for (int i = 0; i < 8; ++i) {
        auto *caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        caja->setMaxLength(Cajas[i].maximo);
        // Short codes get a box of their size; names and addresses take the width.
        const int letras = i == 7 ? 4 : Cajas[i].maximo;
        // Six characters of slack are added: the code (6) is fixed at 12 average characters and
        // the postal code (5) at 11. Box 7 accepts 40 but counts as 4, so it gets 10 instead of
        // being treated as a long text.
        if (letras <= 10)
            caja->setFixedWidth(medidas.averageCharWidth() * (letras + 6));
        else
            caja->setMinimumWidth(medidas.averageCharWidth() * 24);
        if (Cajas[i].caption) {
            auto *etiqueta = new QLabel(QString::fromUtf8(Cajas[i].caption), marco);
            etiqueta->setObjectName(QStringLiteral("Label_%1").arg(i));
            ui::setCaption(etiqueta, caja);
            etiquetas << etiqueta;
        } else {
            caja->setAccessibleName(QStringLiteral("Estado"));
            // The null keeps the labels aligned with the box indexes; without it etiquetas[7]
            // would not exist. The layout below must therefore not use etiquetas[6].
            etiquetas << nullptr;
        }
        TxtCliente << caja;
    }
    auto *datos = new QGridLayout(marco);
    datos->addWidget(etiquetas[0], 0, 0);
    datos->addWidget(TxtCliente[0], 0, 1, Qt::AlignLeft);
    datos->addWidget(TxtCliente[6], 0, 3);
    datos->addWidget(etiquetas[1], 1, 0);
    datos->addWidget(TxtCliente[1], 1, 1, 1, 3);
    datos->addWidget(etiquetas[2], 2, 0);
    datos->addWidget(TxtCliente[2], 2, 1, Qt::AlignLeft);
    datos->addWidget(etiquetas[4], 2, 2, Qt::AlignRight);
    datos->addWidget(TxtCliente[4], 2, 3, Qt::AlignLeft);
    datos->addWidget(etiquetas[3], 3, 0);
    datos->addWidget(TxtCliente[3], 3, 1, 1, 3);
    datos->addWidget(etiquetas[5], 4, 0);
    datos->addWidget(TxtCliente[5], 4, 1, 1, 3);
    datos->addWidget(etiquetas[7], 5, 0);
    datos->addWidget(TxtCliente[7], 5, 1, Qt::AlignLeft);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    // The chain goes by box index, not by place on the grid: after the NIF/CIF (2) come the
    // address (3) and then the postal code (4), although the postal code stands beside the
    // NIF/CIF.
    for (int i = 0; i + 1 < 8; ++i)
        setTabOrder(TxtCliente[i], TxtCliente[i + 1]);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(tituloLista);
    derecha->addWidget(DTA_Empresas, 1);
    derecha->addWidget(marco);

    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(columnaBotones);
    cuerpo->addLayout(derecha, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(cuerpo, 1);

    // Copied one by one because a QList of a derived pointer type does not convert to a QList of
    // its base type.
    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdCliente))
        botones << b;
    QList<QWidget *> bloqueadas;
    for (QLineEdit *caja : std::as_const(TxtCliente))
        bloqueadas << caja;
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets(bloqueadas);
    patron_->setList(DTA_Empresas);
    patron_->setEnterChain(TxtCliente);

    // Connected after the grid has received its model, since a view gets a new selection model
    // with each model set on it. During an edit a row change is ignored, or it would overwrite
    // what the user has typed.
    connect(DTA_Empresas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!patron_->isEditing())
            mostrarFila();
    });

    // Load: the program folder is the current directory; browse every firm by code.
    QDir::setCurrent(os::programFolder());
    nueva_ = false;
    patron_->setBrowsing();
    // A catalogue that does not open is reported but does not stop the window: the listing below
    // skips the query and leaves the boxes empty.
    if (!ADO_Empresas_.isOpen())
        ui::msgBox(QStringLiteral("No se puede abrir el catalogo de empresas (Empresas.udl): %1").arg(ADO_Empresas_.lastError()),
                   ui::Buttons::Ok, ui::Icon::Critical);
    Listar_Empresas();
}

// The model is a child of the window, so by default the base class destructor would delete it,
// after the member ADO_Empresas_ had already gone. Deleting it here also takes it off the window's
// list of children, so it is not deleted twice.
FrmEmpresas::~FrmEmpresas()
{
    delete modelo_;  // before the connection it reads from
    modelo_ = nullptr;
}

void FrmEmpresas::CmdCliente_Click(int Index)
{
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscar: Buscar_Empresa(); break;
    case BotonBorrar: Borrar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    default: break;
    }
}

// Runs a query into the list and goes to its first row. The query is stored before it runs, so
// releer repeats it even if it failed. Returns false when the catalogue is closed or the query
// fails.
bool FrmEmpresas::listar(const QString &sql, const QVariantList &params)
{
    consulta_ = sql;
    parametros_ = params;
    bool ok = false;
    if (ADO_Empresas_.isOpen()) {
        QString error;
        ok = ui::fillModel(modelo_, ADO_Empresas_.database(), sql, params, &error);
        if (!ok)
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        // Columns fit their contents and the last one takes the rest of the width.
        DTA_Empresas->resizeColumnsToContents();
        // Turning the stretch off and on makes the header work out the last section again after
        // the widths have changed.
        DTA_Empresas->horizontalHeader()->setStretchLastSection(false);
        DTA_Empresas->horizontalHeader()->setStretchLastSection(true);
    }
    ui::setCurrentRow(DTA_Empresas, 0);
    // Called directly because the row-change signal does not come when the current row stays the
    // same, as in an empty list.
    mostrarFila();
    return ok;
}

// Passes the members to listar by reference, which then assigns them to themselves; QString and
// QVariantList allow that.
void FrmEmpresas::releer() { listar(consulta_, parametros_); }

void FrmEmpresas::Listar_Empresas() { listar(Columnas + QStringLiteral(" ORDER BY COD_EMP")); }

// An empty text lists every firm, by name instead of by code. Otherwise the text travels as a
// bound value, so a quote in a name cannot break the statement.
void FrmEmpresas::Buscar_Empresa()
{
    const QString texto = ui::askNameToSearch(QStringLiteral("Busqueda de EMPRESAS"));
    if (texto.isEmpty())
        listar(Columnas + QStringLiteral(" ORDER BY NOMBRE_EMP"));
    else
        listar(Columnas + QStringLiteral(" WHERE NOMBRE_EMP LIKE ? ORDER BY NOMBRE_EMP"),
               {ui::likeContaining(texto)});
}

// Without a current row the boxes are emptied.
void FrmEmpresas::mostrarFila()
{
    const int fila = ui::currentRow(DTA_Empresas);
    for (int i = 0; i < TxtCliente.size(); ++i)
        TxtCliente[i]->setText(fila < 0 ? QString() : modelo_->index(fila, i).data().toString());
}

// Looks only at the rows now in the model; -1 tells Grabar that the firm is not among them.
int FrmEmpresas::filaDeCodigo(int codigo) const
{
    for (int fila = 0; fila < modelo_->rowCount(); ++fila) {
        if (modelo_->index(fila, 0).data().toInt() == codigo)
            return fila;
    }
    return -1;
}

QStringList FrmEmpresas::textosCajas() const
{
    QStringList textos;
    for (const QLineEdit *caja : TxtCliente)
        textos << caja->text();
    return textos;
}

// The listing has to come before the boxes are cleared, because it ends by filling them with the
// first row. If no code can be obtained the window stays in browse mode.
void FrmEmpresas::Agregar()
{
    // Every firm by code, so the new code follows the highest one.
    Listar_Empresas();
    QString error;
    const auto codigo = Empresas::Siguiente_Codigo(&error);
    if (!codigo) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        return;
    }
    patron_->setEditing();
    for (QLineEdit *caja : std::as_const(TxtCliente))
        caja->clear();
    TxtCliente[0]->setText(QString::number(*codigo));
    TxtCliente[6]->setText(Empresas::Libre);
    TxtCliente[1]->setFocus();
    nueva_ = true;
}

void FrmEmpresas::Modificar()
{
    const int fila = ui::currentRow(DTA_Empresas);
    if (fila < 0)
        return;  // nothing to modify
    // Taken from the row and not from box 0, so the update addresses the firm by its stored code
    // whatever the box holds on saving.
    codigoModificado_ = modelo_->index(fila, 0).data().toInt();
    patron_->setEditing();
    TxtCliente[1]->setFocus();
    nueva_ = false;
}

void FrmEmpresas::Grabar()
{
    if (TxtCliente[1]->text().isEmpty() || TxtCliente[7]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Debes introducir almenos el nombre de la empresa y el numero de decimales"),
                   ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        return;
    }
    QString error;
    const auto empresa = Empresas::Desde_Textos(textosCajas(), &error);
    if (!empresa) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        return;
    }
    const bool grabado = nueva_ ? Empresas::Crear(*empresa, &error)
                                : Empresas::Modificar(codigoModificado_, *empresa, &error);
    if (!grabado) {
        // The user's input stays in the boxes to be corrected or cancelled.
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        return;
    }
    // Edit mode ends only once the write has succeeded; each earlier return leaves nueva_ and
    // codigoModificado_ intact for another try.
    nueva_ = false;
    patron_->setBrowsing();
    releer();
    // For example, with a search for "LOPEZ" on show, renaming firm 3 to "GARCIA" drops it from
    // the repeated query: the result is -1 and the full list is read to find it.
    int fila = filaDeCodigo(empresa->COD_EMP);
    if (fila < 0) {
        // The saved firm falls outside the search on show: list them all.
        Listar_Empresas();
        fila = filaDeCodigo(empresa->COD_EMP);
    }
    ui::setCurrentRow(DTA_Empresas, fila);
    mostrarFila();
}

// Asks twice: a confirmation and then a typed word, compared exactly, so "validar" or an empty
// answer deletes nothing.
void FrmEmpresas::Borrar()
{
    const int fila = ui::currentRow(DTA_Empresas);
    if (!ui::confirmDelete(fila >= 0))
        return;
    const QString clave = ui::inputBox(
        QStringLiteral("Debido a que esto es una operacion muy peligrosa y perdera todos los datos de esta empresa "
                       "escriba VALIDAR (en mayusculas) y acepte"),
        QStringLiteral("Atencion"));
    if (clave != QLatin1String("VALIDAR"))
        return;
    QString error;
    if (!Empresas::Borrar(modelo_->index(fila, 0).data().toInt(), &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        releer();
        // Reading the list again moves to the first row, so the row that could not be deleted is
        // selected again.
        ui::setCurrentRow(DTA_Empresas, fila);
        mostrarFila();
        return;
    }
    releer();  // on the first row
}

void FrmEmpresas::Cancelar()
{
    nueva_ = false;
    patron_->setBrowsing();
    // Puts the stored values back over the typed ones, and catches up with a row change ignored
    // during the edit.
    mostrarFila();
}

void FrmEmpresas::closeEvent(QCloseEvent *event)
{
    // Nothing is written until Save, so a pending edit is simply dropped.
    nueva_ = false;
    patron_->setBrowsing();
    // Done here and not in the close button's case, so the selection window also comes back when
    // this one is closed from its frame.
    padre_.ventanaSeleccion()->show();
    event->accept();
}
