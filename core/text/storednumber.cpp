/*
 * Guards numbers before they are stored by testing them against a range chosen by kind. rangeOf
 * supplies the limits, isStorable applies them, storedNumberRefusal words a failure and
 * checkStoredNumber turns that wording into an exception. Empty text means accepted all along this
 * path.
 */
#include "core/text/storednumber.h"

#include "platform/usererror.h"

#include <QLocale>
#include <cmath>

namespace vexa::core {

using namespace Qt::StringLiterals;

namespace {

struct Range
{
    double low;
    double high;
};

Range rangeOf(StoredNumber kind)
{
    switch (kind) {
    case StoredNumber::Amount:
    // Amounts and quantities leave the switch for the symmetric range at the end; only rates
    // exclude negative values.
    case StoredNumber::Quantity:
        break;
    case StoredNumber::Rate:
        return {0, RateLimit};
    }
    return {-AmountLimit, AmountLimit};
}

} // namespace

bool isStorable(StoredNumber kind, double value)
{
    const Range range = rangeOf(kind);
    // NaN fails both comparisons, an infinity one of them.
    return value >= range.low && value <= range.high;
}

QString storedNumberRefusal(StoredNumber kind, const QString &field, double value)
{
    if (isStorable(kind, value))
        return QString();
    const Range range = rangeOf(kind);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Digits as typed up to a quadrillion, an exponent beyond.
    const char format = std::abs(value) < 1e15 ? 'f' : 'g';
    // The four texts go in through one arg call, so a field name containing a sign such as %2 is
    // not itself substituted.
    return u"%1 alanının değeri geçersiz: %2 (%3 ile %4 arasında olmalı)"_s.arg(
        field, turkish.toString(value, format, QLocale::FloatingPointShortest), turkish.toString(range.low, 'f', 0),
        turkish.toString(range.high, 'f', 0));
}

void checkStoredNumber(StoredNumber kind, const QString &field, double value)
{
    const QString refusal = storedNumberRefusal(kind, field, value);
    if (!refusal.isEmpty())
        throw platform::UserError(refusal);
}

} // namespace vexa::core
