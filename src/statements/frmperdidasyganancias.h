#pragma once
// The statement window: the period, the working year, an optional
// comparison year and the date of the page headers, with one print button
// for the statement it was opened for: the profit-and-loss account
// (Command1) or the balance sheet (Command2).

#include "statements/cuentasanuales.h"

#include <QWidget>

class FrmPadre;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;

namespace ui {
class PopupCalendar;
}

class FrmPerdidasYGanancias : public QWidget {
    Q_OBJECT
public:
    explicit FrmPerdidasYGanancias(FrmPadre &padre);

    // The menu items "Perdidas y Ganancias" and "Balance de Situacion": the
    // window opened afresh for that statement.
    static FrmPerdidasYGanancias *Mnu_PerdyGanan_Click(FrmPadre &padre);
    static FrmPerdidasYGanancias *BalanceSituacion_Click(FrmPadre &padre);

    // Print the profit-and-loss account and the balance sheet.
    void Command1_Click();
    void Command2_Click();
    // The calendar for the start date (on 1 January of the computer's
    // year) and for the end date (on today).
    void CmdMostrarFecha1_Click();
    void CmdMostrarFecha2_Click();

    QLabel *LbLTitulo = nullptr;
    QLineEdit *TxtFechaIni = nullptr;
    QLineEdit *TxtFechaFin = nullptr;
    QLineEdit *TxtAnoActual = nullptr;
    QLineEdit *TxtAnoAnt = nullptr;
    QLineEdit *TxtFechaMostrar = nullptr;
    QAbstractButton *CmdMostrarFecha1 = nullptr;
    QAbstractButton *CmdMostrarFecha2 = nullptr;
    QAbstractButton *Command1 = nullptr;
    QAbstractButton *Command2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

private:
    static FrmPerdidasYGanancias *Abrir(FrmPadre &padre, bool perdidas);
    // The message of an empty date or year box; true when one is empty.
    bool Faltan_Datos();
    // What the printouts read of the window and the session.
    CuentasAnuales::Datos Datos_Impresion() const;

    FrmPadre &padre_;
    // The box the calendar fills: 1 the start date, 2 the end date.
    int Campo_Fecha = 0;
};
