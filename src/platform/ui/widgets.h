#pragma once
// Pieces every window of the program shares: its heading and picture buttons.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

class QGridLayout;

namespace ui {

// The large centred heading at the top of a window.
QLabel *heading(const QString &text, QWidget *parent);

// The pale blue of the bands behind a record editor's buttons and boxes.
inline const QColor BandColour(214, 226, 240);

// A framed band filled with BandColour.
QFrame *band(const QString &objectName, QWidget *parent);

// Return or Enter on the focused `button` presses it.
void pressOnEnter(QAbstractButton *button);

// A picture button with its tooltip, which also names it for assistive
// technology; Enter presses it when it has the focus.
QToolButton *pictureButton(const QString &objectName, const QString &iconName, const QString &toolTip, QWidget *parent);

// An entry box of a document's line frame: read-only until a line is
// edited, typing limited to `limit` characters (0: none), numbers at the
// right.
QLineEdit *lineBox(const QString &objectName, int limit, bool right, QWidget *parent);

// Puts a stored value into a box whose typing limit is `limit` characters (0:
// none). The value is shown whole even when longer than the limit (written by
// another path); typing can then shorten it but not lengthen it.
void setStoredText(QLineEdit *box, const QString &text, int limit);

// Puts `box` in `grid` at (`row` + 1, `column`) with its caption above it at
// (`row`, `column`), both `span` columns wide; the caption names the box
// (see setCaption) and is called as the box with "_Caption" added.
void captionAbove(QGridLayout *grid, int row, int column, const QString &caption, QWidget *box, int span = 1);

// Lays `window` out with `frame` at its top, kept centred across its width.
void centreFrame(QWidget *window, QWidget *frame);

}  // namespace ui
