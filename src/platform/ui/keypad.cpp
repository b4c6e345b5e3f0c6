/*
 * Builds the keypad's buttons from the layout table and works out the display's text after a key.
 * Clicks are not connected here: the caller does that, passing a key's place in the returned list
 * to keypadText.
 */
#include "platform/ui/keypad.h"

namespace ui {

QString keypadText(const QString &text, int index)
{
    if (index >= 0 && index <= 9)
        return text + QChar(u'0' + index);
    if (index == KeypadComma)
        return text + u',';
    if (index == KeypadClear)
        return {};
    // An index that belongs to no key leaves the text unchanged.
    return text;
}

QList<QToolButton *> keypadKeys(const QString &name, QGridLayout *grid, int size, QWidget *parent)
{
    // Filled by index, since the layout table runs in screen order, starting at 7.
    QList<QToolButton *> keys(12, nullptr);
    for (const KeypadKey &k : KeypadLayout) {
        auto *key = new QToolButton(parent);
        key->setObjectName(QStringLiteral("%1_%2").arg(name).arg(k.index));
        key->setText(QString::fromLatin1(k.face));
        key->setAccessibleName(key->text());
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        // Two fifths of the key: a size of 60 gives 24 pixels.
        font.setPixelSize(size * 2 / 5);
        key->setFont(font);
        key->setFixedSize(size, size);
        grid->addWidget(key, k.row, k.column);
        keys[k.index] = key;
    }
    return keys;
}

void styleKeypadDisplay(QLineEdit *display, int pointSize)
{
    QFont font(QStringLiteral("Arial"), pointSize);
    font.setBold(true);
    display->setFont(font);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = display->palette();
    palette.setColor(QPalette::Base, QColor(0, 64, 0));
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    display->setPalette(palette);
}

}  // namespace ui
