#include "shell/frmpadre.h"

#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icons.h"
#include "platform/ui/taborder.h"
#include "shell/actualizacion.h"
#include "shell/ajustes.h"
#include "shell/bloqueos.h"
#include "shell/configempresa.h"
#include "shell/frmabrirempresa.h"
#include "shell/frmabrirempresamultiuser.h"
#include "shell/frmcfgimp.h"
#include "shell/frmconsultasql.h"
#include "shell/inicio.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>

namespace {

enum Estado : unsigned { Normal = 0, Oculto = 1, Deshabilitado = 2, Separador = 4 };

// One row of the menu tree: depth 0 is a menu of the bar, 1 its items, 2 the
// items of a submenu.
struct Item {
    int nivel;
    const char *caption;
    const char *control;
    unsigned estado = Normal;
};

// clang-format off
const Item Menus[] = {
    {0, "Archivo", "Archivo"},
    {1, "Cambiar de Empresa", "ConfigurarEmpresa"},
    {1, "Configuracion General", "ConfigurarImpresiones"},
    {1, "Cambio de Ejercicio", "CambioEjercicio"},
    {1, "-", "C", Separador},
    {1, "Salir", "Salir"},

    {0, "Almacen", "Almacen"},
    {1, "Familias", "Familias"},
    {1, "Articulos", "Articulos"},
    {1, "Bienes de Inversion", "BienesInversion", Oculto | Deshabilitado},
    {1, "-", "separador1", Separador},
    {1, "Numeros de Serie", "Mnu_NSerie"},
    {1, "-", "separador2", Separador},
    {1, "Personal", "Personal"},

    {0, "Compras", "Compras"},
    {1, "Proveedores", "Proveedores"},
    {1, "-", "CD_6", Separador},
    {1, "Facturas de Compras", "FacturasCompras"},
    {1, "Pedidos a Proveedor", "PedidosProveedor", Oculto},

    {0, "Ventas", "Ventas"},
    {1, "Clientes", "Clientes"},
    {1, "-", "CD34_1", Separador},
    {1, "Servicio Tecnico", "MnuEntradasTaller"},
    {1, "TPV Tactil", "TPV_BAR"},
    {1, "TPV", "Mnu_TPV"},
    {1, "Facturas de Ingresos", "FacturasVentas"},
    {1, "Presupuestos", "Presupuestos"},
    {1, "Albaranes", "Albaranes"},
    {1, "-", "lineasep", Separador},
    {1, "Duplicar Presupuesto", "Mnu_Clonar_Presupuesto"},
    {1, "Convertir Presupuestos en Albaran", "ConvPresAlb"},
    {1, "Convertir Presupuestos en Factura", "ConvPresFact"},
    {1, "Convertir Albaranes en Factura", "ConvAlbFact"},

    {0, "Cuentas", "Cuentas2"},
    {1, "Recibos", "MnuRecibos"},
    {1, "Libro Gastos e Ingresos", "MnuLibroGI"},
    {1, "Relacion Gastos e Ingresos", "CalculoIVA"},

    {0, "Contabilidad", "Contabilidad", Oculto},
    {1, "Plan Contable", "Cuentas"},
    {1, "Libro Diario", "LibroDiario"},
    {1, "Libro Mayor", "LibroMayor"},
    {1, "Balances de Sumas y Saldos", "BalanceS"},
    {1, "Auxiliar de Comprobacion de Sumas y Saldos", "Auxiliar"},
    {1, "Cuentas Anuales", "C_Anuales"},
    {2, "Perdidas y Ganancias", "Mnu_PerdyGanan"},
    {2, "Balance de Situacion", "BalanceSituacion"},
    {2, "Insertar B. de Inversion", "Insertar_BInversion"},
    {2, "Cierre de Ejercicio", "CerrarLibro"},
    {2, "Apertura de Ejercicio", "AbrirLibro"},

    {0, "Listados", "Listados"},
    {1, "Listado de Clientes", "Listado_Clientes"},
    {2, "Completo", "LstCliComp"},
    {1, "Listado de Proveedores", "Listado_Proveedores"},
    {2, "Completo", "LstProComp"},
    {1, "Listado de Articulos", "Lst_Art"},
    {2, "Completo", "Lst_Art_Comp"},
    {1, "Listado de Facturas de Compras", "Listado_FactComp"},
    {2, "Completo", "LstFCComp"},
    {2, "Por Cantidades", "LstFcCant", Deshabilitado},
    {2, "Por Proveedor", "LstFcProv"},
    {1, "Listado de Facturas de Ingresos", "Listado_FactVentas"},
    {2, "Completo", "LstFICompleto"},
    {2, "Por Cantidades", "LstFICantidades"},
    {2, "Por Cliente", "LstFICliente"},
    {1, "Listado de Presupuestos", "LstPresupuestos"},
    {2, "Completo", "LstPresCompleto"},
    {2, "Por Cliente", "LstPresCliente"},
    {1, "Listado de Albaranes", "LstAlbaranes"},
    {2, "Completo", "LstAlbCompleto"},
    {2, "Por Cliente", "LstAlbCliente"},
    {1, "Listado de Facturas Simplificadas", "Listado_Inmuebles"},
    {2, "Completo", "LstInmCompleto"},
    {2, "Detallado", "ListadoTicketsDetallado"},
    {1, "Listado Servicio Tecnico", "MnuListadoEntradaTaller"},
    {1, "Listado del Libro GI", "Mnu_Lis_LibroGI"},
    {2, "Completo", "Mnu_List_LibroGIComp"},
    {1, "Consulta IRPF", "Mnu_IRPF", Oculto},

    {0, "Herramientas", "Herramientas"},
    {1, "Liberar Bloqueos", "MnuLiberarBloqueos"},
    {1, "Consulta SQL", "MnuConsultaSQL"},
    {1, "Cambio de IVA ", "MenuCambiarIVA"},
    {1, "Reorganizar Numeros de Asiento", "ReorganizarAsientos", Oculto},
    {1, "Analisis de Descuadres", "AnalDescuadres", Oculto},
    {1, "Reparar Fras Simplificadas Vacias", "Mnu_Ticket_Vacio"},
    {1, "Importar Articulos del Almacen", "ImportarArticulos", Oculto},
    {1, "Exportar Articulos del Almacen", "ExportarArticulos", Oculto},
    {1, "Imprimir Etiquetas", "MnuImpEtiquetas", Deshabilitado},
    {1, "Imprimir Etiquetas Envios", "ImpEtiquetasEnvios"},
    {1, "Copias de Seguridad", "Cop_Seg"},
    {2, "Hacer Copia de Seguridad", "HacerCopSeg"},
    {2, "Restaurar Copia de Seguridad", "RestaurarCopSeg"},
    {1, "Crear Tickets Automaticos", "CrearTitcketsAuto", Oculto},

    {0, "Ayuda", "Ayuda"},
    {1, "Buscar Actualizacion", "BuscarActualizacion"},
    {1, "Nociones basicas y requisitos minimos", "howtonocionesbasicas", Deshabilitado},
    {1, "Como Configurar el programa", "howtoconfigurarprograma", Deshabilitado},
    {1, "Como agregar clientes o proveedores", "howtoclientes", Deshabilitado},
    {1, "Como agregar mis articulos", "howtoarticulos", Deshabilitado},
    {1, "Como hacer una factura, presupuesto o albaran", "howtofacturas", Deshabilitado},
    {1, "Como archivar mis facturas de compras", "howtofacturascompras", Deshabilitado},
    {1, "Como hacer tickets con el TPV", "howtotpv", Deshabilitado},
    {1, "Como funciona el TPV Tactil", "howtotpvtactil", Deshabilitado},
    {1, "Ver o imprimir listados", "howtolistados", Deshabilitado},
};

// The toolbar: index, caption, tooltip, picture, the menu item it runs.
struct Boton {
    int indice;
    const char *caption;
    const char *ayuda;
    const char *imagen;
    const char *control;  // nullptr: separator
};

const Boton Botones[] = {
    {1, "Configurar", "Configurar", "configurar", "ConfigurarImpresiones"},
    {2, nullptr, nullptr, nullptr, nullptr},
    {3, "Clientes", "Clientes", "clientes", "Clientes"},
    {4, "Proveedores", "Proveedores", "proveedores", "Proveedores"},
    {5, nullptr, nullptr, nullptr, nullptr},
    {6, "Articulos", "Articulos", "articulos", "Articulos"},
    {7, "S. Tecnico", "Servicio Tecnico", "servicio_tecnico", "MnuEntradasTaller"},
    {8, "N.Serie", "Numeros de Serie", "numeros_serie", "Mnu_NSerie"},
    {9, nullptr, nullptr, nullptr, nullptr},
    {10, "F.Compras", "Facturas Compras", "facturas_compras", "FacturasCompras"},
    {11, "TPV", "TPV", "tpv", "Mnu_TPV"},
    {12, "TPV Tactil", "TPV Tactil", "tpv_tactil", "TPV_BAR"},
    {13, "F.Ventas", "Facturas Ventas", "facturas_ventas", "FacturasVentas"},
    {14, "Presup.", "Presupuestos", "presupuestos", "Presupuestos"},
    {15, "Albaranes", "Albaranes", "albaranes", "Albaranes"},
    {16, "", "Libro Gastos/Ingresos", "servicio_tecnico", "MnuLibroGI"},
    {17, nullptr, nullptr, nullptr, nullptr},
    {18, "Salir", "Salir", "salir", "Salir"},
};
// clang-format on

}  // namespace

FrmPadre::FrmPadre(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("FrmPadre"));
    setWindowTitle(ui::applicationTitle());
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(QColor(96, 112, 128));
    // A window brought forward keeps its own state: a dialog opened over a
    // maximised window stands at its size in front of it, instead of being
    // maximised over it by the area.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdi_);
    // Its usual size where the screen has room for it, else maximised on
    // the area the desktop leaves to windows.
    const QRect libre = screen()->availableGeometry();
    const QSize usual(1200, 800);
    // Room for the window's frame and title bar around it.
    constexpr int Marco = 64;
    if (libre.width() >= usual.width() + Marco && libre.height() >= usual.height() + Marco) {
        resize(usual);
        move(libre.center() - rect().center());
    } else {
        setGeometry(libre);
        setWindowState(Qt::WindowMaximized);
    }

    crearMenus();
    crearToolbar();
    MnuLiberarBloqueos = accion(QStringLiteral("MnuLiberarBloqueos"));

    setLanzador(QStringLiteral("ConfigurarEmpresa"), [this] { ConfigurarEmpresa_Click(); });
    setLanzador(QStringLiteral("ConfigurarImpresiones"), [this] { ConfigurarImpresiones_Click(); });
    setLanzador(QStringLiteral("CambioEjercicio"), [this] { CambioEjercicio_Click(); });
    setLanzador(QStringLiteral("Salir"), [this] { Salir_Click(); });
    setLanzador(QStringLiteral("HacerCopSeg"), [this] { HacerCopSeg_Click(); });
    setLanzador(QStringLiteral("RestaurarCopSeg"), [this] { RestaurarCopSeg_Click(); });
    setLanzador(QStringLiteral("howtoconfigurarprograma"), [this] { howtoconfigurarprograma_Click(); });
    setLanzador(QStringLiteral("MnuLiberarBloqueos"), [this] { MnuLiberarBloqueos_Click(); });
    setLanzador(QStringLiteral("BuscarActualizacion"), [this] { BuscarActualizacion_Click(); });
    setLanzador(QStringLiteral("MnuConsultaSQL"), [this] { MnuConsultaSQL_Click(); });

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
    // The child windows go after the members: they must no longer report
    // here, framed or not (a search dialog kept for its next use has none).
    for (QWidget *ventana : findChildren<QWidget *>()) {
        ventana->removeEventFilter(this);
        disconnect(ventana, &QObject::destroyed, this, nullptr);
    }
}

void FrmPadre::crearMenus()
{
    QMenu *menus[3] = {nullptr, nullptr, nullptr};
    for (const Item &item : Menus) {
        const QString control = QString::fromLatin1(item.control);
        const QString caption = QString::fromUtf8(item.caption);
        QAction *a = nullptr;
        // A row followed by deeper rows is a menu of its own.
        const bool esMenu = item.nivel == 0 || (&item + 1 < std::end(Menus) && (&item + 1)->nivel > item.nivel);
        if (item.estado & Separador) {
            a = menus[item.nivel - 1]->addSeparator();
        } else if (esMenu) {
            QMenu *menu = item.nivel == 0 ? menuBar()->addMenu(caption) : menus[item.nivel - 1]->addMenu(caption);
            menu->setObjectName(control);
            menus[item.nivel] = menu;
            a = menu->menuAction();
        } else {
            a = menus[item.nivel - 1]->addAction(caption);
            a->setEnabled(false);  // until its launcher is registered
            connect(a, &QAction::triggered, this, [this, control] { lanzar(control); });
        }
        a->setObjectName(control);
        if (item.estado & Oculto)
            a->setVisible(false);
        if (item.estado & Deshabilitado) {
            a->setEnabled(false);
            a->setProperty("deshabilitado", true);
        }
        acciones_.insert(control, a);
    }
}

void FrmPadre::crearToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    for (const Boton &b : Botones) {
        QAction *a = nullptr;
        if (!b.control) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(ui::icon(QString::fromLatin1(b.imagen)), QString::fromUtf8(b.caption));
            a->setToolTip(QString::fromUtf8(b.ayuda));
            QAction *menu = accion(QString::fromLatin1(b.control));
            a->setEnabled(menu->isEnabled());
            connect(menu, &QAction::changed, a, [a, menu] { a->setEnabled(menu->isEnabled()); });
            const int indice = b.indice;
            connect(a, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
        }
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(b.indice));
        toolbar_ << a;
    }
}

QAction *FrmPadre::accion(const QString &control) const { return acciones_.value(control); }

QAction *FrmPadre::botonToolbar(int indice) const { return toolbar_.value(indice - 1); }

void FrmPadre::setLanzador(const QString &control, std::function<void()> lanzador)
{
    lanzadores_.insert(control, std::move(lanzador));
    if (QAction *a = accion(control); a && !a->property("deshabilitado").toBool())
        a->setEnabled(true);
}

bool FrmPadre::lanzar(const QString &control)
{
    const auto it = lanzadores_.constFind(control);
    if (it == lanzadores_.constEnd())
        return false;
    it.value()();
    return true;
}

void FrmPadre::Toolbar1_ButtonClick(int indice)
{
    for (const Boton &b : Botones) {
        if (b.indice != indice || !b.control)
            continue;
        QAction *menu = accion(QString::fromLatin1(b.control));
        if (menu && menu->isEnabled())
            lanzar(QString::fromLatin1(b.control));
    }
}

QMdiSubWindow *FrmPadre::mostrarHija(QWidget *ventana, bool enfocar, bool maximizada)
{
    QMdiSubWindow *sub = nullptr;
    for (QMdiSubWindow *s : mdi_->subWindowList()) {
        if (s->widget() == ventana)
            sub = s;
    }
    QMdiSubWindow *activa = mdi_->activeSubWindow();
    if (!sub) {
        // The window's own size: the one it gave itself, else what its
        // layout asks for.
        const QSize propio = ventana->testAttribute(Qt::WA_Resized) ? ventana->size() : ventana->sizeHint();
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        sub = mdi_->addSubWindow(ventana);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        // A window that unloads itself takes its frame with it.
        connect(ventana, &QObject::destroyed, sub, [sub] { sub->close(); });
        connect(ventana, &QObject::destroyed, this, [this, ventana] { abridores_.remove(ventana); });
        connect(ventana, &QObject::destroyed, this, [this, ventana] { volver(ventana, true); }, Qt::QueuedConnection);
        ventana->installEventFilter(this);
        ui::tabInReadingOrder(ventana);
        if (maximizada) {
            sub->showMaximized();
        } else {
            sub->show();
            // The frame goes round the window at its own size (a frame
            // sized by the area alone may leave no room for it).
            if (propio.isValid())
                sub->resize(sub->size() - ventana->size() + propio);
            dentroDelArea(sub);
        }
    } else {
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
    }
    sub->raise();
    if (enfocar) {
        if (activa && activa != sub)
            abridores_.insert(ventana, activa);
        mdi_->setActiveSubWindow(sub);
        ventana->setFocus();
    }
    return sub;
}

void FrmPadre::dentroDelArea(QMdiSubWindow *sub)
{
    // At its size where the area has room for it, and wholly in view.
    const QRect area = mdi_->viewport()->rect();
    const QSize tamano = sub->size().boundedTo(area.size());
    sub->resize(tamano);
    sub->move(qBound(0, sub->x(), area.width() - tamano.width()), qBound(0, sub->y(), area.height() - tamano.height()));
}

bool FrmPadre::eventFilter(QObject *watched, QEvent *event)
{
    // A child window that goes while it or its opener is the active one hands
    // the focus back to the window that opened it (a search dialog to its
    // editor), not to whichever window stands next; in that window the box
    // it last asked for (the hand-back of a search dialog chooses it) gets
    // the focus. Done once the dialog's own events are over, and again once
    // its frame is gone (the area then activates a window of its own choice).
    if (event->type() == QEvent::Hide) {
        auto *ventana = static_cast<QWidget *>(watched);
        QPointer<QMdiSubWindow> abridor = abridores_.value(ventana);
        QMdiSubWindow *activa = mdi_->activeSubWindow();
        if (abridor && abridor->widget() && activa && (activa->widget() == ventana || activa == abridor)) {
            // A window hidden more than once on its way out (a maximised one
            // gives way first) keeps the box chosen at the first time.
            if (vuelta_.ventana != ventana || vuelta_.abridor != abridor || !vuelta_.foco)
                vuelta_ = {ventana, ventana, abridor, abridor->widget()->focusWidget()};
            QMetaObject::invokeMethod(this, [this, ventana] { volver(ventana, false); }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmPadre::volver(QWidget *ventana, bool ultima)
{
    if (vuelta_.ventana != ventana)
        return;
    const Vuelta v = vuelta_;
    // A window showing again by then has not gone: its frame hid it on the
    // way from one state to another (maximised, restored).
    const bool sigue = !ultima && v.viva && v.viva->isVisible();
    if (ultima || sigue)
        vuelta_ = {};
    if (sigue)
        return;
    if (!v.abridor || !v.abridor->isVisible())
        return;
    mdi_->setActiveSubWindow(v.abridor);
    if (v.foco && v.foco->isVisible() && v.foco->isEnabled())
        v.foco->setFocus();
}

SeleccionEmpresa *FrmPadre::ventanaSeleccion()
{
    // A window that has unloaded itself is on its way out: a fresh one replaces it.
    if (!seleccion_ || seleccion_->descargada()) {
        seleccion_ = fabrica_(*this);
        seleccion_->setAttribute(Qt::WA_DeleteOnClose);
        seleccion_->VersionPrograma = Version_Programa();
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
    // Maximised; the geometry first, so the window covers the screen's free
    // area also where no window manager maximises it.
    setGeometry(screen()->availableGeometry());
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

void FrmPadre::TPV_BAR_Click() { lanzar(QStringLiteral("TPV_BAR")); }

bool FrmPadre::cerrarHijas()
{
    // The newest first: an editor closes before the list that opened it, so
    // a refusing editor leaves its list open too.
    QList<QPointer<QMdiSubWindow>> hijas;
    for (QMdiSubWindow *hija : mdi_->subWindowList(QMdiArea::CreationOrder))
        hijas.prepend(hija);
    for (const QPointer<QMdiSubWindow> &hija : std::as_const(hijas)) {
        // A window that refuses (an editor whose document cannot be stored
        // as it stands) keeps the firm open and comes to the front.
        if (hija && !hija->close()) {
            mdi_->setActiveSubWindow(hija);
            return false;
        }
    }
    return true;
}

void FrmPadre::ConfigurarEmpresa_Click()
{
    // Child windows close first, each with its own unload, so none goes on
    // working on the firm that is being closed; one that refuses stops the
    // change.
    if (!cerrarHijas())
        return;
    SeleccionEmpresa *seleccion = ventanaSeleccion();
    seleccion->Cerrar_Empresa();
    soltarBase();
    // The session's connections that wait idle go with it.
    db::Connection::closeKept();
    setEnabled(false);
    seleccion = ventanaSeleccion();  // closing unloads it: a fresh one is shown
    seleccion->show();
    seleccion->raise();
    seleccion->activateWindow();
}

void FrmPadre::ConfigurarImpresiones_Click()
{
    FrmCfgImp *ventana = hija<FrmCfgImp>();
    if (!ventana)
        ventana = new FrmCfgImp(*this);
    mostrarHija(ventana, true, false);
}

void FrmPadre::CambioEjercicio_Click()
{
    const QString respuesta = ui::inputBox(QStringLiteral("Introduzca el año del ejercicio que quiere abrir: p.e.(2007)"),
                                           QStringLiteral("Cambio de Ejercicio"));
    if (respuesta.isEmpty())
        return;
    // The answer names the year's journal table, so it must be a year.
    static const QRegularExpression anyo(QStringLiteral("^[0-9]{4}$"));
    if (!anyo.match(respuesta).hasMatch()) {
        ui::msgBox(QStringLiteral("El ejercicio debe ser un año de cuatro cifras, p.e. 2007"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Cambio de Ejercicio"));
        return;
    }
    sesion.AnoActual = QStringLiteral("T_") + respuesta;
    ui::msgBox(QStringLiteral("Se ha cambiado el ejercicio al año ") + respuesta, ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("CAMBIO DE EJERCICIO VALIDO"));
}

bool FrmPadre::Salir_Click()
{
    if (!ui::askYesNo(QStringLiteral("¿Realmente desea salir?"), QStringLiteral("Salir")))
        return false;
    return close();
}

void FrmPadre::programaCopia(const QString &programa)
{
    if (!os::fileExists(programa)) {
        ui::msgBox(QStringLiteral("No se encuentra el modulo especificado, contacte con su administrador"), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    // The separate program needs the firm's data base free: it starts only
    // once every window has closed and the firm with them.
    if (!close())
        return;
    os::startDetached(os::pathOf(programa));
}

void FrmPadre::MnuLiberarBloqueos_Click()
{
    try {
        BLOQUEOS::Liberar_Bloqueo(sesion, QStringLiteral("%"), QStringLiteral("%"));
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical);
    }
}

void FrmPadre::BuscarActualizacion_Click()
{
    const QString direccion = Ajustes::Direccion_Version();
    if (direccion.isEmpty()) {
        ui::msgBox(QStringLiteral("No se ha indicado la direccion del fichero de version: escribala en Version, seccion "
                                  "[Actualizaciones], del fichero %1 de la carpeta del programa.")
                       .arg(Ajustes::Fichero),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    const QString titulo = QStringLiteral("Comprobar Actualizaciones");
    const auto c = Actualizacion::Comprobar(direccion, sesion.VersionPrograma);
    switch (c.resultado) {
    case Actualizacion::Comprobacion::Resultado::ErrorDescarga:
        ui::msgBox(QStringLiteral("Error al descargar"));
        return;
    case Actualizacion::Comprobacion::Resultado::Ilegible:
        ui::msgBox(c.error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    case Actualizacion::Comprobacion::Resultado::Igual:
        ui::msgBox(QStringLiteral("Tienes la ultima version del programa."), ui::Buttons::Ok, ui::Icon::Information, titulo);
        return;
    case Actualizacion::Comprobacion::Resultado::Distinta:
        break;
    }
    if (!ui::askYesNo(QStringLiteral("Hay una version nueva del programa, ¿quieres descargarla?"), titulo))
        return;
    if (!os::fileExists(QStringLiteral("UPDATE.EXE"))) {
        ui::msgBox(QStringLiteral("No se encuentra el programa de actualizacion UPDATE.EXE en la carpeta del programa"),
                   ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    QString error;
    if (!os::startDetached(os::pathOf(QStringLiteral("UPDATE.EXE")), {}, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    close();
}

void FrmPadre::MnuConsultaSQL_Click()
{
    FrmConsultaSQL *ventana = hija<FrmConsultaSQL>();
    if (!ventana)
        ventana = new FrmConsultaSQL(*this);
    mostrarHija(ventana, true, false);
}

void FrmPadre::HacerCopSeg_Click() { programaCopia(QStringLiteral("Realizar_Copia_Seguridad.exe")); }

void FrmPadre::RestaurarCopSeg_Click() { programaCopia(QStringLiteral("Restaurar_Copia_Seguridad.exe")); }

void FrmPadre::howtoconfigurarprograma_Click() { os::openWithDesktop(QStringLiteral("configurarprograma.pdf")); }

void FrmPadre::Mnu_Ticket_Vacio_Click()
{
    // The repair keeps every numbered ticket: it adds a line of no amount to
    // each empty one, and the question says so.
    if (!ui::askYesNo(QStringLiteral("Este proceso añadirá una linea VARIOS sin importe a las facturas simplificadas del "
                                     "año seleccionado que se encuentren sin ningun articulo y puedan dar lugar a errores "
                                     "de cálculo; no se borra ninguna. Este proceso puede tardar unos minutos, por favor "
                                     "espere. ¿Desea continuar?"),
                      QString()))
        return;
    if (RepararTicketsVacios)
        RepararTicketsVacios();
}

void FrmPadre::closeEvent(QCloseEvent *event)
{
    // Child windows first, each with its own unload (an open editor saves or
    // cancels its document and releases its lock). One that refuses keeps
    // the program running with the firm open.
    if (!cerrarHijas()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

void FrmPadre::MDIForm_Unload()
{
    if (sesion.firmaAbierta())
        ventanaSeleccion()->Cerrar_Empresa();
    soltarBase();
    db::Connection::closeKept();
}
