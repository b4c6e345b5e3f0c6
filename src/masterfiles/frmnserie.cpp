/*
 * Keeps the list of serial numbers with the boxes of the current unit, and lets other windows open
 * it ready to enter a purchase or to assign a unit to a sold line. Abrir, Asignar_A_Linea and
 * Entrada_Compra get the loaded window from Instancia, show it and then start the caller's task.
 * The sale awaiting a unit and the values repeated from one unit to the next are kept in
 * EstadoNSerie. The edit pattern separates browsing from editing; nuevo_ and idModificado_ tell
 * Grabar whether to insert or update. Searches end in listarUnidades, and the article search
 * answers later through Recibir_Articulo.
 */
#include "masterfiles/frmnserie.h"
#include "platform/os/reloj.h"

#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/nserie.h"
#include "platform/db/dates.h"
#include "platform/os/programfolder.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using NSerie::Caja;

namespace {

// The values index Botones and CmdCliente and are the numbers Pulsar_Boton accepts, so they must
// not be renumbered to move a button. The place on the bar comes from OrdenBarra alone: button 10,
// the purchase invoice search, stands fifth there.
enum Boton {
    BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscarNumero, BotonBorrar, BotonCancelar, BotonCerrar,
    BotonBuscarVenta, BotonBuscarDescripcion, BotonBuscarAlta, BotonBuscarCompra, BotonBuscarReferencia
};

const QString TituloBusqueda = QStringLiteral("Busqueda de Numeros de Serie");
const QString Comodin = QStringLiteral("(Poner % si es un comodin)");
const QString TituloError = QStringLiteral("Se ha producido un error:");
// Sent with each article search and compared in Recibir_Articulo, which ignores an answer that
// carries another tag.
const QString LlamadoArticulo = QStringLiteral("FRMNSERIE");

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};

const BotonImagen Botones[12] = {
    {"agregar", "Agregar un nuevo numero de serie"},
    {"modificar", "Modificar un numero de serie existente"},
    {"grabar", "Grabar datos, cuando estamos introduciendo un numero de serie"},
    {"numeros_serie", "Buscar uno o varios numeros de serie, por su codigo"},
    {"borrar", "Borrar un numero de serie"},
    {"cancelar", "Cancelar al introducir o modificar un numero de serie"},
    {"cerrar", "Cerrar esta ventana"},
    {"facturas_ventas", "Buscar uno o varios numeros de serie, por la factura de ventas asociada"},
    {"buscar", "Buscar uno o varios numeros de serie, por su nombre"},
    {"buscar", "Buscar uno o varios numeros de serie, por su fecha de alta"},
    {"facturas_compras", "Buscar uno o varios numeros de serie, por la factura de compras asociada"},
    {"articulos", "Buscar uno o varios numeros de serie, por su codigo de articulo"},
};

// Left to right along the bar.
const int OrdenBarra[12] = {0, 1, 2, 3, 10, 11, 8, 7, 9, 4, 5, 6};

// The boxes: caption (null for the hidden ones) and input limit (0: none).
struct CajaTexto {
    const char *caption;
    int maximo;
};

// Indexed by box number. Entries 3 and 6 have no caption, so the constructor hides their boxes;
// they still carry values, since mostrarFila fills them and textosCajas reads them.
const CajaTexto Cajas[9] = {
    {"Numero de Serie", 0}, {"Descripcion Articulo", 80}, {" Fecha Alta", 10},
    {nullptr, 0},           {" Fact. Venta", 0},          {" Fecha Baja", 10},
    {nullptr, 0},           {" Fact. Compras", 10},       {"Codigo Articulo", 30},
};

// The box of each column of the list.
const QHash<int, int> ColumnaDeCaja{
    {NSerie::CajaCodigo, NSerie::ColCodigo},       {NSerie::CajaDescripcion, NSerie::ColDescripcion},
    {NSerie::CajaAlta, NSerie::ColAlta},           {NSerie::CajaLinea, NSerie::ColLinea},
    {NSerie::CajaFactVenta, NSerie::ColFactVenta}, {NSerie::CajaBaja, NSerie::ColBaja},
    {NSerie::CajaId, NSerie::ColId},               {NSerie::CajaFactCompra, NSerie::ColFactCompra},
    {NSerie::CajaReferencia, NSerie::ColReferencia},
};

const QColor AmarilloSerie(255, 255, 128);

// What lasts for the session, held by the main window.
class EstadoNSerie : public QObject {
public:
    using QObject::QObject;
    // The sale waiting for a unit: Asignar_A_Linea writes these fields and CmdAsignar_Click uses
    // them. ID_Articulo receives the line's Linea and ends up in column ColLinea, so it identifies
    // the line sold and not an article.
    QDate Fecha_Baja;
    qint32 CodFactura = 0;
    qint32 ID_Articulo = 0;
    QString Articulo_Seleccionado;
    // Starting values for the next unit: Agregar puts them in the purchase invoice and entry date
    // boxes, Grabar renews them after a successful save, and Entrada_Compra sets them from the
    // purchase.
    QString NumFactAnterior;
    QString FechaAnterior;
    QString Tabla;
    // Article of the last unit saved, which Command2_Click copies into the boxes.
    QString descripcion;
    QString referencia;
};

// Looks for the state among the main window's direct children and creates it on the first call; as
// a child, it is deleted by Qt along with that window. dynamic_cast is needed because the class
// has no Q_OBJECT, which qobject_cast and findChildren rely on to tell types apart.
EstadoNSerie &estado(FrmPadre &padre)
{
    for (QObject *hijo : padre.children()) {
        if (auto *e = dynamic_cast<EstadoNSerie *>(hijo))
            return *e;
    }
    return *new EstadoNSerie(&padre);
}

// A stored date as dd/mm/yyyy; empty when there is none.
QString textoFecha(const QVariant &valor)
{
    const auto fecha = db::fromDbDate(valor);
    // A value that cannot be read as a date is shown as it is stored instead of disappearing.
    return fecha ? text::formatDate(*fecha) : valor.toString();
}

class FormatoFecha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes just the text painted in the list. The model keeps the stored value, which is why
    // mostrarFila has to format dates again for the boxes.
    QString displayText(const QVariant &valor, const QLocale &) const override { return textoFecha(valor); }
};

}  // namespace

// The first call to estado creates the session state if there is none yet; the calls after it find
// that same object.
FrmNSerie::FrmNSerie(FrmPadre &padre)
    : Fecha_Baja(estado(padre).Fecha_Baja), CodFactura(estado(padre).CodFactura),
      ID_Articulo(estado(padre).ID_Articulo), Articulo_Seleccionado(estado(padre).Articulo_Seleccionado),
      NumFactAnterior(estado(padre).NumFactAnterior), FechaAnterior(estado(padre).FechaAnterior),
      Tabla(estado(padre).Tabla), padre_(padre), patron_(new ui::EditPattern(this)),
      descripcionAnterior_(estado(padre).descripcion), referenciaAnterior_(estado(padre).referencia)
{
    setObjectName(QStringLiteral("FrmNSerie"));
    setWindowTitle(QStringLiteral("Area de Numeros de Serie"));
    resize(1000, 640);

    // The button bar across the top, on its band.
    auto *bandaBotones = ui::band(QStringLiteral("Frame2"), this);
    for (int i = 0; i < 12; ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromUtf8(Botones[i].ayuda), bandaBotones);
        connect(b, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(qint16(i)); });
        CmdCliente << b;
    }
    auto *barra = new QHBoxLayout(bandaBotones);
    for (int i : OrdenBarra)
        barra->addWidget(CmdCliente[i]);
    barra->addStretch(1);

    auto *titulo = ui::heading(QStringLiteral("NUMEROS DE SERIE"), this);

    // The boxes of the current unit, on their band.
    auto *bandaCajas = ui::band(QStringLiteral("Frame1"), this);
    QList<QLabel *> etiquetas;
    const QFontMetrics medidas(font());
    for (int i = 0; i < 9; ++i) {
        auto *caja = new QLineEdit(bandaCajas);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        // A limit of 0 is skipped and not passed on, because setMaxLength(0) would leave a box
        // that accepts no text.
        if (Cajas[i].maximo > 0)
            caja->setMaxLength(Cajas[i].maximo);
        QLabel *etiqueta = nullptr;
        if (Cajas[i].caption) {
            etiqueta = new QLabel(QString::fromUtf8(Cajas[i].caption), bandaCajas);
            etiqueta->setObjectName(QStringLiteral("Label_%1").arg(i));
            ui::setCaption(etiqueta, caja);
        } else {
            caja->hide();
        }
        // A null is stored for a hidden box too, so that etiquetas and TxtCliente stay aligned by
        // box number. The layout below must therefore not place boxes 3 and 6.
        etiquetas << etiqueta;
        TxtCliente << caja;
    }
    {
        QPalette amarillo = TxtCliente[NSerie::CajaCodigo]->palette();
        amarillo.setColor(QPalette::Base, AmarilloSerie);
        TxtCliente[NSerie::CajaCodigo]->setPalette(amarillo);
    }
    for (int i : {NSerie::CajaAlta, NSerie::CajaBaja, NSerie::CajaFactCompra})
        TxtCliente[i]->setFixedWidth(medidas.averageCharWidth() * 16);
    TxtCliente[NSerie::CajaFactVenta]->setFixedWidth(medidas.averageCharWidth() * 16);
    TxtCliente[NSerie::CajaCodigo]->setMinimumWidth(medidas.averageCharWidth() * 24);
    TxtCliente[NSerie::CajaReferencia]->setMinimumWidth(medidas.averageCharWidth() * 20);
    TxtCliente[NSerie::CajaDescripcion]->setMinimumWidth(medidas.averageCharWidth() * 40);

    const auto botonPequeno = [&](const QString &nombre, const QString &icono, const QString &ayuda) {
        auto *b = ui::pictureButton(nombre, icono, ayuda, bandaCajas);
        b->setIconSize(QSize(20, 20));
        b->setMinimumSize(28, 28);
        return b;
    };
    CmdBuscarArticulo = botonPequeno(QStringLiteral("CmdBuscarArticulo"), QStringLiteral("buscar"),
                                     QStringLiteral("Buscar el articulo"));
    Command1 = botonPequeno(QStringLiteral("Command1"), QStringLiteral("agregar"),
                            QStringLiteral("Poner la fecha de hoy como fecha de alta"));
    Command2 = botonPequeno(QStringLiteral("Command2"), QStringLiteral("bajar"),
                            QStringLiteral("Repetir el articulo del ultimo numero de serie grabado"));
    CmdAsignar = ui::pictureButton(QStringLiteral("CmdAsignar"), QStringLiteral("grabar"),
                                   QStringLiteral("Asignar el numero de serie elegido al articulo vendido"), bandaCajas);
    CmdAsignar->setText(QStringLiteral("Asignar"));
    CmdAsignar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CmdAsignar->setIconSize(QSize(24, 24));
    CmdAsignar->setMinimumSize(28, 28);
    connect(CmdBuscarArticulo, &QToolButton::clicked, this, [this] { CmdBuscarArticulo_Click(); });
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(CmdAsignar, &QToolButton::clicked, this, [this] { CmdAsignar_Click(); });

    // Each caption above its box; a small button at the right of its box.
    auto *cajas = new QGridLayout(bandaCajas);
    // Each row of boxes takes two grid rows: fila 1 puts its captions in grid row 2 and its boxes
    // in grid row 3. This is why CmdAsignar, placed directly in grid row 1, stands level with the
    // first row of boxes. ancho is the number of columns taken; the description spans columns 0
    // and 1, so the box after it starts at column 2.
    const auto poner = [&](int fila, int columna, int caja, QToolButton *boton = nullptr, int ancho = 1) {
        cajas->addWidget(etiquetas[caja], fila * 2, columna, 1, ancho);
        if (!boton) {
            cajas->addWidget(TxtCliente[caja], fila * 2 + 1, columna, 1, ancho);
            return;
        }
        auto *conBoton = new QHBoxLayout;
        conBoton->setSpacing(2);
        conBoton->addWidget(TxtCliente[caja], 1);
        conBoton->addWidget(boton);
        cajas->addLayout(conBoton, fila * 2 + 1, columna, 1, ancho);
    };
    poner(0, 0, NSerie::CajaCodigo);
    poner(0, 1, NSerie::CajaReferencia, CmdBuscarArticulo);
    poner(0, 2, NSerie::CajaFactCompra);
    poner(0, 3, NSerie::CajaAlta, Command1);
    cajas->addWidget(CmdAsignar, 1, 4, Qt::AlignRight);
    poner(1, 0, NSerie::CajaDescripcion, Command2, 2);
    poner(1, 2, NSerie::CajaFactVenta);
    poner(1, 3, NSerie::CajaBaja);
    cajas->setColumnStretch(0, 2);
    cajas->setColumnStretch(1, 2);
    cajas->setColumnStretch(4, 1);

    const QList<int> ordenCajas{NSerie::CajaCodigo,      NSerie::CajaReferencia, NSerie::CajaFactCompra,
                                NSerie::CajaAlta,        NSerie::CajaDescripcion, NSerie::CajaFactVenta,
                                NSerie::CajaBaja};
    // Links neighbouring pairs, six calls for seven boxes, so that Tab follows the layout and not
    // the box numbers. The bound i + 1 keeps the last pair inside the list.
    for (int i = 0; i + 1 < ordenCajas.size(); ++i)
        setTabOrder(TxtCliente[ordenCajas[i]], TxtCliente[ordenCajas[i + 1]]);

    // The list of units.
    DTA_Clientes = new QTableView(this);
    DTA_Clientes->setObjectName(QStringLiteral("DTA_Clientes"));
    // The captions have to follow the order of NSerie::Columnas(), which listarUnidades selects,
    // because cells are read by column number.
    enlazarGrid(DTA_Clientes,
                {QStringLiteral("ID"), QStringLiteral("Num. de Serie"), QStringLiteral("Cod. Articulo"),
                   QStringLiteral("Articulo"), QStringLiteral("Fec. Alta"), QStringLiteral("Fec. Baja"),
                   QStringLiteral("Nº Fact. Compras"), QStringLiteral("Articulo Nº"),
                   QStringLiteral("Nº Factura Ventas")});
    DTA_Clientes->setToolTip(QStringLiteral("Listado de todos los numeros de serie que tenemos almacenados"));
    DTA_Clientes->setAccessibleName(QStringLiteral("Numeros de serie"));
    for (int c : {NSerie::ColAlta, NSerie::ColBaja})
        DTA_Clientes->setItemDelegateForColumn(c, new FormatoFecha(DTA_Clientes));
    DTA_Clientes->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bandaBotones);
    layout->addWidget(titulo);
    layout->addWidget(bandaCajas);
    layout->addWidget(DTA_Clientes, 1);

    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdCliente))
        botones << b;
    // Boxes 0 (serial number) and 8 (article code) are never locked.
    QList<QWidget *> bloqueadas;
    for (int i = 1; i <= 7; ++i)
        bloqueadas << TxtCliente[i];
    bloqueadas << Command1 << Command2 << CmdBuscarArticulo;
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets(bloqueadas);
    patron_->setList(DTA_Clientes);
    // Enter: box 0 to 8 (below), 8 to 1, 1 to 2, 2 to the save button. A code
    // in box 8 opens the article search on it instead.
    patron_->setEnterChain({TxtCliente[NSerie::CajaReferencia], TxtCliente[NSerie::CajaDescripcion],
                            TxtCliente[NSerie::CajaAlta]});
    // posicion counts along the chain above, not by box number: 0 is the article code and 2 the
    // entry date. An empty code returns true, so Enter goes on to the description.
    patron_->setEnterCheck([this](int posicion) {
        if (posicion != 0 || TxtCliente[NSerie::CajaReferencia]->text().isEmpty())
            return true;
        abrirBusquedaArticulo(TxtCliente[NSerie::CajaReferencia]->text());
        return false;
    });
    // Box 0 is outside the chain, so its Enter key is handled in eventFilter, as is the double
    // click on the description. Qt runs the filter installed last first, so for the description
    // this window sees an event before the filters already installed on it.
    TxtCliente[NSerie::CajaCodigo]->installEventFilter(this);
    TxtCliente[NSerie::CajaDescripcion]->installEventFilter(this);

    patron_->setBrowsing();
}

void FrmNSerie::Form_Load()
{
    QDir::setCurrent(os::programFolder());
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    // A failed connection does not stop the loading: the window opens with the error reported
    // once, and listarUnidades stays quiet about it afterwards.
    if (!conexion_->isOpen())
        reportar(conexion_->lastError());
    // Hidden at each load; Asignar_A_Linea is what shows it again, so a window opened for other
    // work does not offer the assignment.
    CmdAsignar->hide();
    nuevo_ = false;
    patron_->setBrowsing();
    Mostrar_Sin_Vender();
}

FrmNSerie &FrmNSerie::Instancia(FrmPadre &padre)
{
    // A closed window can still be among the children for a while. closeEvent sets descargado_ on
    // it, so it is passed over and a new window is made.
    for (FrmNSerie *w : padre.findChildren<FrmNSerie *>()) {
        if (!w->descargado_)
            return *w;
    }
    auto *nueva = new FrmNSerie(padre);
    // Loaded before the callers touch it: Form_Load hides Assign and ends editing, and would undo
    // what they set if it ran after them.
    nueva->cargar();
    return *nueva;
}

void FrmNSerie::Mostrar(bool enfocar) { padre_.mostrarHija(this, enfocar); }

FrmNSerie &FrmNSerie::Abrir(FrmPadre &padre)
{
    FrmNSerie &w = Instancia(padre);
    w.Tabla = QStringLiteral("T_NSerie");
    w.Mostrar();
    w.Ultima_Fila();
    return w;
}

// The sale is stored before the window is asked for anything, because the last step opens the
// serial number prompt at once and that prompt quotes Articulo_Seleccionado. The call returns
// after the prompt has been answered; the unit itself is assigned later, when Assign is pressed.
FrmNSerie &FrmNSerie::Asignar_A_Linea(FrmPadre &padre, const LineaConSerie &linea)
{
    EstadoNSerie &e = estado(padre);
    e.Fecha_Baja = linea.Fecha;
    e.ID_Articulo = linea.Linea;
    e.CodFactura = linea.Documento;
    e.Articulo_Seleccionado = linea.Concepto;
    e.Tabla = QStringLiteral("T_NSerie");
    FrmNSerie &w = Instancia(padre);
    w.Mostrar();
    w.CmdAsignar->setVisible(true);
    w.Pulsar_Boton(BotonBuscarNumero);
    return w;
}

FrmNSerie &FrmNSerie::Entrada_Compra(FrmPadre &padre, const CompraConSerie &compra)
{
    FrmNSerie &w = Instancia(padre);
    w.Tabla = QStringLiteral("T_NSerie");
    w.Mostrar();
    // Both values must be in place before the add button is pressed, since Agregar copies them
    // into the boxes.
    w.NumFactAnterior = compra.NFACT;
    w.FechaAnterior = text::formatDate(compra.Fecha);
    w.CmdCliente_Click(BotonAgregar);
    return w;
}

void FrmNSerie::Pulsar_Boton(qint16 Numero) { CmdCliente_Click(Numero); }

void FrmNSerie::CmdCliente_Click(qint16 Index)
{
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscarNumero: Buscar_por_Numero_Serie(); break;
    case BotonBorrar: Borrar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    case BotonBuscarVenta: Buscar_por_Factura_Venta(); break;
    case BotonBuscarDescripcion: Buscar_por_Descripcion(); break;
    case BotonBuscarAlta: Buscar_por_Fecha_Alta(); break;
    case BotonBuscarCompra: Buscar_por_Factura_Compra(); break;
    case BotonBuscarReferencia: Buscar_por_Referencia(); break;
    default: break;
    }
}

void FrmNSerie::reportar(const QString &error) const { ui::msgBox(error, ui::Buttons::Ok, ui::Icon::None, TituloError); }

// The window's lists all come through here and differ just in their condition; the order is by
// ID_NS in each. As the filter values go in consulta.parametros, new searches should keep building
// a Consulta and not a text.
void FrmNSerie::listarUnidades(const NSerie::Consulta &consulta)
{
    QString error;
    if (!listar({NSerie::Columnas(), QStringLiteral("T_NSERIE"), consulta.where, consulta.parametros,
                 {{QStringLiteral("ID_NS"), false, {}}}},
                &error) &&
        conexion_ && conexion_->isOpen())
        reportar(error);
}

void FrmNSerie::Ultima_Fila() { irAlFinal(); }

void FrmNSerie::mostrarFila()
{
    if (patron_->isEditing())
        return;  // the boxes hold what is being typed
    const int fila = filaActual();
    for (int caja = 0; caja < TxtCliente.size(); ++caja) {
        QString texto;
        if (fila >= 0) {
            // value() gives 0 for a box without an entry, which would show column 0 in it, so a
            // new box needs its own entry in ColumnaDeCaja.
            const int columna = ColumnaDeCaja.value(caja);
            const QVariant dato = valor(fila, columna);
            texto = columna == NSerie::ColAlta || columna == NSerie::ColBaja ? textoFecha(dato) : dato.toString();
        }
        TxtCliente[caja]->setText(texto);
    }
}

QStringList FrmNSerie::textosCajas() const
{
    // The texts go out in box number order, hidden boxes included, and Desde_Cajas receives them
    // by that position.
    QStringList textos;
    for (const QLineEdit *caja : TxtCliente)
        textos << caja->text();
    return textos;
}

void FrmNSerie::Mostrar_Sin_Vender() { listarUnidades(NSerie::Sin_Vender()); }

void FrmNSerie::buscar(int busqueda, const QString &pregunta, const QString &inicial)
{
    const QString respuesta = ui::inputBox(pregunta, TituloBusqueda, inicial);
    // The answer is judged in NSerie::Buscar. When it yields no query, the list on show stays as
    // it is.
    const auto c = NSerie::Buscar(conexion_->engine(), NSerie::Busqueda(busqueda), respuesta);
    if (c)
        listarUnidades(*c);
}

void FrmNSerie::Buscar_por_Numero_Serie()
{
    // The prompt starts with %, which matches any text in a LIKE condition, and names the article
    // sold so the user knows which unit to look for. closeEvent clears that name, so a later
    // search does not quote an old sale.
    buscar(int(NSerie::Busqueda::NumeroSerie),
           QStringLiteral("Introduce el Numero de Serie a buscar, ") + Comodin + QStringLiteral("\n\n") +
               QStringLiteral(" Articulo Seleccionado: ") + QStringLiteral("\n\n") + Articulo_Seleccionado,
           QStringLiteral("%"));
}

void FrmNSerie::Buscar_por_Factura_Compra()
{
    buscar(int(NSerie::Busqueda::FacturaCompra),
           QStringLiteral("Introduce el codigo de la factura de compras a buscar, ") + Comodin);
}

void FrmNSerie::Buscar_por_Factura_Venta()
{
    buscar(int(NSerie::Busqueda::FacturaVenta), QStringLiteral("Introduce el codigo de la factura a buscar, ") + Comodin);
}

void FrmNSerie::Buscar_por_Fecha_Alta()
{
    buscar(int(NSerie::Busqueda::FechaAlta), QStringLiteral("Introduce la fecha a buscar, ") + Comodin);
}

void FrmNSerie::Buscar_por_Descripcion()
{
    buscar(int(NSerie::Busqueda::Descripcion),
           QStringLiteral("Introduce el nombre del producto a buscar, ") + Comodin);
}

void FrmNSerie::Buscar_por_Referencia()
{
    buscar(int(NSerie::Busqueda::Referencia), QStringLiteral("Introduce el codigo del producto a buscar, ") + Comodin);
}

void FrmNSerie::Agregar()
{
    // Listing and moving to the last row can both change the current row, so they come before
    // editing starts. Once setEditing has run, mostrarFila no longer writes to the boxes, and they
    // can be cleared and filled.
    Mostrar_Sin_Vender();
    Ultima_Fila();
    patron_->setEditing();
    nuevo_ = true;
    for (QLineEdit *caja : std::as_const(TxtCliente))
        caja->clear();
    // After a unit saved under purchase invoice 45, the next one starts with 45 already in this
    // box; on the first use in a session it starts empty.
    TxtCliente[NSerie::CajaFactCompra]->setText(NumFactAnterior);
    TxtCliente[NSerie::CajaAlta]->setText(FechaAnterior);
    TxtCliente[NSerie::CajaCodigo]->setFocus();
}

void FrmNSerie::Modificar()
{
    const int fila = filaActual();
    if (fila < 0)
        return;  // no unit to modify
    // Fixed now, so the update goes to this unit even if another row becomes current during
    // editing.
    idModificado_ = valor(fila, NSerie::ColId).toInt();
    nuevo_ = false;
    patron_->setEditing();
    TxtCliente[NSerie::CajaCodigo]->setFocus();
}

// Completes the boxes, checks them, writes the unit and just then leaves editing. Each failure on
// the way returns with the boxes still open, so nothing typed is lost.
void FrmNSerie::Grabar()
{
    QLineEdit *venta = TxtCliente[NSerie::CajaFactVenta];
    // With number, description and entry date present, an empty sales invoice is turned into 0
    // before Desde_Cajas reads the boxes. If one of the three is missing, the box is left alone.
    if (!TxtCliente[NSerie::CajaCodigo]->text().isEmpty() && !TxtCliente[NSerie::CajaDescripcion]->text().isEmpty() &&
        !TxtCliente[NSerie::CajaAlta]->text().isEmpty() && venta->text().isEmpty())
        venta->setText(QStringLiteral("0"));
    QString error;
    const auto registro = NSerie::Desde_Cajas(textosCajas(), &error);
    if (!registro) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error en entrada de datos"));
        return;
    }
    // The boxes take the texts as Desde_Cajas gives them back, so the user sees what is about to
    // be written, even if the write then fails.
    TxtCliente[NSerie::CajaCodigo]->setText(registro->COD_NS);
    TxtCliente[NSerie::CajaDescripcion]->setText(registro->DESC_NS);
    TxtCliente[NSerie::CajaReferencia]->setText(registro->REF_NS);
    if (!conexion_ || !conexion_->isOpen()) {
        reportar(conexion_ ? conexion_->lastError() : QString());
        return;
    }
    qint32 id = idModificado_;
    if (nuevo_) {
        const auto nuevo = NSerie::Agregar(*conexion_, *registro, &error);
        if (!nuevo) {
            reportar(error);  // the boxes stay, to be corrected or cancelled
            return;
        }
        id = *nuevo;
    } else if (!NSerie::Modificar(*conexion_, idModificado_, *registro, &error)) {
        reportar(error);
        return;
    }
    // Reached after a successful write only. Browsing must be restored before mostrarRegistro,
    // because mostrarFila ignores row changes while editing.
    nuevo_ = false;
    patron_->setBrowsing();
    // The next unit of the same delivery starts from these.
    NumFactAnterior = TxtCliente[NSerie::CajaFactCompra]->text();
    // Read before the row moves: once irAlFinal has run, the boxes may show another unit, and its
    // date would be carried over instead.
    FechaAnterior = TxtCliente[NSerie::CajaAlta]->text();
    descripcionAnterior_ = registro->DESC_NS;
    referenciaAnterior_ = registro->REF_NS;

    // The saved unit, or the last row when the list on show leaves it out.
    if (!mostrarRegistro(QStringLiteral("ID_NS = ?"), {id}))
        irAlFinal();
}

void FrmNSerie::Borrar()
{
    const int fila = filaActual();
    if (fila < 0) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Error en Borrado"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion")))
        return;
    QString error;
    if (!NSerie::Borrar(*conexion_, valor(fila, NSerie::ColId).toInt(), &error)) {
        reportar(error);
        // The serial number and article code boxes stay open while browsing, so text may have been
        // typed there; this puts the stored values back after a refused delete.
        mostrarFila();
        return;
    }
    // Taken off the list only after the database has accepted the delete.
    quitarFila(fila);
    Ultima_Fila();
}

void FrmNSerie::Cancelar()
{
    nuevo_ = false;
    patron_->setBrowsing();
    // Follows setBrowsing so that the boxes can be refilled from the list. The last row becomes
    // current, even when the edit was of another unit.
    Ultima_Fila();
}

void FrmNSerie::CmdAsignar_Click()
{
    // A filled Fecha Baja box marks a unit that already has a sale, so the user must agree before
    // that sale is replaced.
    if (!TxtCliente[NSerie::CajaBaja]->text().isEmpty() &&
        !ui::askYesNo(QStringLiteral("El numero de serie elegido ya esta asignado, ¿Desea continuar de todos modos?"),
                      QStringLiteral("Numero de Serie Asignado")))
        return;
    const int fila = filaActual();
    if (TxtCliente[NSerie::CajaCodigo]->text().isEmpty() || fila < 0)
        return;
    QString error;
    // Takes the unit from the current row and the sale from the values Asignar_A_Linea stored, so
    // the boxes play no part in what is written.
    if (!NSerie::Asignar(*conexion_, valor(fila, NSerie::ColId).toInt(), Fecha_Baja, CodFactura, ID_Articulo,
                         &error)) {
        reportar(error);
        return;
    }
    // The unit stays in the list, now showing its sale, even where the list
    // on show is of units in stock.
    lista()->setListedValue(fila, NSerie::ColBaja, db::toDbDate(Fecha_Baja));
    lista()->setListedValue(fila, NSerie::ColFactVenta, CodFactura);
    lista()->setListedValue(fila, NSerie::ColLinea, ID_Articulo);
    // Refills the boxes from the changed cells. Fecha Baja now has a value there, so pressing
    // Assign again on this unit asks first.
    mostrarFila();
}

void FrmNSerie::Command1_Click() { TxtCliente[NSerie::CajaAlta]->setText(text::formatDate(os::hoy())); }

// Repeats the article alone; the serial number is left as typed, since it differs from unit to
// unit. Before the first save of a session both values are empty, and the two boxes are emptied.
void FrmNSerie::Command2_Click()
{
    TxtCliente[NSerie::CajaDescripcion]->setText(descripcionAnterior_);
    TxtCliente[NSerie::CajaReferencia]->setText(referenciaAnterior_);
    // Leaves the save button ready, as the article needs no more typing.
    CmdCliente[BotonGrabar]->setFocus();
}

void FrmNSerie::CmdBuscarArticulo_Click() { abrirBusquedaArticulo(); }

void FrmNSerie::abrirBusquedaArticulo(const QString &referencia)
{
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    // Tag and receiver are set before the search is shown, so that an answer finds its way back.
    // This method returns without a result; Recibir_Articulo gets it later.
    buscador.Llamado = LlamadoArticulo;
    buscador.setReceptor(this);
    buscador.Mostrar();
    if (!referencia.isEmpty()) {
        // A code typed in box 8 is carried into the search, and the focus goes to the search's
        // button so that the user need not type it again.
        buscador.TxtBuscarRef->setText(referencia);
        buscador.Command1->setFocus();
    }
}

void FrmNSerie::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    if (Llamado != LlamadoArticulo)
        return;
    // Fills the boxes just as typing would; nothing is stored until Grabar runs.
    TxtCliente[NSerie::CajaReferencia]->setText(articulo.Codigo);
    TxtCliente[NSerie::CajaDescripcion]->setText(articulo.Descripcion);
    CmdCliente[BotonGrabar]->setFocus();
    // The search dialog closes after handing back, and the focus comes back
    // to this window: it goes to the save button then too.
    QMetaObject::invokeMethod(this, [this] { CmdCliente[BotonGrabar]->setFocus(); }, Qt::QueuedConnection);
}

bool FrmNSerie::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == TxtCliente[NSerie::CajaDescripcion]) {
        // The same as the article search button, which only editing enables.
        if (patron_->isEditing())
            CmdBuscarArticulo_Click();
        // False lets the line edit handle the double click as well, so its usual word selection
        // still works.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == TxtCliente[NSerie::CajaCodigo]) {
        // Skips the boxes between and goes to the article code, where the pattern's Enter chain
        // begins.
        TxtCliente[NSerie::CajaReferencia]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == DTA_Clientes) {
        // isHidden tells whether the button itself was hidden, whatever the state of the window
        // around it. Without an assignment under way the key is swallowed and nothing happens.
        if (!CmdAsignar->isHidden())
            CmdAsignar_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmNSerie::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save or an assignment: what is pending is dropped.
    nuevo_ = false;
    patron_->setBrowsing();
    Articulo_Seleccionado.clear();
    // Set before unloading, so that from here on Instancia passes over this window and makes a new
    // one.
    descargado_ = true;
    descargar();
    event->accept();
}
