/*
 * Makes the small widgets the windows share, each handed back named and styled, and lays frames
 * and captions out around them. Picture buttons get their key handling from pressOnEnter, whose
 * event filter turns Return into a click. Ownership follows Qt's parents, and nothing is
 * remembered here between calls.
 */
#include "platform/ui/widgets.h"

#include "platform/ui/editpattern.h"
#include "platform/ui/icons.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>

namespace ui {

namespace {

// Return or the keypad's Enter on a focused button presses it, as the space
// bar does, so a clerk can go on through a window with the keyboard alone.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    // Takes both keys even when no click follows, so they do not travel on to the button's
    // parents. A held key clicks once, its repeats being swallowed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The cast holds because the filter is installed only by pressOnEnter, which accepts
        // nothing but buttons.
        auto *button = static_cast<QAbstractButton *>(watched);
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

}  // namespace

void pressOnEnter(QAbstractButton *button)
{
    // The button owns its filter, so both are deleted together.
    button->installEventFilter(new EnterPresses(button));
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame *band(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    // Without this the frame would not fill itself with the Window colour set below.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, BandColour);
    frame->setPalette(palette);
    return frame;
}

QToolButton *pictureButton(const QString &objectName, const QString &iconName, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(40, 40));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setMinimumSize(64, 64);
    pressOnEnter(button);
    return button;
}

QLineEdit *lineBox(const QString &objectName, int limit, bool right, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    if (limit > 0)
        box->setMaxLength(limit);
    if (right)
        box->setAlignment(Qt::AlignRight);
    return box;
}

void setStoredText(QLineEdit *box, const QString &text, int limit)
{
    // Qt cuts a text to the maximum length: widen the limit first when the
    // value needs it, narrow it only after the value is in.
    const int maximo = limit > 0 ? qMax(limit, int(text.size())) : 32767;
    // With a limit of 10 and 14 characters stored, the box widens to 14 and stays there; a
    // 3-character value put in next brings it back to 10.
    if (maximo > box->maxLength())
        box->setMaxLength(maximo);
    box->setText(text);
    box->setMaxLength(maximo);
}

void centreFrame(QWidget *window, QWidget *frame)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(frame);
    row->addStretch(1);
    // This becomes the window's own layout, so the window must not have one yet.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(row);
    layout->addStretch(1);
}

// The box needs its name and parent before the call, since the label takes both from it. The next
// pair below starts at `row` + 2.
void captionAbove(QGridLayout *grid, int row, int column, const QString &caption, QWidget *box, int span)
{
    auto *label = new QLabel(caption, box->parentWidget());
    label->setObjectName(box->objectName() + QStringLiteral("_Caption"));
    setCaption(label, box);
    grid->addWidget(label, row, column, 1, span);
    grid->addWidget(box, row + 1, column, 1, span);
}

}  // namespace ui
