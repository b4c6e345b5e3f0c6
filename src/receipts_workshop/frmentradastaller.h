#pragma once
// "Ficha Servico Tecnico": the card of one workshop entry: the customer's and
// the device's data, the fault, observations, repairs and amount, and the
// repair state with its history. Opened only from the entries list.

#include "receipts_workshop/entradas.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class FrmPadre;
class FrmPrincipalEntradasTaller;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

class FrmEntradasTaller : public QWidget {
    Q_OBJECT
public:
    // A new entry numbered `numero`, dated today, the focus on the name.
    static FrmEntradasTaller *Nuevo(FrmPadre &padre, FrmPrincipalEntradasTaller &lista, qint32 numero);
    // The stored entry `entrada`, to be changed.
    static FrmEntradasTaller *Abrir(FrmPadre &padre, FrmPrincipalEntradasTaller &lista,
                                    const Entradas::Entrada &entrada);

    // The statement that selected the card's record (the entry's number its
    // parameter); for a new entry the list's, to which the record is added.
    QString Consulta;
    // The save copies boxes 1 to Num_TxtCampo - 1 into the columns of the
    // same position.
    qint16 Num_TxtCampo = 10;

    // Boxes 0 to 15 by the column they edit; 7, 8 and 9 hold several lines
    // (QPlainTextEdit), the others one (QLineEdit).
    QList<QWidget *> TxtCampo;
    // The text of box `i` as stored: lines of several-line boxes joined by CR LF.
    QString Texto(int i) const;
    void Poner_Texto(int i, const QString &texto);

    QComboBox *CmbTipo = nullptr;
    QComboBox *CmbGarantia = nullptr;
    QTableView *DTA_Estados = nullptr;
    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdCancelar = nullptr;
    QToolButton *CmdBorrar = nullptr;
    QToolButton *CmdImprimir = nullptr;
    QList<QPushButton *> CmdEstado;
    QFrame *FraImprimir = nullptr;
    QComboBox *CmbTituloDocumento = nullptr;
    QToolButton *CmdImprimirPaso2 = nullptr;
    QToolButton *CmdCancelarImpresion = nullptr;

    void CmdEstado_Click(int Index);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdBorrar_Click();
    void CmdImprimir_Click();
    void CmdImprimirPaso2_Click();
    void CmdCancelarImpresion_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FrmEntradasTaller(FrmPadre &padre, FrmPrincipalEntradasTaller &lista, bool nueva);
    void Form_Load();
    void Refrescar_Estados();
    Entradas::Cajas cajas() const;
    void mostrar(const Entradas::Entrada &entrada);

    FrmPadre &padre_;
    QPointer<FrmPrincipalEntradasTaller> lista_;
    QStandardItemModel *estados_ = nullptr;
    bool nueva_;
    bool guardada_ = false;
    // The history rows a new card has recorded: gone if it is not saved.
    QList<qint32> anotados_;
};
