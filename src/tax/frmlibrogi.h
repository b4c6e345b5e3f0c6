#pragma once
// The window "Libro de Gastos e Ingresos": the book of income and expenses
// kept by hand, one dated entry per row with a description, an income and an
// expense, listed by date and by the order the entries were made.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>

class FrmPadre;
class QLineEdit;
class QTableView;
class QToolButton;

namespace ui {
class EditPattern;
}

class FrmLibroGI : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmLibroGI(FrmPadre &padre);

    // The menu item and toolbar button 16: shows the window with the focus,
    // on the last entry of the book when it has any.
    static FrmLibroGI *Mostrar(FrmPadre &padre);

    // The date box's text at the last save: the next new entry starts with
    // it. It lasts while the program runs, across closing the window.
    static QString UltimaFecha;

    // 0 date, 1 description, 2 income, 3 expense.
    QList<QLineEdit *> TxtCliente;
    QTableView *DTA_Clientes = nullptr;
    // The navigation bar of the list.
    QWidget *ADO_Clientes = nullptr;
    // Add, modify, save, search, delete, cancel, close.
    QList<QToolButton *> CmdCliente;

    void CmdCliente_Click(int Index);

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Agregar();
    void Modificar();
    void Grabar();
    void Buscar();
    void Borrar();
    void Cancelar();
    void listarLibro(const QString &contiene = {});

    FrmPadre &padre_;
    ui::EditPattern *patron_;
    bool nueva_ = false;
    int idModificado_ = 0;
};
