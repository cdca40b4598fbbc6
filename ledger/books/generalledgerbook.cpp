/*
 * Reads the general ledger for a period and sums it up. Three queries run in one transaction: the
 * main accounts, then the sums before the period, then the period's lines. A hash from main
 * account code to position in the list joins them, so the first query has to finish before the
 * other two are read. Sums and lines of sub-accounts are both folded into the main account found
 * from the part of the code before the first dot.
 */
#include "ledger/books/generalledgerbook.h"

#include "ledger/books/statutorylines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// The main account at the top of a code's tree.
QString mainAccountOf(const QString &code)
{
    // 100.01.001 gives 100; a code without a dot is its own main account.
    const qsizetype dot = code.indexOf(u'.');
    return dot < 0 ? code : code.left(dot);
}

} // namespace

double GeneralLedgerBook::totalDebit() const
{
    // Carried amounts count as well: an account that brings in 100 and has debit lines of 20 and 5
    // adds 125.
    double sum = 0;
    for (const GeneralLedgerAccount &account : accounts) {
        sum += account.BAKBORC;
        for (const GeneralLedgerLine &line : account.lines)
            sum += line.BORCTL;
    }
    return sum;
}

double GeneralLedgerBook::totalCredit() const
{
    double sum = 0;
    for (const GeneralLedgerAccount &account : accounts) {
        sum += account.BAKAL;
        for (const GeneralLedgerLine &line : account.lines)
            sum += line.ALACAKTL;
    }
    return sum;
}

qsizetype GeneralLedgerBook::lineCount() const
{
    qsizetype n = 0;
    for (const GeneralLedgerAccount &account : accounts)
        n += account.lines.size();
    return n;
}

GeneralLedgerBook readGeneralLedgerBook(platform::Database &db, const QDate &from, const QDate &to)
{
    GeneralLedgerBook book{.from = from, .to = to, .accounts = {}};
    platform::Transaction read(db, platform::TransactionAccess::ReadOnly);
    // Holds positions rather than pointers, because the list may move its elements while accounts
    // are still being appended.
    QHash<QString, qsizetype> place;
    {
        platform::Query q(db, u"SELECT HESAPKODU, HESAPADI FROM MHHESAPPLANVIEW WHERE ANA = 'X' ORDER BY HESAPKODU"_s);
        q.exec();
        while (q.next()) {
            place.insert(q.value(0).toString(), book.accounts.size());
            book.accounts.append({.HESAPKODU = q.value(0).toString(), .HESAPADI = q.value(1).toString(), .lines = {}});
        }
    }
    // One sum per account, rolled up to its main account here: a main
    // account carries its whole tree.
    {
        const platform::SqlCondition before = beforeDay(u"H.TARIH"_s, from);
        platform::Query q(db, u"SELECT H.HESAPKODU, SUM(H.BORCTL), SUM(H.ALACAKTL) FROM MHFISH H WHERE "_s + withoutSpecialVouchers(u"H.FISTURU"_s).sql()
                                  + u" AND "_s + before.sql() + u" GROUP BY H.HESAPKODU"_s);
        q.exec(before.params());
        while (q.next()) {
            const auto found = place.constFind(mainAccountOf(q.value(0).toString()));
            // A code whose main account was not listed by the first query is left out here, and
            // its lines are skipped in the same way below, so the carried sums and the lines cover
            // the same accounts.
            if (found == place.cend())
                continue;
            GeneralLedgerAccount &account = book.accounts[*found];
            // Added, not assigned, since several codes share a main account: 50 on 100.01 and 30
            // on 100.02 make 80 on 100.
            account.BAKBORC += q.value(1).toDouble();
            account.BAKAL += q.value(2).toDouble();
        }
    }
    {
        const platform::SqlCondition period = withinDays(u"H.TARIH"_s, from, to);
        // Sorted by date across all accounts, so appending in this order leaves the lines of each
        // main account in date order even when they come from different sub-accounts.
        platform::Query q(db, u"SELECT H.HESAPKODU, H.TARIH, F.FISKOD, MH.EVRAKNO, MH.YEVMIYENO, H.ACIKLAMA, H.BORCTL, H.ALACAKTL "
                              "FROM MHFISH H LEFT JOIN MHFISM MH ON MH.FISNO = H.FISNO "
                              "LEFT JOIN STKFISTIP F ON F.FISNO = H.FISTURU WHERE "_s
                                  + withoutSpecialVouchers(u"H.FISTURU"_s).sql() + u" AND "_s + period.sql()
                                  + u" ORDER BY H.TARIH, H.FISNO, H.SATIRNO, H.REFNO"_s);
        q.exec(period.params());
        QString lastCode;
        bool placed = false;
        // Points into book.accounts and stays valid through the loop because only the accounts'
        // line lists grow from here on.
        GeneralLedgerAccount *account = nullptr;
        while (q.next()) {
            const QString code = q.value(0).toString();
            // The lookup is repeated only when the code differs from the previous row's. The
            // placed flag forces it on the first row, where an empty code would otherwise equal
            // the initial lastCode.
            if (!placed || code != lastCode) {
                placed = true;
                lastCode = code;
                const auto found = place.constFind(mainAccountOf(code));
                account = found == place.cend() ? nullptr : &book.accounts[*found];
            }
            // Null for every row of a code without a listed main account, not just its first.
            if (!account)
                continue;
            account->lines.append({.TARIH = platform::Query::toDateTime(q.value(1)),
                                   .FISKOD = q.value(2).toString(),
                                   .EVRAKNO = q.value(3).toString(),
                                   .YEVMIYENO = q.value(4).toDouble(),
                                   .ACIKLAMA = q.value(5).toString(),
                                   .BORCTL = q.value(6).toDouble(),
                                   .ALACAKTL = q.value(7).toDouble()});
        }
    }
    return book;
}

} // namespace vexa::ledger
