#pragma once
// The article search dialog "Busqueda de Articulos": the one window through
// which the sales editor, the two tills, label printing and the serial-number
// window pick an article. It lists code, description, sale price with VAT and
// VAT rate, narrows the list by reference and by name while the user types,
// and hands the accepted article to the window that asked for it (named by
// `Llamado`, received through ReceptorArticulo), converting the price as that
// window takes it. It is a child window of the main window, never modal.
//
// One instance per main window, made by Instancia() at its first use and
// loaded then; it unloads after every hand-back that found an article and on
// its close button, and stays made, hidden, for Instancia() to load again.
// Closed with its frame in the main window, it goes with the frame.
//
// The list is read a page at a time by description, family and code, on the
// article file's description index, and the filter runs when the user
// pauses typing.

#include "masterfiles/receptores.h"
#include "platform/ui/listwindow.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class FrmPadre;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class FrmBuscarArticulo : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmBuscarArticulo(FrmPadre &padre);
    ~FrmBuscarArticulo() override;

    // The loaded dialog of `padre`, made and loaded when there is none.
    static FrmBuscarArticulo &Instancia(FrmPadre &padre);

    // Shows the dialog as a child window of the main window.
    void Mostrar();

    // The caller tag, compared exactly by the hand-back.
    QString Llamado;
    // The sales editor's customer name; kept, not used.
    QString AuxCliente;
    // The window that receives the hand-back. A receiver that is a QObject
    // and has gone away receives nothing.
    void setReceptor(ReceptorArticulo *receptor);

    // The rows of the list, in the columns COD_ART, DES_ART, PVP1_ART, IVA_ART.
    ui::LazyListModel *ADO_Articulos = nullptr;
    // Lists the articles that `condicion` picks (all with none; '?' marks
    // bound to `params`) by description, from the first. A filter waiting
    // for the pause in typing is dropped. False when the statement fails;
    // the failure is shown.
    bool Cambiar_Origen(const QString &condicion, const QVariantList &params = {});
    // The direct lookup of a typed code, without showing the dialog: the list
    // becomes the articles whose code equals `codigo`, and when there is one
    // the hand-back runs. False when none matched (the caller reports it).
    // With `patron` the code is a LIKE pattern: the first article by
    // description whose code matches it is handed back.
    bool Buscar_Codigo(const QString &codigo, bool patron = false);

    QTableView *DTA_Articulos = nullptr;
    QLineEdit *TxtBuscarRef = nullptr;
    QLineEdit *TxtBuscarNom = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *CmdCerrar = nullptr;

    // The hand-back of the current row to the asking window, on the list as
    // typed (a filter still waiting for the pause runs first).
    void DTA_Articulos_DblClick();
    void Command1_Click();
    void CmdCerrar_Click();
    // A search box's text changed: the list follows after the pause.
    void TxtBuscarRef_Change();
    void TxtBuscarNom_Change();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void Form_Load() override;
    void buscar() override { Filtrar_Articulos(); }

private:
    void Descargar();
    void Form_Resize();
    void Filtrar_Articulos();
    // The article of a row (code, description, price, rate) as the tag's
    // window takes it.
    ArticuloElegido Elegido(const QVariantList &fila) const;
    // Hands the article of a row to the asking window and unloads.
    void entregar(const QVariantList &fila);
    int twips(int t) const;

    FrmPadre &padre_;
    QLabel *etiquetaRef_ = nullptr;
    QLabel *etiquetaNom_ = nullptr;
    ReceptorArticulo *receptor_ = nullptr;
    // Set when the receiver is a QObject: cleared when it goes away.
    QPointer<QObject> objetoReceptor_;
    bool receptorEsObjeto_ = false;
    bool descargado_ = false;
    // Loaded unseen (a code looked up from a till), the list of every
    // article waits until the window shows.
    bool listaPendiente_ = false;
    // The firm's connection kept from one use to the next, with the firm
    // it belongs to.
    std::optional<db::Connection> reserva_;
    QString reservaDe_;
};
