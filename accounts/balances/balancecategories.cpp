/*
 * Keeps the fixed table of collection categories and finds the mark colour for a stored code.
 */
#include "accounts/balances/balancecategories.h"

namespace vexa::accounts {

const QList<BalanceCategory> &balanceCategories()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<BalanceCategory> categories{
        {QStringLiteral("1"), QStringLiteral("Yeşil"), QColor(Qt::green)},
        {QStringLiteral("2"), QStringLiteral("Kırmızı"), QColor(Qt::red)},
        {QStringLiteral("3"), QStringLiteral("Mavi"), QColor(Qt::blue)},
        {QStringLiteral("4"), QStringLiteral("Gri"), QColor(Qt::gray)},
        {QStringLiteral("6"), QStringLiteral("Sarı"), QColor(Qt::yellow)},
        {QStringLiteral(" "), QString(), std::nullopt},
    };
    return categories;
}

std::optional<QColor> categoryMark(const QString &code)
{
    // Trimming turns " " into an empty code, which returns before the search; the table's blank
    // entry is therefore never matched here.
    const QString stored = code.trimmed();
    if (stored.isEmpty())
        return std::nullopt;
    for (const BalanceCategory &c : balanceCategories())
        if (c.code == stored)
            return c.mark;
    return std::nullopt;
}

} // namespace vexa::accounts
