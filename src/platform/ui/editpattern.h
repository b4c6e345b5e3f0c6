#pragma once
// The pattern every record editor of the program shares:
//
//  * a column of buttons (add, modify, save, search, delete, cancel, close)
//    and a set of entry boxes locked and unlocked as a whole;
//  * two states: browsing (boxes read-only, every button but Save enabled,
//    list enabled) and editing (boxes editable, only Save and Cancel enabled,
//    list disabled);
//  * Enter moves from a box to the next box of the chain, and from the last
//    box to the Save button; a window may check a box first and keep the
//    focus there;
//  * the box with the focus is pale cyan, the others white, and a box the
//    focus reaches by key or by the program has its text selected, so that
//    typing replaces what the program put there;
//  * a "." typed in an amount box becomes ",".
//
// Each entry box gets its caption label as buddy, so assistive technology
// names the box by the caption the user sees.

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

inline const QColor FocusColour(226, 254, 254);

// Gives `box` its caption: `label` becomes its buddy and names it.
void setCaption(QLabel *label, QWidget *box);

// An entry box of the pattern: pale cyan while it has the focus, white
// otherwise, and its text selected on entry as selectAllOnFocus says.
void installFocusColour(QLineEdit *box);

// A "." typed in the box becomes ",".
void installDecimalComma(QLineEdit *box);

// The box's whole text is selected when the focus reaches it by key (Tab,
// Enter from the box before, a shortcut) or by the program, also when the
// program sent it there while another window was in front, so what the user
// types replaces a value the box was given. A click keeps the caret where it
// lands, and coming back to the window keeps the caret the user left.
void selectAllOnFocus(QLineEdit *box);

// What the user types never makes the box's text longer than `length`
// characters, while text the program puts there is kept whole (unlike
// QLineEdit::setMaxLength, which also cuts what setText puts in).
void limitTypedLength(QLineEdit *box, int length);

// A document window's line entry: while a line is typed its boxes are
// editable and the header boxes that name the document disabled; otherwise
// the other way round.
void setLineEntry(const QList<QLineEdit *> &lineBoxes, const QList<QWidget *> &headerBoxes, bool entering);

// The editors' delete confirmation. With nothing to delete it says so and
// answers false; otherwise it asks, and answers true for Yes.
bool confirmDelete(bool somethingToDelete);

// Asks for a name or part of one to search for; empty when cancelled.
QString askNameToSearch(const QString &title);

class EditPattern : public QObject {
    Q_OBJECT
public:
    explicit EditPattern(QObject *parent = nullptr);

    // The button column; `save` and `cancel` are indexes into it.
    void setButtons(const QList<QAbstractButton *> &buttons, int save, int cancel);
    // The widgets that are editable only while editing (line edits turn
    // read-only, other widgets disabled).
    void setLockedWidgets(const QList<QWidget *> &widgets);
    // The list that is usable only while browsing.
    void setList(QWidget *list);
    // The Enter chain: Enter in chain[i] goes to chain[i + 1], from the last to
    // the Save button. Boxes of the chain get the focus colour.
    void setEnterChain(const QList<QLineEdit *> &chain);
    // Called on Enter in a chain box with its position in the chain, before
    // the focus moves; returning false keeps the focus in the box.
    void setEnterCheck(std::function<bool(int position)> check);

    void setBrowsing();
    void setEditing();
    bool isEditing() const { return editing_; }

    QAbstractButton *button(int index) const { return buttons_.value(index); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QList<QAbstractButton *> buttons_;
    int save_ = -1;
    int cancel_ = -1;
    QList<QWidget *> locked_;
    QWidget *list_ = nullptr;
    QList<QLineEdit *> chain_;
    std::function<bool(int)> check_;
    bool editing_ = false;
};

}  // namespace ui
