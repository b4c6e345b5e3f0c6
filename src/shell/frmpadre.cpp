#include "shell/frmpadre.h"

#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "shell/configempresa.h"
#include "shell/frmabrirempresa.h"
#include "shell/frmabrirempresamultiuser.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

FrmPadre::FrmPadre(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("FrmPadre"));
    setWindowTitle(ui::applicationTitle());
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mdi_);

    QMenu *herramientas = menuBar()->addMenu(QStringLiteral("Herramientas"));
    MnuLiberarBloqueos = herramientas->addAction(QStringLiteral("Liberar Bloqueos"));
    MnuLiberarBloqueos->setObjectName(QStringLiteral("MnuLiberarBloqueos"));

    fabrica_ = [](FrmPadre &padre) -> SeleccionEmpresa * {
        if (padre.sesion.MULTIUSER)
            return new FrmAbrirEmpresaMultiUser(padre);
        return new FrmAbrirEmpresa(padre);
    };
}

FrmPadre::~FrmPadre()
{
    if (seleccion_)
        delete seleccion_.data();
}

SeleccionEmpresa *FrmPadre::ventanaSeleccion()
{
    if (!seleccion_) {
        seleccion_ = fabrica_(*this);
        seleccion_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return seleccion_;
}

void FrmPadre::setFabricaSeleccion(std::function<SeleccionEmpresa *(FrmPadre &)> fabrica)
{
    fabrica_ = std::move(fabrica);
}

void FrmPadre::mostrar()
{
    if (!cargado_) {
        cargado_ = true;
        MDIForm_Load();
    }
    showMaximized();
}

void FrmPadre::MDIForm_Load()
{
    sesion.Ruta_Programa = os::programFolder();
    ConfigEmpresa::Cargar_Valores(sesion);
    if (sesion.TPVTACTIL_INICIO == QLatin1String("1"))
        TPV_BAR_Click();
    MnuLiberarBloqueos->setVisible(sesion.MULTIUSER);
}

void FrmPadre::TPV_BAR_Click() { emit tpvBarSolicitado(); }

bool FrmPadre::Salir_Click()
{
    if (!ui::askYesNo(QStringLiteral("¿Realmente desea salir?"), QStringLiteral("Salir")))
        return false;
    return close();
}

void FrmPadre::closeEvent(QCloseEvent *event)
{
    // Child windows first, each with its own unload (an open editor saves or
    // cancels its document and releases its lock).
    const auto hijas = mdi_->subWindowList();
    for (QMdiSubWindow *hija : hijas)
        hija->close();
    MDIForm_Unload();
    event->accept();
}

void FrmPadre::MDIForm_Unload()
{
    if (!sesion.firmaAbierta())
        return;
    ventanaSeleccion()->Cerrar_Empresa();
}
