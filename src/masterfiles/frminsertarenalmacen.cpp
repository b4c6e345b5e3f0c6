/*
 * Asks for confirmation, opens a connection for this one run, has
 * InsertarenAlmacen::Reemplazar_Almacen do the replacement and turns its result into one of three
 * messages. The button built in the constructor starts it, and the window stays open afterwards,
 * so the process can be run again. No database state is kept between clicks.
 */
#include "masterfiles/frminsertarenalmacen.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>


namespace {

const QString Titulo = QStringLiteral("Insertar en Almacen");

}  // namespace

FrmInsertarenAlmacen::FrmInsertarenAlmacen(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmInsertarenAlmacen"));
    setWindowTitle(Titulo);

    Label1 = new QLabel(
        QStringLiteral("Este proceso puede tardar unos minutos. Recuerde que borrara todo el contenido del almacen."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Label1->fontMetrics().averageCharWidth() * 45);

    // The Part's button carries no tooltip: its accessible name says what it does.
    QToolButton *boton = ui::pictureButton(QStringLiteral("CmdACont_0"), QStringLiteral("articulos"), QString(), this);
    boton->setAccessibleName(QStringLiteral("Sustituir el almacen por los articulos importados"));
    connect(boton, &QToolButton::clicked, this, [this] { CmdACont_Click(0); });
    CmdACont << boton;

    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(boton);
    fila->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fila);
    // Focus given to the window goes to its only button, so the process can be started from the
    // keyboard.
    setFocusProxy(boton);
}

void FrmInsertarenAlmacen::CmdACont_Click(int Index)
{
    Q_UNUSED(Index);
    // A refusal returns before a connection is even opened.
    if (!ui::askYesNo(QStringLiteral("Se borraran todos los articulos del almacen y se sustituiran por los articulos "
                                     "importados. ¿Desea continuar?"),
                      Titulo, ui::Icon::Question))
        return;
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // Taken before the call, so a connection that did not open still gives the failure message its
    // text. Reemplazar_Almacen receives the address of the same string for its own error.
    QString error = conexion.lastError();
    // A closed connection counts as Fallo without the replacement being tried, so both kinds of
    // failure end in the same message.
    const auto resultado = conexion.isOpen() ? InsertarenAlmacen::Reemplazar_Almacen(conexion, &error)
                                             : InsertarenAlmacen::Resultado::Fallo;
    switch (resultado) {
    case InsertarenAlmacen::Resultado::Hecho:
        ui::msgBox(QStringLiteral("Proceso Finalizado Correctamente"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Proceso Terminado"));
        break;
    case InsertarenAlmacen::Resultado::SinArticulos:
        ui::msgBox(QStringLiteral("No hay articulos importados que insertar. El almacen no se ha modificado."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, Titulo);
        break;
    case InsertarenAlmacen::Resultado::Fallo:
        ui::msgBox(QStringLiteral("No se ha podido insertar en el almacen; no se ha modificado nada.\n") + error,
                   ui::Buttons::Ok, ui::Icon::Critical, Titulo);
        break;
    }
}
