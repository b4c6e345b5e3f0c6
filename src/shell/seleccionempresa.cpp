/*
 * Lets the user pick a firm from the catalogue, and open, compact, back up or restore it. The
 * grid's current row is the one selection that the button handlers work from, and the main
 * window's session receives the chosen firm's settings. Opening ends in completarApertura, which
 * fills the session, shows the main window and hands it the open connection. Backup and restore
 * share conCopia, which borrows the firm's configuration for the server account and then runs the
 * step it was given. How the window closes matters: through descargar the program goes on,
 * otherwise the main window is closed too.
 */
#include "shell/seleccionempresa.h"
#include "platform/os/reloj.h"

#include "platform/os/programfolder.h"
#include "platform/os/secrets.h"
#include "platform/os/uselock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "platform/net/transfer.h"
#include "shell/ajustes.h"
#include "shell/compactacion.h"
#include "shell/configempresa.h"
#include "shell/copias.h"
#include "shell/frmbloqueomensaje.h"
#include "shell/configuracion.h"
#include "shell/empresas.h"
#include "shell/frmempresas.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

SeleccionEmpresa::SeleccionEmpresa(FrmPadre &padre)
    : padre_(padre), ADO_Empresas_(Empresas::Catalogo()), modelo_(new QSqlQueryModel(this))
{
    setWindowTitle(QStringLiteral("Seleccion de Empresa"));
    resize(860, 520);
    ui::tabInReadingOrder(this);

    auto *titulo = ui::heading(QStringLiteral("SELECCION DE EMPRESA"), this);

    DTA_Empresas = new QTableView(this);
    DTA_Empresas->setObjectName(QStringLiteral("DTA_Empresas"));
    DTA_Empresas->setAccessibleName(QStringLiteral("Empresas"));
    // The headings go by position over the columns of "Select *" in Refrescar. codigoActual,
    // nombreActual and estadoActual read columns 0, 1 and 6 by number, so the table's column order
    // must hold.
    ui::setUpGrid(DTA_Empresas, modelo_,
                  {QStringLiteral("Codigo"), QStringLiteral("Denominacion"), QStringLiteral("NIF/CIF"),
                   QStringLiteral("Direccion"), QStringLiteral("C.P."), QStringLiteral("Poblacion"),
                   QStringLiteral("Estado")});

    Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("abrir"),
                                 QStringLiteral("Abrimos la empresa seleccionada"), this);
    Command3 = ui::pictureButton(QStringLiteral("Command3"), QStringLiteral("empresas"),
                                 QStringLiteral("Entramos en la pantalla de creacion, modificacion y borrado de empresas"),
                                 this);
    Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("desbloquear"),
                                 QStringLiteral("Desbloqueamos una empresa que ha quedado bloqueada"), this);
    Command5 = ui::pictureButton(QStringLiteral("Command5"), QStringLiteral("compactar"),
                                 QStringLiteral("Compactar y Reparar la base de datos"), this);
    Command6 = ui::pictureButton(QStringLiteral("Command6"), QStringLiteral("subir"),
                                 QStringLiteral("Envia una copia de seguridad al servidor de Internet"), this);
    Command7 = ui::pictureButton(QStringLiteral("Command7"), QStringLiteral("bajar"),
                                 QStringLiteral("Descarga una copia de seguridad desde el servidor de internet"), this);
    Command4 = ui::pictureButton(QStringLiteral("Command4"), QStringLiteral("cerrar"), QStringLiteral("Cerramos esta pantalla"),
                                 this);

    auto *botones = new QHBoxLayout;
    for (QToolButton *b : {Command1, Command3, Command2, Command5, Command6, Command7, Command4})
        botones->addWidget(b);
    botones->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DTA_Empresas, 1);
    layout->addLayout(botones);

    connect(Command1, &QToolButton::clicked, this, &SeleccionEmpresa::Command1_Click);
    connect(Command3, &QToolButton::clicked, this, &SeleccionEmpresa::Command3_Click);
    connect(Command4, &QToolButton::clicked, this, &SeleccionEmpresa::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &SeleccionEmpresa::Command5_Click);
    connect(Command6, &QToolButton::clicked, this, &SeleccionEmpresa::Command6_Click);
    connect(Command7, &QToolButton::clicked, this, &SeleccionEmpresa::Command7_Click);
    // Choosing a row in the grid takes the same path as the open button.
    ui::onRowChosen(DTA_Empresas, [this] { Command1_Click(); });
}

SeleccionEmpresa::~SeleccionEmpresa()
{
    // As a child of this window the model would otherwise be deleted by the QObject base class,
    // which runs after the members, ADO_Empresas_ among them, are destroyed.
    delete modelo_;  // before the connection it reads from
    modelo_ = nullptr;
}

void SeleccionEmpresa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown many times, but the loading belongs to the first. The flag is set
    // before Form_Load because its message box runs an event loop, in which another show event
    // could arrive.
    if (cargada_)
        return;
    cargada_ = true;
    Form_Load();
}

void SeleccionEmpresa::Form_Load()
{
    // Relative file names resolve against the current folder, so it is set to the program folder
    // before the firm files are used.
    QDir::setCurrent(os::programFolder());
    // A catalogue that cannot be opened is reported but the window stays; Refrescar then returns
    // at once and the list is left empty.
    if (!ADO_Empresas_.isOpen())
        ui::msgBox(QStringLiteral("No se puede abrir el catalogo de empresas (Empresas.udl): %1").arg(ADO_Empresas_.lastError()),
                   ui::Buttons::Ok, ui::Icon::Critical);
    Refrescar();
}

void SeleccionEmpresa::Refrescar()
{
    if (!ADO_Empresas_.isOpen())
        return;
    // The selection is kept by row number, not by firm: after a change in the list the same row
    // may show another firm.
    const int fila = ui::currentRow(DTA_Empresas);
    ui::fillModel(modelo_, ADO_Empresas_.database(), QStringLiteral("Select * from T_Empresas order by 1"));
    DTA_Empresas->resizeColumnsToContents();
    DTA_Empresas->horizontalHeader()->setStretchLastSection(true);
    // The old row is held within the new list: row 5 with 3 rows left becomes 2. With no earlier
    // selection (-1) the first row is chosen.
    ui::setCurrentRow(DTA_Empresas, std::max(0, std::min(fila, modelo_->rowCount() - 1)));
}

bool SeleccionEmpresa::hayEmpresas() const { return ui::currentRow(DTA_Empresas) >= 0; }

int SeleccionEmpresa::codigoActual() const
{
    const int fila = ui::currentRow(DTA_Empresas);
    // 0 stands for no selection. Command5_Click and conCopia ask hayEmpresas first, so they do not
    // go on with it as a firm code.
    return fila < 0 ? 0 : modelo_->index(fila, 0).data().toInt();
}

QString SeleccionEmpresa::nombreActual() const
{
    const int fila = ui::currentRow(DTA_Empresas);
    return fila < 0 ? QString() : modelo_->index(fila, 1).data().toString();
}

QString SeleccionEmpresa::estadoActual() const
{
    const int fila = ui::currentRow(DTA_Empresas);
    return fila < 0 ? QString() : modelo_->index(fila, 6).data().toString();
}

// Opens the firm in an order that matters: the data base first, as the one step that can refuse,
// then the configuration, the main window, the closing of this window and the completing of the
// tables. Returns false only when the data base does not open; later troubles are reported or
// passed over and the firm stays open.
bool SeleccionEmpresa::completarApertura(int codigo, const QString &dbFile)
{
    Sesion &s = padre_.sesion;
    // Conexion_Empresa finds the data base through the session, so the new name has to be in place
    // before the attempt. The old one is put back on failure, leaving the session as it was.
    const QString anterior = s.DB_FILE;
    s.DB_FILE = dbFile;
    // The session keeps its data base open for as long as the firm is open. A
    // data base that cannot be opened is refused here, before anything shows.
    db::Connection firma = Configuracion::Conexion_Empresa(s);
    if (!firma.isOpen()) {
        s.DB_FILE = anterior;
        ui::msgBox(QStringLiteral("No se ha podido abrir la empresa: %1").arg(firma.lastError()), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return false;
    }
    // CFG_FILE has to be set before Cargar_Valores, which gets only the session. Both come before
    // mostrar, so that the main window's first loading already finds this firm's settings.
    s.CFG_FILE = Empresas::Configuracion(codigo);
    ConfigEmpresa::Cargar_Valores(s);
    s.VersionPrograma = VersionPrograma;
    padre_.mostrar();
    db::Connection catalogo = Empresas::Catalogo();
    const auto empresa = Empresas::Leer(catalogo, codigo);
    // A firm that cannot be read from the catalogue still opens, with 2 decimals and an empty name
    // in the title.
    s.Decimales = empresa ? Empresas::Decimales(*empresa) : 2;
    padre_.setEnabled(true);
    padre_.setWindowTitle(ui::applicationTitle() + QStringLiteral(" >> ") + (empresa ? empresa->NOMBRE_EMP : QString()) +
                          QStringLiteral(" <<"));
    // Goes through descargar and not plain close(), which would take the main window that was just
    // shown down with it.
    descargar();

    // A data base made before the program had some table gets it now, and the
    // working year's journal table when it lacks it (or its indexes).
    QString error;
    // Not fatal: the firm is open by now and the user is only told.
    if (!Instalacion::Completar_Base(firma, &error))
        ui::msgBox(QStringLiteral("La base de datos de la empresa no se ha podido completar: %1").arg(error),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    try {
        // AnoActual is itself the name of the year's journal table. An existing table only has its
        // indexes seen to.
        if (!firma.tableExists(s.AnoActual))
            Configuracion::Crear_Tabla_Ejercicio(firma, s.AnoActual);
        else
            Configuracion::Indexar_Tabla_Ejercicio(firma, s.AnoActual);
    } catch (const std::exception &) {
        // a data base that cannot take it simply has no journal table yet
    }
    // Handed over last, because the steps above still work on firma, which is empty after the
    // move.
    padre_.retenerBase(std::move(firma));
    return true;
}

void SeleccionEmpresa::Command3_Click()
{
    auto *catalogo = new FrmEmpresas(padre_);
    catalogo->setAttribute(Qt::WA_DeleteOnClose);
    // Shown before this window closes, so that there is no moment without a visible window: Qt by
    // default ends the application when the last one closes.
    catalogo->show();
    descargar();
}

void SeleccionEmpresa::Command4_Click() { close(); }

void SeleccionEmpresa::descargar()
{
    // Set before close(), since closeEvent runs inside that call and reads the flag.
    descargando_ = true;
    close();
}

void SeleccionEmpresa::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close button (or the window's own close box) ends the program.
    if (!descargando_)
        padre_.close();
}

// ---- Compaction --------------------------------------------------------

bool SeleccionEmpresa::rechazarEnUso()
{
    // The state as the catalogue holds it now, not as the list was loaded; and
    // a data base any station has open (multi-user stations never mark it).
    const int codigo = codigoActual();
    // Leer goes to the catalogue again, so a state changed by another station after the list was
    // filled is noticed.
    const auto empresa = Empresas::Leer(ADO_Empresas_, codigo);
    // The firm counts as free only when both tests pass: it is not marked EnUso and its file is
    // not open anywhere. If its row cannot be read, the file test alone decides.
    if ((!empresa || empresa->ESTADO != Empresas::EnUso) && !os::inUse(os::pathOf(Empresas::BaseDatos(codigo))))
        return false;
    ui::msgBox(QStringLiteral("La empresa se encuentra bloqueada o en Uso. Librere primero la empresa."), ui::Buttons::Ok,
               ui::Icon::Exclamation, QStringLiteral("Empresa en Uso o bloqueada"));
    return true;
}

void SeleccionEmpresa::Command5_Click()
{
    if (!hayEmpresas())
        return;
    if (rechazarEnUso())
        return;
    // On failure the user sees two messages: the reason, from the Compactar_Base method below, and
    // then the general one here.
    if (Compactar_Base(Copias::Base(codigoActual()), QStringLiteral("TEMPDB.mdb")))
        ui::msgBox(QStringLiteral("La base de datos ha sido compactada correctamente."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Compactar Empresa"));
    else
        ui::msgBox(QStringLiteral("No se ha podido compactar la base de datos."), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Compactar Empresa"));
}

bool SeleccionEmpresa::Compactar_Base(const QString &pathFuente, const QString &pathDestino)
{
    // Lets pending events, such as repaints, be handled before the compaction occupies the
    // program.
    QCoreApplication::processEvents();
    QString error;
    if (Compactacion::Compactar_Base(pathFuente, pathDestino, &error))
        return true;
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

// ---- Backup and restore -------------------------------------------------

namespace {

// Keeps the windows alive while a file travels.
void atenderVentanas() { QCoreApplication::processEvents(); }

}  // namespace

void SeleccionEmpresa::avisarTransferencia(const QString &texto)
{
    // The reason left by the last transfer, if any, follows after a colon.
    ui::msgBox(errorTransferencia_.isEmpty() ? texto : texto + QStringLiteral(": ") + errorTransferencia_,
               ui::Buttons::Ok, ui::Icon::Critical);
}

bool SeleccionEmpresa::UploadFile(const QString &HostName, const QString &UserName, const QString &Password,
                                  const QString &LocalFilename, const QString &RemoteFileName)
{
    // Cleared at the start of each transfer, so that avisarTransferencia cannot show the reason of
    // an earlier one.
    errorTransferencia_.clear();
    // The local name is resolved against the program folder, while the remote one goes to the
    // server as given.
    return net::ftpPut(HostName, UserName, Password, os::pathOf(LocalFilename), RemoteFileName, &errorTransferencia_,
                       atenderVentanas);
}

bool SeleccionEmpresa::DownloadFile(const QString &HostName, const QString &UserName, const QString &Password,
                                    const QString &LocalFilename, const QString &RemoteFileName)
{
    errorTransferencia_.clear();
    // ftpGet takes the remote name before the local one, the reverse of ftpPut above.
    return net::ftpGet(HostName, UserName, Password, RemoteFileName, os::pathOf(LocalFilename), &errorTransferencia_,
                       atenderVentanas);
}

// Loads the firm's settings into the session and checks that user, password and server are all
// there. Each gap has its own message; true means that servidor is filled and the transfer can
// start.
bool SeleccionEmpresa::prepararCopia(int codigo, QString &servidor)
{
    Sesion &s = padre_.sesion;
    s.CFG_FILE = Empresas::Configuracion(codigo);
    ConfigEmpresa::Cargar_Valores(s);
    // Tested before the empty fields, so that a stored password that could not be opened is
    // reported as such and not as one that was never entered.
    if (s.FTP_PASSWORD_SIN_ABRIR) {
        ui::msgBox(QStringLiteral("No se puede abrir la contraseña del servidor de copias de seguridad guardada en la "
                                  "configuracion de la empresa: falta o no se puede leer el fichero de clave %1. "
                                  "Vuelva a escribir la contraseña en la configuracion de la empresa.")
                       .arg(os::secretKeyFile()),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    if (s.FTP_USER.isEmpty() || s.FTP_PASSWORD.isEmpty()) {
        ui::msgBox(QStringLiteral("La configuracion de la empresa no tiene el usuario o la contraseña del servidor de "
                                  "copias de seguridad."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    servidor = Ajustes::Servidor_Copias();
    if (servidor.isEmpty()) {
        ui::msgBox(QStringLiteral("No se ha indicado el servidor de copias de seguridad: escriba su direccion en "
                                  "Servidor, seccion [Copias], del fichero %1 de la carpeta del programa.")
                       .arg(Ajustes::Fichero),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    return true;
}

void SeleccionEmpresa::Command6_Click()
{
    conCopia([this](int codigo, const QString &servidor) { enviarCopia(codigo, servidor); });
}

// The common frame of backup and restore: it fixes the firm's code once, prepares the account and
// runs paso only if that worked. The guard clears CFG_FILE on every way out, a refused preparation
// included, but after paso has finished.
void SeleccionEmpresa::conCopia(const std::function<void(int, const QString &)> &paso)
{
    if (!hayEmpresas())
        return;
    const int codigo = codigoActual();
    Sesion &s = padre_.sesion;
    // The firm's configuration is borrowed for the account; no firm stays open.
    const auto alTerminar = qScopeGuard([&s] { s.CFG_FILE.clear(); });
    QString servidor;
    if (prepararCopia(codigo, servidor))
        paso(codigo, servidor);
}

void SeleccionEmpresa::enviarCopia(int codigo, const QString &servidor)
{
    const Sesion &s = padre_.sesion;

    ui::msgBox(QStringLiteral("Va a empezar el proceso de copia de seguridad,") +
                   QStringLiteral(" ahora aparecera una ventana en negro, espere a que se cierre ") +
                   QStringLiteral(" automaticamente y continue."),
               ui::Buttons::Ok, ui::Icon::Information);
    QString error;
    // The account's password is also given to Empaquetar; restaurarCopia passes the same setting
    // to Desempaquetar.
    if (!Copias::Empaquetar(codigo, s.FTP_PASSWORD, &error)) {
        ui::msgBox(QStringLiteral("No se ha podido hacer la copia de seguridad: %1").arg(error), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return;
    }
    // The package is already made by now, so answering no skips the upload and leaves the copy on
    // this machine.
    if (!ui::askYesNo(QStringLiteral("¿Desea enviar una copia de la empresa al servidor?"), QString()))
        return;

    // The transfer handles events as it runs, through atenderVentanas, so clicks would still
    // arrive. Disabling the window keeps a second operation from starting in the middle.
    setEnabled(false);
    FrmBloqueoMensaje espera;
    espera.LbLTitulo->setText(QStringLiteral("Espere mientras se suben los datos al servidor......"));
    espera.show();
    // Writes the firm's name and the day's date, which restaurarCopia later shows in its question.
    // It has to come before the upload, as this is the first file sent.
    Copias::Grabar_Info_Copia(codigo, nombreActual(), os::hoy());
    // A server that refused the first file is not sent the second.
    if (!UploadFile(servidor, s.FTP_USER, s.FTP_PASSWORD, Copias::Info(codigo), Copias::Info(codigo)))
        avisarTransferencia(QStringLiteral("No se ha podido subir el archivo de informacion"));
    else if (UploadFile(servidor, s.FTP_USER, s.FTP_PASSWORD, Copias::Archivo(codigo), Copias::Archivo(codigo)))
        ui::msgBox(QStringLiteral("Archivo/s subido/s correctamente"), ui::Buttons::Ok, ui::Icon::Information);
    else
        avisarTransferencia(QStringLiteral("No se ha podido subir el archivo de la base de datos"));
    espera.close();
    // Reached after success and failure alike, so the window does not stay disabled.
    setEnabled(true);
}

void SeleccionEmpresa::Command7_Click()
{
    conCopia([this](int codigo, const QString &servidor) { restaurarCopia(codigo, servidor); });
}

// Restores in two downloads: first the small information file, so that the user can confirm which
// copy it is, then the archive. A refusal or a failed download leaves before Desempaquetar, the
// step that puts the copy in place.
void SeleccionEmpresa::restaurarCopia(int codigo, const QString &servidor)
{
    const Sesion &s = padre_.sesion;
    // A firm open at a station would later write its working copy over the
    // restored data base, or go on working on the replaced file.
    if (rechazarEnUso())
        return;

    // Removes an information file left by an earlier copy, so that what Leer_Info_Copia reads
    // below is the one just downloaded.
    os::removeFile(Copias::Info(codigo));
    if (!DownloadFile(servidor, s.FTP_USER, s.FTP_PASSWORD, Copias::Info(codigo), Copias::Info(codigo))) {
        avisarTransferencia(QStringLiteral("No se ha podido descargar el archivo de informacion"));
        return;
    }
    QString nombre, fecha;
    Copias::Leer_Info_Copia(codigo, nombre, fecha);
    // The name comes from the copy and not from the grid, so a copy of another firm can be noticed
    // before anything is replaced.
    if (!ui::askYesNo(QStringLiteral("Desea restaurar la empresa ") + nombre +
                          QStringLiteral(". La fecha de la copia es de ") + fecha,
                      QString()))
        return;

    setEnabled(false);
    FrmBloqueoMensaje espera;
    espera.LbLTitulo->setText(QStringLiteral("Espere mientras se descarga la informacion del servidor......"));
    espera.show();
    // The old archive goes only after the user has agreed, and before the download, so
    // Desempaquetar cannot unpack an earlier one by mistake.
    os::removeFile(Copias::Archivo(codigo));
    if (DownloadFile(servidor, s.FTP_USER, s.FTP_PASSWORD, Copias::Archivo(codigo), Copias::Archivo(codigo))) {
        QString error;
        // A download that succeeded can still fail here, which is why it has a message of its own
        // with the reason.
        if (Copias::Desempaquetar(codigo, s.FTP_PASSWORD, &error))
            ui::msgBox(QStringLiteral("Datos descargados correctamente"), ui::Buttons::Ok, ui::Icon::Information);
        else
            ui::msgBox(QStringLiteral("No se ha podido restaurar la copia: %1").arg(error), ui::Buttons::Ok,
                       ui::Icon::Critical);
    } else {
        avisarTransferencia(QStringLiteral("No se ha podido descargar el archivo de la base de datos"));
    }
    setEnabled(true);
    espera.close();
}
