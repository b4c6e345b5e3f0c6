#pragma once
// The firm catalogue window "Area de Empresas": create, change, look up and
// delete the firms of the catalogue. Every change goes through the catalogue
// logic (shell/empresas.h); the window only lists, shows and asks.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

class FrmPadre;
class QLineEdit;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace ui {
class EditPattern;
}

class FrmEmpresas : public QWidget {
    Q_OBJECT
public:
    explicit FrmEmpresas(FrmPadre &padre);
    ~FrmEmpresas() override;

    // Add, modify, save, search, delete, cancel, close.
    void CmdCliente_Click(int Index);

    QTableView *DTA_Empresas = nullptr;
    // Code, name, NIF, address, post code, town, state, decimals.
    QList<QLineEdit *> TxtCliente;
    QList<QToolButton *> CmdCliente;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Listar_Empresas();
    void Buscar_Empresa();
    void Agregar();
    void Modificar();
    void Grabar();
    void Borrar();
    void Cancelar();

    // Runs `sql` into the grid and remembers it as the list on show.
    bool listar(const QString &sql, const QVariantList &params = {});
    // Re-reads the list on show.
    void releer();
    // The boxes show the stored values of the current row (empty without one).
    void mostrarFila();
    int filaDeCodigo(int codigo) const;
    QStringList textosCajas() const;

    FrmPadre &padre_;
    db::Connection ADO_Empresas_;
    QSqlQueryModel *modelo_;
    ui::EditPattern *patron_;
    QString consulta_;
    QVariantList parametros_;
    // Set by add: saving creates the firm and its files.
    bool nueva_ = false;
    // The code of the row being modified, as stored.
    int codigoModificado_ = 0;
};
