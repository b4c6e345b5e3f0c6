#pragma once
// "Recibos": the list of every receipt, from which receipts are numbered,
// written, opened, searched, deleted and printed.

#include "platform/ui/listwindow.h"
#include "printing/frmconfigimpresionlistados.h"
#include "receipts_workshop/recibos.h"

#include <QList>
#include <QPointer>
#include <optional>

class FrmPadre;
class FrmRecibos;
class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;

class FrmPrincipalRecibos : public ui::ListWindow, public ImpresionConCopias {
    Q_OBJECT
public:
    explicit FrmPrincipalRecibos(FrmPadre &padre);

    // The main window's "Recibos": the list shown and given the focus.
    static FrmPrincipalRecibos *MnuRecibos_Click(FrmPadre &padre);

    // 0 new, 1 modify, 2 search by date, 3 show all, 4 delete, 5 print,
    // 6 close, 7 search by payer.
    void CmdPrincipal_Click(int Index);
    // The A4 receipt on the current printer (the printer dialog calls it).
    void Imprimelo_Ya() override;

    // The row (1-based) to return to after an edit or a delete; 0 for none.
    // Kept for as long as the program runs.
    qint32 &Ultima_Seleccion;

    QTableView *DTA_1 = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QList<QToolButton *> CmdPrincipal;
    QTimer *TimerRefresh = nullptr;

    // The receipt of the current row; nullopt without one.
    std::optional<qint32> Numero_Actual() const;
    // The list read again with what it shows now (the editor saved).
    void Recargar();
    FrmRecibos *editor() const;

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Mostrar_Todos();
    void Nuevo();
    void Modificar();
    void Buscar(const QString &pregunta, const QString &columna);
    void Eliminar();
    void Imprimir();
    void TimerRefresh_Timer();
    int filas();
    std::optional<Recibos::Recibo> Recibo_Actual();
    // The editor is open: it comes to the front and nothing else happens.
    bool Editor_Abierto();

    FrmPadre &padre_;
    qint16 ticks_ = 0;
    QPointer<FrmRecibos> editor_;
};
