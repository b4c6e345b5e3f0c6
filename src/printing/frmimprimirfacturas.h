#pragma once
// "Preparar Impresiones": prints the documents of the kind a sales list
// shows, the selected one or every number of a range, on a chosen printer
// with a number of copies. The list stays disabled while this window is open.

#include "printing/documentoa4.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class FrmPadre;
class FrmPrincipal;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

class FrmImprimirFacturas : public QWidget {
    Q_OBJECT
public:
    FrmImprimirFacturas(FrmPadre &padre, FrmPrincipal &lista);
    ~FrmImprimirFacturas() override;

    // The list's print button: this window for the list's kind, its number
    // box holding the list's selected number; the list is disabled.
    static FrmImprimirFacturas *Mostrar(FrmPadre &padre, FrmPrincipal &lista);
    // Makes every sales list's print button open this window.
    static void Registrar(FrmPadre &padre);

    // The kind printed: the list's header and line tables.
    QString T_Principal;
    QString T_Articulos;

    QFrame *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QRadioButton *Option2 = nullptr;
    QLineEdit *TxtCodigoINI = nullptr;
    QLineEdit *TxtCodigoFIN = nullptr;
    QComboBox *CmbImpresora = nullptr;
    QLineEdit *TxtCopias = nullptr;
    QCheckBox *ChkFormato = nullptr;
    QCheckBox *ChkLogo = nullptr;
    QCheckBox *ChkFacturaProforma = nullptr;
    QProgressBar *BarProg = nullptr;
    QProgressBar *BarraTotal = nullptr;
    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdCerrar = nullptr;

    // The format of the totals block, chosen from the firm's decimals.
    QString sdfPrice;

    void Form_Load();
    void CmdImprimir_Click();
    void CmdCerrar_Click();

private:
    // Whether invoices go to the ticket roll (the firm's choice).
    bool facturasEnTicket() const;
    // Makes the printer named in the list current; false, with the message,
    // when no installed printer has that name.
    bool elegirImpresora();
    // The invoice `numero` on the ticket roll, once, on the current printer.
    DocumentoA4::Resultado Imprimir_Factura_Ticket(db::Connection &conexion, qint64 numero, QString *error);
    // Prints one number; false when the data base or the printer failed
    // (reported to the user).
    bool imprimirNumero(const QString &numero, int copias);

    FrmPadre &padre_;
    QPointer<FrmPrincipal> lista_;
    QImage picture1_;
    QImage picture2_;
};
