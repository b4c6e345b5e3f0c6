#pragma once
// The touch-screen bar till: the lines of the current table with their
// totals, the buttons that change them and the keypad panels. A child window
// of the main window, one per session, never modal; its panels are shown
// over the window and leave every other button working.
//
// The family buttons and the article cells (with their pages) add articles to
// the table; the vendor panel chooses who serves. Opening the till hides the
// main window's toolbar and closing it shows it again.
//
// The positions of the layout are in twips of a 15120 x 10305 client
// area; the window scales them (and the fonts) to its size, keeping the
// arrangement and proportions, and centres the result.

#include "bartill/preventas.h"
#include "masterfiles/receptores.h"
#include "platform/db/connection.h"
#include "platform/os/reloj.h"

#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class FrmPadre;
class QFrame;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolButton;

// A label whose text stays inside it: broken into lines at its width (with
// word wrap), and a word or the last line that does not fit ends in "…".
// Its text stays whole (what assistive technology reads).
class TextoCelda : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The lines drawn.
    QStringList lineas() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label or picture that answers a touch, as the till's cells do.
class CeldaTactil : public TextoCelda {
    Q_OBJECT
public:
    using TextoCelda::TextoCelda;
signals:
    void tocada();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class FrmTPVBAR : public QWidget, public ReceptorArticulo {
    Q_OBJECT
public:
    explicit FrmTPVBAR(FrmPadre &padre);
    ~FrmTPVBAR() override;

    // Adds one unit of the article to the current table: a unit more on its
    // first line there, else a new line of 1 unit (and, when the firm asks
    // for it, the units keypad for that line).
    void Insertar_Articulo(const QString &COD_ARTiculo, const QString &Producto, double Precio, qint16 Iva);
    // The article search's hand-back ("TPVBAR").
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override;

    // The keypad opened to choose the table.
    void Abrir_Seleccion_Mesa();
    // The manual article panel, opened empty (units 1, the firm's VAT rate).
    void Abrir_Articulo_Manual();
    // Places a panel centred across the window, 1000 twips above the middle,
    // and shows it over the rest. The table keypad and the payment panel
    // (each with its keypad) never stand open together: showing one cancels
    // the other.
    void Colocar_Panel(QFrame *panel);

    // Shows the till of `padre` without giving it the focus, made and loaded
    // when there is none.
    static FrmTPVBAR &Mostrar(FrmPadre &padre);

    qint16 Pagina_Familias = 0;
    qint16 Pagina_Articulos = 0;
    qint16 Mesa_Actual = Preventas::Barra;
    QString Vendedor_Actual;
    QString Forma_Pago_Cuenta;
    // The article of each cell of the page: code, description, price with
    // VAT, VAT percent (cells 0 to 25).
    std::array<QString, 29> Codigo_Celda;
    std::array<QString, 29> Descripcion_Celda;
    std::array<double, 29> Precio_Celda{};
    std::array<qint16, 29> Iva_Celda{};
    QString Modo_Teclado;
    QString Modo_Articulo_Manual;

    QToolButton *Command7 = nullptr;
    std::array<QPushButton *, 6> CmdFam{};
    QToolButton *Command8 = nullptr;
    std::array<CeldaTactil *, 26> LblBoton{};
    std::array<CeldaTactil *, 26> ImgSel{};
    std::array<TextoCelda *, 26> LblSel{};
    QToolButton *CmdAnterior = nullptr;
    QToolButton *CmdSiguiente = nullptr;
    QToolButton *CmdCerrar = nullptr;
    QLabel *LblQuienAtiende = nullptr;
    QLabel *LblUltimaCuenta = nullptr;
    QFrame *FraVendedor = nullptr;
    QLabel *LabelVENDEDOR = nullptr;
    std::array<QPushButton *, 9> CmdVendedor{};
    QToolButton *CmdVerTeclado = nullptr;
    // The menu's picture buttons, by index (0 to 9, 11 and 12; 10 is none).
    std::array<QToolButton *, 13> CmdMenu{};

    QTableView *DTA_Ticket = nullptr;
    QLineEdit *TxtTotal = nullptr;
    QLineEdit *TxtTotalBase = nullptr;
    QLineEdit *TxttotalIva = nullptr;
    QLineEdit *TxtDisplayMesa = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QToolButton *Command5 = nullptr;
    QToolButton *Command6 = nullptr;
    QPushButton *CmdModificarUnidades = nullptr;
    QPushButton *CmdModificarPrecio = nullptr;

    QFrame *FraMesa = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtMesa = nullptr;
    std::array<QPushButton *, 12> CmdTecladoMesa{};
    QToolButton *CmdAceptarMesa = nullptr;
    QToolButton *CmdCancelarMesa = nullptr;

    QFrame *FraArticuloManual = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *TxtArtManual1 = nullptr;
    QLineEdit *TxtArtManual2 = nullptr;
    QLineEdit *TxtArtManual3 = nullptr;
    QLineEdit *TxtArtManual4 = nullptr;
    QLineEdit *TxtArtManual5 = nullptr;
    QToolButton *AceptarArticuloManual = nullptr;
    QToolButton *CancelarArticuloManual = nullptr;

    QFrame *FraFinalTicket = nullptr;
    QLineEdit *TxtTotalCaja = nullptr;
    QLineEdit *TxtEntregadoCaja = nullptr;
    QLineEdit *TxtDevolverCaja = nullptr;
    std::array<QPushButton *, 12> CmdTecladoCaja{};
    QLabel *Label4 = nullptr;
    QLabel *LblFormaPago = nullptr;
    QLabel *LblImprimoTicket = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *CmdCajaTarjeta = nullptr;
    QToolButton *CmdCajaEfectivo = nullptr;
    QToolButton *CmdCajaImprimirTicket = nullptr;
    QToolButton *CmdCajaNoImprimirTicket = nullptr;
    QToolButton *CmdCancelarFin = nullptr;

    // The clock that dates and numbers the tickets.
    std::function<QDateTime()> Reloj = [] { return os::ahora(); };

    void Cargar_Familias();
    void Cargar_Articulos();
    void Cargar_Vendedores();
    void CmdFam_Click(int Index);
    void Command7_Click();
    void Command8_Click();
    void CmdAnterior_Click();
    void CmdSiguiente_Click();
    void LblBoton_Click(int Index);
    void ImgSel_Click(int Index);
    void CmdVendedor_Click(int Index);
    void CmdVerTeclado_Click();
    void CmdCerrar_Click();
    // The menu: a panel of the till, the cash drawer or another window, by
    // the button's index. Says nothing; the windows it opens are not modal.
    void CmdMenu_Click(int Index);

    void Command1_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void CmdModificarUnidades_Click();
    void CmdModificarPrecio_Click();
    void CmdTecladoMesa_Click(int Index);
    void CmdAceptarMesa_Click();
    void CmdCancelarMesa_Click();
    void CmdTecladoCaja_Click(int Index);
    void AceptarArticuloManual_Click();
    void CancelarArticuloManual_Click();

    // The payment panel's choices: cash or card, a printed ticket or none.
    void CmdCajaEfectivo_Click();
    void CmdCajaTarjeta_Click();
    void CmdCajaImprimirTicket_Click();
    void CmdCajaNoImprimirTicket_Click();
    void CmdCancelarFin_Click();
    // Settles the current table and hides the panel; a settlement that could
    // not be stored is told and leaves the panel open.
    void Command2_Click();

    // The line selected in the grid, if any.
    std::optional<Preventas::Linea> Linea_Seleccionada() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void crearFamilias();
    void crearCeldas();
    void crearVendedores();
    void crearMenu();
    void Vaciar_Celda(int i);
    void crearLineas();
    void crearFraMesa();
    void crearFraArticuloManual();
    void crearFraFinalTicket();
    // The twelve keys of a keypad at (x, y) twips of `panel`; "CE" lower by
    // `bajaCE` twips.
    void crearTeclado(QFrame *panel, const char *nombre, int x, int y, int bajaCE,
                      std::array<QPushButton *, 12> &teclas, void (FrmTPVBAR::*pulsada)(int));
    // Runs one statement on a connection of its own and gives the rows it
    // changed; a failure is told to the waiter (nullopt).
    std::optional<int> Ejecutar_Sentencia(const Preventas::Sentencia &sentencia);
    // Re-queries the lines and totals of the current table and selects the
    // line at ordinal `posicion` (from 1; the first when out of range), the
    // last with -1, none with 0 when the table is empty.
    void Refrescar(int posicion = 1);
    int Posicion_Seleccionada() const;
    // The current table's lines as stored, with `linea` in place of the
    // stored line of its ID_PREV (added when it has none).
    QList<Preventas::Linea> Mesa_Con(const std::optional<Preventas::Linea> &linea);
    void Aceptar_Linea(bool unidades);
    // The settlement of the current table; false when the panel must stay
    // (nothing could be stored, or the table changed since its amount showed).
    bool Cerrar_Cuenta();
    // The payment panel showing what the table owes now: the amount, and the
    // change of the tendered amount against it.
    void Mostrar_Importe_Cobro(const Preventas::Totales &totales);
    // The change: tendered less due, when something is tendered.
    void Calcular_Cambio();
    // Keeps every touch off the window for a double-tap's time, so that the
    // second tap of an accept never reaches what lies under the panel it
    // closed.
    void Proteger_Toques();

    // Puts `w` at a place of the layout in twips, within its parent (the
    // window or a panel), with its font's size in points at the Part's size.
    void colocar(QWidget *w, int x, int y, int ancho, int alto, double puntos = 0);
    int px(double twips) const;
    // A box with its caption, both placed in twips within `padre`.
    QLineEdit *cajaRotulada(const char *nombre, const char *rotulo, QWidget *padre, const QRect &caja,
                            const QRect &lugarRotulo, double puntosCaja, double puntosRotulo);
    void recolocar();

    FrmPadre &padre_;
    std::optional<db::Connection> conexion_;
    QStandardItemModel *modelo_ = nullptr;
    QList<Preventas::Linea> lineas_;
    // The lines whose amount the payment panel shows, from when the menu
    // filled it; the accept bills exactly these.
    std::optional<QList<Preventas::Linea>> lineasCobro_;
    QWidget *escudo_ = nullptr;
    QTimer *relojEscudo_ = nullptr;
    // The families as last read, and the articles of the family chosen.
    QStringList familias_;
    struct Articulo {
        QString codigo;
        QString descripcion;
        double precio = 0;
        QString imagen;
        qint16 iva = 0;
    };
    QList<Articulo> articulos_;
    struct Lugar {
        QRect twips;
        double puntos;
    };
    QHash<QWidget *, Lugar> lugares_;
    double escala_ = 1.0 / 15;  // pixels per twip
};
