#pragma once
// The party editor: one design shared by the customer, supplier and staff
// windows (FrmClientes, FrmProveedores, FrmPersonal). A list of the table's
// rows, the entry boxes of the current row and a column of seven buttons that
// add, modify, save, search, delete, cancel and close. The rules (codes,
// accounts, the DNI letter, what a save or a delete writes) live in
// masterfiles/partes.h; the window lists, shows, asks and calls them.

#include "masterfiles/partes.h"
#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <array>

class FrmPadre;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace ui {
class EditPattern;
}

class FrmPartes : public ui::ListWindow {
    Q_OBJECT
public:

    // The table the window edits, set by the opener before showing it.
    QString Tabla;

    // Box i shows column i of the row (box 9 the account); box 10 is the
    // customer's e-mail line or the supplier's expense account.
    QList<QLineEdit *> TxtCliente;
    // "Acogido al RE".
    QCheckBox *Check1 = nullptr;
    // Add, modify, save, search, delete, cancel, close.
    QList<QToolButton *> CmdCliente;
    QTableView *DTA_Clientes = nullptr;

    void CmdCliente_Click(int Index);

    Partes::Tipo tipo() const { return diseno_.tipo; }

    // What tells the three windows apart (given by each window's class).
    struct Diseno {
        Partes::Tipo tipo;
        const char *objeto;       // "FrmClientes"
        const char *titulo;       // window caption
        const char *cabecera;     // title text at the top
        const char *listado;      // the list's caption
        std::array<const char *, 7> ayudas;  // button tooltips (null: none)
        std::array<const char *, 11> etiquetas;  // box captions; null: no such box
        // The two rows of boxes, left to right; Caja_RE is the check box.
        QList<int> fila1;
        QList<int> fila2;
    };
    static constexpr int Caja_RE = -1;

protected:
    FrmPartes(FrmPadre &padre, const Diseno &diseno);

    void closeEvent(QCloseEvent *event) override;

    // The supplier type chooser (never shown) and the account the supplier
    // had when Modify was pressed ("0" after Add).
    QComboBox *CmbProveedor = nullptr;
    QString Cuenta_Anterior;

private:
    void Form_Load() override;
    void Ordenar_por_Codigo();
    bool Ordenar_por_Nombre(QString *error = nullptr);
    void Buscar();
    void Agregar();
    void Modificar();
    void Grabar();
    void Borrar();
    void Cancelar();
    // Enter in a box of the chain: the DNI letter in box 2.
    bool TxtCliente_Enter(int Index);

    // The list query: every row by name or by code, or the rows whose name
    // holds `filtro` by name.
    ui::ListQuery consulta(bool porNombre, const QString &filtro = {}) const;
    // The boxes show the stored values of the current row (empty without
    // one); while editing they keep what the user typed.
    void mostrarFila() override;
    QString nombreCodigo() const;

    FrmPadre &padre_;
    Diseno diseno_;
    ui::EditPattern *patron_;
    // Set while a new row is being added; the code of a modified row otherwise.
    bool nueva_ = false;
    int codigoModificado_ = 0;
    int codigoPropuesto_ = 0;  // the code add proposed
};
