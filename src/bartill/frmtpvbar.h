#pragma once
// The touch-screen bar till: the lines of the current table with their
// totals, the buttons that change them and the keypad panels. A child window
// of the main window, one per session, never modal; its panels are shown
// over the window and leave every other button working.
//
// The positions of the Part's layout are in twips of a 15120 x 10305 client
// area; the window scales them (and the fonts) to its size, keeping the
// arrangement and proportions, and centres the result.

#include "bartill/preventas.h"
#include "masterfiles/receptores.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QRect>
#include <QWidget>
#include <array>
#include <optional>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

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
    // and shows it over the rest.
    void Colocar_Panel(QFrame *panel);

    qint16 Mesa_Actual = Preventas::Barra;
    QString Modo_Teclado;
    QString Modo_Articulo_Manual;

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

    // The line selected in the grid, if any.
    std::optional<Preventas::Linea> Linea_Seleccionada() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void crearLineas();
    void crearFraMesa();
    void crearFraArticuloManual();
    void crearFraFinalTicket();
    // The twelve keys of a keypad at (x, y) twips of `panel`; "CE" lower by
    // `bajaCE` twips.
    void crearTeclado(QFrame *panel, const char *nombre, int x, int y, int bajaCE,
                      std::array<QPushButton *, 12> &teclas, void (FrmTPVBAR::*pulsada)(int));
    void Ejecutar_Sentencia(const Preventas::Sentencia &sentencia);
    // Re-queries the lines and totals of the current table and selects the
    // line at ordinal `posicion` (from 1; the first when out of range), the
    // last with -1, none with 0 when the table is empty.
    void Refrescar(int posicion = 1);
    int Posicion_Seleccionada() const;
    void Aceptar_Linea(bool unidades);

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
    struct Lugar {
        QRect twips;
        double puntos;
    };
    QHash<QWidget *, Lugar> lugares_;
    double escala_ = 1.0 / 15;  // pixels per twip
};
