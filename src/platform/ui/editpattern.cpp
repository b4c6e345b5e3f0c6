#include "platform/ui/editpattern.h"

#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <utility>

namespace ui {

namespace {

void setBackground(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

class FocusColourFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn)
                setBackground(box, FocusColour);
            else if (event->type() == QEvent::FocusOut)
                setBackground(box, Qt::white);
        }
        return false;
    }
};

class DecimalCommaFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *box = qobject_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (box && key->text() == QLatin1String(".")) {
            if (!box->isReadOnly())
                box->insert(QStringLiteral(","));
            return true;
        }
        return false;
    }
};

// Selects the text of a box the focus reaches by key or by the program. The
// selection is made at once, so a key that follows straight away replaces it,
// and once more when the event that moved the focus is over, since the
// program may fill the box after sending the focus there; the second one is
// dropped when the user has pressed a key or clicked in the box meanwhile.
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            const bool held = std::exchange(held_, false);
            // A click places the caret; a closed menu or popup gives the box
            // back as it was.
            if (reason == Qt::MouseFocusReason) {
                untouched_ = false;
                break;
            }
            if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
                break;
            // Back to the window: the box the user left keeps its caret,
            // unless the user had not touched it yet.
            if (reason == Qt::ActiveWindowFocusReason && held && !untouched_)
                break;
            untouched_ = true;
            box->selectAll();
            QPointer<QLineEdit> guarded = box;
            QMetaObject::invokeMethod(
                this,
                [this, guarded] {
                    if (guarded && untouched_ && guarded->hasFocus())
                        guarded->selectAll();
                },
                Qt::QueuedConnection);
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            held_ = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                    reason == Qt::MenuBarFocusReason;
            if (!held_)
                untouched_ = false;
            break;
        }
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            untouched_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The focus came by key or by the program and the user has not acted in
    // the box since.
    bool untouched_ = false;
    // The box had the focus when its window, a popup or the menu took it.
    bool held_ = false;
};

}  // namespace

void setLineEntry(const QList<QLineEdit *> &lineBoxes, const QList<QWidget *> &headerBoxes, bool entering)
{
    for (QLineEdit *box : lineBoxes)
        box->setReadOnly(!entering);
    for (QWidget *box : headerBoxes)
        box->setEnabled(!entering);
}

bool confirmDelete(bool somethingToDelete)
{
    if (!somethingToDelete) {
        msgBox(QStringLiteral("No hay nada que borrar"), Buttons::Ok, Icon::Exclamation,
               QStringLiteral("Error en Borrado"));
        return false;
    }
    return askYesNo(QStringLiteral("¿Desea borrar el registro?"), QStringLiteral("Atencion"));
}

QString askNameToSearch(const QString &title)
{
    return inputBox(QStringLiteral("Introduce el nombre o parte del nombre a buscar"), title);
}

void setCaption(QLabel *label, QWidget *box)
{
    label->setBuddy(box);
    box->setAccessibleName(label->text().trimmed());
}

void installFocusColour(QLineEdit *box)
{
    if (box->property("mostradorFocusColour").toBool())
        return;
    box->setProperty("mostradorFocusColour", true);
    setBackground(box, Qt::white);
    box->installEventFilter(new FocusColourFilter(box));
    selectAllOnFocus(box);
}

void installDecimalComma(QLineEdit *box) { box->installEventFilter(new DecimalCommaFilter(box)); }

void selectAllOnFocus(QLineEdit *box)
{
    if (box->property("mostradorSelectAll").toBool())
        return;
    box->setProperty("mostradorSelectAll", true);
    box->installEventFilter(new SelectAllFilter(box));
}

namespace {

// Refuses an edit that grows the text beyond the limit; setText is never
// validated, and an edit that does not lengthen a longer text is let through.
// The box already holds the edited text while it is validated, so the length
// before the edit is kept from its last change.
class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit *box, int length) : QValidator(box), length_(length), before_(box->text().size())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text.size(); });
    }

    State validate(QString &input, int &) const override
    {
        return input.size() <= length_ || input.size() <= before_ ? Acceptable : Invalid;
    }

private:
    int length_;
    qsizetype before_;
};

}  // namespace

void limitTypedLength(QLineEdit *box, int length)
{
    box->setMaxLength(32767);
    box->setValidator(new TypedLengthValidator(box, length));
}

EditPattern::EditPattern(QObject *parent) : QObject(parent) {}

void EditPattern::setButtons(const QList<QAbstractButton *> &buttons, int save, int cancel)
{
    buttons_ = buttons;
    save_ = save;
    cancel_ = cancel;
    apply();
}

void EditPattern::setLockedWidgets(const QList<QWidget *> &widgets)
{
    locked_ = widgets;
    for (QWidget *w : std::as_const(locked_)) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            installFocusColour(box);
    }
    apply();
}

void EditPattern::setList(QWidget *list)
{
    list_ = list;
    apply();
}

void EditPattern::setEnterChain(const QList<QLineEdit *> &chain)
{
    for (QLineEdit *box : std::as_const(chain_))
        box->removeEventFilter(this);
    chain_ = chain;
    for (QLineEdit *box : std::as_const(chain_)) {
        installFocusColour(box);
        box->installEventFilter(this);
    }
}

void EditPattern::setEnterCheck(std::function<bool(int)> check) { check_ = std::move(check); }

void EditPattern::setBrowsing()
{
    editing_ = false;
    apply();
}

void EditPattern::setEditing()
{
    editing_ = true;
    apply();
}

void EditPattern::apply()
{
    for (int i = 0; i < buttons_.size(); ++i) {
        const bool editButton = i == save_ || i == cancel_;
        buttons_[i]->setEnabled(editing_ ? editButton : i != save_);
    }
    for (QWidget *w : std::as_const(locked_)) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->setReadOnly(!editing_);
        else
            w->setEnabled(editing_);
    }
    if (list_)
        list_->setEnabled(!editing_);
}

bool EditPattern::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int position = int(chain_.indexOf(static_cast<QLineEdit *>(watched)));
    if (position < 0)
        return false;
    if (check_ && !check_(position))
        return true;
    if (position + 1 < chain_.size())
        chain_[position + 1]->setFocus(Qt::OtherFocusReason);
    else if (save_ >= 0 && save_ < buttons_.size())
        buttons_[save_]->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace ui
