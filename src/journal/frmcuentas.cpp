#include "journal/frmcuentas.h"

#include "journal/cuentas.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    QHash<QString, std::function<ReceptorCuenta *()>> receptores;
};

EstadoCuentas &estado(FrmPadre &padre)
{
    for (QObject *hijo : padre.children()) {
        if (auto *e = dynamic_cast<EstadoCuentas *>(hijo))
            return *e;
    }
    return *new EstadoCuentas(&padre);
}

int pixeles(const QWidget *w, int twips) { return twips * w->logicalDpiX() / 1440; }

}  // namespace

// The rows of the list: the accounts read, plus the one being added.
class FrmCuentas::Modelo : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const PlanContable::Fila &fila = filas_[size_t(index.row())];
        if (role == Qt::TextAlignmentRole && index.column() >= 2)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0: return fila.codigo;
        case 1: return fila.descripcion;
        case 2: return fila.debe ? fila.debe->format(FormatoImporte) : QString();
        case 3: return fila.haber ? fila.haber->format(FormatoImporte) : QString();
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const Titulos[4] = {"Cuenta", "Descripcion", "Debe", "Haber"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromLatin1(Titulos[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void poner(std::vector<PlanContable::Fila> filas)
    {
        beginResetModel();
        filas_ = std::move(filas);
        endResetModel();
    }

    const PlanContable::Fila &fila(int i) const { return filas_[size_t(i)]; }

    int agregar()
    {
        const int i = rowCount();
        beginInsertRows({}, i, i);
        filas_.push_back({});
        endInsertRows();
        return i;
    }

    void quitar(int i)
    {
        beginRemoveRows({}, i, i);
        filas_.erase(filas_.begin() + i);
        endRemoveRows();
    }

    void escribir(int i, const QString &codigo, const QString &descripcion)
    {
        filas_[size_t(i)].codigo = codigo;
        filas_[size_t(i)].descripcion = descripcion;
        emit dataChanged(index(i, 0), index(i, 1));
    }

private:
    std::vector<PlanContable::Fila> filas_;
};

FrmCuentas::FrmCuentas(FrmPadre &padre)
    : Llamado(estado(padre).Llamado), Indice(estado(padre).Indice), padre_(padre),
      ADO_Clientes_(Configuracion::Conexion_Empresa(padre.sesion)), modelo_(new Modelo(this)),
      patron_(new ui::EditPattern(this))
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
    datos->setColumnStretch(2, 1);
    TxtCliente[0]->setFixedWidth(medidas.averageCharWidth() * 16);
    setTabOrder(TxtCliente[0], TxtCliente[1]);

    // The list, with its caption.
    DTA_Clientes = new QTableView(this);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    DTA_Clientes->setModel(modelo_);
    DTA_Clientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DTA_Clientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Clientes->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_Clientes->setAlternatingRowColors(true);
    DTA_Clientes->verticalHeader()->setDefaultSectionSize(DTA_Clientes->fontMetrics().height() + 6);
    DTA_Clientes->verticalHeader()->setVisible(false);
    for (int c = 0; c < 4; ++c)
        DTA_Clientes->setColumnWidth(c, pixeles(this, AnchoColumna[c]));
    DTA_Clientes->viewport()->installEventFilter(this);
    auto *tituloLista = new QLabel(QStringLiteral("Listado de Cuentas"), this);
    tituloLista->setObjectName(QStringLiteral("DTA_Clientes_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    ui::setCaption(tituloLista, DTA_Clientes);

    // The frame and the list take the window's width less 800 twips.
    auto *layout = new QVBoxLayout(this);
    const int lado = pixeles(this, 400);
    layout->setContentsMargins(lado, layout->contentsMargins().top(), lado, layout->contentsMargins().bottom());
    layout->addLayout(barra);
    layout->addWidget(Command1, 0, Qt::AlignLeft);
    layout->addWidget(marco);
    layout->addWidget(tituloLista);
    layout->addWidget(DTA_Clientes, 1);

    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdCliente))
        botones << b;
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets({TxtCliente[0], TxtCliente[1]});
    patron_->setList(DTA_Clientes);
    patron_->setEnterChain(TxtCliente);

    connect(DTA_Clientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!patron_->isEditing())
            mostrarFila();
    });

    // Load: the program folder is the current directory; the list is the
    // sums view of every account on the open firm's data base.
    QDir::setCurrent(os::programFolder());
    patron_->setBrowsing();
    Mostrar_Cuentas(PlanContable::Todas());
}

FrmCuentas::~FrmCuentas() = default;

FrmCuentas *FrmCuentas::Mostrar(FrmPadre &padre)
{
    FrmCuentas *ventana = padre.hija<FrmCuentas>();
    if (!ventana)
        ventana = new FrmCuentas(padre);
    padre.mostrarHija(ventana, true, true);
    return ventana;
}

void FrmCuentas::Registrar_Receptor(FrmPadre &padre, const QString &llamado, std::function<ReceptorCuenta *()> receptor)
{
    estado(padre).receptores.insert(llamado, std::move(receptor));
}

void FrmCuentas::CmdCliente_Click(int Index)
{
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
    if (patron_->isEditing())
        Cancelar();  // a new list drops the pending change
    QString error;
    std::optional<std::vector<PlanContable::Fila>> filas;
    if (ADO_Clientes_.isOpen())
        filas = PlanContable::Vista_Sumas(ADO_Clientes_, padre_.sesion.AnoActual, filtro, &error);
    else
        error = ADO_Clientes_.lastError();
    modelo_->poner(filas ? std::move(*filas) : std::vector<PlanContable::Fila>{});
    ui::setCurrentRow(DTA_Clientes, 0);
    mostrarFila();
    if (!filas)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
    return filas.has_value();
}

void FrmCuentas::mostrarFila()
{
    const int fila = ui::currentRow(DTA_Clientes);
    TxtCliente[0]->setText(fila < 0 ? QString() : modelo_->fila(fila).codigo);
    TxtCliente[1]->setText(fila < 0 ? QString() : modelo_->fila(fila).descripcion);
}

void FrmCuentas::Agregar()
{
    if (patron_->isEditing())
        return;
    filaAnterior_ = ui::currentRow(DTA_Clientes);
    patron_->setEditing();
    ui::setCurrentRow(DTA_Clientes, modelo_->agregar());
    nueva_ = true;
    for (QLineEdit *caja : std::as_const(TxtCliente))
        caja->clear();
    TxtCliente[0]->setFocus();
}

void FrmCuentas::Modificar()
{
    const int fila = ui::currentRow(DTA_Clientes);
    if (patron_->isEditing() || fila < 0)
        return;  // nothing to modify
    codigoAnterior_ = modelo_->fila(fila).codigo;
    nueva_ = false;
    patron_->setEditing();
    TxtCliente[0]->setFocus();
}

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
    const bool grabada = nueva_ ? PlanContable::Agregar_Cuenta(ADO_Clientes_, codigo, descripcion, &error)
                                : PlanContable::Modificar_Cuenta(ADO_Clientes_, codigoAnterior_, codigo, descripcion, &error);
    if (!grabada) {
        // The typed account stays in the boxes, to be corrected or cancelled.
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError);
        return;
    }
    // The row keeps its place in the list: the list is not read again.
    modelo_->escribir(ui::currentRow(DTA_Clientes), codigo, descripcion);
    nueva_ = false;
    patron_->setBrowsing();
}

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
    const int fila = ui::currentRow(DTA_Clientes);
    if (patron_->isEditing() || fila < 0)
        return;  // nothing to delete
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion")))
        return;
    if (!Cuentas::Borrar_Cuenta(ADO_Clientes_, modelo_->fila(fila).codigo)) {
        ui::msgBox(ADO_Clientes_.lastError(), ui::Buttons::Ok, ui::Icon::None, TituloError);
        mostrarFila();
        return;
    }
    modelo_->quitar(fila);
    // The next row, or the last one when the deleted row was the last.
    ui::setCurrentRow(DTA_Clientes, std::min(fila, modelo_->rowCount() - 1));
    mostrarFila();
}

void FrmCuentas::Cancelar()
{
    if (nueva_) {
        const int fila = ui::currentRow(DTA_Clientes);
        if (fila >= 0)
            modelo_->quitar(fila);
        ui::setCurrentRow(DTA_Clientes, filaAnterior_);
    }
    nueva_ = false;
    patron_->setBrowsing();
    mostrarFila();
}

void FrmCuentas::Command1_Click()
{
    const QString fichero = ui::openFileName(QStringLiteral("Importar Plan Contable"),
                                             QStringLiteral("Ficheros de texto (*.txt *.TXT);;Todos los ficheros (*)"));
    if (fichero.isEmpty())
        return;
    const PlanContable::Importacion resultado = PlanContable::Importar(ADO_Clientes_, fichero);
    if (!resultado.leido) {
        ui::msgBox(QStringLiteral("No se ha podido leer el fichero %1").arg(QDir::toNativeSeparators(fichero)),
                   ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (resultado.rechazadas.isEmpty()) {
        ui::msgBox(QStringLiteral("FIN"));
        return;
    }
    constexpr int Mostradas = 5;
    QString texto = QStringLiteral("FIN\n\nSe han importado %1 cuentas. La base de datos ha rechazado %2 lineas del "
                                   "fichero:")
                        .arg(resultado.importadas)
                        .arg(resultado.rechazadas.size());
    for (qsizetype i = 0; i < resultado.rechazadas.size() && i < Mostradas; ++i) {
        const PlanContable::Rechazo &r = resultado.rechazadas.at(i);
        texto += QStringLiteral("\nLinea %1: %2\n    %3").arg(r.linea).arg(r.texto, r.motivo);
    }
    if (resultado.rechazadas.size() > Mostradas)
        texto += QStringLiteral("\n... y %1 mas").arg(resultado.rechazadas.size() - Mostradas);
    ui::msgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation);
}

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

bool FrmCuentas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DTA_Clientes->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *raton = static_cast<QMouseEvent *>(event);
        if (raton->button() == Qt::LeftButton) {
            // The clicked row becomes current, and the boxes show it.
            const QModelIndex celda = DTA_Clientes->indexAt(raton->position().toPoint());
            if (celda.isValid())
                ui::setCurrentRow(DTA_Clientes, celda.row());
            mostrarFila();
            DTA_Clientes_DblClick();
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
