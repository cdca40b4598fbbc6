/*
 * Builds and shows a stock-balance list for the lines of a document without storing them first.
 * Dataset rows become StockBalanceLine values, these become a VALUES list of bound parameters, and
 * the request's select text joins that list to STOKDURUM_VIEW. Callers can enter with a dataset or
 * with lines they have already gathered.
 */
#include "documents/deliveries/tmpstokq.h"

#include "framework/lookups/listedensec.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QStringList>

namespace vexa::documents {

framework::LookupRequest stockBalanceRequest(const QList<StockBalanceLine> &lines)
{
    QStringList rows;
    platform::SqlParams params;
    // Numbering the parameters by line keeps their names apart, so a stock that stands on two
    // lines gets two rows, each with its own quantity.
    for (int i = 0; i < lines.size(); ++i) {
        const QString stock = QStringLiteral("XSTOKKOD%1").arg(i + 1);
        const QString quantity = QStringLiteral("XMIKTAR%1").arg(i + 1);
        // The first line reads (:XSTOKKOD1, CAST(:XMIKTAR1 AS FLOAT), 1). The cast gives the
        // column its type even when the quantity is NULL, and the trailing number becomes XSIRA,
        // which orders lines of equal balance.
        rows << QStringLiteral("(:%1, CAST(:%2 AS FLOAT), %3)").arg(stock, quantity).arg(i + 1);
        params.append({stock, lines[i].stock});
        // A missing quantity is bound as a NULL of type double, which keeps it distinct from a
        // real 0.
        params.append({quantity, lines[i].quantity.isNull() ? QVariant(QMetaType::fromType<double>())
                                                             : QVariant(lines[i].quantity.toDouble())});
    }
    // No line still makes a statement, of no row.
    const QString values = rows.isEmpty()
                               ? QStringLiteral("SELECT CAST(NULL AS VARCHAR(30)) AS XSTOKKOD, CAST(NULL AS FLOAT) AS XMIKTAR, "
                                                "0 AS XSIRA WHERE 1 = 0")
                               : QStringLiteral("SELECT column1 AS XSTOKKOD, column2 AS XMIKTAR, column3 AS XSIRA "
                                                "FROM (VALUES %1) L")
                                     .arg(rows.join(QStringLiteral(", ")));

    framework::LookupRequest request;
    request.table = QStringLiteral("STOKDURUM_VIEW");
    request.keyField = QStringLiteral("STOKKOD");
    request.listCode = QStringLiteral("L_STOKBAKIYE");
    // A bound text is no column, so it would compare case by case: both
    // sides are compared upper-cased.
    request.selectText = QStringLiteral("SELECT T.XMIKTAR, V.STOKKOD, V.CINSI, V.BIRIM, V.XSTOKBAKIYE FROM (%1) T "
                                        "LEFT OUTER JOIN STOKDURUM_VIEW V ON upper(V.STOKKOD) = upper(T.XSTOKKOD) "
                                        "ORDER BY V.XSTOKBAKIYE, T.XSIRA")
                             .arg(values);
    // The condition filters nothing; it is there to carry the parameters that the select text
    // names.
    request.condition = platform::SqlCondition(QString(), params);
    return request;
}

void TmpStokqGoster(core::Session &session, const QList<StockBalanceLine> &lines)
{
    framework::ListedenSec(session, stockBalanceRequest(lines));
}

QList<StockBalanceLine> stockBalanceLines(const platform::Dataset &lines, const QString &stockField,
                                          const QString &quantityField)
{
    // The field positions are looked up once, ahead of the loop, and serve every record.
    const int stock = lines.fieldByName(stockField).index();
    const int quantity = lines.fieldByName(quantityField).index();
    QList<StockBalanceLine> rows;
    // Records count from 1, so recordCount() itself is the last one. An empty dataset gives an
    // empty list, for which stockBalanceRequest still makes a valid statement.
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        rows.append({lines.valueAt(recNo, stock).toString(), lines.valueAt(recNo, quantity)});
    return rows;
}

void TmpStokqDoldur(core::Session &session, const platform::Dataset &lines, const QString &stockField,
                    const QString &quantityField)
{
    TmpStokqGoster(session, stockBalanceLines(lines, stockField, quantityField));
}

} // namespace vexa::documents
