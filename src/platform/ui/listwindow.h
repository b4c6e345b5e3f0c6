#pragma once
// The base of every window that lists a table: the party, article, family,
// serial-number and account windows and the search dialogs.
//
//  * It reads nothing until it is first shown; closing forgets the list and
//    the connection, and the next showing reads them again (Form_Load).
//  * Its list is a LazyListModel bound to one grid: rows are read as the
//    user scrolls, down and back up.
//  * After a save it shows the saved record (re-read on its own) as the
//    current row; after a delete it drops the row and keeps the place.
//
// A derived window opens its connection in Form_Load, lists with listar(),
// and shows the current row in mostrarFila().

#include "platform/db/connection.h"
#include "platform/ui/lazylist.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QTableView;

namespace ui {

class ListWindow : public QWidget {
    Q_OBJECT
public:
    ~ListWindow() override;

    LazyListModel *lista() const { return lista_; }

protected:
    explicit ListWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // What the window does at its first showing after each opening.
    virtual void Form_Load() = 0;
    // Shows the current row in the window's boxes (empty without one).
    virtual void mostrarFila() {}

    // Loads the window now if it was not (a caller may use it unseen).
    void cargar();
    bool cargado() const { return cargado_; }
    // Forgets the list and the connection; the next showing loads again.
    void descargar();

    // The grid of the list, with its column captions (columns past them are
    // hidden). The current row follows to mostrarFila().
    void enlazarGrid(QTableView *grid, const QStringList &captions);
    QTableView *grid() const { return grid_; }

    // Lists `query` on the window's connection from its first row, which
    // becomes current. False (with `error`) when it fails or there is no
    // connection.
    bool listar(const ListQuery &query, QString *error = nullptr);
    // The list's rows read again from the top (e.g. after another window
    // changed the table).
    bool releerLista(QString *error = nullptr);
    // Makes the record `condition` picks (e.g. "COD_CLI = ?") current, read
    // afresh; false when the list does not hold it.
    bool mostrarRegistro(const QString &condition, const QVariantList &params);
    // After a save in a list a search may have narrowed: as mostrarRegistro,
    // and when the search leaves the record out, the list is read again
    // without it, in the same order. Without the record the current row is
    // shown again.
    bool mostrarGuardado(const QString &condition, const QVariantList &params);
    // The steps of a navigation bar: the first row of the list, the row
    // before and after the current one (read when not held), the last row.
    void irAlPrincipio();
    void irAlAnterior();
    void irAlSiguiente();
    void irAlFinal();
    // The row was deleted: it leaves the list, and the row that took its
    // place (or the new last one) becomes current.
    void quitarFila(int row);

    int filaActual() const;
    void moverA(int row);
    QVariant valor(int row, int column) const { return lista_->value(row, column); }
    QString texto(int row, int column) const { return lista_->value(row, column).toString(); }

    void showEvent(QShowEvent *event) override;

    std::optional<db::Connection> conexion_;

private:
    LazyListModel *lista_;
    QTableView *grid_ = nullptr;
    bool cargado_ = false;
};

}  // namespace ui
