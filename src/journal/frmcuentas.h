#pragma once
// The chart of accounts window "Area de Cuentas": lists the firm's accounts
// with the sums booked on them in the working year, searches them by name
// and by code, adds, changes and deletes them, and imports a chart from a
// text file.
//
// It is also the account picker of other windows: a caller sets `Llamado`
// (and `Indice`), shows the window and narrows its list with
// Mostrar_Cuentas; a double click on the list hands the account's code and
// name to the window registered for that tag and closes the chart.

#include "journal/plancontable.h"
#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <functional>

class FrmPadre;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace ui {
class EditPattern;
}

// A window that receives the account picked in the chart.
class ReceptorCuenta {
public:
    virtual ~ReceptorCuenta() = default;
    // `llamado` and `indice` are the chart's tag and line at the time of the
    // pick; `codigo` and `nombre` the account's texts (both empty when the
    // list was empty).
    virtual void Recibir_Cuenta(const QString &llamado, qint16 indice, const QString &codigo,
                                const QString &nombre) = 0;
};

class FrmCuentas : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmCuentas(FrmPadre &padre);

    // Shows the chart as a child window of `padre`, maximised, loading it
    // when it is not loaded, and gives it the focus.
    static FrmCuentas *Mostrar(FrmPadre &padre);

    // Makes `receptor` the window that receives a picked account when the
    // tag is exactly `llamado` (letter case included). It gives the window,
    // loading it when it is not loaded.
    static void Registrar_Receptor(FrmPadre &padre, const QString &llamado,
                                   std::function<ReceptorCuenta *()> receptor);

    // The caller tag and the booking line of the last caller. They belong to
    // the session: closing the window does not reset them.
    QString &Llamado;
    qint16 &Indice;

    // The button bar: 0 add, 1 modify, 2 save, 3 search by name, 4 delete,
    // 5 show all, 6 cancel, 7 close, 8 search by code.
    void CmdCliente_Click(int Index);
    // The chart import.
    void Command1_Click();

    // Lists the accounts of `filtro` (the row source callers set), loading
    // the window when it is not loaded; the first becomes current. False
    // when the data base cannot be read.
    bool Mostrar_Cuentas(const PlanContable::Filtro &filtro);

    QTableView *DTA_Clientes = nullptr;
    // 0 the code, 1 the name, of the current row.
    QList<QLineEdit *> TxtCliente;
    QList<QToolButton *> CmdCliente;
    QPushButton *Command1 = nullptr;

protected:
    void Form_Load() override;
    // The boxes show the current row (empty without one).
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Agregar();
    void Modificar();
    void Grabar();
    void Buscar_Nombre();
    void Buscar_Codigo();
    void Borrar();
    void Cancelar();
    void DTA_Clientes_DblClick();
    // The list's column widths, in twips.
    void anchosColumnas();

    FrmPadre &padre_;
    class Importes;
    ui::EditPattern *patron_;
    // While editing: the row being added, or the stored code of the row being
    // changed; the row that was current before adding, and its code.
    bool nueva_ = false;
    QString codigoAnterior_;
    int filaAnterior_ = -1;
    QString cuentaAnterior_;
};
