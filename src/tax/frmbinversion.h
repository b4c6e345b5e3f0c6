#pragma once
// The window "Area de Bienes de Inversion": the register of investment
// goods, one asset a row, with its accounts, dates, values and the
// amortisation computed for it by days.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>

class FrmPadre;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace ui {
class EditPattern;
class PopupCalendar;
}  // namespace ui

class FrmBInversion : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmBInversion(FrmPadre &padre);

    // The menu item: sets Tabla to the register and shows the window.
    static FrmBInversion *Mostrar(FrmPadre &padre);

    // The table the window edits; only the register's own name is listed.
    QString Tabla;

    // The boxes 0 to 19 (8 and 10 hidden; 3 and 14 the looked-up names).
    QList<QLineEdit *> TxtCliente;
    // New, modify, save, search, delete, cancel, close.
    QList<QToolButton *> CmdCliente;
    QPushButton *CmdCalcularValores = nullptr;
    // The calendars of the boxes 4, 5, 6 and 19, in that order.
    QList<QToolButton *> CmdCalendario;
    QTableView *DTA_Clientes = nullptr;
    QWidget *ADO_Clientes = nullptr;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

    void CmdCliente_Click(int Index);
    // Computes the plan's end and the amortisation from the boxes into them.
    // False when it gave nothing (the user was told why).
    bool CmdCalcularValores_Click();
    void CmdCalendario_Click(int Index);
    // Lists every row of Tabla by amortisation account.
    void Cargar_Bienes();

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Nuevo();
    void Modificar();
    void Grabar();
    void Buscar_Bienes();
    void Eliminar();
    void Cancelar();
    bool listarTabla(const QString &where, const QVariantList &params, const QString &orden);
    void buscarNombre(int cuenta, int nombre);

    FrmPadre &padre_;
    ui::EditPattern *patron_;
    bool nueva_ = false;
    int idModificado_ = 0;
    int filaAnterior_ = -1;
    QLineEdit *destino_ = nullptr;
};
