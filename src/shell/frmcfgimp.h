#pragma once
// The configuration window "Configuracion General": the open firm's
// configuration file "<code>.CFG" in five pages of boxes, lists and check
// boxes, saved as a whole on accept. It also opens two companion text files
// in the desktop's text editor: the workshop conditions text and the
// printer-port patch script.

#include "shell/configempresa.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class FrmPadre;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class FrmCfgImp : public QWidget {
    Q_OBJECT
public:
    explicit FrmCfgImp(FrmPadre &padre);

    // Selects the "Datos Empresa" page and fills the controls from the file
    // named by CFG_FILE. Runs by itself when the window is first shown.
    void Form_Load();
    // Shows the page of page button `Index` (0 "LOGOTIPOS", 1 "DATOS EMPRESA",
    // 2 "COMPORTAMIENTO", 3 "TPV", 4 "OTROS").
    void Menu_Click(int Index);
    // Writes the file, reloads the session's configuration and unloads.
    void CmdAceptar_Click();
    // Unloads without saving.
    void CmdCancelar_Click();
    // Opens the printer-port patch script "PARCHEO.BAT".
    void CmdParcheo_Click();
    // Opens the workshop conditions text "<first character of CFG_FILE>-CONDICIONES.TXT".
    void CmdBuscarTextoCondicionesEntradas_Click();
    // Loads the configuration file into the session state (without showing the window).
    void Cargar_Valores();

    // Opens a text file of the program folder for editing; replaceable (tests).
    std::function<void(const QString &path)> abrirTexto;

    QList<QPushButton *> Menu;
    // The pages, indexed as the page buttons.
    QList<QWidget *> Pagina;
    QList<QLineEdit *> TxtCfgImp;
    QList<QLineEdit *> TxtDatoEmp;

    QCheckBox *ChkGarantia = nullptr;
    QCheckBox *ChkControlStock = nullptr;
    QCheckBox *ChkCodigoBarras = nullptr;
    QCheckBox *ChkInicioTactil = nullptr;
    QCheckBox *ChkUsarImpresoraTicketsFacturas = nullptr;
    QCheckBox *ChkParchearPuerto = nullptr;
    QCheckBox *ChkPrecioIVA = nullptr;
    QCheckBox *ChkTicketsAuto = nullptr;
    QCheckBox *ChkIndicarUnidadesTPVBAR = nullptr;
    QCheckBox *ChkImprimirRecibosTickets = nullptr;
    QCheckBox *CheckImprimirMini = nullptr;

    QComboBox *CmbAperturaCajon = nullptr;
    QComboBox *CmbFuenteTickets = nullptr;

    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdCancelar = nullptr;
    QToolButton *CmdParcheo = nullptr;
    QToolButton *CmdBuscarTextoCondicionesEntradas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void crearDatosEmpresa(QWidget *pagina);
    void crearLogotipos(QWidget *pagina);
    void crearComportamiento(QWidget *pagina);
    void crearTpv(QWidget *pagina);
    void crearOtros(QWidget *pagina);

    // The text of the control of line n ("0"/"1" for a check box).
    QString valorLinea(int n) const;
    void ponerLinea(int n, const QString &valor);
    // Makes sure the text file `nombre` of the program folder exists and opens it.
    void abrirFichero(const QString &nombre);

    FrmPadre &padre_;
    QStackedWidget *paginas_ = nullptr;
    // The control of each line of the file; none for line 12.
    std::array<QWidget *, ConfigEmpresa::NumLineas> lineas_{};
    bool cargado_ = false;
};
