/*
 * Computes the amounts that statement rows take from voucher lines. A request names an account
 * range, a character and an amount type; the type selects one or two sets of lines, whose sums per
 * main account are read on first use and kept in the object. Range totals are then added up in
 * memory, and the sign is applied last. The free functions at the end build a short-lived object
 * for one main account and ask it a single question.
 */
#include "ledger/statements/accountamounts.h"

#include "ledger/books/statutorylines.h"
#include "ledger/chart/codetrees.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

std::optional<double> signedBalance(const QString &character, double borc, double alacak)
{
    if (character == u"Borç"_s)
        return borc - alacak;
    if (character == u"Alacak"_s)
        return alacak - borc;
    return std::nullopt;
}

// Runs no query. The database is held by reference and must outlive this object.
VoucherLineAmounts::VoucherLineAmounts(platform::Database &db, const QDate &from, const QDate &to,
                                       platform::SqlCondition lines)
    : m_db(db)
    , m_from(from)
    , m_to(to)
    , m_lines(std::move(lines))
{
}

// The returned reference points into the cached set for `lines`, and later calls for the same set
// return it without touching the database. Lines entered after the first read are therefore not
// seen by this object.
const QHash<QString, VoucherLineAmounts::Sums> &VoucherLineAmounts::sumsOf(Lines lines)
{
    const int index = int(lines);
    if (m_read[index])
        return m_sums[index];
    // The chart map is shared by the three sets, so it is normally loaded by whichever set is
    // asked for first.
    if (m_mainAccounts.isEmpty()) {
        platform::Query chart(m_db, u"SELECT HESAPKODU, ANAHESAPKODU FROM MHHESAPPLANVIEW"_s);
        chart.exec();
        while (chart.next())
            m_mainAccounts.insert(chart.value(0).toString(), chart.value(1).toString());
    }
    platform::SqlCondition condition;
    switch (lines) {
    case Lines::Period:
        condition = withinDays(u"TARIH"_s, m_from, m_to);
        break;
    case Lines::Opening:
        condition = m_from.month() == 1 ? platform::SqlCondition::equals(u"FISTURU"_s, u"51"_s)
                                        : beforeDay(u"TARIH"_s, m_from);
        break;
    case Lines::Closing:
        // Moving the bound one day on keeps the last day in: a period ending on 31 March takes the
        // lines before 1 April.
        condition = beforeDay(u"TARIH"_s, m_to.addDays(1));
        break;
    }
    condition = m_lines && condition;
    platform::Query sums(m_db, u"SELECT HESAPKODU, SUM(BORCTL), SUM(ALACAKTL) FROM MHFISH"_s + condition.where()
                                   + u" GROUP BY HESAPKODU"_s);
    sums.bind(condition.params()).exec();
    QHash<QString, Sums> &byMain = m_sums[index];
    while (sums.next()) {
        const auto main = m_mainAccounts.constFind(sums.value(0).toString());
        // An account without a chart entry has no main account to count for, so its sums are
        // dropped.
        if (main == m_mainAccounts.constEnd())
            continue;
        // Several accounts can share a main account, hence the adding: sub-accounts with debits of
        // 100 and 50 give their main account 150.
        Sums &s = byMain[*main];
        s.borc += sums.value(1).toDouble();
        s.alacak += sums.value(2).toDouble();
    }
    // A separate flag is needed because a set without any lines leaves an empty hash, which would
    // otherwise look unread.
    m_read[index] = true;
    return byMain;
}

VoucherLineAmounts::Sums VoucherLineAmounts::rangeSums(Lines lines, const QString &first, const QString &last)
{
    const QHash<QString, Sums> &byMain = sumsOf(lines);
    // An empty `last` sorts before any code, so this also covers the single account. A code
    // without lines yields zero sums.
    if (last <= first)
        return byMain.value(first);
    Sums total;
    for (auto it = byMain.constBegin(); it != byMain.constEnd(); ++it) {
        // Codes compare as text, both ends included: "100" to "102" takes "101", and also "1000".
        // The hash has no order, so every key has to be tested.
        if (it.key() >= first && it.key() <= last) {
            total.borc += it->borc;
            total.alacak += it->alacak;
        }
    }
    return total;
}

std::optional<double> VoucherLineAmounts::amount(const QString &first, const QString &last, const QString &character,
                                                 const QString &type)
{
    const auto balance = [&](Lines lines) {
        const Sums s = rangeSums(lines, first, last);
        return signedBalance(character, s.borc, s.alacak);
    };
    if (type == u"Bakiye"_s)
        return balance(Lines::Period);
    if (type == u"Dönem Başı Bakiye"_s)
        return balance(Lines::Opening);
    if (type == u"Dönem Sonu Bakiye"_s)
        return balance(Lines::Closing);
    // The growth of the signed balance over the period, never below zero: opening 300 and closing
    // 500 give 200, while closing 250 gives 0.
    if (type == u"Dönem İçi Borç"_s) {
        const std::optional<double> opening = balance(Lines::Opening);
        const std::optional<double> closing = balance(Lines::Closing);
        if (!opening || !closing)
            return std::nullopt;
        return std::max(*closing - *opening, 0.0);
    }
    const bool debits = type == u"Borç"_s || type == u"Borç Bakiyesi"_s;
    const bool credits = type == u"Alacak"_s || type == u"Alacak Bakiyesi"_s;
    // An unknown type is answered before any lines are read.
    if (!debits && !credits)
        return 0.0;
    const Sums s = rangeSums(Lines::Period, first, last);
    // These types fix their own sign and ignore the character. With debits 200 and credits 500,
    // "Borç Bakiyesi" gives -300 and "Borç" gives 200.
    if (type.endsWith(u" Bakiyesi"_s))
        return debits ? s.borc - s.alacak : s.alacak - s.borc;
    return debits ? s.borc : s.alacak;
}

namespace {

std::optional<double> mainAccountAmount(platform::Database &db, const QString &mainAccount, const QString &character,
                                        const QString &type, const QDate &from, const QDate &to)
{
    // The condition limits the query to the account's own subtree, so one account does not cost a
    // sum over the whole ledger.
    VoucherLineAmounts amounts(db, from, to, subtreeCondition(u"HESAPKODU"_s, mainAccount));
    return amounts.amount(mainAccount, QString(), character, type);
}

} // namespace

std::optional<double> HesapTutari(platform::Database &db, const QString &mainAccount, const QString &character,
                                  const QString &type, const QDate &from, const QDate &to)
{
    return mainAccountAmount(db, mainAccount, character, type, from, to);
}

std::optional<double> DonemBasiBakiye(platform::Database &db, const QString &mainAccount, const QString &character,
                                      const QDate &from)
{
    // The opening set depends on the start date alone, so `from` merely fills the place of the end
    // date.
    return mainAccountAmount(db, mainAccount, character, u"Dönem Başı Bakiye"_s, from, from);
}

std::optional<double> DonemSonuBakiye(platform::Database &db, const QString &mainAccount, const QString &character,
                                      const QDate &to)
{
    return mainAccountAmount(db, mainAccount, character, u"Dönem Sonu Bakiye"_s, to, to);
}

} // namespace vexa::ledger::statements
