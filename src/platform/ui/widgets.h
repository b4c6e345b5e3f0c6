#pragma once
// Pieces every window of the program shares: its heading and picture buttons.

#include <QLabel>
#include <QString>
#include <QToolButton>

namespace ui {

// The large centred heading at the top of a window.
QLabel *heading(const QString &text, QWidget *parent);

// A picture button with its tooltip, which also names it for assistive technology.
QToolButton *pictureButton(const QString &objectName, const QString &iconName, const QString &toolTip, QWidget *parent);

}  // namespace ui
