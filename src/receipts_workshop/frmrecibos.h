#pragma once
// The receipt editor, laid out like the printed receipt: number, date, payer,
// the amount in words, the concept and the amount in figures.

#include "receipts_workshop/recibos.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class FrmPadre;
class FrmPrincipalRecibos;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class FrmRecibos : public QWidget {
    Q_OBJECT
public:
    // A new receipt numbered `numero`, dated today, the focus on the payer.
    static FrmRecibos *Nuevo(FrmPadre &padre, FrmPrincipalRecibos &lista, qint32 numero);
    // The stored receipt `recibo`, to be changed.
    static FrmRecibos *Abrir(FrmPadre &padre, FrmPrincipalRecibos &lista, const Recibos::Recibo &recibo);

    // Boxes 0 to 5: number, date, payer, amount in words, concept, amount.
    QList<QLineEdit *> TxtCampo;
    QToolButton *Command1 = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *CmdCancelar = nullptr;
    QLabel *Logo = nullptr;
    // The save copies boxes 1 to Num_TxtCampo - 1 by position.
    qint16 Num_TxtCampo = 5;

    void Command1_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FrmRecibos(FrmPadre &padre, FrmPrincipalRecibos &lista);
    void Form_Load();

    FrmPadre &padre_;
    QPointer<FrmPrincipalRecibos> lista_;
    // The stored receipt being changed; nullopt for a new one.
    std::optional<qint32> original_;
};
