#pragma once
// The single-user firm-selection window: pick a firm of the catalogue and
// open it into a working slot, release a firm left in use, or go to the
// catalogue window.

#include "platform/db/connection.h"
#include "shell/seleccionempresa.h"

#include <QList>

class FrmPadre;
class QLabel;
class QSqlQueryModel;
class QTableView;
class QToolButton;

class FrmAbrirEmpresa : public SeleccionEmpresa {
    Q_OBJECT
public:
    explicit FrmAbrirEmpresa(FrmPadre &padre);
    ~FrmAbrirEmpresa() override;

    void Cerrar_Empresa() override;

    // Rewrites "version.txt" unless it already holds this version.
    void Comprobar_Version();

    void Command1_Click();  // open the current firm
    void Command2_Click();  // release a firm left in use
    void Command3_Click();  // the catalogue window
    void Command4_Click();  // close, and with it the program

    QTableView *DTA_Empresas = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    QToolButton *Command4 = nullptr;
    QToolButton *Command5 = nullptr;
    QToolButton *Command6 = nullptr;
    QToolButton *Command7 = nullptr;

    // Re-reads the catalogue into the grid.
    void Refrescar();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int codigoActual() const;
    QString estadoActual() const;
    // Closes this window without ending the program.
    void descargar();

    FrmPadre &padre_;
    db::Connection ADO_Empresas_;
    QSqlQueryModel *modelo_;
    bool descargando_ = false;
    bool cargada_ = false;
};
