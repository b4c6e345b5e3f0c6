#pragma once
// "Preparacion de Listados": the user ticks the fields and amounts of a
// listing, picks its order and fills its filters, and lists it into the
// viewer. A column set loaded by Cargar_Campos says what the listing offers;
// the window holds the model (the public arrays of Listados::Modelo).

#include "listings/columnas.h"
#include "listings/sentencias.h"
#include "masterfiles/frmbuscarcliente.h"

#include <QWidget>
#include <array>

class FrmPadre;
class FrmListados;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;

namespace ui {
class PopupCalendar;
}

class FrmSelCampos : public QWidget, public Listados::Modelo, public ReceptorParte {
    Q_OBJECT
public:
    explicit FrmSelCampos(FrmPadre &padre);

    // The window of the session: the open one, or a new one in its load state.
    static FrmSelCampos &Instancia(FrmPadre &padre);

    // The one loader of the column sets: the window back to its load state
    // (as if closed and opened again), then the set's captions, boxes,
    // arrays, flags and kind.
    void Cargar_Campos(const Listados::ConjuntoColumnas &conjunto);
    // The opener: shows the window and hides the customer, supplier and
    // amount-range frames.
    void Mostrar_Seleccion_Campos();

    QLabel *LblListado = nullptr;
    std::array<QCheckBox *, Listados::MaxCampos> Campo{};
    std::array<QCheckBox *, Listados::MaxCantidades> Cantidades{};
    std::array<QRadioButton *, Listados::MaxCampos> OptOrden{};
    QRadioButton *OptAscendente = nullptr;
    QRadioButton *OptDescendente = nullptr;
    QGroupBox *FraFecha = nullptr;
    QLineEdit *TxtFechaIni = nullptr;
    QLineEdit *TxtFechaFin = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command2 = nullptr;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;
    QGroupBox *Fra_Codigos = nullptr;
    QLineEdit *TxtCodigoInicial = nullptr;
    QLineEdit *TxtCodigoFinal = nullptr;
    QGroupBox *FraCliente = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *TxtCliente = nullptr;
    QToolButton *CmdBuscarCliente = nullptr;
    QLabel *LblCliente = nullptr;
    QGroupBox *FraProveedor = nullptr;
    QLineEdit *TxtProveedor = nullptr;
    QToolButton *CmdBuscarProveedor = nullptr;
    QLabel *LblProveedor = nullptr;
    QGroupBox *FraCantidades = nullptr;
    QLineEdit *TxtCantIni = nullptr;
    QLineEdit *TxtCantFin = nullptr;
    QGroupBox *FraOtrasOpciones = nullptr;
    QComboBox *CmbTrimestre = nullptr;
    QComboBox *CmbSujetoPasivo = nullptr;
    QToolButton *CmdVerTeclado = nullptr;
    QToolButton *CmdListar = nullptr;
    QToolButton *CmdCerrar = nullptr;

    void Campo_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void CmdBuscarCliente_Click();
    void CmdBuscarProveedor_Click();
    // The list action: checks the boxes, builds the statements and fills and
    // shows the viewer. False when nothing was listed.
    bool CmdListar_Click();

    // The ticks, captions, sort option and direction as they stand.
    Listados::Marcas marcas() const;
    Listados::Filtros filtros() const;

    // The search dialog's hand-back.
    void Cliente_SelCampos(const QString &codigo, const QString &nombre) override;
    void Proveedor_SelCampos(const QString &codigo, const QString &nombre) override;

private:
    // The window as it loads: boxes, options, frames, flags, and the filters
    // (the current calendar year, no party).
    void estadoDeCarga();
    // Opens the search dialog on `tabla` for this window.
    FrmBuscarCliente &buscarParte(const QString &tabla);

    FrmPadre &padre_;
    QLineEdit *destino_ = nullptr;  // the date box the calendar fills
};
