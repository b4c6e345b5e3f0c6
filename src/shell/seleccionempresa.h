#pragma once
// What the firm-selection windows of both working modes share: the catalogue
// grid, the seven picture buttons, the catalogue and close buttons, and the
// steps that finish a firm opening (session, main window, journal table).
// Each mode opens and closes a firm its own way.

#include "platform/db/connection.h"

#include <QString>
#include <functional>
#include <QWidget>

class FrmPadre;
class QSqlQueryModel;
class QTableView;
class QToolButton;

class SeleccionEmpresa : public QWidget {
    Q_OBJECT
public:
    explicit SeleccionEmpresa(FrmPadre &padre);
    ~SeleccionEmpresa() override;

    // Program version text, set by the start-up before the window is shown.
    QString VersionPrograma;

    // Closes the firm open in this session. Works without showing the window.
    virtual void Cerrar_Empresa() = 0;
    // Opens the current firm of the grid.
    virtual void Command1_Click() = 0;

    void Command3_Click();  // the catalogue window
    void Command4_Click();  // close, and with it the program
    void Command5_Click();  // compact the firm's data base
    void Command6_Click();  // send a backup to the server
    void Command7_Click();  // restore a backup from the server

    // Compacts `pathFuente` through `pathDestino`; true when the compacted
    // file is in place. Failures are reported to the user.
    bool Compactar_Base(const QString &pathFuente, const QString &pathDestino);
    // One file to or from the backup FTP server; true when it arrived whole.
    bool UploadFile(const QString &HostName, const QString &UserName, const QString &Password,
                    const QString &LocalFilename, const QString &RemoteFileName);
    bool DownloadFile(const QString &HostName, const QString &UserName, const QString &Password,
                      const QString &LocalFilename, const QString &RemoteFileName);

    // Re-reads the catalogue into the grid.
    void Refrescar();

    // Whether the window has unloaded itself (it goes away with the next
    // turn of the event loop).
    bool descargada() const { return descargando_; }

    QTableView *DTA_Empresas = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    QToolButton *Command4 = nullptr;
    QToolButton *Command5 = nullptr;
    QToolButton *Command6 = nullptr;
    QToolButton *Command7 = nullptr;

protected:
    // Runs once, at the first showing, after the start-up handed the version over.
    virtual void Form_Load();

    // The firm code and state of the grid's current row (0 and empty when none).
    int codigoActual() const;
    QString estadoActual() const;
    bool hayEmpresas() const;
    QString nombreActual() const;
    // Says so and returns true when the current firm is in use at a station.
    bool rechazarEnUso();
    // Loads the current firm's configuration for a backup or a restore and
    // checks that its server account and the server are known.
    bool prepararCopia(int codigo, QString &servidor);
    // Runs a backup step for the current firm with its account loaded.
    void conCopia(const std::function<void(int codigo, const QString &servidor)> &paso);
    void enviarCopia(int codigo, const QString &servidor);
    void restaurarCopia(int codigo, const QString &servidor);

    // The end of a firm opening once its data source is known: session,
    // configuration, main window, decimals, caption, unload, journal table.
    // False, told to the user and with no firm open, when the data base cannot
    // be opened.
    bool completarApertura(int codigo, const QString &dbFile);
    // Tells a failed transfer with its cause.
    void avisarTransferencia(const QString &texto);

    // Closes this window without ending the program.
    void descargar();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    FrmPadre &padre_;
    db::Connection ADO_Empresas_;

private:
    QSqlQueryModel *modelo_;
    bool descargando_ = false;
    bool cargada_ = false;
    QString errorTransferencia_;  // the cause of the last failed transfer
};
