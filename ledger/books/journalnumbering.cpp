/*
 * Renumbers the journal of one year from a given range onward. The range is checked, the year is
 * locked, the highest number before the range is looked up, and the range's vouchers are numbered
 * on from it. The counter then runs on into the already numbered vouchers later in the year.
 * Lookup, both numbering passes and the commit share one transaction, and the lock has to come
 * before the first read.
 */
#include "ledger/books/journalnumbering.h"

#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

QVariant dayStart(const QDate &day)
{
    return platform::civilDateTime(day);
}

struct NumberedVoucher
{
    double key;
    /// 0 for a voucher without a number.
    qint64 number;
};

/// The vouchers dated from `from` (included) to `until` (excluded) in their
/// numbering order; with `numberedOnly` only those that carry a number.
QList<NumberedVoucher> vouchers(platform::Database &db, const QDate &from, const QDate &until, bool numberedOnly)
{
    QString sql = u"SELECT FISNO, YEVMIYENO FROM MHFISM WHERE TARIH >= :FROM AND TARIH < :UNTIL"_s;
    if (numberedOnly)
        sql += u" AND YEVMIYENO > 0"_s;
    platform::Query q(db, sql + u" ORDER BY TARIH, FISNO"_s);
    q.exec({{u"FROM"_s, dayStart(from)}, {u"UNTIL"_s, dayStart(until)}});
    QList<NumberedVoucher> found;
    while (q.next())
        found.append({q.number(u"FISNO"_s), q.integer(u"YEVMIYENO"_s)});
    return found;
}

/// Numbers `keys` on from `next`, writing only the numbers that change;
/// returns the number after the last.
qint64 numberOn(platform::Database &db, const QList<NumberedVoucher> &found, qint64 next)
{
    // Prepared once and executed per changed voucher. Starting from 7, the numbers 7, 9, 10 become
    // 7, 8, 9: the first is skipped, the other two are written.
    platform::Query update(db);
    update.prepare(u"UPDATE MHFISM SET YEVMIYENO = :YEVMIYENO WHERE FISNO = :FISNO"_s);
    for (const NumberedVoucher &v : found) {
        if (v.number != next)
            update.exec({{u"YEVMIYENO"_s, double(next)}, {u"FISNO"_s, v.key}});
        ++next;
    }
    return next;
}

} // namespace

std::optional<QString> journalRangeRefusal(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return QString::fromUtf16(JournalRangeMissing);
    // Tested before the order of the days, so a reversed range that also crosses a year is
    // reported as spanning two years.
    if (from.year() != to.year())
        return QString::fromUtf16(JournalRangeTwoYears);
    if (to < from)
        return QString::fromUtf16(JournalRangeReversed);
    return std::nullopt;
}

JournalNumberStart journalNumberStart(platform::Database &db, const QDate &from)
{
    // Sorted by number rather than date, since the highest number need not sit on the latest
    // voucher; the first row is the answer.
    platform::Query q(db, u"SELECT TARIH, YEVMIYENO FROM MHFISM WHERE TARIH >= :YEARSTART AND TARIH < :FROM "
                          "AND YEVMIYENO > 0 ORDER BY YEVMIYENO DESC, TARIH DESC"_s);
    q.exec({{u"YEARSTART"_s, dayStart(QDate(from.year(), 1, 1))}, {u"FROM"_s, dayStart(from)}});
    if (!q.next())
        return {QDate(from.year(), 1, 1), 0};
    return {q.dateTime(u"TARIH"_s).date(), q.integer(u"YEVMIYENO"_s)};
}

JournalNumbering numberJournal(platform::Database &db, const QDate &from, const QDate &to)
{
    if (const std::optional<QString> refusal = journalRangeRefusal(from, to))
        throw platform::UserError(*refusal);
    platform::Transaction tx(db);
    // Without the lock, two runs could read the same highest number and hand out the same numbers
    // twice. The key holds the year, so runs over different years do not wait for each other.
    db.lockUntilTransactionEnds(u"YEVMIYENO:"_s + QString::number(from.year()));
    JournalNumbering run;
    run.first = journalNumberStart(db, from).firstNumber();
    const QList<NumberedVoucher> range = vouchers(db, from, to.addDays(1), false);
    run.numbered = int(range.size());
    // With 41 as the highest earlier number and three vouchers in the range, `first` is 42, `next`
    // 45 and `last` 44. An empty range returns `first` unchanged, and the later vouchers go on
    // from there.
    const qint64 next = numberOn(db, range, run.first);
    run.last = next - 1;
    // For a range that ends on 31 December both bounds are 1 January of the next year, so nothing
    // is found.
    const QList<NumberedVoucher> following = vouchers(db, to.addDays(1), QDate(from.year() + 1, 1, 1), true);
    run.following = int(following.size());
    numberOn(db, following, next);
    tx.commit();
    return run;
}

} // namespace vexa::ledger
