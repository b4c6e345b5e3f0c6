#pragma once
// Keys go where the eye goes.
//
// Tab and Shift+Tab in a window walk its enabled, visible controls in reading
// order: the order is worked out from where the controls stand at the moment
// of the key, so a frame that shows, hides or moves later is walked where it
// is. A frame (a group box, a panel) is walked whole before the next one;
// frames and controls side by side go left to right, rows top to bottom. A
// panel raised over others is walked where its top stands among them.
//
// A read-only grid is one stop: Tab goes on past it. A grid the user types
// in keeps its own Tab from cell to cell, and so does a text box that takes
// Tab as text.

#include <QList>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace ui {

// Tab and Shift+Tab in `window` (a child window or a window of its own) walk
// its controls in reading order from now on. Repeated calls do nothing more.
void tabInReadingOrder(QWidget *window);

// The controls Tab visits in `window`, from the first in reading order.
QList<QWidget *> readingOrder(QWidget *window);

// Return or Enter on a row of `grid` does what its double-click does: both
// run `chosen`. Return on a grid without rows does nothing.
void onRowChosen(QAbstractItemView *grid, std::function<void()> chosen);

}  // namespace ui
