/*
 * Runs one query over a long stock list in pieces, and folds codes so both sides compare alike.
 */
#include "stock/costing/stockchunks.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"

namespace vexa::stock {

// An empty list runs no query; ordering and totals in `sql` hold only within one chunk.
void overStockChunks(core::Session &session, const QStringList &stocks, const QString &sql,
                     const platform::SqlParams &params, const std::function<void(platform::Query &)> &row)
{
    constexpr qsizetype chunkSize = 500;
    for (qsizetype from = 0; from < stocks.size(); from += chunkSize) {
        const QStringList chunk = stocks.mid(from, chunkSize);
        QStringList names;
        // A fresh copy per chunk: 1200 stocks run as 500, 500 and 200, the last binding just S0 to
        // S199.
        platform::SqlParams bound = params;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            names << QStringLiteral(":S%1").arg(i);
            bound.append({QStringLiteral("S%1").arg(i), chunk.at(i)});
        }
        platform::Query q(session.DBConn, sql.arg(names.join(QLatin1Char(','))));
        q.exec(bound);
        while (q.next())
            row(q);
    }
}

QString stockKey(const QString &stock)
{
    return platform::turkish::toLower(stock);
}

} // namespace vexa::stock
