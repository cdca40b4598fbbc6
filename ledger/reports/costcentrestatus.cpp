/*
 * Computes debit, credit and balance for cost centres over a date range. Ledger lines are summed
 * per code by the database, and those sums are then rolled up in memory to every parent code. The
 * list of centres is read afterwards and looks up its amounts in that map, so a centre without
 * postings shows 0. The total is a separate step over the finished rows.
 */
#include "ledger/reports/costcentrestatus.h"

#include "core/text/rounding.h"
#include "ledger/chart/codetrees.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

struct Postings
{
    double borc = 0;
    double alacak = 0;
};

void setBalance(CostCentreStatusRow &row)
{
    const double balance = row.BORC - row.ALACAK;
    // The side is decided on the balance rounded to two decimals, while the stored figure stays
    // unrounded. Debit 300 against credit 500 gives BBAK 0 and ABAK 200.
    const bool credit = core::roundedSign(2, balance) < 0;
    row.BBAK = credit ? 0 : balance;
    row.ABAK = credit ? -balance : 0;
}

} // namespace

QList<CostCentreStatusRow> costCentreStatus(platform::Database &db, const CostCentreStatusOptions &options)
{
    platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
    const CodeTree &tree = CodeTree::costCentres();

    // One sum per cost centre named by the lines, added to the cost centre
    // and to every code above it.
    QString sql = u"SELECT MASMERKOD, SUM(BORCTL) AS BORC, SUM(ALACAKTL) AS ALACAK FROM MHFISH "
                  "WHERE MASMERKOD IS NOT NULL AND TARIH >= :TARIH1 AND TARIH <= :TARIH2"_s;
    if (!options.specialVouchers)
        sql += u" AND COALESCE(FISTURU, '') <> '55'"_s;
    platform::Query sums(db, sql + u" GROUP BY MASMERKOD"_s);
    sums.bind(u"TARIH1"_s, options.from).bind(u"TARIH2"_s, options.to).exec();
    QHash<QString, Postings> subtree;
    while (sums.next()) {
        const Postings own{sums.number(u"BORC"_s), sums.number(u"ALACAK"_s)};
        // Climbs from the posted code to the top until no parent is left. A sum of 100 on 10.01 is
        // added to 10.01 and to 10, once each; a blank code adds nothing.
        for (QString code = sums.text(u"MASMERKOD"_s).trimmed(); !code.isEmpty(); code = parentCode(code)) {
            Postings &p = subtree[code];
            p.borc += own.borc;
            p.alacak += own.alacak;
        }
    }

    // The code limits choose only which rows are listed, not what they sum: with an upper limit of
    // 10, the row 10.01 is absent but its amounts are still in 10.
    platform::SqlCondition range;
    if (!options.fromCode.trimmed().isEmpty())
        range = range && platform::SqlCondition(u"MASMERKOD >= :HES1"_s, {{u"HES1"_s, options.fromCode.trimmed()}});
    if (!options.toCode.trimmed().isEmpty())
        range = range && platform::SqlCondition(u"MASMERKOD <= :HES2"_s, {{u"HES2"_s, options.toCode.trimmed()}});
    platform::Query centres(db, u"SELECT MASMERKOD, MASMERADI, ALT, ARA, ANA FROM %1%2 ORDER BY MASMERKOD"_s.arg(
                                    tree.view, range.where()));
    centres.bind(range.params()).exec();
    QList<CostCentreStatusRow> rows;
    while (centres.next()) {
        CostCentreStatusRow row{.MASMERKOD = centres.text(u"MASMERKOD"_s).trimmed(),
                                .MASMERADI = centres.text(u"MASMERADI"_s).left(20),
                                .ALT = centres.text(u"ALT"_s),
                                .ARA = centres.text(u"ARA"_s),
                                .ANA = centres.text(u"ANA"_s)};
        if (!options.detail && !row.isMain())
            continue;
        // The key must be trimmed just as it was when the map was filled, or the lookup would find
        // nothing and give 0.
        const Postings p = subtree.value(row.MASMERKOD);
        row.BORC = p.borc;
        row.ALACAK = p.alacak;
        setBalance(row);
        rows << row;
    }
    return rows;
}

CostCentreStatusRow costCentreStatusTotal(const QList<CostCentreStatusRow> &rows)
{
    CostCentreStatusRow total;
    for (const CostCentreStatusRow &row : rows) {
        // A main code already holds its whole subtree, so adding the rows below it would count
        // their amounts again.
        if (!row.isMain())
            continue;
        total.BORC += row.BORC;
        total.ALACAK += row.ALACAK;
        // The two sides are added separately and not netted: mains with 100 debit and 40 credit
        // balance give 100 and 40, not 60.
        total.BBAK += row.BBAK;
        total.ABAK += row.ABAK;
    }
    return total;
}

} // namespace vexa::ledger
