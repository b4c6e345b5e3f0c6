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
    return text;
}

QList<QToolButton *> keypadKeys(const QString &name, QGridLayout *grid, int size, QWidget *parent)
{
    // Row by row as they stand: 7 8 9 / 4 5 6 / 1 2 3 / 0 , CE.
    static const int Order[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, KeypadComma, KeypadClear}};
    QList<QToolButton *> keys(12, nullptr);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int index = Order[row][column];
            auto *key = new QToolButton(parent);
            key->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
            key->setText(index == KeypadClear   ? QStringLiteral("CE")
                         : index == KeypadComma ? QStringLiteral(",")
                                                : QString::number(index));
            key->setAccessibleName(key->text());
            QFont font(QStringLiteral("Arial"));
            font.setBold(true);
            font.setPixelSize(size * 2 / 5);
            key->setFont(font);
            key->setFixedSize(size, size);
            grid->addWidget(key, row, column);
            keys[index] = key;
        }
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
