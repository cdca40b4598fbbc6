/*
 * Sums one code's ledger lines for a year into opening, twelve months, closing and a total. The
 * code's place in its tree first decides which lines count; a single query then computes all
 * fourteen periods side by side, and a loop turns its columns into rows while carrying the balance
 * forward. Both queries run inside one read-only transaction.
 */
#include "ledger/reports/codesummary.h"

#include "core/text/rounding.h"
#include "ledger/chart/codetrees.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

const char16_t *const Months[] = {u"OCAK",   u"ŞUBAT",  u"MART",    u"NISAN", u"MAYIS", u"HAZİRAN",
                                  u"TEMMUZ", u"AĞUSTOS", u"EYLÜL", u"EKİM",  u"KASIM", u"ARALIK"};

/// The lines `code` sums: the subtree of a main or intermediate code
/// without the special vouchers, the own lines of a lowest-level one, none
/// for a code not in the tree.
platform::SqlCondition summedLines(platform::Database &db, const CodeTree &tree, const QString &code)
{
    platform::Query place(db, u"SELECT ANA, ARA, ALT FROM %1 WHERE %2 = :KOD"_s.arg(tree.view, tree.key));
    place.bind(u"KOD"_s, code).exec();
    // An unknown code gets a condition that matches no line, so the caller still builds its full
    // set of rows, all 0.
    if (!place.next())
        return platform::SqlCondition(u"1 = 0"_s);
    const auto set = [&](const QString &flag) { return !place.text(flag).trimmed().isEmpty(); };
    if (set(u"ANA"_s) || set(u"ARA"_s))
        return subtreeCondition(tree.lineColumn, code) && platform::SqlCondition(u"COALESCE(FISTURU, '') <> '55'"_s);
    if (set(u"ALT"_s))
        return platform::SqlCondition::equals(tree.lineColumn, code);
    return platform::SqlCondition(u"1 = 0"_s);
}

} // namespace

QList<CodeSummaryRow> codeSummary(platform::Database &db, const CodeTree &tree, const QString &code, int year)
{
    platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
    const platform::SqlCondition lines = summedLines(db, tree, code);

    // One pass over the year's lines: the debit and credit of the opening,
    // of each month and of the closing, as columns B0/A0 … B13/A13.
    const QString type = u"COALESCE(FISTURU, '')"_s;
    // The position in this list is the period number used everywhere below: 0 opening, 1 to 12 the
    // months, 13 closing. Opening and closing are picked by voucher type alone, whatever their
    // month, and the months leave both types out so that no line counts twice.
    QStringList periods{type + u" = '51'"_s};
    for (int month = 1; month <= 12; ++month)
        periods << u"%1 NOT IN ('51', '69') AND TARIH >= :AY%2 AND TARIH < :AY%3"_s.arg(type).arg(month).arg(month + 1);
    periods << type + u" = '69'"_s;
    QStringList columns;
    for (int i = 0; i < periods.size(); ++i)
        columns << u"SUM(CASE WHEN %1 THEN BORCTL ELSE 0 END) AS B%2, SUM(CASE WHEN %1 THEN ALACAKTL ELSE 0 END) AS A%2"_s
                       .arg(periods[i])
                       .arg(i);
    // The parentheses keep an OR inside the line condition from escaping the year's limits.
    platform::Query sums(db, u"SELECT "_s + columns.join(u", "_s) + u" FROM MHFISH WHERE TARIH >= :AY1 AND TARIH < :AY13 AND ("_s
                                 + lines.sql() + u')');
    // Thirteen month starts bound twelve half-open months: for 2024, AY3 is 1 March 2024 and AY13
    // is 1 January 2025. A line at any time on a month's last day thus stays in that month.
    for (int month = 1; month <= 13; ++month)
        sums.bind(u"AY%1"_s.arg(month), platform::civilDateTime(QDate(year, 1, 1).addMonths(month - 1)));
    sums.bind(lines.params()).exec();
    const bool found = sums.next();

    QList<CodeSummaryRow> rows;
    double running = 0;
    CodeSummaryRow total{.AYLAR = u"TOPLAM"_s};
    for (int i = 0; i < periods.size(); ++i) {
        CodeSummaryRow row;
        row.AYLAR = i == 0 ? u"Açılış"_s : i == 13 ? u"Kapanış"_s : QString::fromUtf16(Months[i - 1]);
        if (found) {
            row.BORC = sums.number(u"B%1"_s.arg(i));
            row.ALACAK = sums.number(u"A%1"_s.arg(i));
        }
        row.BAKIYE = row.BORC - row.ALACAK;
        row.BA1 = balanceSide(row.BAKIYE);
        // With an opening of 1000 debit and a January of 200 debit and 500 credit, January shows a
        // balance of -300 and a running balance of 700.
        running += row.BAKIYE;
        row.KBAKIYE = running;
        row.BA2 = balanceSide(running);
        total.BORC += row.BORC;
        total.ALACAK += row.ALACAK;
        rows << row;
    }
    // KBAKIYE and BA2 stay unset here, since a running balance has no meaning on the total.
    total.BAKIYE = total.BORC - total.ALACAK;
    total.BA1 = balanceSide(total.BAKIYE);
    rows << total;
    return rows;
}

} // namespace vexa::ledger
