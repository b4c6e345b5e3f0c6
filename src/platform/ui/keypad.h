#pragma once
// The on-screen keypad of the tills: the digits, "," and "CE" (clear) in the
// arrangement 7 8 9 / 4 5 6 / 1 2 3 / 0 , CE, writing into an amount display
// of green text on dark green.

#include <QGridLayout>
#include <QLineEdit>
#include <QList>
#include <QToolButton>

namespace ui {

// Key indexes: 0 to 9 the digits, 10 "CE", 11 ",".
inline constexpr int KeypadClear = 10;
inline constexpr int KeypadComma = 11;

// The keys in their places: index, face, row and column of the 4 x 3 grid.
struct KeypadKey {
    int index;
    const char *face;
    int row;
    int column;
};
inline constexpr KeypadKey KeypadLayout[12] = {
    {7, "7", 0, 0}, {8, "8", 0, 1}, {9, "9", 0, 2}, {4, "4", 1, 0}, {5, "5", 1, 1},           {6, "6", 1, 2},
    {1, "1", 2, 0}, {2, "2", 2, 1}, {3, "3", 2, 2}, {0, "0", 3, 0}, {KeypadComma, ",", 3, 1}, {KeypadClear, "CE", 3, 2}};

// The display's text after key `index`: a digit or the comma is appended,
// "CE" empties it. Nothing is checked: the keypad lets a second comma through.
QString keypadText(const QString &text, int index);

// The twelve keys, indexed as above and named `name`_<index>, laid out in
// `grid`, each `size` pixels square, their faces in bold Arial.
QList<QToolButton *> keypadKeys(const QString &name, QGridLayout *grid, int size, QWidget *parent);

// An amount display: bright green bold text on dark green, at the right.
void styleKeypadDisplay(QLineEdit *display, int pointSize);

}  // namespace ui
