#pragma once
// The window that duplicates a quotation: the typed quotation is copied
// whole as a new quotation under the next number, dated today.

#include <QMap>
#include <QWidget>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class FrmClonarPresupuesto : public QWidget {
    Q_OBJECT
public:
    explicit FrmClonarPresupuesto(FrmPadre &padre);

    // Made and shown, or the open one brought forward.
    static void Mostrar(FrmPadre &padre);

    QFrame *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    // The duplicate button, the array's only element (index 2).
    QMap<int, QToolButton *> CmdCliente;
    QToolButton *CmdCerrar = nullptr;

    // Duplicates the quotation typed; the index is not looked at.
    void CmdCliente_Click(int Index);
    void CmdCerrar_Click();

private:
    FrmPadre &padre_;
};
