#pragma once
// The journal window "Libro Diario": the working year's journal in a grid,
// with an entry line to add, change and delete lines and whole entries, an
// information panel with the current entry's sums and the current account's
// balance, and the proposals of the entry number and of the amount missing
// to balance the entry.
//
// The same window shows the journal listing between two entries, the ledger
// of one account and the two trial balances (the consultation frame
// `Frame1`); `Llamado` and `EnLibroDiario` say which view it shows.

#include "journal/diario.h"
#include "journal/frmcuentas.h"
#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

class ColumnasGrid;
class FrmPadre;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace ui {
class EditPattern;
class PopupCalendar;
struct PrinterChoice;
}  // namespace ui

class FrmLibroDiario : public ui::ListWindow, public ReceptorCuenta {
    Q_OBJECT
public:
    explicit FrmLibroDiario(FrmPadre &padre);
    ~FrmLibroDiario() override;

    // The window as it stands, shown (loaded when it was not).
    static FrmLibroDiario *Mostrar(FrmPadre &padre);
    // Closes the window when it is open, so the next showing starts afresh.
    static void Cerrar(FrmPadre &padre);

    // The menu item "Libro Diario": the editing view, opened afresh.
    static FrmLibroDiario *LibroDiario_Click(FrmPadre &padre);
    // The menu items "Libro Mayor", "Balances de Sumas y Saldos" and
    // "Auxiliar de Comprobacion de Sumas y Saldos": the window opened afresh
    // for that consultation over the working year, with an empty listing.
    static FrmLibroDiario *LibroMayor_Click(FrmPadre &padre);
    static FrmLibroDiario *BalanceS_Click(FrmPadre &padre);
    static FrmLibroDiario *Auxiliar_Click(FrmPadre &padre);

    // The view the window was opened for ("LibroDiario", "LibroMayor",
    // "Balance", "Auxiliar") and whether it is one of the journal's own.
    // They belong to the session: closing the window keeps them.
    QString &Llamado;
    bool &EnLibroDiario;

    // The button bar: 0 add a line, 1 modify it, 2 save, 3 nothing, 4 delete
    // the line, 5 refresh, 6 the journal listing, 7 close, 8 delete the
    // entry, 9 discard the pending line or change.
    void CmdCliente_Click(int &Index);
    // The consultation frame's close button.
    void CmdCerrar_Click();
    // Runs the consultation of the view the window shows.
    void CmdConsultar_Click();
    // Prints what the window shows: the journal, the ledger or a trial balance.
    void CmdImprimir_Click();
    // The calendar for the start date (on 1 January of the computer's
    // year) and for the end date (on today).
    void Command1_Click();
    void Command2_Click();

    // The year's closing and the next year's opening (the menu items "Cierre
    // de Ejercicio" and "Apertura de Ejercicio" load the window and call
    // them). The window unloads itself when the closing has run, and when
    // the opening carried a balance.
    void Cierre_de_Ejercicio();
    void Apertura_de_Ejercicio();
    static void CerrarLibro_Click(FrmPadre &padre);
    static void AbrirLibro_Click(FrmPadre &padre);
    // The editing view, opened afresh on the lines of one entry only (the
    // search for unbalanced entries).
    static FrmLibroDiario *Abrir_Asiento(FrmPadre &padre, qint32 asiento);
    // The window's own connection, the window loaded (those who drive the
    // window write through it, in their own transaction).
    db::Connection *Conexion();

    // The account picked in the chart ("librodiario", "LibroMayor",
    // "AuxiliarCIni", "AuxiliarCFin").
    void Recibir_Cuenta(const QString &llamado, qint16 indice, const QString &codigo, const QString &nombre) override;

    enum class Estado { Navegando, Agregando, Modificando };
    Estado estado() const { return estado_; }
    // The amounts missing to balance the entry looked at last.
    Diario::Pendientes &pendientes();

    QTableView *DataGrid1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *TxtAsiento = nullptr;
    QLineEdit *TxtFecha = nullptr;
    QLineEdit *TxtCuenta = nullptr;
    QLineEdit *TxtDescripcion = nullptr;
    QLineEdit *TxtDebe = nullptr;
    QLineEdit *TxtHaber = nullptr;
    QList<QAbstractButton *> CmdCliente;

    QGroupBox *FraInformacion = nullptr;
    QLabel *LblTotalDebe = nullptr;
    QLabel *LblTotalHaber = nullptr;
    QLabel *LblDescuadre = nullptr;
    QLabel *LblSaldo = nullptr;
    QLabel *LblDescripcion = nullptr;

    QGroupBox *FraTotales = nullptr;
    QLineEdit *TxtTotalDebe = nullptr;
    QLineEdit *TxtTotalHaber = nullptr;
    QLineEdit *TxtS_Deudor = nullptr;
    QLineEdit *TxtS_Acreedor = nullptr;
    QList<QLabel *> LblTotales;  // Label6 to Label9

    QGroupBox *Frame1 = nullptr;
    QLineEdit *TxtCCuenta = nullptr;
    QLineEdit *TxtCCuentaFin = nullptr;
    QLineEdit *TxtFechaIni = nullptr;
    QLineEdit *TxtFechaFin = nullptr;
    QList<QLabel *> Label5;
    QLabel *LlbCuentaConsultar = nullptr;
    QAbstractButton *CmdConsultar = nullptr;
    QAbstractButton *CmdImprimir = nullptr;
    QAbstractButton *Command1 = nullptr;
    QAbstractButton *Command2 = nullptr;
    QAbstractButton *CmdCerrar = nullptr;
    // The date calendar and the timer that unrolls it, made the first time
    // a calendar button is pressed.
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

    QLabel *LblAyuda = nullptr;

    // The grid's columns, bound to the list's fields by name.
    ColumnasGrid *columnas() const { return columnas_; }

    // One-row results of the totals statements (empty: no row), shown by the
    // totals boxes while they are bound to them.
    QVariantMap ADO_Totales, ADO_Totales2, ADO_Totales3;

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window set up for one of the three consultations of the menu.
    static FrmLibroDiario *Abrir_Consulta(FrmPadre &padre, const QString &llamado);
    // The grid's columns for the journal views, or for the trial balances
    // with their first column bound to `campoCuenta`.
    void Columnas_Diario();
    void Columnas_Balance(const QString &campoCuenta);
    // Lists a trial balance whole and writes its totals.
    void Consultar_Balance(bool auxiliar);
    // The period of the boxes; nullopt (the user told) when a box is not a date.
    std::optional<std::pair<QDate, QDate>> Leer_Periodo();
    void TxtCCuenta_Change();
    // F2 in either account box of the consultation frame.
    void Buscar_Cuenta_Consulta(QLineEdit *caja);

    void Imprimir_Libro_Diario();
    void Imprimir_Libro_Mayor();
    void Imprimir_Balance(const QString &titulo);
    // The start of the printouts of the list (journal, balances): with an
    // empty list a message and nullopt; otherwise the printer chosen
    // (nullopt when there is none) and every row of the list read.
    std::optional<ui::PrinterChoice> Preparar_Impresion_Lista();

    void Agregar();
    void Modificar();
    void Grabar();
    void Borrar_Linea();
    void Borrar_Grupo();
    void Cancelar();
    void Consultar_Diario();

    // The editing view's record source, ordered by entry number and date
    // (and account with `conCuenta`).
    void Refrescar_Diario(bool conCuenta = false);
    void Desbloquear_Campos_Diario();
    void Bloquear_Campos_Diario();
    void Desactivar_Botones_Diario();
    void Activar_Botones_Diario();
    int Comprobar_Asiento();

    // The information panel: the entry sums always, the account's balance
    // (credit minus debit when `desdeGrid`) and name when asked.
    void Actualizar_Informacion(bool saldo, bool desdeGrid);
    // The amount proposal of a box that gets the focus.
    void Proponer_Importe(QLineEdit *caja);
    // F2 in the account box.
    void Buscar_Cuenta();
    // F3 in the date or the description box.
    void Copiar_Primera_Linea(QLineEdit *caja);
    // Binds the totals boxes to the fields of the three totals rows.
    void Enlazar_Totales();
    void Mostrar_Totales();

    // The stored ID of the grid's current line; 0 when it holds none.
    qint64 idActual() const;
    // Lets the window's own entry number go (closing, or the entry balanced).
    void Soltar_Asiento();
    // Opens the date calendar under `caja` on `dia`.
    void Abrir_Calendario(QLineEdit *caja, const QDate &dia);

    FrmPadre &padre_;
    ColumnasGrid *columnas_;
    ui::EditPattern *patron_;
    Estado estado_ = Estado::Navegando;
    qint64 idEditado_ = 0;
    qint32 Ultimo_Asiento = 0;
    // The entry this window started and holds, in the year table
    // `tablaPropia_`: only this window continues it, while it is unbalanced.
    std::optional<qint32> asientoPropio_;
    QString tablaPropia_;
    bool totalesEnlazados_ = false;
    // The box the calendar fills: 1 the start date, 2 the end date.
    int Campo_Fecha = 0;
    QList<int> ocultas_;
};
