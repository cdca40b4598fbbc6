#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::stock {

/// What one row of the monthly distribution stands for.
enum class MonthlyRows
{
    Stock,       ///< a stock code, with its name and balance
    Account,     ///< a line's account code, with the account's name
    AccountGroup ///< an account group; accounts without one are left out
};

/// The conditions of the monthly sales or purchase distribution; an empty
/// one does not filter.
struct MonthlyDistributionOptions
{
    /// "A" spreads purchases less returns given, anything else sales less
    /// returns taken.
    QString kind = QStringLiteral("S");
    MonthlyRows rows = MonthlyRows::Stock;
    /// Only its year counts.
    QDate year;
    /// Sums the net amounts, else the quantities as entered.
    bool amounts = false;
    /// Orders stock rows by code, else by the year's total descending.
    bool byCode = false;
    QString depot, stockFrom, stockTo, stockGroup, brand, code1, code2, code3;
    QString account, accountFrom, accountTo, accountGroup, region, representative;
};

/// The counted and the subtracted slip kind of `kind`.
std::pair<QString, QString> monthlyKinds(const QString &kind);

/// The rows of the distribution, an item's STOKKOD, CINSI and XSTOKBAKIYE
/// (its balance over every line in the base unit) or an account's KODU,
/// FIRMA and GRKOD (a group's KODU and FIRMA empty), with a column per month named by `AyAdi`
/// and TOPLAM: one grouped pass over the year's lines whose months are
/// conditional sums, the counted kind less the subtracted one. A row needs
/// a line of the counted kind; carried-over openings ("DEVİR") and lines
/// without a slip count nowhere. Every value is bound.
framework::SqlStatement monthlyDistributionStatement(const MonthlyDistributionOptions &options);

} // namespace vexa::stock
