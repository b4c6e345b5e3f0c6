#pragma once
// The main window: the hub that holds every other window of an open firm as
// a child window, with the menu tree and the toolbar that open them. It owns
// the session state.
//
// Every menu item is a QAction named as its control. An item runs the
// launcher registered for its control; items whose window has no launcher
// yet stay disabled. Other parts of the program register theirs with
// setLanzador().

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QToolBar;
class SeleccionEmpresa;

class FrmPadre : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPadre(QWidget *parent = nullptr);
    ~FrmPadre() override;

    // The session state every window reads.
    Sesion sesion;

    QMdiArea *mdiArea() const { return mdi_; }
    QToolBar *Toolbar1 = nullptr;

    // The menu item (or submenu) named `control`, or nullptr.
    QAction *accion(const QString &control) const;
    // The toolbar button at `indice` (1 to 18), separators included.
    QAction *botonToolbar(int indice) const;

    // Registers what the menu item `control` does and enables it (items the
    // window keeps disabled stay so). The toolbar buttons that mirror the item
    // follow it.
    void setLanzador(const QString &control, std::function<void()> lanzador);
    // Runs the item's launcher; false when it has none or is disabled.
    bool lanzar(const QString &control);
    void Toolbar1_ButtonClick(int indice);

    // Shows `ventana` as a child window: added the first time (maximised, or
    // at its size within the area), brought forward afterwards; either way
    // in front of the others. `enfocar` makes it the active one and gives it
    // the focus.
    QMdiSubWindow *mostrarHija(QWidget *ventana, bool enfocar = true, bool maximizada = true);
    // The open child window of type W, if any: one instance per window.
    template <class W>
    W *hija() const
    {
        for (QMdiSubWindow *sub : mdi_->subWindowList()) {
            if (auto *w = qobject_cast<W *>(sub->widget()))
                return w;
        }
        return nullptr;
    }

    // The firm-selection window of the working mode, created when first used
    // and again after it has unloaded itself.
    SeleccionEmpresa *ventanaSeleccion();
    // Replaces how the selection windows are made (tests).
    void setFabricaSeleccion(std::function<SeleccionEmpresa *(FrmPadre &)> fabrica);

    // The open firm's data base stays open, held here, from the opening to
    // the closing: other stations and the release see a live session by it.
    void retenerBase(db::Connection base) { baseAbierta_.emplace(std::move(base)); }
    void soltarBase() { baseAbierta_.reset(); }

    // Shows the main window; its first showing runs MDIForm_Load.
    void mostrar();
    bool cargado() const { return cargado_; }

    // First load: program folder, configuration, bar till at start, lock menu.
    void MDIForm_Load();

    // The shell's own menu items.
    void ConfigurarEmpresa_Click();
    void ConfigurarImpresiones_Click();
    void CambioEjercicio_Click();
    bool Salir_Click();  // true when the window closed
    void TPV_BAR_Click();
    void HacerCopSeg_Click();
    void RestaurarCopSeg_Click();
    void howtoconfigurarprograma_Click();
    void Mnu_Ticket_Vacio_Click();
    void MnuLiberarBloqueos_Click();
    void BuscarActualizacion_Click();
    void MnuConsultaSQL_Click();

    // Repairs the working year's empty tickets (the shop till registers it).
    std::function<void()> RepararTicketsVacios;

    // The menu item that releases every record lock (multi-user mode only).
    QAction *MnuLiberarBloqueos = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearMenus();
    void crearToolbar();
    // Closes every child window; false when one refuses (the rest stay open).
    bool cerrarHijas();
    void MDIForm_Unload();
    void programaCopia(const QString &programa);

    QMdiArea *mdi_;
    QHash<QString, std::function<void()>> lanzadores_;
    QHash<QString, QAction *> acciones_;
    // The child window that was active when each child window was shown.
    QHash<QWidget *, QPointer<QMdiSubWindow>> abridores_;
    // The return to the opener of the child window that went last: its
    // opener and the box there to give the focus to.
    struct Vuelta {
        QWidget *ventana = nullptr;
        QPointer<QWidget> viva;  // the same window, while it lives
        QPointer<QMdiSubWindow> abridor;
        QPointer<QWidget> foco;
    };
    Vuelta vuelta_;
    // Makes that return when it is `ventana`'s and the window has gone;
    // `ultima` ends it.
    void volver(QWidget *ventana, bool ultima);
    // Fits a child window shown at its size into the area's view.
    void dentroDelArea(QMdiSubWindow *sub);
    QList<QAction *> toolbar_;
    QPointer<SeleccionEmpresa> seleccion_;
    std::function<SeleccionEmpresa *(FrmPadre &)> fabrica_;
    std::optional<db::Connection> baseAbierta_;
    bool cargado_ = false;
};
