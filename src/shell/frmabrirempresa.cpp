#include "shell/frmabrirempresa.h"

#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configempresa.h"
#include "shell/configuracion.h"
#include "shell/empresas.h"
#include "shell/frmempresas.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>


FrmAbrirEmpresa::FrmAbrirEmpresa(FrmPadre &padre)
    : padre_(padre), ADO_Empresas_(Empresas::Catalogo()), modelo_(new QSqlQueryModel(this))
{
    setObjectName(QStringLiteral("FrmAbrirEmpresa"));
    setWindowTitle(QStringLiteral("Seleccion de Empresa"));
    resize(860, 520);

    auto *titulo = ui::heading(QStringLiteral("SELECCION DE EMPRESA"), this);

    DTA_Empresas = new QTableView(this);
    DTA_Empresas->setObjectName(QStringLiteral("DTA_Empresas"));
    DTA_Empresas->setAccessibleName(QStringLiteral("Empresas"));
    ui::setUpGrid(DTA_Empresas, modelo_,
                  {QStringLiteral("Codigo"), QStringLiteral("Denominacion"), QStringLiteral("NIF/CIF"),
                   QStringLiteral("Direccion"), QStringLiteral("C.P."), QStringLiteral("Poblacion"),
                   QStringLiteral("Estado")});

    Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("abrir"),
                           QStringLiteral("Abrimos la empresa seleccionada"), this);
    Command3 = ui::pictureButton(QStringLiteral("Command3"), QStringLiteral("empresas"),
                           QStringLiteral("Entramos en la pantalla de creacion, modificacion y borrado de empresas"), this);
    Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("desbloquear"),
                           QStringLiteral("Desbloqueamos una empresa que ha quedado bloqueada"), this);
    Command5 = ui::pictureButton(QStringLiteral("Command5"), QStringLiteral("compactar"),
                           QStringLiteral("Compactar y Reparar la base de datos"), this);
    Command6 = ui::pictureButton(QStringLiteral("Command6"), QStringLiteral("subir"),
                           QStringLiteral("Envia una copia de seguridad al servidor de Internet"), this);
    Command7 = ui::pictureButton(QStringLiteral("Command7"), QStringLiteral("bajar"),
                           QStringLiteral("Descarga una copia de seguridad desde el servidor de internet"), this);
    Command4 = ui::pictureButton(QStringLiteral("Command4"), QStringLiteral("cerrar"),
                           QStringLiteral("Cerramos esta pantalla"), this);
    // Compaction, backup and restore come with their own tools.
    for (QToolButton *b : {Command5, Command6, Command7})
        b->setEnabled(false);

    auto *botones = new QHBoxLayout;
    for (QToolButton *b : {Command1, Command3, Command2, Command5, Command6, Command7, Command4})
        botones->addWidget(b);
    botones->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DTA_Empresas, 1);
    layout->addLayout(botones);

    connect(Command1, &QToolButton::clicked, this, &FrmAbrirEmpresa::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &FrmAbrirEmpresa::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmAbrirEmpresa::Command3_Click);
    connect(Command4, &QToolButton::clicked, this, &FrmAbrirEmpresa::Command4_Click);
    connect(DTA_Empresas, &QTableView::doubleClicked, this, &FrmAbrirEmpresa::Command1_Click);

}

void FrmAbrirEmpresa::showEvent(QShowEvent *event)
{
    SeleccionEmpresa::showEvent(event);
    if (cargada_)
        return;
    // Load, once the start-up has handed the version over: the program folder
    // is the current directory; check the version file; list the firms.
    cargada_ = true;
    QDir::setCurrent(os::programFolder());
    Comprobar_Version();
    if (!ADO_Empresas_.isOpen())
        ui::msgBox(QStringLiteral("No se puede abrir el catalogo de empresas (Empresas.udl): %1").arg(ADO_Empresas_.lastError()),
                   ui::Buttons::Ok, ui::Icon::Critical);
    Refrescar();
}

FrmAbrirEmpresa::~FrmAbrirEmpresa()
{
    delete modelo_;  // before the connection it reads from
    modelo_ = nullptr;
}

void FrmAbrirEmpresa::Refrescar()
{
    if (!ADO_Empresas_.isOpen())
        return;
    const int fila = ui::currentRow(DTA_Empresas);
    ui::fillModel(modelo_, ADO_Empresas_.database(), QStringLiteral("Select * from T_Empresas order by 1"));
    DTA_Empresas->resizeColumnsToContents();
    DTA_Empresas->horizontalHeader()->setStretchLastSection(true);
    ui::setCurrentRow(DTA_Empresas, std::max(0, std::min(fila, modelo_->rowCount() - 1)));
}

int FrmAbrirEmpresa::codigoActual() const
{
    const int fila = ui::currentRow(DTA_Empresas);
    return fila < 0 ? 0 : modelo_->index(fila, 0).data().toInt();
}

QString FrmAbrirEmpresa::estadoActual() const
{
    const int fila = ui::currentRow(DTA_Empresas);
    return fila < 0 ? QString() : modelo_->index(fila, 6).data().toString();
}

void FrmAbrirEmpresa::Comprobar_Version()
{
    const QString linea = text::quoted(QStringLiteral("VERSION=") + VersionPrograma);
    const auto actual = text::readLines(os::pathOf(QStringLiteral("version.txt")));
    if (actual && !actual->isEmpty()) {
        try {
            if (Configuracion::Valor_Linea_Config(actual->first()) == VersionPrograma)
                return;
        } catch (const std::invalid_argument &) {
            // an unreadable version line is rewritten
        }
    }
    text::writeLines(os::pathOf(QStringLiteral("version.txt")), {linea});
}

void FrmAbrirEmpresa::Command1_Click()
{
    if (ui::currentRow(DTA_Empresas) < 0)
        return;
    const int codigo = codigoActual();
    const Empresas::Apertura apertura = Empresas::Abrir(codigo);
    switch (apertura.resultado) {
    case Empresas::Apertura::Resultado::EnUso:
        ui::msgBox(QStringLiteral("Esta empresa esta siendo usada por otro usuario, no puede ser abierta."),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Empresa Abierta"));
        Refrescar();
        return;
    case Empresas::Apertura::Resultado::SinAccesos:
        ui::msgBox(QStringLiteral("no hay accesos disponibles"));
        return;
    case Empresas::Apertura::Resultado::Error:
        ui::msgBox(QStringLiteral("No se ha podido abrir la empresa: %1").arg(apertura.error), ui::Buttons::Ok,
                   ui::Icon::Critical);
        Refrescar();
        return;
    case Empresas::Apertura::Resultado::Abierta:
        break;
    }

    Sesion &s = padre_.sesion;
    s.VersionPrograma = VersionPrograma;
    s.DB_FILE = apertura.F_ACCESS;
    s.CFG_FILE = Empresas::Configuracion(codigo);
    ConfigEmpresa::Cargar_Valores(s);
    padre_.mostrar();
    db::Connection catalogo = Empresas::Catalogo();
    const auto empresa = Empresas::Leer(catalogo, codigo);
    s.Decimales = empresa ? Empresas::Decimales(*empresa) : 2;
    padre_.setEnabled(true);
    padre_.setWindowTitle(ui::applicationTitle() + QStringLiteral(" >> ") + (empresa ? empresa->NOMBRE_EMP : QString()) +
                          QStringLiteral(" <<"));
    descargar();

    // The working year's journal table, created when the data base lacks it.
    try {
        db::Connection firma = Configuracion::Conexion_Empresa(s);
        if (firma.isOpen() && !firma.tableExists(s.AnoActual))
            Configuracion::Crear_Tabla_Ejercicio(firma, s.AnoActual);
    } catch (const std::exception &) {
        // a data base that cannot take it simply has no journal table yet
    }
}

void FrmAbrirEmpresa::Cerrar_Empresa()
{
    Sesion &s = padre_.sesion;
    if (s.CFG_FILE.isEmpty())
        return;
    QString error;
    if (!Empresas::Cerrar(s.DB_FILE, s.CFG_FILE, &error))
        ui::msgBox(QStringLiteral("No se han podido guardar los datos de la empresa: %1\n\n"
                                  "La copia de trabajo se conserva. Use el boton de desbloqueo de la seleccion de "
                                  "empresa para recuperarla.")
                       .arg(error),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
    s.CFG_FILE.clear();
    descargar();
}

void FrmAbrirEmpresa::Command2_Click()
{
    const bool si = ui::askYesNo(
        QStringLiteral("Liberacion de Empresa Bloqueada. Se utiliza solo cuando una empresa ha quedado bloqueada debido a "
                       "una salida anormal del programa, debe estar seguro que la empresa no esta siendo utilizada por "
                       "ningun otro usuario. ¿Desea Liberar Esta Empresa?"),
        QStringLiteral("Liberacion de Empresa"));
    if (!si || ui::currentRow(DTA_Empresas) < 0 || estadoActual() != Empresas::EnUso)
        return;
    QString error;
    if (!Empresas::Liberar(codigoActual(), &error))
        ui::msgBox(QStringLiteral("No se ha podido liberar la empresa: %1").arg(error), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
    Refrescar();
}

void FrmAbrirEmpresa::Command3_Click()
{
    auto *catalogo = new FrmEmpresas(padre_);
    catalogo->setAttribute(Qt::WA_DeleteOnClose);
    catalogo->show();
    descargar();
}

void FrmAbrirEmpresa::Command4_Click() { close(); }

void FrmAbrirEmpresa::descargar()
{
    descargando_ = true;
    close();
}

void FrmAbrirEmpresa::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close button (or the window's own close box) ends the program.
    if (!descargando_)
        padre_.close();
}
