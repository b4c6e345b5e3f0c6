#pragma once
// The workshop entries list: entries are numbered and created, opened,
// filtered by their repair state, deleted and printed as a ticket receipt.

#include "platform/ui/listwindow.h"
#include "receipts_workshop/entradas.h"

#include <QList>
#include <QPointer>
#include <optional>

class FrmEntradasTaller;
class FrmPadre;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;

class FrmPrincipalEntradasTaller : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmPrincipalEntradasTaller(FrmPadre &padre);

    // The main window's "Servicio Tecnico" (and toolbar button 7): the list
    // shown and given the focus.
    static FrmPrincipalEntradasTaller *MnuEntradasTaller_Click(FrmPadre &padre);

    // 0 new, 1 modify, 2 search by date (no action), 3 show all, 4 delete,
    // 5 print the ticket receipt, 6 close.
    void CmdPrincipal_Click(int Index);
    // The whole list by number again, its last row current.
    void Recargar_Listado();
    // The rows whose state is the filter box's text ("Todos": every row).
    void Aplicar_Filtro();

    // The list position (1-based) of the row "Modificar Documento" opened.
    qint32 Ultima_Seleccion = 0;

    QTableView *DTA_1 = nullptr;
    QLabel *LblFiltro = nullptr;
    QComboBox *CmbFiltro = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QList<QToolButton *> CmdPrincipal;
    QTimer *TimerRefresh = nullptr;

    // The entry of the current row; nullopt without one.
    std::optional<qint32> Numero_Actual() const;
    FrmEntradasTaller *ficha() const;

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Nuevo();
    void Modificar();
    void Eliminar();
    void Imprimir_Resguardo_Taller();
    void TimerRefresh_Timer();
    void listarCon(const ui::ListQuery &consulta, bool alFinal);
    // The card is open: it comes to the front and nothing else happens.
    bool Ficha_Abierta();

    FrmPadre &padre_;
    qint16 ticks_ = 0;
    QPointer<FrmEntradasTaller> ficha_;
};
