#include "platform/ui/taborder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>

namespace ui {

namespace {

// The mark of a window whose Tab walks in reading order.
constexpr char Marca[] = "mostradorTabLectura";

// Pixels two neighbours may overlap and still stand one after the other
// (a frame's border drawn over the next one's).
constexpr int Holgura = 3;

// An option of a group whose chosen option is another: Tab stops at the
// chosen one only, the arrows move among them.
bool opcionNoElegida(const QWidget *w)
{
    const auto *opcion = qobject_cast<const QRadioButton *>(w);
    if (!opcion || opcion->isChecked())
        return false;
    if (opcion->group())
        return opcion->group()->exclusive() && opcion->group()->checkedButton();
    if (!opcion->autoExclusive() || !opcion->parentWidget())
        return false;
    const auto hermanas = opcion->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    return std::any_of(hermanas.cbegin(), hermanas.cend(),
                       [](const QRadioButton *r) { return r->autoExclusive() && !r->group() && r->isChecked(); });
}

// A control Tab stops at: it takes the focus by Tab and the user can reach it.
bool parada(const QWidget *w)
{
    return !w->isWindow() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !opcionNoElegida(w);
}

// A control, or a frame holding controls, with where it stands in the window.
struct Pieza {
    QWidget *widget;
    QRect sitio;
    QList<Pieza> dentro;  // a frame's pieces; empty for a control
};

QRect sitioEn(const QWidget *w, const QWidget *ventana) { return {w->mapTo(ventana, QPoint(0, 0)), w->size()}; }

// The pieces inside `padre`: its controls, and its frames that hold any.
// `ademas` counts as a control although Tab would not stop at it (the one
// with the focus, so that its place in the order is known).
QList<Pieza> piezas(QWidget *padre, QWidget *ventana, const QWidget *ademas)
{
    QList<Pieza> resultado;
    for (QObject *o : padre->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (parada(w) || w == ademas) {
            resultado.append(Pieza{w, sitioEn(w, ventana), {}});
        } else {
            QList<Pieza> suyas = piezas(w, ventana, ademas);
            if (!suyas.isEmpty())
                resultado.append(Pieza{w, sitioEn(w, ventana), std::move(suyas)});
        }
    }
    return resultado;
}

// Splits `grupo` where a line across it (horizontal with `vertical`, else
// vertical) crosses no piece: the parts in order, top to bottom or left to
// right. One part when no such line exists. `hueco` gets the widest space
// between two parts.
QList<QList<Pieza>> cortes(QList<Pieza> grupo, bool vertical, int *hueco)
{
    *hueco = 0;
    const auto inicio = [vertical](const Pieza &p) { return vertical ? p.sitio.top() : p.sitio.left(); };
    const auto fin = [vertical](const Pieza &p) {
        return vertical ? p.sitio.top() + p.sitio.height() : p.sitio.left() + p.sitio.width();
    };
    std::stable_sort(grupo.begin(), grupo.end(), [&](const Pieza &a, const Pieza &b) { return inicio(a) < inicio(b); });
    QList<QList<Pieza>> partes;
    int hasta = 0;
    for (const Pieza &p : std::as_const(grupo)) {
        if (partes.isEmpty() || inicio(p) > hasta - Holgura) {
            if (!partes.isEmpty())
                *hueco = std::max(*hueco, inicio(p) - hasta);
            partes.append(QList<Pieza>());
            hasta = fin(p);
        }
        partes.last().append(p);
        hasta = std::max(hasta, fin(p));
    }
    return partes;
}

bool solapan(const QRect &a, const QRect &b)
{
    const QRect comun = a.intersected(b);
    return comun.width() > Holgura && comun.height() > Holgura;
}

QList<Pieza> ordenar(QList<Pieza> grupo);

// Reading order of pieces that stand clear of one another: rows top to
// bottom, within a row columns left to right, each part in the same way.
QList<Pieza> ordenarSinSolapes(const QList<Pieza> &grupo)
{
    if (grupo.size() <= 1)
        return grupo;
    // Rows, or columns where a wider space parts them (a column of
    // buttons beside the boxes, a button at the right of several rows).
    int entreFilas = 0, entreColumnas = 0;
    const QList<QList<Pieza>> filas = cortes(grupo, true, &entreFilas);
    const QList<QList<Pieza>> columnas = cortes(grupo, false, &entreColumnas);
    const bool porColumnas = columnas.size() > 1 && (filas.size() == 1 || entreColumnas > entreFilas);
    const QList<QList<Pieza>> &partes = porColumnas ? columnas : filas;
    QList<Pieza> resultado;
    if (partes.size() == 1) {
        // No line parts them: top to bottom, then left to right.
        resultado = grupo;
        std::stable_sort(resultado.begin(), resultado.end(), [](const Pieza &a, const Pieza &b) {
            return std::pair(a.sitio.top(), a.sitio.left()) < std::pair(b.sitio.top(), b.sitio.left());
        });
        return resultado;
    }
    for (const QList<Pieza> &parte : std::as_const(partes))
        resultado += ordenarSinSolapes(parte);
    return resultado;
}

// Reading order of the pieces of one frame. A piece over an earlier one (a
// panel raised over a grid) is left out of the cutting and goes before the
// first piece that starts below its top, or last.
QList<Pieza> ordenar(QList<Pieza> grupo)
{
    QList<Pieza> base, encima;
    for (const Pieza &p : std::as_const(grupo)) {
        const bool tapa = std::any_of(base.cbegin(), base.cend(), [&](const Pieza &b) { return solapan(p.sitio, b.sitio); });
        (tapa ? encima : base).append(p);
    }
    QList<Pieza> resultado = ordenarSinSolapes(base);
    for (const Pieza &p : std::as_const(encima)) {
        auto donde = std::find_if(resultado.begin(), resultado.end(),
                                  [&](const Pieza &r) { return r.sitio.top() > p.sitio.top(); });
        resultado.insert(donde, p);
    }
    for (Pieza &p : resultado)
        p.dentro = ordenar(std::move(p.dentro));
    return resultado;
}

void aplanar(const QList<Pieza> &ordenadas, QList<QWidget *> &controles)
{
    for (const Pieza &p : ordenadas) {
        if (p.dentro.isEmpty())
            controles << p.widget;
        else
            aplanar(p.dentro, controles);
    }
}

QList<QWidget *> orden(QWidget *ventana, const QWidget *ademas)
{
    QList<QWidget *> controles;
    aplanar(ordenar(piezas(ventana, ventana, ademas)), controles);
    return controles;
}

// A grid the user types in: it can open an editor on its cells.
bool gridDeEscritura(const QAbstractItemView *grid)
{
    if (grid->editTriggers() == QAbstractItemView::NoEditTriggers || !grid->model())
        return false;
    const QModelIndex celda = grid->currentIndex().isValid() ? grid->currentIndex() : grid->model()->index(0, 0);
    return celda.isValid() && (grid->model()->flags(celda) & Qt::ItemIsEditable);
}

// Tab and Shift+Tab in the marked windows, seen before the control with the
// focus handles them.
class Tabulador : public QObject {
public:
    using QObject::QObject;

    static void instalar()
    {
        static QPointer<Tabulador> uno;
        if (!uno) {
            uno = new Tabulador(qApp);
            qApp->installEventFilter(uno);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool atras = tecla->key() == Qt::Key_Backtab ||
                           (tecla->key() == Qt::Key_Tab && (tecla->modifiers() & Qt::ShiftModifier));
        if (!atras && tecla->key() != Qt::Key_Tab)
            return false;
        // Once, at the control with the focus (a key it lets go reaches its
        // frames too).
        QWidget *foco = QApplication::focusWidget();
        if (!foco || watched != foco)
            return false;
        QWidget *ventana = foco;
        while (ventana && !ventana->property(Marca).toBool() && !ventana->isWindow())
            ventana = ventana->parentWidget();
        if (!ventana || !ventana->property(Marca).toBool() || ventana == foco)
            return false;
        // The control the focus stands in: an editor of a grid's cell or the
        // box inside a list stands for its grid or its list.
        QWidget *actual = foco;
        for (QWidget *w = foco->parentWidget(); w && w != ventana; w = w->parentWidget()) {
            if (parada(w))
                actual = w;
        }
        if (actual != foco && qobject_cast<QAbstractItemView *>(actual))
            return false;  // a cell being edited: the grid moves on itself
        if (auto *grid = qobject_cast<QAbstractItemView *>(actual); grid && grid->tabKeyNavigation() && gridDeEscritura(grid))
            return false;
        if (auto *texto = qobject_cast<QTextEdit *>(actual); texto && !texto->tabChangesFocus())
            return false;
        if (auto *texto = qobject_cast<QPlainTextEdit *>(actual); texto && !texto->tabChangesFocus())
            return false;

        const QList<QWidget *> controles = orden(ventana, actual);
        const qsizetype aqui = controles.indexOf(actual);
        if (aqui < 0)
            return false;  // the focus is out of sight: Qt's own order
        if (controles.size() < 2)
            return true;
        const qsizetype n = controles.size();
        for (qsizetype paso = 1; paso < n; ++paso) {
            QWidget *siguiente = controles.at((aqui + (atras ? n - paso : paso)) % n);
            if (!parada(siguiente))
                continue;  // the control with the focus that Tab would not stop at
            siguiente->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
        return true;
    }
};

}  // namespace

void tabInReadingOrder(QWidget *window)
{
    if (!window || window->property(Marca).toBool())
        return;
    window->setProperty(Marca, true);
    Tabulador::instalar();
}

QList<QWidget *> readingOrder(QWidget *window) { return orden(window, nullptr); }

namespace {

// Return or Enter on a grid with rows runs what its double-click does (on its
// current row, the first when none was chosen).
class EleccionPorTecla : public QObject {
public:
    EleccionPorTecla(QAbstractItemView *grid, std::function<void()> elegida)
        : QObject(grid), grid_(grid), elegida_(std::move(elegida))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != grid_ || event->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        if (grid_->model() && grid_->model()->rowCount() > 0)
            elegida_();
        return true;
    }

private:
    QAbstractItemView *grid_;
    std::function<void()> elegida_;
};

}  // namespace

void onRowChosen(QAbstractItemView *grid, std::function<void()> chosen)
{
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid, [chosen] { chosen(); });
    grid->installEventFilter(new EleccionPorTecla(grid, std::move(chosen)));
}

}  // namespace ui
