#pragma once
// The window "Datos para Libro de Gastos e Ingresos": one entry of the book of
// income and expenses, prepared from a document the user is looking at. The
// calling window shows it with its boxes filled; the user corrects them and
// accepts (one row is written) or cancels (nothing is).

#include <QList>
#include <QString>
#include <QWidget>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class FrmPrepararLibroGI : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrepararLibroGI(FrmPadre &padre);

    // Shows the window (brought forward when open, the caller stays enabled)
    // with today's date, `descripcion`, `ingreso` and `gasto` in its boxes.
    static FrmPrepararLibroGI *Mostrar(FrmPadre &padre, const QString &descripcion, const QString &ingreso,
                                       const QString &gasto);

    // 0 date, 1 description, 2 income, 3 expense.
    QList<QLineEdit *> TxtCliente;
    // 0 accept, 1 cancel.
    QList<QToolButton *> CmdACont;
    QFrame *Frame1 = nullptr;
    QLabel *Label1 = nullptr;

    void CmdACont_Click(int Index);

private:
    void Aceptar();

    FrmPadre &padre_;
};
