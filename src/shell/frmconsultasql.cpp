#include "shell/frmconsultasql.h"

#include "platform/db/connection.h"
#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString FicheroActualizacion = QStringLiteral("updatedb.sql");
const QString AvisoFichero = QStringLiteral("FICHERO DE ACTUALIZACION ENCONTRADO");

// The frame is as wide as a long statement line reads comfortably; the window
// keeps it centred when it is wider.
constexpr int AnchoMaximoMarco = 760;

// A script line that is not run: a comment (a "#" in the first column, and
// only there) or a line with nothing but blanks.
bool lineaSinSentencia(const QString &linea)
{
    return linea.startsWith(u'#') || linea.trimmed().isEmpty();
}

// Why a script could not be applied: the file line at fault (1-based) with
// its text, or none when the data base itself failed (opening, commit).
struct FalloScript {
    int linea = 0;
    QString texto;
    QString error;
};

// Runs the statement lines of `lineas` in order inside one transaction on a
// new connection to the open firm. Nothing stays applied unless every line
// ran and the commit succeeded. The connection is gone on return.
std::optional<FalloScript> aplicarScript(const Sesion &sesion, const QStringList &lineas)
{
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen())
        return FalloScript{0, {}, conexion.lastError()};
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive())
        return FalloScript{0, {}, conexion.lastError()};
    for (int i = 0; i < lineas.size(); ++i) {
        const QString &linea = lineas[i];
        if (lineaSinSentencia(linea))
            continue;
        if (!conexion.exec(linea)) {
            FalloScript fallo{i + 1, linea, conexion.lastError()};
            transaccion.rollback();
            return fallo;
        }
    }
    if (!transaccion.commit())
        return FalloScript{0, {}, conexion.lastError()};
    return std::nullopt;
}

}  // namespace

FrmConsultaSQL::FrmConsultaSQL(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmConsultaSQL"));
    setWindowTitle(QStringLiteral("Consulta SQL"));
    resize(820, 520);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setMaximumWidth(AnchoMaximoMarco);
    Frame1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Label2 = ui::heading(QStringLiteral("CONSULTA SQL"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral(" Escriba aqui la consula en SQL"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));

    TxtConsulta = new QPlainTextEdit(Frame1);
    TxtConsulta->setObjectName(QStringLiteral("TxtConsulta"));
    TxtConsulta->setTabChangesFocus(true);
    TxtConsulta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui::setCaption(Label1, TxtConsulta);

    CmdAceptar = ui::pictureButton(QStringLiteral("CmdAceptar"), QStringLiteral("buscar"),
                                   QStringLiteral("Realizar Consulta"), Frame1);
    CmdActualizarBD = ui::pictureButton(QStringLiteral("CmdActualizarBD"), QStringLiteral("compactar"),
                                        QStringLiteral("Actualizar Base de Datos"), Frame1);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), Frame1);
    connect(CmdAceptar, &QToolButton::clicked, this, &FrmConsultaSQL::CmdAceptar_Click);
    connect(CmdActualizarBD, &QToolButton::clicked, this, &FrmConsultaSQL::CmdActualizarBD_Click);
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmConsultaSQL::CmdCerrar_Click);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdActualizarBD);
    botones->addWidget(CmdCerrar);

    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(Label2);
    marco->addSpacing(8);
    marco->addWidget(Label1);
    marco->addWidget(TxtConsulta, 1);
    marco->addLayout(botones);

    // Equal room either side: the frame stays centred however wide the window is.
    auto *layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(Frame1, 100);
    layout->addStretch(1);
}

void FrmConsultaSQL::showEvent(QShowEvent *event)
{
    if (!cargado_)
        Form_Load();
    QWidget::showEvent(event);
}

void FrmConsultaSQL::closeEvent(QCloseEvent *event)
{
    // Unloaded: shown again, the window starts afresh.
    cargado_ = false;
    TxtConsulta->clear();
    event->accept();
}

void FrmConsultaSQL::Form_Load()
{
    cargado_ = true;
    QDir::setCurrent(os::programFolder());
    Buscar_Fichero_Actualizacion();
}

void FrmConsultaSQL::Buscar_Fichero_Actualizacion()
{
    // A missing, unreadable or empty script leaves the box as it is.
    const auto lineas = text::readLines(os::pathOf(FicheroActualizacion));
    if (!lineas || lineas->isEmpty())
        return;
    TxtConsulta->setPlainText(AvisoFichero + lineas->first());
}

void FrmConsultaSQL::CmdAceptar_Click()
{
    // The text goes to the data base as the user wrote it.
    const QString sentencia = TxtConsulta->toPlainText();
    std::optional<QString> error;
    {
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        if (!conexion.isOpen() || !conexion.exec(sentencia))
            error = conexion.lastError();
    }
    if (error) {
        ui::msgBox(QStringLiteral("No se ha podido ejecutar la consulta:\n") + *error, ui::Buttons::Ok,
                   ui::Icon::Critical);
        return;
    }
    ui::msgBox(QStringLiteral("Consulta enviada"), ui::Buttons::Ok, ui::Icon::Information);
}

void FrmConsultaSQL::CmdActualizarBD_Click()
{
    const auto lineas = text::readLines(os::pathOf(FicheroActualizacion));
    if (!lineas) {
        ui::msgBox(QStringLiteral("Ha ocurrido algun error y no se ha podido efectuar la operacion, compruebe que el "
                                  "fichero de actualizacion se encuentra en la carpeta del programa"),
                   ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const auto fallo = aplicarScript(padre_.sesion, *lineas);
    if (!fallo) {
        ui::msgBox(QStringLiteral("Bases de datos actualizadas"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (fallo->linea > 0) {
        ui::msgBox(QStringLiteral("No se ha podido actualizar la base de datos. Error en la linea %1:\n%2\n%3")
                       .arg(QString::number(fallo->linea), fallo->texto, fallo->error),
                   ui::Buttons::Ok, ui::Icon::Critical);
    } else {
        ui::msgBox(QStringLiteral("No se ha podido actualizar la base de datos:\n") + fallo->error, ui::Buttons::Ok,
                   ui::Icon::Critical);
    }
}

void FrmConsultaSQL::CmdCerrar_Click() { close(); }
