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
//  * Whenever its rows change (a listing, a search, a save, a delete, a
//    record shown in place) its columns fit what they show again, or take
//    again the widths the window fixed.
//
// A derived window opens its connection in Form_Load, lists with listar(),
// and shows the current row in mostrarFila().

#include "platform/db/connection.h"
#include "platform/ui/lazylist.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractItemModel;
class QTableView;
class QTimer;

namespace ui {

class ListWindow : public QWidget {
    Q_OBJECT
public:
    ~ListWindow() override;

    LazyListModel *lista() const { return lista_; }

    // How long the user pauses typing in a search box before the search runs.
    static constexpr int PausaBusqueda = 250;
    // Runs now the search that is waiting for that pause (nothing when none is).
    void buscarYa();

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
    // `vista`, when given, is what the grid shows in place of the list: a
    // model over it with one row for each of its rows (a proxy without a
    // source is given the list).
    void enlazarGrid(QTableView *grid, const QStringList &captions, QAbstractItemModel *vista = nullptr);
    QTableView *grid() const { return grid_; }
    // Widths in pixels the grid's columns keep from listing to listing;
    // without them each listing fits the columns to what they show (see
    // ui::fitColumns).
    void fijarAnchos(const QList<int> &anchos);
    // Widths in pixels below which a fitted column goes only where the grid
    // has no room for them (by column; see ui::fitColumns).
    void fijarAnchosMinimos(const QHash<int, int> &minimos) { minimos_ = minimos; }

    // Lists `query` on the window's connection from its first row, which
    // becomes current; with `alFinal`, from its last row (only the last page
    // is read), which becomes current. False (with `error`) when it fails or
    // there is no connection.
    bool listar(const ListQuery &query, QString *error = nullptr, bool alFinal = false);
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
    // The first or the last row of the list becomes current.
    void irAlPrincipio();
    void irAlFinal();
    // The row before or after the current one becomes current, read when the
    // list does not hold it yet; at either end the current row stays.
    void irAnterior();
    void irSiguiente();
    // The row was deleted: it leaves the list, and the row that took its
    // place (or the new last one) becomes current.
    void quitarFila(int row);

    // The data control under the list: buttons to its first and previous
    // rows, its caption, buttons to the next and last rows, with the
    // tooltips `ayudas` (four, in that order). The bar is called `nombre`,
    // its buttons `nombre` + "_Primero", "_Anterior", "_Siguiente",
    // "_Ultimo" and its caption `nombre` + "_Caption".
    QWidget *barraDatos(const QString &nombre, const QString &rotulo, const QStringList &ayudas);

    int filaActual() const;
    void moverA(int row);
    QVariant valor(int row, int column) const { return lista_->value(row, column); }
    QString texto(int row, int column) const { return lista_->value(row, column).toString(); }

    // The search of the window's search boxes. A change of their text calls
    // buscarTrasPausa(): the search runs once the user has stopped typing
    // for PausaBusqueda ms, so a burst of keys reads the list once and a key
    // that changes nothing reads nothing.
    virtual void buscar() {}
    void buscarTrasPausa();
    // Drops the search waiting for the pause (the list was set otherwise).
    void olvidarBusqueda();

    void showEvent(QShowEvent *event) override;

    std::optional<db::Connection> conexion_;

private:
    // The columns are fitted (or given their fixed widths) once the rows
    // have changed: at the next move to a row, which brings it into view,
    // or once control returns to the event loop, whichever comes first.
    void columnasPorAjustar();
    void ajustarColumnas();

    LazyListModel *lista_;
    QTableView *grid_ = nullptr;
    QList<int> anchos_;
    QHash<int, int> minimos_;
    QTimer *pausa_;
    bool cargado_ = false;
    bool columnasPendientes_ = false;
};

}  // namespace ui
