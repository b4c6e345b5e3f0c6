#pragma once
// "Configurar Impresion Listados": the user picks a printer and a number of
// copies before a listing or a receipt prints on a page printer. The window
// prints nothing itself: it makes the printer the current one, hands the
// copies to the window that called it and has that window print.

#include <QString>
#include <QWidget>
#include <QtGlobal>

class FrmPadre;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// What a window printing through the dialog offers it. The window is found
// among the main window's children by its object name: "FrmListados" for the
// caller tag "LISTADOS", "FrmPrincipalRecibos" for "RECIBOS".
class ImpresionConCopias {
public:
    virtual ~ImpresionConCopias() = default;
    // Written by the dialog before it calls Imprimelo_Ya.
    qint16 CopiasAImprimir = 0;
    // Prints on the current printer.
    virtual void Imprimelo_Ya() = 0;
};

class FrmConfigImpresionListados : public QWidget {
    Q_OBJECT
public:
    explicit FrmConfigImpresionListados(FrmPadre &padre);

    // Made (or the open one brought forward) with the caller tag `llamado`
    // and shown; not modal.
    static FrmConfigImpresionListados *Mostrar(FrmPadre &padre, const QString &llamado);

    // "LISTADOS" or "RECIBOS"; any other tag calls nobody.
    QString Llamado;

    QFrame *Frame1 = nullptr;
    QComboBox *CmbImpresora = nullptr;
    QLineEdit *TxtCopias = nullptr;
    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdCerrar = nullptr;

    // Fills the printer list and preselects the firm's document printer.
    void Form_Load();
    // Makes the chosen printer current and has the caller print.
    void CmdImprimir_Click();
    void CmdCerrar_Click();

private:
    FrmPadre &padre_;
};
