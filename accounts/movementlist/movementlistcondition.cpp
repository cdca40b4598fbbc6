/*
 * Builds the condition that selects an account's movements and supplies the source choices that
 * feed it. Labels and letters share one table, so an item's position in the list is also the index
 * of its letter.
 */
#include "accounts/movementlist/movementlistcondition.h"

#include "core/rights/rights.h"
#include "platform/db/civiltime.h"

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

const struct
{
    const char *item;
    const char *ka;
} Sources[] = {
    {"Fatura (F)", "F"},
    {"Banka (B) ", "B"},
    {"Çek (E)", "E"},
    {"Senet(S)", "S"},
    {"Kredi Kartı(K) ", "K"},
    {"Cari Hareket (C)", "C"},
    {"Tamamı", ""},
};

} // namespace

QStringList movementSourceItems()
{
    QStringList items;
    for (const auto &s : Sources)
        items << QString::fromUtf8(s.item);
    return items;
}

QString movementSourceLetter(int index)
{
    // Index 1 gives "B"; -1 or 7 falls outside the table and gives an empty text, which sets no
    // source filter, just like the last item.
    return index >= 0 && index < int(std::size(Sources)) ? QLatin1String(Sources[index].ka) : QString();
}

SqlCondition movementListCondition(const core::Session &session, const QString &kodu, const QDate &from,
                                   const QDate &to, const QString &dovkod, const QString &ka)
{
    // Whole days: up to the start of the day after `to`.
    SqlCondition c(QStringLiteral("HTARIH >= :BASTAR AND HTARIH < :BITTAR AND KODU = :KODU"),
                   {{QStringLiteral("BASTAR"), platform::civilDateTime(from)},
                    {QStringLiteral("BITTAR"), platform::civilDateTime(to.addDays(1))},
                    {QStringLiteral("KODU"), kodu}});
    if (!dovkod.isEmpty())
        c = c && SqlCondition(QStringLiteral("DOVKOD = :DOVKOD"), {{QStringLiteral("DOVKOD"), dovkod}});
    if (!ka.isEmpty())
        c = c && SqlCondition(QStringLiteral("KA = :KA"), {{QStringLiteral("KA"), ka}});
    // The authorisation filter is joined whichever optional filters were given.
    return c && core::YetkiKoduFiltre(session, QString());
}

} // namespace vexa::accounts
