#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// One row per item, or per item and account.
enum class TotalSalesBasis { Stock, Customer };

/// The conditions of "Toplam Satış Rakamları"; an empty text does not filter.
struct TotalSalesOptions
{
    /// STOKHAR.STOKKOD.
    QString stock;
    /// STOKHAR.TARIH; `from` is required, `to` bounds only when set.
    QDate from, to;
    /// The card's SGRUP1 and MARKA.
    QString group, brand;
    TotalSalesBasis basis = TotalSalesBasis::Stock;
    /// The local currency the dollar sums convert from.
    QString localCurrency;
};

/// "L_STOK_TOPLAMSATRAKAM" or "L_STOK_TOPLAMSATRAKAMCARI".
QString totalSalesDesign(TotalSalesBasis basis);

/// The columns the list design of `basis` names, in its order.
QStringList totalSalesDesignColumns(platform::Database &db, TotalSalesBasis basis);

/// The invoice lines (KAYNAK "F") of "Satış" and "İade alınan" grouped by
/// STOKKOD (and KODU per customer, lines without an account left out) into
/// SMIKTAR, IAMIKTAR (quantities as entered), STUTAR, IATUTAR (Σ NETTUTAR)
/// and STUTARD, IATUTARD (Σ NETTUTAR in dollars, each rounded to 2); then
/// XMIKTAR, XTUTAR, XTUTARD (sales less returns) and `columns` taken from
/// the sums or the stock card, rows with XMIKTAR above 0, the largest first.
/// XMIKTAR, XTUTAR and XTUTARD in `columns` are computed once, wherever they
/// stand; a column that is neither a sum, a grouping key nor a column of STOK
/// in the dictionary throws UserError naming it.
framework::SqlStatement totalSalesStatement(platform::Database &db, const TotalSalesOptions &options,
                                            const QStringList &columns);

} // namespace vexa::stock
