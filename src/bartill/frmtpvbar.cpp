#include "bartill/frmtpvbar.h"

#include "bartill/iconos.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <climits>
#include <stdexcept>

namespace {

constexpr int AnchoCliente = 15120;
constexpr int AltoCliente = 10305;
const QColor GrisOscuro(64, 64, 64);
const QColor AzulPanel(192, 192, 255);
const QColor AzulMarino(0, 0, 128);

// The grid's columns.
enum { ColMesa, ColCodigo, ColProducto, ColUnidades, ColPrecio };

void colores(QWidget *w, const QColor &fondo, const QColor &texto)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::ButtonText, texto);
    w->setPalette(p);
}

void fuente(QWidget *w, const QString &familia, bool negrita)
{
    QFont f = w->font();
    f.setFamily(familia);
    f.setBold(negrita);
    w->setFont(f);
}

QFrame *panel(const QString &nombre, QWidget *padre)
{
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::NoFrame);
    colores(f, AzulPanel, Qt::black);
    f->hide();
    return f;
}

QLabel *titulo(const QString &nombre, QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignCenter);
    colores(l, AzulMarino, Qt::white);
    fuente(l, QStringLiteral("Arial"), true);
    return l;
}

QToolButton *boton_imagen(const QString &nombre, const QString &icono, const QString &ayuda, const QString &accesible,
                          QWidget *padre)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setIcon(BarTill::Icono(icono));
    if (!ayuda.isEmpty())
        b->setToolTip(ayuda);
    b->setAccessibleName(accesible.isEmpty() ? ayuda.trimmed() : accesible);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *boton(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit *caja(const QString &nombre, QWidget *padre, Qt::Alignment alineacion = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setAlignment(alineacion);
    return c;
}

// The keys of a keypad, by index, with their places (x, y) in twips.
struct Tecla {
    int indice;
    const char *texto;
    int fila;
    int columna;
};
constexpr Tecla Teclas[] = {{7, "7", 0, 0}, {8, "8", 0, 1}, {9, "9", 0, 2}, {4, "4", 1, 0},
                            {5, "5", 1, 1}, {6, "6", 1, 2}, {1, "1", 2, 0}, {2, "2", 2, 1},
                            {3, "3", 2, 2}, {0, "0", 3, 0}, {11, ",", 3, 1}, {10, "CE", 3, 2}};

// What a keypad key does to the keyed text.
QString teclear(const QString &texto, int indice)
{
    if (indice >= 0 && indice <= 9)
        return texto + QString::number(indice);
    if (indice == 11)
        return texto + u',';
    return {};  // "CE"
}

}  // namespace

FrmTPVBAR::FrmTPVBAR(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmTPVBAR"));
    setWindowTitle(QString());
    colores(this, GrisOscuro, Qt::white);
    crearLineas();
    crearFraMesa();
    crearFraArticuloManual();
    crearFraFinalTicket();
    Form_Load();
}

FrmTPVBAR::~FrmTPVBAR() = default;

void FrmTPVBAR::crearLineas()
{
    auto *rotulo = new QLabel(QStringLiteral("PRODUCTOS SERVIDOS"), this);
    rotulo->setObjectName(QStringLiteral("DTA_Ticket_Caption"));
    rotulo->setAlignment(Qt::AlignCenter);
    colores(rotulo, QColor(224, 224, 224), Qt::black);
    fuente(rotulo, QStringLiteral("Arial"), true);
    colocar(rotulo, 480, 480, 5175, 375, 9);

    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("COD_PREV"), QStringLiteral("PRODUCTO"), QStringLiteral("UND."), QStringLiteral("PRECIO")});
    DTA_Ticket = new QTableView(this);
    DTA_Ticket->setObjectName(QStringLiteral("DTA_Ticket"));
    DTA_Ticket->setAccessibleName(QStringLiteral("PRODUCTOS SERVIDOS"));
    DTA_Ticket->setModel(modelo_);
    DTA_Ticket->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Ticket->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_Ticket->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DTA_Ticket->verticalHeader()->hide();
    DTA_Ticket->setColumnHidden(ColMesa, true);
    DTA_Ticket->setColumnHidden(ColCodigo, true);
    DTA_Ticket->setFocusPolicy(Qt::NoFocus);
    colocar(DTA_Ticket, 480, 855, 5175, 6600, 9);

    Command5 = boton_imagen(QStringLiteral("Command5"), QStringLiteral("arriba"), QString(),
                            QStringLiteral("Linea anterior"), this);
    colocar(Command5, 5330, 480, 580, 3615);
    Command6 = boton_imagen(QStringLiteral("Command6"), QStringLiteral("abajo"), QString(),
                            QStringLiteral("Linea siguiente"), this);
    colocar(Command6, 5330, 4080, 580, 3375);

    CmdModificarPrecio = boton(QStringLiteral("CmdModificarPrecio"), QStringLiteral("Modif. Precio"), this);
    colocar(CmdModificarPrecio, 480, 8040, 1335, 855, 9);
    CmdModificarUnidades = boton(QStringLiteral("CmdModificarUnidades"), QStringLiteral("Modif. Unid."), this);
    colocar(CmdModificarUnidades, 1800, 8040, 1335, 855, 9);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Borrar Unidad"), this);
    Command1->setToolTip(QStringLiteral("Borrar el articulo seleccionado"));
    colocar(Command1, 480, 8880, 1335, 855, 9);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Borrar Linea"), this);
    Command3->setToolTip(QStringLiteral("Borrar el articulo seleccionado"));
    colocar(Command3, 1800, 8880, 1335, 855, 9);

    // The totals and the table, each with its caption on its left.
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int y;
        int alto;
        const char *fuente;
        double puntos;
    } Cajas[] = {{&TxtTotalBase, "TxtTotalBase", "BASE", 7920, 330, "Arial", 9.75},
                 {&TxttotalIva, "TxttotalIva", "IVA", 8280, 300, "Arial", 9.75},
                 {&TxtTotal, "TxtTotal", "Total", 8580, 675, "Verdana", 18},
                 {&TxtDisplayMesa, "TxtDisplayMesa", "Mesa", 9240, 495, "Arial", 18}};
    for (const auto &c : Cajas) {
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, this, QRect(4080, c.y, 1695, c.alto),
                                      QRect(3180, c.y, 840, c.alto), c.puntos, c.puntos > 10 ? 12 : 9);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        fuente(box, QString::fromLatin1(c.fuente), true);
        colores(box, Qt::white, Qt::black);
        *c.caja = box;
    }

    connect(Command1, &QPushButton::clicked, this, &FrmTPVBAR::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmTPVBAR::Command3_Click);
    connect(Command5, &QToolButton::clicked, this, &FrmTPVBAR::Command5_Click);
    connect(Command6, &QToolButton::clicked, this, &FrmTPVBAR::Command6_Click);
    connect(CmdModificarUnidades, &QPushButton::clicked, this, &FrmTPVBAR::CmdModificarUnidades_Click);
    connect(CmdModificarPrecio, &QPushButton::clicked, this, &FrmTPVBAR::CmdModificarPrecio_Click);
}

void FrmTPVBAR::crearFraMesa()
{
    FraMesa = panel(QStringLiteral("FraMesa"), this);
    colocar(FraMesa, INT_MIN, INT_MIN, 5775, 4935);
    Label2 = titulo(QStringLiteral("Label2"), FraMesa);
    colocar(Label2, 120, 120, 5055, 495, 18);
    TxtMesa = caja(QStringLiteral("TxtMesa"), FraMesa);
    TxtMesa->setReadOnly(true);
    TxtMesa->setFocusPolicy(Qt::NoFocus);
    colores(TxtMesa, QColor(0, 64, 0), QColor(0, 255, 0));
    fuente(TxtMesa, QStringLiteral("Arial"), true);
    colocar(TxtMesa, 3360, 1080, 2175, 855, 36);
    crearTeclado(FraMesa, "CmdTecladoMesa", 240, 840, 0, CmdTecladoMesa, &FrmTPVBAR::CmdTecladoMesa_Click);
    CmdAceptarMesa = boton_imagen(QStringLiteral("CmdAceptarMesa"), QStringLiteral("aceptar"),
                                  QStringLiteral("Aceptar Seleccion de Mesa"), QString(), FraMesa);
    colocar(CmdAceptarMesa, 4080, 2280, 1215, 975);
    CmdCancelarMesa = boton_imagen(QStringLiteral("CmdCancelarMesa"), QStringLiteral("cancelar"),
                                   QStringLiteral("Cancelar"), QString(), FraMesa);
    colocar(CmdCancelarMesa, 4080, 3600, 1215, 975);
    connect(CmdAceptarMesa, &QToolButton::clicked, this, &FrmTPVBAR::CmdAceptarMesa_Click);
    connect(CmdCancelarMesa, &QToolButton::clicked, this, &FrmTPVBAR::CmdCancelarMesa_Click);
}

void FrmTPVBAR::crearFraArticuloManual()
{
    FraArticuloManual = panel(QStringLiteral("FraArticuloManual"), this);
    colocar(FraArticuloManual, INT_MIN, INT_MIN, 8895, 3375);
    Label5 = titulo(QStringLiteral("Label5"), FraArticuloManual);
    colocar(Label5, 360, 120, 8175, 495, 18);
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int x;
        int ancho;
        int limite;
        bool derecha;
    } Cajas[] = {{&TxtArtManual1, "TxtArtManual1", "REFERENCIA", 360, 1455, 30, false},
                 {&TxtArtManual2, "TxtArtManual2", "CONCEPTO", 1800, 3735, 50, false},
                 {&TxtArtManual3, "TxtArtManual3", "UNID.", 5520, 855, 0, true},
                 {&TxtArtManual4, "TxtArtManual4", "IVA", 6360, 1095, 0, true},
                 {&TxtArtManual5, "TxtArtManual5", "PVP/UND", 7440, 1095, 0, true}};
    for (const auto &c : Cajas) {
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, FraArticuloManual, QRect(c.x, 1200, c.ancho, 495),
                                      QRect(c.x, 840, c.ancho, 330), 12, 9);
        if (!c.derecha)
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (c.limite > 0)
            box->setMaxLength(c.limite);
        *c.caja = box;
    }
    ui::installDecimalComma(TxtArtManual5);
    AceptarArticuloManual = boton_imagen(QStringLiteral("AceptarArticuloManual"), QStringLiteral("aceptar"),
                                         QStringLiteral("Aceptar cambios"), QString(), FraArticuloManual);
    colocar(AceptarArticuloManual, 5880, 2160, 1215, 975);
    CancelarArticuloManual = boton_imagen(QStringLiteral("CancelarArticuloManual"), QStringLiteral("cancelar"),
                                          QStringLiteral("Cancelar "), QString(), FraArticuloManual);
    colocar(CancelarArticuloManual, 7320, 2160, 1215, 975);
    connect(AceptarArticuloManual, &QToolButton::clicked, this, &FrmTPVBAR::AceptarArticuloManual_Click);
    connect(CancelarArticuloManual, &QToolButton::clicked, this, &FrmTPVBAR::CancelarArticuloManual_Click);
}

void FrmTPVBAR::crearFraFinalTicket()
{
    FraFinalTicket = panel(QStringLiteral("FraFinalTicket"), this);
    colocar(FraFinalTicket, INT_MIN, INT_MIN, 8895, 5295);
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int y;
    } Cajas[] = {{&TxtTotalCaja, "TxtTotalCaja", "A PAGAR", 960},
                 {&TxtEntregadoCaja, "TxtEntregadoCaja", "ENTREGADO", 2160},
                 {&TxtDevolverCaja, "TxtDevolverCaja", "CAMBIO", 3360}};
    for (const auto &c : Cajas) {
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, FraFinalTicket, QRect(360, c.y + 330, 3240, 675),
                                      QRect(360, c.y, 3240, 330), 18, 9);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        fuente(box, QStringLiteral("Arial"), true);
        *c.caja = box;
    }
    crearTeclado(FraFinalTicket, "CmdTecladoCaja", 3960, 960, 15, CmdTecladoCaja, &FrmTPVBAR::CmdTecladoCaja_Click);
}

void FrmTPVBAR::Form_Load()
{
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen())
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
    Mesa_Actual = Preventas::Barra;
    TxtDisplayMesa->setText(Preventas::Display_Mesa(Mesa_Actual));
    Refrescar(1);
}

// ---- layout ----------------------------------------------------------------

void FrmTPVBAR::crearTeclado(QFrame *panel, const char *nombre, int x, int y, int bajaCE,
                             std::array<QPushButton *, 12> &teclas, void (FrmTPVBAR::*pulsada)(int))
{
    for (const Tecla &t : Teclas) {
        QPushButton *b = boton(QStringLiteral("%1_%2").arg(QString::fromLatin1(nombre)).arg(t.indice),
                               QString::fromLatin1(t.texto), panel);
        fuente(b, QStringLiteral("Arial"), true);
        colocar(b, x + 960 * t.columna, y + 960 * t.fila + (t.indice == 10 ? bajaCE : 0), t.columna == 0 ? 1000 : 1005,
                1000, 18);
        teclas[t.indice] = b;
        connect(b, &QPushButton::clicked, this, [this, pulsada, i = t.indice] { (this->*pulsada)(i); });
    }
}

QLineEdit *FrmTPVBAR::cajaRotulada(const char *nombre, const char *rotulo, QWidget *padre, const QRect &lugarCaja,
                                   const QRect &lugarRotulo, double puntosCaja, double puntosRotulo)
{
    QLineEdit *box = caja(QString::fromLatin1(nombre), padre);
    colores(box, Qt::white, Qt::black);
    colocar(box, lugarCaja.x(), lugarCaja.y(), lugarCaja.width(), lugarCaja.height(), puntosCaja);
    auto *l = new QLabel(QString::fromLatin1(rotulo), padre);
    l->setObjectName(QStringLiteral("Lbl_") + QString::fromLatin1(nombre));
    fuente(l, QStringLiteral("Arial"), true);
    if (padre == this)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocar(l, lugarRotulo.x(), lugarRotulo.y(), lugarRotulo.width(), lugarRotulo.height(), puntosRotulo);
    ui::setCaption(l, box);
    return box;
}

void FrmTPVBAR::colocar(QWidget *w, int x, int y, int ancho, int alto, double puntos)
{
    lugares_.insert(w, {QRect(x, y, ancho, alto), puntos});
}

int FrmTPVBAR::px(double twips) const { return qRound(twips * escala_); }

void FrmTPVBAR::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    recolocar();
}

void FrmTPVBAR::recolocar()
{
    escala_ = qMax(0.01, qMin(double(width()) / AnchoCliente, double(height()) / AltoCliente));
    const int ox = (width() - px(AnchoCliente)) / 2;
    const int oy = (height() - px(AltoCliente)) / 2;
    for (auto it = lugares_.cbegin(); it != lugares_.cend(); ++it) {
        QWidget *w = it.key();
        const QRect &r = it.value().twips;
        if (r.x() == INT_MIN) {
            w->resize(px(r.width()), px(r.height()));
            if (w->isVisible())
                Colocar_Panel(static_cast<QFrame *>(w));
        } else {
            const bool arriba = w->parentWidget() == this;
            w->setGeometry((arriba ? ox : 0) + px(r.x()), (arriba ? oy : 0) + px(r.y()), px(r.width()),
                           px(r.height()));
        }
        if (it.value().puntos > 0) {
            // Points at 96 dots per inch, as the layout was drawn.
            QFont f = w->font();
            f.setPixelSize(qMax(6, qRound(it.value().puntos * 20 * escala_)));
            w->setFont(f);
        }
    }
    const struct {
        int columna;
        int twips;
    } Anchos[] = {{ColProducto, 2700}, {ColUnidades, 795}, {ColPrecio, 1005}};
    for (const auto &a : Anchos)
        DTA_Ticket->setColumnWidth(a.columna, px(a.twips));
    DTA_Ticket->verticalHeader()->setDefaultSectionSize(qMax(20, px(420)));
}

void FrmTPVBAR::Colocar_Panel(QFrame *panel)
{
    const QRect r = lugares_.value(panel).twips;
    panel->resize(px(r.width()), px(r.height()));
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2 - px(1000));
    panel->raise();
    panel->show();
}

// ---- the lines of the current table ------------------------------------------

void FrmTPVBAR::Ejecutar_Sentencia(const Preventas::Sentencia &sentencia)
{
    // Reports nothing: a failed statement simply has no effect, and the views
    // re-read afterwards show what the data base holds.
    Configuracion::Ejecutar_SQL(padre_.sesion, sentencia.sql, sentencia.params);
}

void FrmTPVBAR::Refrescar(int posicion)
{
    QString error;
    auto lineas = conexion_ && conexion_->isOpen() ? Preventas::Lineas_Mesa(*conexion_, Mesa_Actual, &error)
                                                   : std::nullopt;
    if (!lineas) {
        if (conexion_ && conexion_->isOpen())
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        lineas.emplace();
    }
    lineas_ = *lineas;
    modelo_->setRowCount(0);
    for (const Preventas::Linea &l : std::as_const(lineas_)) {
        auto *precio = new QStandardItem(l.PVP_PREV.format(QStringLiteral("#,###,##0.00")));
        precio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *unidades = new QStandardItem(text::formatNumber(l.UNID_PREV, QString()));
        unidades->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo_->appendRow({new QStandardItem(l.MESA_PREV), new QStandardItem(l.COD_PREV),
                            new QStandardItem(l.DES_PREV), unidades, precio});
    }
    const Preventas::Totales t = Preventas::Totales_Lineas(lineas_);
    const QString formato = QStringLiteral("#,###0.00");
    TxtTotal->setText(t.TOTAL ? t.TOTAL->format(formato) : QString());
    TxtTotalBase->setText(t.BASE ? t.BASE->format(formato) : QString());
    TxttotalIva->setText(t.CANT_IVA ? t.CANT_IVA->format(formato) : QString());

    if (lineas_.isEmpty())
        return;
    if (posicion < 0 || posicion > lineas_.size())
        posicion = posicion < 0 ? int(lineas_.size()) : 1;
    ui::setCurrentRow(DTA_Ticket, qMax(1, posicion) - 1);
}

int FrmTPVBAR::Posicion_Seleccionada() const
{
    const int fila = ui::currentRow(DTA_Ticket);
    return fila < 0 ? 0 : fila + 1;
}

std::optional<Preventas::Linea> FrmTPVBAR::Linea_Seleccionada() const
{
    const int fila = ui::currentRow(DTA_Ticket);
    if (fila < 0 || fila >= lineas_.size())
        return std::nullopt;
    return lineas_.at(fila);
}

void FrmTPVBAR::Insertar_Articulo(const QString &COD_ARTiculo, const QString &Producto, double Precio, qint16 Iva)
{
    const int posicion = Posicion_Seleccionada();
    std::optional<Preventas::Linea> linea;
    try {
        if (!conexion_ || !conexion_->isOpen())
            throw std::runtime_error(conexion_ ? conexion_->lastError().toStdString() : std::string());
        linea = Preventas::Buscar_Linea(*conexion_, Mesa_Actual, COD_ARTiculo);
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (linea) {
        // The stored description and price stay: only the units change.
        Ejecutar_Sentencia(Preventas::Sumar_Unidad(linea->ID_PREV));
        Refrescar(posicion);
        return;
    }
    const db::Money precio = db::Money::fromDouble(Precio).value_or(db::Money());
    Ejecutar_Sentencia(Preventas::Nueva_Linea(Mesa_Actual, COD_ARTiculo, Producto, 1, precio, Iva));
    Refrescar(-1);
    if (text::parseNumber(padre_.sesion.INDICARUNIDADESTPVBAR) == 1.0)
        CmdModificarUnidades_Click();
}

void FrmTPVBAR::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    if (Llamado == QLatin1String("TPVBAR"))
        Insertar_Articulo(articulo.Codigo, articulo.Descripcion, articulo.PrecioIVA, articulo.IvaEntero);
}

void FrmTPVBAR::Command1_Click()
{
    const auto linea = Linea_Seleccionada();
    if (!linea)
        return;
    const int posicion = Posicion_Seleccionada();
    for (const Preventas::Sentencia &s : Preventas::Quitar_Unidad(linea->ID_PREV))
        Ejecutar_Sentencia(s);
    Refrescar(posicion);
    const bool sigue = std::any_of(lineas_.cbegin(), lineas_.cend(),
                                   [&](const Preventas::Linea &l) { return l.ID_PREV == linea->ID_PREV; });
    if (!sigue && !lineas_.isEmpty())
        ui::setCurrentRow(DTA_Ticket, 0);
}

void FrmTPVBAR::Command3_Click()
{
    const auto linea = Linea_Seleccionada();
    if (!linea)
        return;
    // Deleted through the lines view's own connection: a row another station
    // removed meanwhile is told.
    const Preventas::Sentencia s = Preventas::Borrar_Linea(linea->ID_PREV);
    const auto borradas = conexion_->execCount(s.sql, s.params);
    if (!borradas)
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
    else if (*borradas == 0)
        ui::msgBox(QStringLiteral("La linea seleccionada ya no esta en la mesa"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
    Refrescar(1);
}

void FrmTPVBAR::Command5_Click()
{
    const int fila = ui::currentRow(DTA_Ticket);
    if (fila > 0)
        ui::setCurrentRow(DTA_Ticket, fila - 1);
}

void FrmTPVBAR::Command6_Click()
{
    const int fila = ui::currentRow(DTA_Ticket);
    if (fila >= 0 && fila + 1 < modelo_->rowCount())
        ui::setCurrentRow(DTA_Ticket, fila + 1);
}

// ---- the keypad ----------------------------------------------------------------

void FrmTPVBAR::CmdModificarUnidades_Click()
{
    if (lineas_.isEmpty())
        return;
    Modo_Teclado = QStringLiteral("MODIFICAR_UNIDADES");
    Label2->setText(QStringLiteral("INDIQUE UNIDADES"));
    TxtMesa->clear();
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::CmdModificarPrecio_Click()
{
    if (lineas_.isEmpty())
        return;
    Modo_Teclado = QStringLiteral("MODIFICAR_PRECIO");
    Label2->setText(QStringLiteral("MODIFICAR PRECIO"));
    TxtMesa->clear();
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::Abrir_Seleccion_Mesa()
{
    TxtMesa->setText(QStringLiteral("0"));
    Modo_Teclado = QStringLiteral("SELECCION_MESA");
    Label2->setText(QStringLiteral("SELECCION DE MESA"));
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::CmdTecladoMesa_Click(int Index) { TxtMesa->setText(teclear(TxtMesa->text(), Index)); }

void FrmTPVBAR::CmdAceptarMesa_Click()
{
    if (Modo_Teclado == QLatin1String("SELECCION_MESA")) {
        if (TxtMesa->text().isEmpty())
            TxtMesa->setText(QStringLiteral("0"));
        QString error;
        const auto mesa = Preventas::Leer_Mesa(TxtMesa->text(), &error);
        if (!mesa) {
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        Mesa_Actual = *mesa;
        Refrescar(1);
        TxtDisplayMesa->setText(Preventas::Display_Mesa(Mesa_Actual));
        FraMesa->hide();
    } else if (Modo_Teclado == QLatin1String("MODIFICAR_UNIDADES")) {
        Aceptar_Linea(true);
    } else if (Modo_Teclado == QLatin1String("MODIFICAR_PRECIO")) {
        Aceptar_Linea(false);
    } else {
        FraMesa->hide();
    }
}

void FrmTPVBAR::Aceptar_Linea(bool unidades)
{
    const QString tecleado = TxtMesa->text();
    if (tecleado.isEmpty()) {
        FraMesa->hide();
        return;
    }
    const auto linea = Linea_Seleccionada();
    if (!linea) {
        ui::msgBox(QStringLiteral("No hay ninguna linea seleccionada en la mesa"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        return;
    }
    // Text that is not a number changes nothing, and says nothing.
    if (unidades) {
        if (const auto n = text::parseNumber(tecleado))
            Ejecutar_Sentencia(Preventas::Cambiar_Unidades(linea->ID_PREV, *n));
    } else if (const auto precio = db::Money::parse(tecleado)) {
        Ejecutar_Sentencia(Preventas::Cambiar_Precio(linea->ID_PREV, *precio));
    }
    Refrescar(1);
    FraMesa->hide();
}

void FrmTPVBAR::CmdCancelarMesa_Click() { FraMesa->hide(); }

void FrmTPVBAR::CmdTecladoCaja_Click(int Index)
{
    if (Index == 10) {
        TxtEntregadoCaja->clear();
        TxtDevolverCaja->clear();
    } else {
        TxtEntregadoCaja->setText(teclear(TxtEntregadoCaja->text(), Index));
    }
    if (TxtEntregadoCaja->text().isEmpty())
        return;
    const auto entregado = db::Money::parse(TxtEntregadoCaja->text());
    const auto total = db::Money::parse(TxtTotalCaja->text());
    if (!entregado || !total) {
        ui::msgBox(!entregado ? QStringLiteral("El importe entregado no es correcto: %1").arg(TxtEntregadoCaja->text())
                              : QStringLiteral("El importe a pagar no es correcto: %1").arg(TxtTotalCaja->text()),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    TxtDevolverCaja->setText((*entregado - *total).format(QStringLiteral("###,##0.00")));
}

// ---- the manual article ------------------------------------------------------------

void FrmTPVBAR::Abrir_Articulo_Manual()
{
    Label5->setText(QStringLiteral("INSERTAR ARTICULO MANUALMENTE"));
    TxtArtManual1->clear();
    TxtArtManual2->clear();
    TxtArtManual5->clear();
    TxtArtManual3->setText(QStringLiteral("1"));
    TxtArtManual4->setText(QString::number(padre_.sesion.IVA_DEFAULT));
    Modo_Articulo_Manual = QStringLiteral("ArticuloManual");
    Colocar_Panel(FraArticuloManual);
    TxtArtManual1->setFocus();
}

void FrmTPVBAR::AceptarArticuloManual_Click()
{
    const auto sentencia = Preventas::Articulo_Manual(
        Mesa_Actual, {TxtArtManual1->text(), TxtArtManual2->text(), TxtArtManual3->text(), TxtArtManual4->text(),
                      TxtArtManual5->text()});
    if (!sentencia)
        return;
    if (Modo_Articulo_Manual == QLatin1String("ArticuloManual"))
        Ejecutar_Sentencia(*sentencia);
    Refrescar(1);
    FraArticuloManual->hide();
}

void FrmTPVBAR::CancelarArticuloManual_Click() { FraArticuloManual->hide(); }
