/*
 * Keeps one grid in step with the paged list behind it. Form_Load runs once per opening, and
 * listings, steps to another row and deletions pass through moverA(), which selects the row,
 * scrolls to it, settles the column widths and calls mostrarFila(). Changes to the rows only mark
 * the widths as pending in columnasPendientes_, so that several changes cost one fit. Before
 * enlazarGrid() there is no grid: filaActual() gives -1 and moverA() selects nothing.
 */
#include "platform/ui/listwindow.h"

#include "platform/ui/grid.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace ui {

ListWindow::ListWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), lista_(new LazyListModel(this)), pausa_(new QTimer(this))
{
    pausa_->setSingleShot(true);
    pausa_->setInterval(PausaBusqueda);
    connect(pausa_, &QTimer::timeout, this, [this] { buscar(); });
}

// The list is a child object, deleted after the members are gone, so it must let go of conexion_
// while that still exists.
ListWindow::~ListWindow() { lista_->clear(); }

void ListWindow::showEvent(QShowEvent *event)
{
    cargar();
    QWidget::showEvent(event);
}

void ListWindow::cargar()
{
    if (cargado_)
        return;
    // Set before Form_Load() runs, so that a showing or a cargar() made from inside it does not
    // load a second time.
    cargado_ = true;
    Form_Load();
}

void ListWindow::descargar()
{
    cargado_ = false;
    // The list points to the connection, so it is cleared before the connection is destroyed.
    lista_->clear();
    conexion_.reset();
}

void ListWindow::enlazarGrid(QTableView *grid, const QStringList &captions, QAbstractItemModel *vista)
{
    grid_ = grid;
    // A proxy without a source shows the list.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(vista); proxy && !proxy->sourceModel())
        proxy->setSourceModel(lista_);
    setUpGrid(grid, vista ? vista : lista_, captions);
    // Giving a view its model also gives it a new selection model, so this connection has to come
    // after setUpGrid().
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarFila(); });
    // Rows read as the user scrolls change no width; any other change does.
    connect(lista_, &QAbstractItemModel::modelReset, this, &ListWindow::columnasPorAjustar);
    connect(lista_, &QAbstractItemModel::rowsRemoved, this, &ListWindow::columnasPorAjustar);
    connect(lista_, &QAbstractItemModel::dataChanged, this, &ListWindow::columnasPorAjustar);
    // Scrolling up past the first row held reads the rows before it, and the
    // rows on show stay where they were.
    QScrollBar *barra = grid->verticalScrollBar();
    connect(barra, &QScrollBar::valueChanged, this, [this, barra](int value) {
        if (value != barra->minimum() || !lista_->canFetchBefore())
            return;
        // The bar is taken to count rows: if it stands at 0 and 256 rows go in at the top, it
        // moves to 256 and the same row stays first in view. That move signals again, but the
        // value is no longer the minimum, so nothing more is read.
        const int added = lista_->fetchBefore();
        if (added > 0)
            barra->setValue(barra->value() + added);
    });
}

bool ListWindow::listar(const ListQuery &query, QString *error, bool alFinal)
{
    bool ok = false;
    if (conexion_ && conexion_->isOpen()) {
        ok = alFinal ? lista_->openAtEnd(*conexion_, query, error) : lista_->open(*conexion_, query, error);
    } else {
        // Without an open connection the rows of an earlier listing must not stay on show. The
        // error is empty when there is no connection at all.
        lista_->clear();
        if (error)
            *error = conexion_ ? conexion_->lastError() : QString();
    }
    // The columns fit the rows in view once the list stands on its row.
    moverA(alFinal ? lista_->rowCount() - 1 : 0);
    return ok;
}

void ListWindow::columnasPorAjustar()
{
    if (columnasPendientes_)
        return;
    columnasPendientes_ = true;
    // The flag is tested again when the timer fires, because moverA() may have fitted the columns
    // in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (columnasPendientes_)
            ajustarColumnas();
    });
}

void ListWindow::ajustarColumnas()
{
    columnasPendientes_ = false;
    if (!grid_)
        return;
    if (anchos_.isEmpty()) {
        fitColumns(grid_, minimos_);
        return;
    }
    for (int c = 0; c < anchos_.size(); ++c)
        grid_->setColumnWidth(c, anchos_.at(c));
    // Switching the stretch off and on makes the header work out the last column again, after the
    // loop above has set widths by hand.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
}

bool ListWindow::releerLista(QString *error)
{
    if (!lista_->isOpen())
        return false;
    // A copy, because query() refers to the list's own query and listar() hands it back to that
    // same list.
    const ListQuery query = lista_->query();
    return listar(query, error);
}

bool ListWindow::mostrarRegistro(const QString &condition, const QVariantList &params)
{
    const int row = lista_->goToRecord(condition, params);
    if (row < 0)
        return false;
    moverA(row);
    return true;
}

void ListWindow::fijarAnchos(const QList<int> &anchos)
{
    // An empty list of widths changes nothing at once; the columns are fitted to their contents at
    // the next adjustment.
    anchos_ = anchos;
    for (int c = 0; grid_ && c < anchos_.size(); ++c)
        grid_->setColumnWidth(c, anchos_.at(c));
}

bool ListWindow::mostrarGuardado(const QString &condition, const QVariantList &params)
{
    if (mostrarRegistro(condition, params))
        return true;
    ListQuery todo = lista_->query();
    // A second attempt makes sense only if a condition could have hidden the record. The
    // parameters go with the condition, as they are bound to its placeholders; the order is kept.
    if (lista_->isOpen() && !todo.where.isEmpty()) {
        todo.where.clear();
        todo.params.clear();
        listar(todo);
        if (mostrarRegistro(condition, params))
            return true;
    }
    moverA(filaActual());
    return false;
}

void ListWindow::irAlPrincipio()
{
    // With rows before the window, row 0 is not the first of the list, so the list is read again
    // from its start.
    if (lista_->canFetchBefore())
        releerLista();
    else
        moverA(0);
}

void ListWindow::irAlFinal() { moverA(lista_->goToEnd()); }

void ListWindow::irAnterior()
{
    int fila = filaActual();
    // Rows put at the top push the current one down: if 256 arrive, row 0 becomes row 256 and the
    // move goes to 255. If none arrive, row 0 stays current.
    if (fila == 0)
        fila += lista_->fetchBefore();
    if (fila > 0)
        moverA(fila - 1);
}

void ListWindow::irSiguiente()
{
    const int fila = filaActual();
    if (fila >= 0 && fila == lista_->rowCount() - 1)
        lista_->fetchMore();
    // The count is asked for again because fetchMore() may have added rows after the current one.
    if (fila >= 0 && fila + 1 < lista_->rowCount())
        moverA(fila + 1);
}

// Starting a timer that is already running restarts it, so each call puts the search off by the
// full pause.
void ListWindow::buscarTrasPausa() { pausa_->start(); }

void ListWindow::olvidarBusqueda() { pausa_->stop(); }

void ListWindow::buscarYa()
{
    if (!pausa_->isActive())
        return;
    pausa_->stop();
    buscar();
}

void ListWindow::quitarFila(int row)
{
    lista_->removeListedRow(row);
    // Of five rows, deleting row 2 leaves row 2 current, now the one that followed; deleting row 4
    // with nothing after it makes row 3 current. Deleting the only row gives -1, and no row is
    // selected.
    moverA(std::min(row, lista_->rowCount() - 1));
}

QWidget *ListWindow::barraDatos(const QString &nombre, const QString &rotulo, const QStringList &ayudas)
{
    auto *barra = new QWidget(this);
    barra->setObjectName(nombre);
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(2, 0, 2, 0);
    struct Paso {
        const char *nombre;
        QStyle::StandardPixmap imagen;
        void (ListWindow::*ir)();
    };
    const Paso pasos[4] = {{"_Primero", QStyle::SP_MediaSkipBackward, &ListWindow::irAlPrincipio},
                           {"_Anterior", QStyle::SP_MediaSeekBackward, &ListWindow::irAnterior},
                           {"_Siguiente", QStyle::SP_MediaSeekForward, &ListWindow::irSiguiente},
                           {"_Ultimo", QStyle::SP_MediaSkipForward, &ListWindow::irAlFinal}};
    for (int i = 0; i < 4; ++i) {
        // The caption goes in between the second and third buttons and takes all the spare width.
        if (i == 2) {
            auto *caption = new QLabel(rotulo, barra);
            caption->setObjectName(nombre + QStringLiteral("_Caption"));
            caption->setAlignment(Qt::AlignCenter);
            fila->addWidget(caption, 1);
        }
        auto *b = new QToolButton(barra);
        b->setObjectName(nombre + QString::fromLatin1(pasos[i].nombre));
        b->setIcon(style()->standardIcon(pasos[i].imagen));
        b->setToolTip(ayudas.value(i));
        b->setAccessibleName(b->toolTip());
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, pasos[i].ir);
        fila->addWidget(b);
    }
    return barra;
}

int ListWindow::filaActual() const { return grid_ ? currentRow(grid_) : -1; }

void ListWindow::moverA(int row)
{
    if (grid_ && row >= 0) {
        setCurrentRow(grid_, row);
        // The index comes from the grid's own model, which may be a view over the list; an index
        // of the list would not be valid there.
        grid_->scrollTo(grid_->model()->index(row, 0));
    }
    if (columnasPendientes_)
        ajustarColumnas();
    // Called even if the row number is unchanged, when the grid signals nothing although the
    // record in that row may be another.
    mostrarFila();
}

}  // namespace ui
