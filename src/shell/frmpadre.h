#pragma once
// The main window: the hub that holds every other window of an open firm as
// a child window, and owns the session state.

#include "shell/sesion.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QMdiArea;
class SeleccionEmpresa;

class FrmPadre : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPadre(QWidget *parent = nullptr);
    ~FrmPadre() override;

    // The session state every window reads.
    Sesion sesion;

    QMdiArea *mdiArea() const { return mdi_; }

    // The firm-selection window of the working mode, created when first used
    // and again after it has unloaded itself.
    SeleccionEmpresa *ventanaSeleccion();
    // Replaces how the selection windows are made (tests).
    void setFabricaSeleccion(std::function<SeleccionEmpresa *(FrmPadre &)> fabrica);

    // Shows the main window; its first showing runs MDIForm_Load.
    void mostrar();
    bool cargado() const { return cargado_; }

    // First load: program folder, configuration, bar till at start, lock menu.
    void MDIForm_Load();
    // "Salir": asks first; true when the window was closed.
    bool Salir_Click();
    // Opens the touch-screen bar till.
    void TPV_BAR_Click();

    // The menu item that releases every record lock (multi-user mode only).
    QAction *MnuLiberarBloqueos = nullptr;

signals:
    void tpvBarSolicitado();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void MDIForm_Unload();

    QMdiArea *mdi_;
    QPointer<SeleccionEmpresa> seleccion_;
    std::function<SeleccionEmpresa *(FrmPadre &)> fabrica_;
    bool cargado_ = false;
};
