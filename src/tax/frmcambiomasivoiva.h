#pragma once
// The window "CAMBIO DE IVA": replaces one VAT rate by another in every
// article of the article file at once, as when a legal rate changes. Only the
// rate changes; the articles' prices stay as stored.

#include <QWidget>

class FrmPadre;
class QFrame;
class QLineEdit;
class QToolButton;

class FrmCambioMasivoIVA : public QWidget {
    Q_OBJECT
public:
    explicit FrmCambioMasivoIVA(FrmPadre &padre);

    // The menu item: one window, brought forward when open.
    static FrmCambioMasivoIVA *Mostrar(FrmPadre &padre);

    QFrame *Frame1 = nullptr;
    QLineEdit *TxtIVAActual = nullptr;
    QLineEdit *TxtIVANuevo = nullptr;
    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdCerrar = nullptr;

    void CmdAceptar_Click();

private:
    FrmPadre &padre_;
};
