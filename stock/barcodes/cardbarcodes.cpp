/*
 * Builds the shared SELECT over cards and their barcodes, with the conditions as bound parameters.
 */
#include "stock/barcodes/cardbarcodes.h"

#include "framework/lists/rangeconditions.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

// The columns go into the SQL as they are, so they must be fixed text written against the aliases
// S and B, never user input.
framework::SqlStatement cardBarcodeStatement(const CardBarcodeConditions &conditions, const QString &columns)
{
    platform::SqlCondition where = framework::textRange(u"S.STOKKOD"_s, u"STOKKOD"_s, conditions.stockFrom.trimmed(),
                                                        conditions.stockTo.trimmed())
        && framework::equalWhenGiven(u"S.SGRUP1"_s, conditions.group.trimmed());
    // The subquery uses its own alias X, apart from the joined B.
    if (conditions.withoutBarcodeOnly)
        where = where && platform::SqlCondition(u"NOT EXISTS (SELECT 1 FROM STOKBARKOD X WHERE X.STOKKOD = S.STOKKOD)"_s);
    return {u"SELECT "_s + columns + u" FROM STOK S LEFT JOIN STOKBARKOD B ON B.STOKKOD = S.STOKKOD"_s + where.where()
                + u" ORDER BY S.STOKKOD, B.STBARKOD"_s,
            where.params()};
}

} // namespace vexa::stock
