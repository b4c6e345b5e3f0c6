#pragma once
// The income-tax consultation of received invoices: the period's purchase
// invoices 15 a page, each base under its expense type, the totals of every
// type, and the printout of the whole listing.
//
// "Consulta de IRPF" (FrmPrepararIRPF) asks for the period; "IRPF"
// (FrmConsultaIrpf) shows it.

#include "tax/irpf.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class FrmPadre;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace ui {
class PopupCalendar;
}

class FrmPrepararIRPF : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrepararIRPF(FrmPadre &padre);

    // The menu item: shows the window, creating it when it is not open.
    static FrmPrepararIRPF *Mostrar(FrmPadre &padre);

    QLineEdit *TxtFechaIni = nullptr;
    QLineEdit *TxtFechaFin = nullptr;
    QToolButton *Command1 = nullptr;  // calendar of the first date
    QToolButton *Command2 = nullptr;  // calendar of the last date
    QToolButton *CmdListar = nullptr;
    QToolButton *CmdCerrar = nullptr;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

    void Command1_Click();
    void Command2_Click();
    // Shows the consultation of the two dates (an open one as it stands)
    // and closes this window.
    void CmdListar_Click();

private:
    void abrirCalendario(QLineEdit *caja);

    FrmPadre &padre_;
    int ano_;
    QLineEdit *destino_ = nullptr;
};

class FrmConsultaIrpf : public QWidget {
    Q_OBJECT
public:
    // Reads the invoices and the totals of the period from `inicio` to `fin`.
    FrmConsultaIrpf(FrmPadre &padre, const QDate &inicio, const QDate &fin);

    // Shows the consultation of the period, creating and filling it when it
    // is not open; an open one comes to the front with its period and page.
    static FrmConsultaIrpf *Mostrar(FrmPadre &padre, const QDate &inicio, const QDate &fin);

    // The 15 slots, from the top: number, date, supplier, NIF, the amount
    // in its type's column, and the amount in the total column.
    QList<QLabel *> Label1, Label2, Label3, Label4, Label5, Label16;
    // The totals of the ten types (Total[0] is Total1) and of all (Total[10]).
    QList<QLineEdit *> Total;
    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdAnterior = nullptr;
    QToolButton *CmdSiguiente = nullptr;

    // The first page and the totals.
    void Cargar_Valores();
    void CmdSiguiente_Click();
    void CmdAnterior_Click();
    void CmdImprimir_Click();

    // The type column (1 to 10) slot `hueco`'s amount stands in; 0 when it
    // is shown in the total column only.
    int columnaImporte(int hueco) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void llenar(int hueco, const Irpf::Factura &f);
    void vaciar(int hueco);
    void mostrarPagina(const Irpf::Paginas::Pagina &pagina);

    FrmPadre &padre_;
    QGridLayout *rejilla_ = nullptr;
    std::vector<Irpf::Factura> facturas_;
    std::optional<Irpf::Totales> totales_;
    Irpf::Paginas paginas_{0};
    QList<int> columnas_;
};
