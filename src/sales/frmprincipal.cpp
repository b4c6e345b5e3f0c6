#include "sales/frmprincipal.h"

#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "sales/borrado.h"
#include "sales/busquedas.h"
#include "sales/cabeceras.h"
#include "sales/documentos.h"
#include "sales/frmagregar.h"
#include "sales/numeracion.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/frmprepararlibrogi.h"

#include <QDate>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

using Documentos::TipoDocumento;

namespace {

enum Boton {
    BotonNuevo = 0,
    BotonModificar,
    BotonBuscarFecha,
    BotonBuscarCliente,
    BotonTodos,
    BotonEliminar,
    BotonImprimir,
    BotonCerrar,
    BotonLibro,
};

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};

const BotonImagen Botones[9] = {
    {"agregar", "Nuevo Documento"},
    {"modificar", "Modificar Documento"},
    {"buscar", "Buscar por Fecha"},
    {"clientes", "Buscar por Cliente"},
    {"abrir", "Mostrar Todos"},
    {"borrar", "Eliminar"},
    {"imprimir", "Imprimir Documento"},
    {"cerrar", "Cerrar esta Ventana"},
    {"libro", "Añade este documento al libro de gastos e ingresos"},
};

std::function<void(FrmPrincipal &)> &impresion()
{
    static std::function<void(FrmPrincipal &)> abrir;
    return abrir;
}

// Top to bottom along the column.
const int OrdenBotones[9] = {0, 1, 2, 3, 4, 5, 6, 8, 7};

// The grid's columns left to right, by their place in the list: caption and
// width in twips. The kind of sale (place 4) shows last.
struct ColumnaGrid {
    int lugar;
    const char *caption;
    int ancho;
};
const ColumnaGrid Columnas[10] = {
    {0, "Codigo", 1005}, {1, "Fecha", 1095},   {2, "Nombre", 3495}, {3, "NIF", 1095},  {5, "Base Imp.", 1305},
    {6, "IVA", 1095},    {7, "Ret.", 1095},    {8, "R.E.", 1095},   {9, "Total", 1500}, {4, "Tipo", 1095},
};

// The list's place of the document's total: the last of its five sums.
constexpr int ColumnaTotal = Documentos::PrimerTotalListado + 4;

const QString FormatoImporte = QStringLiteral("###,###,##0.00");
const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");

}  // namespace

// The list as the grid shows it: dates day first, amounts with two decimals,
// numbers and amounts at the right.
class FrmPrincipal::Formato : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        const bool importe = c >= Documentos::PrimerTotalListado;
        if (role == Qt::TextAlignmentRole)
            return QVariant((c == 0 || importe ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole || (c != 1 && !importe))
            return QIdentityProxyModel::data(index, role);
        const QVariant valor = QIdentityProxyModel::data(index, Qt::DisplayRole);
        if (valor.isNull())
            return QString();
        if (c == 1)
            return text::formatDate(db::fromDbDate(valor).value_or(QDate()));
        const auto suma = db::Money::fromVariant(valor);
        return suma ? suma->format(FormatoImporte) : QString();
    }
};

FrmPrincipal::FrmPrincipal(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    resize(1000, 640);

    Shape1 = ui::band(QStringLiteral("Shape1"), this);
    for (int i = 0; i < 9; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdPrincipal_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromUtf8(Botones[i].ayuda), this);
        if (b->icon().isNull())
            b->setText(QString::fromUtf8(Botones[i].ayuda).section(u' ', 0, 0));
        connect(b, &QToolButton::clicked, this, [this, i] { CmdPrincipal_Click(i); });
        CmdPrincipal << b;
    }
    for (int i = 0; i + 1 < 9; ++i)
        setTabOrder(CmdPrincipal[OrdenBotones[i]], CmdPrincipal[OrdenBotones[i + 1]]);
    CmdPrincipal[BotonImprimir]->setEnabled(bool(impresion()));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont titulo(QStringLiteral("Verdana"));
    titulo.setPointSizeF(11.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label2->setFont(titulo);

    DTA_Listado = new QTableView(this);
    DTA_Listado->setObjectName(QStringLiteral("DTA_Listado"));
    QStringList captions;
    for (int lugar = 0; lugar < 10; ++lugar) {
        for (const ColumnaGrid &c : Columnas)
            if (c.lugar == lugar)
                captions << QString::fromLatin1(c.caption);
    }
    enlazarGrid(DTA_Listado, captions, new Formato(this));
    // The kind of sale shows last; the header forgets moves when the list is read.
    QHeaderView *cabecera = DTA_Listado->horizontalHeader();
    connect(DTA_Listado->model(), &QAbstractItemModel::modelReset, this, [cabecera] {
        if (cabecera->count() == 10 && cabecera->visualIndex(4) != 9)
            cabecera->moveSection(cabecera->visualIndex(4), 9);
    });
    ui::setCaption(Label2, DTA_Listado);
    connect(DTA_Listado, &QTableView::doubleClicked, this, [this] { CmdPrincipal_Click(BotonModificar); });

    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    TxtCodigo->setReadOnly(true);
    TxtCodigo->hide();
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &FrmPrincipal::Command1_Click);

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    TimerRefresh->setInterval(100);
    connect(TimerRefresh, &QTimer::timeout, this, &FrmPrincipal::TimerRefresh_Timer);
}

int FrmPrincipal::twips(int valor) const { return valor * logicalDpiX() / 1440; }

void FrmPrincipal::resizeEvent(QResizeEvent *event)
{
    // Buttons at the left edge, the band behind them, the title and the grid
    // beside them.
    const int ancho = twips(1215), alto = twips(975);
    for (int i = 0; i < 9; ++i)
        CmdPrincipal[OrdenBotones[i]]->setGeometry(0, twips(240) + i * twips(960), ancho, alto);
    Shape1->setGeometry(0, 0, twips(1695 - 240), qMax(0, height() - twips(500)));
    Label2->setGeometry(twips(1680), 0, qMax(0, width() - twips(1680)), twips(240));
    DTA_Listado->setGeometry(twips(1680), twips(240), qMax(0, width() - twips(2000)), qMax(0, height() - twips(1000)));
    ListWindow::resizeEvent(event);
}

void FrmPrincipal::Mostrar_Tipo(FrmPadre &padre, const TipoDocumento &tipo)
{
    if (FrmAgregar *editor = padre.hija<FrmAgregar>()) {
        padre.mostrarHija(editor);
        return;
    }
    padre.sesion.T_Principal = tipo.T_Principal;
    padre.sesion.T_Articulos = tipo.T_Articulos;
    FrmPrincipal *ventana = padre.hija<FrmPrincipal>();
    if (!ventana)
        ventana = new FrmPrincipal(padre);
    ventana->Nombre_Cap = tipo.Nombre_Cap;
    ventana->setWindowTitle(tipo.Caption);
    ventana->Label2->setText(tipo.Titulo);
    padre.mostrarHija(ventana);
    ventana->T_Principal = tipo.T_Principal;
    ventana->T_Articulos = tipo.T_Articulos;
    ventana->listarAno();
}

void FrmPrincipal::Form_Load() { conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion)); }

const TipoDocumento *FrmPrincipal::tipo() const
{
    const TipoDocumento *t = Documentos::Tipo_Documento(T_Principal);
    return t && t->T_Articulos == T_Articulos ? t : nullptr;
}

void FrmPrincipal::mostrarFila()
{
    const int fila = filaActual();
    TxtCodigo->setText(fila < 0 ? QString() : texto(fila, 0));
}

void FrmPrincipal::Actualizar_Datos()
{
    listarAno();
    if (lista()->rowCount() == 0)
        Ultima_Seleccion = 0;
}

void FrmPrincipal::listarAno()
{
    const auto ano = Documentos::Ano_Trabajo(padre_.sesion);
    if (ano)
        listarDocumentos(Documentos::Condicion_Ano(), Documentos::Valores_Ano(*ano));
}

bool FrmPrincipal::listarDocumentos(const QString &where, const QVariantList &params)
{
    cargar();
    const TipoDocumento *t = tipo();
    if (!t)
        return false;
    const Documentos::ConsultaListado consulta = Documentos::Consulta_Listado(*t);
    QString error;
    if (!listar({consulta.columnas, consulta.origen, where, params, {{QStringLiteral("D.COD_FACTV"), false, QString()}}},
                &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    // The columns' widths are at least their design widths, and fit what they show.
    DTA_Listado->resizeColumnsToContents();
    for (const ColumnaGrid &c : Columnas)
        DTA_Listado->setColumnWidth(c.lugar, qMax(DTA_Listado->columnWidth(c.lugar), twips(c.ancho)));
    if (lista()->rowCount() == 0)
        return false;
    irAlFinal();
    return true;
}

void FrmPrincipal::listarBusqueda(const QString &where, const QVariantList &params, const QString &noEncontrado)
{
    if (listarDocumentos(where, params))
        return;
    listarAno();
    ui::msgBox(noEncontrado, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Busqueda de Registros"));
}

void FrmPrincipal::Buscar_por_Fecha()
{
    const QString texto = ui::inputBox(QStringLiteral("Introduce la fecha a buscar\r\n\r\nFormato DD/MM/AAAA"),
                                       QStringLiteral("Busqueda por fecha"));
    cargar();
    if (!conexion_)
        return;
    const Busquedas::Filtro f = Busquedas::Buscar_por_Fecha(conexion_->engine(), texto);
    listarBusqueda(f.where, f.params, QStringLiteral("No se ha encontrado ningun registro con esa fecha"));
}

void FrmPrincipal::Buscar_por_Cliente(bool Peticion)
{
    const QString texto = Peticion ? ui::inputBox(QStringLiteral("Introduce el nombre del cliente a buscar"),
                                                  QStringLiteral("Busqueda por Cliente"))
                                   : QString();
    const Busquedas::Filtro f = Busquedas::Buscar_por_Cliente(texto);
    listarBusqueda(f.where, f.params, QStringLiteral("No se ha encontrado ningun registro con ese nombre"));
}

void FrmPrincipal::Eliminar()
{
    const TipoDocumento *t = tipo();
    bool ok = false;
    const qint64 numero = TxtCodigo->text().toLongLong(&ok);
    if (!t || !ok) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Borrado de Registros"));
        return;
    }
    if (padre_.sesion.MULTIUSER) {
        try {
            if (BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, QString::number(numero), true))
                return;
        } catch (const std::runtime_error &e) {
            ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            return;
        }
    }
    Borrar_Documento(numero);
}

void FrmPrincipal::Borrar_Documento(qint64 numero)
{
    const TipoDocumento *t = tipo();
    if (!t || !conexion_ || !ui::askYesNo(QStringLiteral("Deseas borrar el registro numero %1?").arg(numero),
                            QStringLiteral("Borrado de Registro")))
        return;
    const bool devolver =
        Borrado::Pregunta_Stock(padre_.sesion, *t) &&
        ui::askYesNo(QStringLiteral("¿Deseas devolver el stock de los productos al almacen?"), QStringLiteral("Stock"));
    Borrado::Borrar_Documento(*conexion_, padre_.sesion, *t, numero, devolver);
    Actualizar_Datos();
}

void FrmPrincipal::Command1_Click() { releerLista(); }

void FrmPrincipal::Ir_A_Posicion(int posicion)
{
    const int fila = lista()->goToPosition(posicion);
    if (fila >= 0)
        moverA(fila);
}

void FrmPrincipal::setImpresion(std::function<void(FrmPrincipal &)> abrir) { impresion() = std::move(abrir); }

void FrmPrincipal::CmdPrincipal_Click(int Index)
{
    switch (Index) {
    case BotonNuevo:
        Nuevo_Documento();
        break;
    case BotonModificar:
        Modificar_Documento();
        break;
    case BotonBuscarFecha:
        Buscar_por_Fecha();
        break;
    case BotonBuscarCliente:
        Buscar_por_Cliente(true);
        break;
    case BotonTodos:
        Actualizar_Datos();
        break;
    case BotonEliminar:
        Eliminar();
        break;
    case BotonImprimir:
        if (impresion())
            impresion()(*this);
        break;
    case BotonCerrar:
        close();
        break;
    case BotonLibro:
        Anadir_al_Libro();
        break;
    default:
        break;
    }
}

void FrmPrincipal::Nuevo_Documento()
{
    Actualizar_Datos();
    const TipoDocumento *t = tipo();
    if (!t)
        return;
    const int ultima = filaActual();
    Ultima_Seleccion = ultima < 0 ? 0 : lista()->position(ultima);
    QString error;
    const auto numero = Numeracion::Nuevo_Numero_Listado(padre_.sesion, *t, QDate::currentDate(), &error);
    if (!numero) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    FrmAgregar::Nuevo(padre_, *this, *t, *numero);
    setEnabled(false);
}

void FrmPrincipal::Modificar_Documento()
{
    const TipoDocumento *t = tipo();
    bool ok = false;
    const qint64 numero = TxtCodigo->text().toLongLong(&ok);
    if (!t || !ok)
        return;
    if (padre_.sesion.MULTIUSER) {
        try {
            const QString registro = QString::number(numero);
            if (BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, registro, true))
                return;
            // Another station may take it between the two steps.
            if (!BLOQUEOS::Bloquear_Registro(padre_.sesion, t->Zona, registro)) {
                BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, registro, true);
                return;
            }
        } catch (const std::runtime_error &e) {
            ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            return;
        }
    }
    Ultima_Seleccion = lista()->position(filaActual());
    if (!FrmAgregar::Abrir(padre_, *this, *t, numero)) {
        Numeracion::Liberar_Numero(padre_.sesion, *t, numero);
        return;
    }
    setEnabled(false);
}

void FrmPrincipal::TimerRefresh_Timer()
{
    CmdPrincipal_Click(BotonTodos);
    TimerRefresh->stop();
    if (Ultima_Seleccion != 0)
        Ir_A_Posicion(Ultima_Seleccion);
}

void FrmPrincipal::Anadir_al_Libro()
{
    // Without a current row there is no document to take the entry from.
    const int fila = filaActual();
    if (fila < 0)
        return;
    const auto total = db::Money::fromVariant(valor(fila, ColumnaTotal));
    const QString descripcion =
        QStringLiteral("FACTURA Nº ") + texto(fila, 0) + QStringLiteral(" - ") + texto(fila, 2);
    FrmPrepararLibroGI::Mostrar(padre_, descripcion, total ? total->format(QStringLiteral("##,##0.00")) : QString(),
                                QStringLiteral("0"));
}
