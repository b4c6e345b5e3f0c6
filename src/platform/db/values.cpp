/*
 * Turns empty text into a typed NULL for binding and stored values into display text, with
 * numberText as moneyText's fallback.
 */
#include "platform/db/values.h"

#include "platform/db/money.h"
#include "platform/text/numbers.h"

namespace db {

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QString numberText(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? text::formatNumber(v, pattern) : value.toString();
}

QString moneyText(const QVariant &value, const QString &pattern)
{
    const auto amount = Money::fromVariant(value);
    // The null test keeps NULL from showing as an amount, whatever the money conversion gives.
    return amount && !value.isNull() ? amount->format(pattern) : numberText(value, pattern);
}

}  // namespace db
