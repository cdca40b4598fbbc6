/*
 * Checks that a chosen code belongs to the cash account, and reads that code's tree from the
 * voucher lines into a CashBook. The period's lines are fetched first and grouped by date and
 * account in a sorted map. If there are some, a second query sums what each account had before the
 * period, and a walk over the groups turns those sums into opening amounts. If there are none, one
 * balance row is built from the sums up to the period's end.
 */
#include "ledger/books/cashbook.h"

#include "ledger/books/statutorylines.h"
#include "ledger/chart/codetrees.h"
#include "ledger/ledgerparameters.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QMap>

#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

std::optional<QString> cashBookRefusal(core::Session &session, const QString &account)
{
    const QString code = account.trimmed();
    if (code.isEmpty())
        return u"Lütfen hesap kodu seçiniz"_s;
    // Only the first three characters count: with 100.01 as the parameter, 100.02.001 passes and
    // 102 does not. A shorter code such as 10 is compared whole and fails.
    if (code.left(3) != parameters::CashAccount.read(session).trimmed().left(3))
        return u"Lütfen kasa hesabı seçiniz"_s;
    return std::nullopt;
}

CashBook readCashBook(platform::Database &db, const QString &account, const QDate &from, const QDate &to)
{
    CashBook book{.account = account.trimmed(), .from = from, .to = to, .hasLines = false, .days = {}};
    // The code and its whole tree, whatever its level: a posting account
    // has no code under it.
    const platform::SqlCondition tree = subtreeCondition(u"H.HESAPKODU"_s, book.account);
    // Only the condition's text is used, and the queries below bind just the parameters of their
    // period or before condition.
    const QString kept = u" AND "_s + withoutSpecialVouchers(u"H.FISTURU"_s).sql();
    // Lives until the function returns, so the lines and the sums carried in are read under the
    // same transaction.
    platform::Transaction read(db, platform::TransactionAccess::ReadOnly);

    // The key puts the groups in date and then code order, which the carrying loop below relies
    // on.
    QMap<std::pair<QDate, QString>, CashBookDay> days;
    {
        const platform::SqlCondition period = tree && withinDays(u"H.TARIH"_s, from, to);
        // The left joins keep a line whose account, voucher or voucher type has no matching row;
        // those texts are then empty. The sort sets the order of lines within a day, since the map
        // orders only the groups.
        platform::Query q(db, u"SELECT H.HESAPKODU, M.HESAPADI, MH.EVRAKNO, H.TARIH, F.FISKOD, H.ACIKLAMA, H.DOVKOD, "
                              "H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL FROM MHFISH H "
                              "LEFT JOIN MHHESAPPLAN M ON M.HESAPKODU = H.HESAPKODU "
                              "LEFT JOIN MHFISM MH ON MH.FISNO = H.FISNO "
                              "LEFT JOIN STKFISTIP F ON F.FISNO = H.FISTURU WHERE ("_s
                                  + period.sql() + u")"_s + kept
                                  + u" ORDER BY H.TARIH, H.FISNO, H.SATIRNO, H.REFNO"_s);
        q.exec(period.params());
        while (q.next()) {
            const QString code = q.value(0).toString();
            const QDateTime when = platform::Query::toDateTime(q.value(3));
            CashBookDay &day = days[{when.date(), code}];
            // A null code marks a group that operator[] has just created, so the heading fields
            // are filled once, from its first line.
            if (day.HESAPKODU.isNull()) {
                day.HESAPKODU = code;
                day.HESAPADI = q.value(1).toString();
                day.day = when.date();
            }
            day.lines.append({.TARIH = when,
                              .FISKOD = q.value(4).toString(),
                              .EVRAKNO = q.value(2).toString(),
                              .ACIKLAMA = q.value(5).toString(),
                              .DOVKOD = q.value(6).toString(),
                              .BORC = q.value(7).toDouble(),
                              .ALACAK = q.value(8).toDouble(),
                              .BORCTL = q.value(9).toDouble(),
                              .ALACAKTL = q.value(10).toDouble()});
        }
    }

    if (!days.isEmpty()) {
        // What each account carries into the period; every day then adds
        // its own lines for the next one.
        QHash<QString, std::pair<double, double>> carried;
        const platform::SqlCondition before = tree && beforeDay(u"H.TARIH"_s, from);
        platform::Query q(db, u"SELECT H.HESAPKODU, SUM(H.BORCTL), SUM(H.ALACAKTL) FROM MHFISH H WHERE ("_s + before.sql()
                                  + u")"_s + kept + u" GROUP BY H.HESAPKODU"_s);
        q.exec(before.params());
        while (q.next())
            carried.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble()});
        book.hasLines = true;
        // Opening amounts are taken before the day's own lines are added. An account that carries
        // in 100 debit and moves 40 debit and 30 credit on one day opens its next day with 140
        // debit and 30 credit.
        for (CashBookDay &day : days) {
            // An account with no earlier lines is missing from the sums; operator[] then starts it
            // at zero on both sides.
            std::pair<double, double> &balance = carried[day.HESAPKODU];
            day.BAKB = balance.first;
            day.BAKA = balance.second;
            for (const CashBookLine &line : std::as_const(day.lines)) {
                balance.first += line.BORCTL;
                balance.second += line.ALACAKTL;
            }
            book.days.append(std::move(day));
        }
        return book;
    }

    // The day after the end is the bound, so the last day itself is included. As the period had no
    // lines, this equals the balance at its start.
    const platform::SqlCondition before = tree && beforeDay(u"H.TARIH"_s, to.addDays(1));
    platform::Query q(db, u"SELECT COUNT(*), SUM(H.BORCTL), SUM(H.ALACAKTL) FROM MHFISH H WHERE ("_s + before.sql() + u")"_s
                              + kept);
    q.exec(before.params());
    // A query of sums without grouping returns a row even when nothing matches, so the count is
    // what tells an account without lines from one whose sums are zero.
    if (!q.next() || q.value(0).toLongLong() == 0)
        return book;
    CashBookDay balance{.HESAPKODU = book.account, .HESAPADI = {}, .day = {},
                        .BAKB = q.value(1).toDouble(), .BAKA = q.value(2).toDouble(), .lines = {}};
    // The sums cover the whole tree, but the row is headed by the chosen code; its name stays
    // empty if the chart lacks it.
    platform::Query name(db, u"SELECT HESAPADI FROM MHHESAPPLAN WHERE HESAPKODU = :HESAPKODU"_s);
    name.exec({{u"HESAPKODU"_s, book.account}});
    if (name.next())
        balance.HESAPADI = name.value(0).toString();
    book.days.append(balance);
    return book;
}

} // namespace vexa::ledger
