#pragma once
// The SQL console "Consulta SQL": runs one statement typed by hand on the
// open firm's data base, and applies the data-base update script
// "updatedb.sql" that comes with a new version of the program. Query results
// are not shown: the window is for statements that change the data base or
// its structure.

#include <QWidget>

class FrmPadre;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

class FrmConsultaSQL : public QWidget {
    Q_OBJECT
public:
    explicit FrmConsultaSQL(FrmPadre &padre);

    // Makes the program folder the current directory and looks for the update
    // script. Runs by itself when the window is first shown.
    void Form_Load();
    // When "updatedb.sql" can be read, the box says so and shows its first line.
    void Buscar_Fichero_Actualizacion();
    // Runs the whole text of the box as one statement and says whether it ran.
    void CmdAceptar_Click();
    // Runs every statement of "updatedb.sql" in one transaction: all of them
    // or none.
    void CmdActualizarBD_Click();
    // Unloads the window.
    void CmdCerrar_Click();

    QFrame *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *TxtConsulta = nullptr;
    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdActualizarBD = nullptr;
    QToolButton *CmdCerrar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FrmPadre &padre_;
    bool cargado_ = false;
};
