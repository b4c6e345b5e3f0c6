#pragma once
// The window "Calculo de IVA": the relation between income and expenses of a
// period (sales invoices, simplified invoices, purchase invoices and their
// balance), chosen by its dates, a quarter, the year, a month or a day.

#include <QList>
#include <QWidget>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace ui {
class PopupCalendar;
}

class FrmCalculoIva : public QWidget {
    Q_OBJECT
public:
    explicit FrmCalculoIva(FrmPadre &padre);

    // The menu item: the open window comes to the front as it stands; a new
    // one computes the whole working year.
    static FrmCalculoIva *Mostrar(FrmPadre &padre);

    QLineEdit *TxtFechaIni = nullptr;
    QLineEdit *TxtFechaFin = nullptr;
    // "Dia", "1Trim" ... "4Trim", "Año", "Mes".
    QList<QPushButton *> CmdFecha;
    QFrame *FraMes = nullptr;
    // "Enero" ... "Dic.".
    QList<QPushButton *> CmdMES;
    QToolButton *Command3 = nullptr;  // calendar of the start date
    QToolButton *Command2 = nullptr;  // calendar of the end date
    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdVerTeclado = nullptr;
    QToolButton *CmdCerrar = nullptr;
    // Cells 0 to 3: base, VAT, withholding or discount, total.
    QList<QLabel *> LblVentas;
    QList<QLabel *> LblTickets;
    QList<QLabel *> LblCompras;
    QList<QLabel *> LblTotal;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

    void CmdFecha_Click(int Index);
    void CmdMES_Click(int Index);
    void Command3_Click();
    void Command2_Click();
    // Computes the period the two boxes hold.
    void Calcular_Iva();

private:
    void vaciar();

    FrmPadre &padre_;
    int ano_;
    QLineEdit *destino_ = nullptr;  // the box the calendar fills
};
