#pragma once
// Values between the data base and the boxes: text bound as a statement
// value, and stored numbers and amounts shown as text.

#include <QString>
#include <QVariant>

namespace db {

// Empty text binds as NULL; other text as it stands.
QVariant textOrNull(const QString &text);

// A stored number through one of the program's patterns ("" plainly, with a
// decimal comma); empty for NULL, the value's own text when it is no number.
QString numberText(const QVariant &value, const QString &pattern = QString());

// A stored amount through a pattern, exactly as stored; empty for NULL, and
// as numberText for a value the money type does not hold.
QString moneyText(const QVariant &value, const QString &pattern);

}  // namespace db
