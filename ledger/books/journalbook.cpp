/*
 * Reads the journal of a date range from the voucher tables into entries that hold their printed
 * rows. First the debit and credit sums of the days before the range are taken, then one ordered
 * query delivers the range's lines, and each change of voucher number opens a new entry. When main
 * accounts are wanted, a last pass rebuilds the rows of each entry with summing rows put in
 * between. Both queries share the start bound and the special-voucher filter, so the carried
 * totals and the lines join without overlap.
 */
#include "ledger/books/journalbook.h"

#include "ledger/vouchers/journalvoucher.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

QString mainCode(const QString &code)
{
    // The part before the first dot: "100.01.001" gives "100", and a code without a dot comes back
    // whole.
    return code.section(u'.', 0, 0);
}

QString indented(const QString &code, bool credit)
{
    return credit ? u"  "_s + code : code;
}

/// The names of the main accounts.
QHash<QString, QString> mainNames(platform::Database &db)
{
    QHash<QString, QString> names;
    platform::Query q(db, u"SELECT HESAPKODU, HESAPADI FROM MHHESAPPLANVIEW WHERE ANA = :ANA"_s);
    q.exec({{u"ANA"_s, u"X"_s}});
    while (q.next())
        names.insert(q.text(u"HESAPKODU"_s), q.text(u"HESAPADI"_s));
    return names;
}

/// Puts a main-account row before the first line of each main account and
/// side, with the sums of the voucher's lines of that side under it.
QList<JournalRow> withMainRows(const QList<JournalRow> &lines, const QHash<QString, QString> &names)
{
    // The side is part of the key, so an account used on both sides of one voucher gets two sums:
    // debit lines of 100.01 fall under "B100", credit lines under "A100".
    const auto keyOf = [](const JournalRow &line) -> QString { return (line.credit ? u"A"_s : u"B"_s) + mainCode(line.account); };
    QHash<QString, JournalRow> sums;
    for (const JournalRow &line : lines) {
        auto found = sums.find(keyOf(line));
        if (found == sums.end()) {
            const QString main = mainCode(line.account);
            JournalRow sum;
            sum.account = main;
            sum.code = indented(main, line.credit);
            // A main code that is missing from the map leaves the name empty; the row is still
            // printed.
            sum.name = names.value(main);
            sum.credit = line.credit;
            sum.main = true;
            found = sums.insert(keyOf(line), sum);
        }
        found->debit += line.debit;
        found->creditAmount += line.creditAmount;
    }
    // The sums must be complete before a row is placed, hence the second pass. Debits of 50 on
    // 100.01 and 30 on 100.02 give the row 100 with 80, then the two lines. A later line with a
    // key already printed stays where it is and gets no second main row, though its amount is in
    // the first one.
    QList<JournalRow> rows;
    QSet<QString> printed;
    for (const JournalRow &line : lines) {
        const QString key = keyOf(line);
        if (!printed.contains(key)) {
            printed.insert(key);
            rows.append(sums.value(key));
        }
        rows.append(line);
    }
    return rows;
}

} // namespace

Journal readJournal(platform::Database &db, const JournalOptions &options)
{
    Journal journal;
    journal.options = options;
    const QVariant from = platform::civilDateTime(options.from);
    // The end is exclusive, one day after the last day, so a voucher carrying a time of day on
    // that last day still belongs to the range.
    const QVariant until = platform::civilDateTime(options.to.addDays(1));
    const platform::SqlParam special{u"OZEL"_s, voucherType::Special};

    platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
    {
        platform::Query carried(db, u"SELECT SUM(BORCTL) AS BORC, SUM(ALACAKTL) AS ALACAK FROM MHFISH "
                                    "WHERE TARIH < :FROM AND (FISTURU IS NULL OR FISTURU <> :OZEL)"_s);
        carried.exec({{u"FROM"_s, from}, special});
        if (carried.next()) {
            journal.carriedDebit = carried.number(u"BORC"_s);
            journal.carriedCredit = carried.number(u"ALACAK"_s);
        }
    }
    const QHash<QString, QString> names = options.mainAccounts ? mainNames(db) : QHash<QString, QString>();
    platform::Query lines(db, u"SELECT H.FISNO, H.HESAPKODU, P.HESAPADI, H.ACIKLAMA, H.BA, H.BORCTL, H.ALACAKTL, "
                              "M.TARIH, M.YEVMIYENO, M.EVRAKNO, F.FISKOD "
                              "FROM MHFISH H "
                              "LEFT JOIN MHFISM M ON M.FISNO = H.FISNO "
                              "LEFT JOIN STKFISTIP F ON F.FISNO = H.FISTURU "
                              "LEFT JOIN MHHESAPPLAN P ON P.HESAPKODU = H.HESAPKODU "
                              "WHERE H.TARIH >= :FROM AND H.TARIH < :UNTIL AND (H.FISTURU IS NULL OR H.FISTURU <> :OZEL) "
                              "ORDER BY COALESCE(M.YEVMIYENO, 0), M.TARIH, H.FISNO, H.SATIRNO, H.REFNO"_s);
    lines.exec({{u"FROM"_s, from}, {u"UNTIL"_s, until}, special});
    while (lines.next()) {
        const double fisNo = lines.number(u"FISNO"_s);
        // Comparing with the last entry is enough because the query orders by voucher before line,
        // which keeps the lines of a voucher together. A sort that mixed vouchers would split one
        // into several entries.
        if (journal.entries.isEmpty() || journal.entries.last().fisNo != fisNo) {
            JournalEntry entry;
            entry.fisNo = fisNo;
            entry.number = lines.integer(u"YEVMIYENO"_s);
            entry.date = lines.dateTime(u"TARIH"_s).date();
            entry.kind = lines.text(u"FISKOD"_s);
            entry.documentNo = lines.text(u"EVRAKNO"_s);
            journal.entries.append(entry);
        }
        // 1 marks a credit line; any other content, including text that is no number, makes it a
        // debit line.
        const bool credit = lines.text(u"BA"_s).toInt() == 1;
        const QString account = lines.text(u"HESAPKODU"_s);
        journal.entries.last().rows.append({.account = account,
                                            .code = indented(account, credit),
                                            .name = lines.text(u"HESAPADI"_s),
                                            .text = lines.text(u"ACIKLAMA"_s),
                                            .credit = credit,
                                            .debit = lines.number(u"BORCTL"_s),
                                            .creditAmount = lines.number(u"ALACAKTL"_s),
                                            .main = false});
    }
    // Runs after the reading loop because the sums need all lines of a voucher.
    if (options.mainAccounts)
        for (JournalEntry &entry : journal.entries)
            entry.rows = withMainRows(entry.rows, names);
    return journal;
}

} // namespace vexa::ledger
