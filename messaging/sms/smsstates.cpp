/*
 * Interprets a gateway's delivery codes, both in memory and as an SQL expression, from one table
 * of codes per gateway. Lookups test the undelivered codes first, then the delivered ones, and
 * treat everything else as waiting. The SQL form builds the same tests in the same order and
 * collects its values as bound parameters, with placeholder names drawn from a shared counter.
 */
#include "messaging/sms/smsstates.h"

#include "platform/db/sqlcondition.h"

#include <QAtomicInt>

namespace vexa::messaging {

namespace {

/// Placeholders of their own, so that two expressions may stand in one
/// statement.
QString nextName()
{
    static QAtomicInt serial;
    // The atomic step gives each call its own number, starting with SMSD0, even when threads build
    // expressions at the same time.
    return QStringLiteral("SMSD%1").arg(serial.fetchAndAddRelaxed(1));
}

// Appends the value to params and returns its placeholder, so the text must be used with that same
// list.
QString bound(const QVariant &value, platform::SqlParams &params)
{
    const QString name = nextName();
    params.append({name, value});
    return QLatin1Char(':') + name;
}

QString inList(const QString &expression, const QStringList &codes, platform::SqlParams &params)
{
    QStringList placeholders;
    for (const QString &code : codes)
        placeholders << bound(code, params);
    return expression + QStringLiteral(" IN (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString deliveryStateText(DeliveryState state)
{
    switch (state) {
    case DeliveryState::Delivered:
        return QStringLiteral("İletildi");
    case DeliveryState::Undelivered:
        return QStringLiteral("İletilemedi");
    case DeliveryState::Waiting:
        break;
    }
    return QStringLiteral("Beklemede");
}

// The undelivered test comes first and wins if a code stands in both lists. With a prefix length
// of 2, "015" is looked up as "01" in the lists of prefixes, but as "015" among the whole codes.
DeliveryState SmsStateTable::stateOf(const QString &durum) const
{
    const QString code = durum.trimmed();
    const QString key = prefixLength > 0 ? code.left(prefixLength) : code;
    if (code == QLatin1String(RefusedState) || undeliveredCodes.contains(code) || undelivered.contains(key))
        return DeliveryState::Undelivered;
    if (delivered.contains(key))
        return DeliveryState::Delivered;
    return DeliveryState::Waiting;
}

bool SmsStateTable::isFinal(const QString &durum) const
{
    const QString code = durum.trimmed();
    if (code == QLatin1String(RefusedState) || finalCodes.contains(code))
        return true;
    // Text order, not numeric: with bounds "20" and "29" the code "200" lies inside and "3"
    // outside. An empty lower bound switches the range off.
    return !finalFrom.isEmpty() && code >= finalFrom && code <= finalTo;
}

SmsStateTable::Expression SmsStateTable::stateExpression(const QString &column) const
{
    // The column name goes into the SQL as text and cannot be bound, so it is checked before use.
    platform::SqlCondition::checkIdentifier(column);
    Expression e;
    // A NULL state becomes an empty text, so that the comparisons give a plain yes or no.
    const QString whole = QStringLiteral("COALESCE(%1,'')").arg(column);
    const QString key = prefixLength > 0 ? QStringLiteral("LEFT(%1,%2)").arg(whole).arg(prefixLength) : whole;
    QString undeliveredTest = inList(whole, QStringList{QLatin1String(RefusedState)} + undeliveredCodes, e.params);
    // The list above holds at least RefusedState, but this one may be empty and would then give an
    // empty IN ().
    if (!undelivered.isEmpty())
        undeliveredTest += QStringLiteral(" OR ") + inList(key, undelivered, e.params);
    const QString undeliveredText = bound(deliveryStateText(DeliveryState::Undelivered), e.params);
    const QString deliveredTest = inList(key, delivered, e.params);
    const QString deliveredText = bound(deliveryStateText(DeliveryState::Delivered), e.params);
    const QString waitingText = bound(deliveryStateText(DeliveryState::Waiting), e.params);
    // The five texts are filled in by one arg call, so a percent sign inside one of them is not
    // taken for a place marker.
    e.sql = QStringLiteral("CASE WHEN %1 THEN %2 WHEN %3 THEN %4 ELSE %5 END")
                .arg(undeliveredTest, undeliveredText, deliveredTest, deliveredText, waitingText);
    return e;
}

} // namespace vexa::messaging
