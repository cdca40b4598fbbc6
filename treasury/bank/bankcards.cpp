/*
 * Checks bank cards on save and on delete, adds up a card's debits and credits, and builds the
 * bank statement with running balances. The save path checks the linked codes after setting the
 * kind; the delete path runs one guard twice, the second time under the card's lock, so that a
 * movement saved in between is seen. The summary sums movements, cheques and notes by bank and
 * currency through the session's connection. The statement first collects carried-in balances into
 * groups, then appends the period's lines to the same groups, and finally sorts the groups; each
 * line's balance depends on the lines before it.
 */
#include "treasury/bank/bankcards.h"

#include "core/dictionary/sqlliterals.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// The eight postings a card links: its own account and the cheque, note,
// interest and commission accounts, each with its cost centre.
constexpr const char16_t *LinkSuffixes[] = {u"", u"52", u"53", u"55", u"56", u"41", u"92", u"93"};

// Trimming makes a field of blanks count as empty, which the account check in checkBankCardSave
// tests for.
QString text(const platform::Dataset &card, const QString &column)
{
    return card.fieldByName(column).asString().trimmed();
}

// The absolute value is taken of the whole sum, not of each amount: movements of 20 and -70 give
// 50.
double bankSum(core::Session &session, const QString &bankCode, const QString &currency, const QString &hestur)
{
    return std::abs(session.DBConn
                        .scalar(u"SELECT SUM(TUTAR) FROM BANKAH WHERE BKODU = :BKODU AND DOVKOD = :DOVKOD AND "
                                "HESTUR = :HESTUR"_s,
                                {{u"BKODU"_s, bankCode}, {u"DOVKOD"_s, currency}, {u"HESTUR"_s, hestur}})
                        .toDouble());
}

// The absolute sum of the family's items in the card's currency: with
// `clearing` those whose current voucher (the one of their latest movement)
// names the bank, else the firm's own items drawn on it; with `states` only
// those whose latest movement has one of them.
double portfolioSum(core::Session &session, PortfolioFamily family, const QString &bankCode, const QString &currency,
                    bool clearing, const QStringList &states)
{
    const PortfolioTables tables = portfolioTables(family);
    // The subquery is correlated through the alias A, so the items table must keep that alias in
    // the statement below.
    const auto latest = [family](const QString &column) {
        return family == PortfolioFamily::Cheque ? CekSonHareketSql(column, u"A"_s) : SenetSonHareketSql(column, u"A"_s);
    };
    platform::SqlParams params{{u"BKODU"_s, bankCode}, {u"DOVKOD"_s, currency}};
    QString sql = u"SELECT SUM(A.TUTAR) FROM "_s + tables.items + u" A"_s;
    // Either branch opens the WHERE clause, so the later conditions can be appended with AND.
    if (clearing) {
        sql += u" INNER JOIN "_s + tables.vouchers + u" C ON C.BOREFNO = "_s + latest(u"BOREFNO"_s)
               + u" WHERE C.BKODU = :BKODU"_s;
    } else {
        sql += u" WHERE A.FIRCEK = :FIRCEK AND A.BKODU = :BKODU"_s;
        params.append({u"FIRCEK"_s, u"E"_s});
    }
    sql += u" AND A.DOVKOD = :DOVKOD"_s;
    // Each state gets its own numbered parameter: for "TK" and "BK" the list becomes IN (:DURUM0,
    // :DURUM1). An empty list adds no condition, since IN () would not be valid SQL, and so items
    // in every state count.
    if (!states.isEmpty()) {
        QStringList names;
        for (qsizetype i = 0; i < states.size(); ++i) {
            names << u":DURUM"_s + QString::number(i);
            params.append({u"DURUM"_s + QString::number(i), states[i]});
        }
        sql += u" AND "_s + latest(u"DURUM"_s) + u" IN ("_s + names.join(u", "_s) + u")"_s;
    }
    return std::abs(session.DBConn.scalar(sql, params).toDouble());
}

/// "Takas …" and "Kesilen Çekler" / "Verilen Fir.Senetleri" of a family.
void portfolioRows(core::Session &session, PortfolioFamily family, const QString &bankCode, const QString &currency,
                   BankSummaryRow &clearing, BankSummaryRow &own)
{
    // The credit side stays 0, so the row's balance is the amount in clearing itself.
    clearing = {portfolioSum(session, family, bankCode, currency, true, {u"TK"_s, u"BK"_s}), 0};
    // Debit is the part already paid and credit is everything drawn, so the balance is minus what
    // is still open: 300 paid of 1000 gives -700.
    own = {portfolioSum(session, family, bankCode, currency, false, {u"FT"_s, u"FI"_s}),
           portfolioSum(session, family, bankCode, currency, false, {})};
}

// Only "A" counts as credit and lowers the balance; any other value raises it. borc() and alacak()
// split the lines by the same test, so the three must change together.
double signedAmount(const QString &ba, double amount)
{
    return ba == u"A"_s ? -amount : amount;
}

} // namespace

void newBankCard(core::Session &session, platform::Dataset &card, const QString &kind)
{
    card.fieldByName(u"DOVKOD"_s).setValue(session.slot<core::Formats>().DovKod1);
    card.fieldByName(u"BK"_s).setValue(kind);
}

void checkBankCardSave(core::Session &session, platform::Dataset &card, const QString &kind, QObject *sender)
{
    // The kind is set again here, so a value changed since newBankCard does not reach the saved
    // row.
    card.fieldByName(u"BK"_s).setValue(kind);
    card.fieldByName(u"AKTAR2"_s).clear();
    // The empty first suffix gives the plain MUHKODU field, the others MUHKODU52, MUHKODU53 and so
    // on; the MASMERKOD fields below follow the same pattern.
    for (const char16_t *suffix : LinkSuffixes)
        core::requireCode(session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, text(card, u"MUHKODU"_s + QString::fromUtf16(suffix)),
                          {}, {}, sender);
    // The check is a registered callback and may be unset, in which case this step is skipped. It
    // runs after the whole existence loop, so a missing account is reported before one of the
    // wrong level.
    if (const auto &check = session.registry().part<BankMovementServices>().ledgerAccountCheck)
        for (const char16_t *suffix : LinkSuffixes)
            if (const QString account = text(card, u"MUHKODU"_s + QString::fromUtf16(suffix)); !account.isEmpty())
                core::abortUnless(check(session, account));
    for (const char16_t *suffix : LinkSuffixes)
        core::requireCode(session, u"MHMASRAF"_s, u"MASMERKOD"_s, text(card, u"MASMERKOD"_s + QString::fromUtf16(suffix)),
                          {}, {}, sender);
}

void checkBankCardDelete(core::Session &session, const platform::Dataset &card)
{
    const QString code = text(card, u"BKODU"_s);
    // Table names cannot be bound as parameters, so they come from this fixed list, while the code
    // is bound. The first table with a matching row ends the check.
    for (const QString &table : {u"BANKAH"_s, u"KKM"_s, u"MASRAFH"_s, u"CEKM"_s, u"CEKB"_s, u"SENM"_s, u"SENB"_s})
        if (session.DBConn.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE BKODU = :BKODU"_s, {{u"BKODU"_s, code}})
                .toLongLong()
            > 0)
            core::refuse(session, messages::BankCardHasMovements, u"Uyarı"_s);
    for (const auto &guard : session.registry().part<BankCardUsers>().guards)
        guard(session, code);
}

void writeBankCardDelete(core::Session &session, const platform::Dataset &card)
{
    const QString code = text(card, u"BKODU"_s);
    // The lock must come before the guard. Savers that call lockBankCards take the same lock name,
    // so they either finish first and their rows are counted here, or wait and then find the card
    // gone. Checking first would let a row slip in between. The card row itself is not deleted in
    // this method.
    session.DBConn.lockUntilTransactionEnds(bankCardLockName(code));
    checkBankCardDelete(session, card);
    core::LogBilgiYaz(session, u"BANKA"_s, u"D"_s, u"BKODU="_s + core::AlanSqlDeger(card.fieldByName(u"BKODU"_s)), {},
                      u"Banka Kod: "_s + code + u",Banka Adı: "_s + text(card, u"BADI"_s) + u",Hesap No: "_s
                          + text(card, u"HESAPNO"_s));
}

BankSummaryRow BankSummary::toplam() const
{
    BankSummaryRow sum;
    // The rows are listed by hand: a new row in BankSummary enters the total only when it is added
    // here.
    for (const BankSummaryRow *row :
         {&cariHesap, &takasCekleri, &kesilenCekler, &takasSenetleri, &verilenSenetler, &krediKarti}) {
        sum.borc += row->borc;
        sum.alacak += row->alacak;
    }
    return sum;
}

BankSummary bankSummary(core::Session &session, const QString &bankCode, const QString &currency)
{
    BankSummary summary;
    // A blank code returns all zeros without running a query.
    if (bankCode.trimmed().isEmpty())
        return summary;
    summary.cariHesap = {bankSum(session, bankCode, currency, u"BCHS"_s), bankSum(session, bankCode, currency, u"ACHS"_s)};
    summary.krediKarti = {bankSum(session, bankCode, currency, u"BKRK"_s), bankSum(session, bankCode, currency, u"AKRK"_s)};
    portfolioRows(session, PortfolioFamily::Cheque, bankCode, currency, summary.takasCekleri, summary.kesilenCekler);
    portfolioRows(session, PortfolioFamily::Note, bankCode, currency, summary.takasSenetleri, summary.verilenSenetler);
    return summary;
}

double BankStatementGroup::borc() const
{
    double sum = 0;
    for (const BankStatementLine &line : lines)
        if (line.BA != u"A"_s)
            sum += line.TUTAR;
    return sum;
}

double BankStatementGroup::alacak() const
{
    double sum = 0;
    for (const BankStatementLine &line : lines)
        if (line.BA == u"A"_s)
            sum += line.TUTAR;
    return sum;
}

// Without lines the closing balance is the carried-in one, so a group that had no movement in the
// period still shows its balance.
double BankStatementGroup::bakiye() const
{
    return lines.isEmpty() ? devir : lines.last().bakiye;
}

QString BankStatementGroup::heading() const
{
    return u"("_s + DOVKOD + u") "_s + BKODU + u",  "_s + BADI;
}

QList<BankStatementGroup> bankStatement(core::Session &session, const BankStatementRange &range)
{
    platform::SqlParams params{{u"TARIH1"_s, range.from}, {u"TARIH2"_s, range.to}};
    QString bankFilter;
    if (!range.bankCode.trimmed().isEmpty()) {
        bankFilter = u" AND A.BKODU = :BKODU"_s;
        params.append({u"BKODU"_s, range.bankCode});
    }
    QList<BankStatementGroup> groups;
    // Groups are found by bank and currency alone; the name is kept from the first row that
    // creates the group. The returned reference holds only until the next append to the list, so
    // callers use it at once.
    const auto groupOf = [&groups](const QString &bank, const QString &currency, const QString &name) -> BankStatementGroup & {
        for (BankStatementGroup &group : groups)
            if (group.BKODU == bank && group.DOVKOD == currency)
                return group;
        groups.append({.BKODU = bank, .DOVKOD = currency, .BADI = name, .devir = 0, .lines = {}});
        return groups.last();
    };

    // Each bank and currency carries in what moved before the period.
    platform::Query carried(session.DBConn,
                            u"SELECT A.BKODU, A.DOVKOD, B.BADI, A.BA, SUM(A.TUTAR) AS TUTAR FROM BANKAH A "
                            "INNER JOIN BANKA B ON B.BKODU = A.BKODU WHERE A.TARIH < :TARIH1"_s
                                + bankFilter + u" GROUP BY A.BKODU, A.DOVKOD, B.BADI, A.BA"_s);
    // The query returns a row per BA value, so a group can be visited more than once and devir
    // accumulates: 500 debit and 200 credit carry in 300. The strict "<" here meets the inclusive
    // BETWEEN below, so a movement exactly at the start is counted once, as a line.
    carried.exec(params);
    while (carried.next())
        groupOf(carried.text(u"BKODU"_s), carried.text(u"DOVKOD"_s), carried.text(u"BADI"_s)).devir
            += signedAmount(carried.text(u"BA"_s), carried.number(u"TUTAR"_s));

    QString sql = u"SELECT A.TARIH, A.BKODU, A.BA, B.BADI, A.EVRAK, A.ACIKLAMA, A.TUTAR, A.TUTARTL, A.DOVKOD, "
                  "A.ISLEMTUR FROM BANKAH A LEFT OUTER JOIN BANKA B ON B.BKODU = A.BKODU "
                  "WHERE A.TARIH BETWEEN :TARIH1 AND :TARIH2"_s
                  + bankFilter;
    if (!range.cariFrom.trimmed().isEmpty()) {
        sql += u" AND A.KODU >= :Fromkod"_s;
        params.append({u"Fromkod"_s, range.cariFrom});
    }
    if (!range.cariTo.trimmed().isEmpty()) {
        sql += u" AND A.KODU <= :Tokod"_s;
        params.append({u"Tokod"_s, range.cariTo});
    }
    platform::Query rows(session.DBConn, sql + u" ORDER BY A.BKODU, A.DOVKOD, A.TARIH, A.BREFNO"_s);
    rows.exec(params);
    while (rows.next()) {
        BankStatementLine line{.TARIH = rows.dateTime(u"TARIH"_s),
                               .BKODU = rows.text(u"BKODU"_s),
                               .BA = rows.text(u"BA"_s),
                               .BADI = rows.text(u"BADI"_s),
                               .EVRAK = rows.text(u"EVRAK"_s),
                               .ACIKLAMA = rows.text(u"ACIKLAMA"_s),
                               .DOVKOD = rows.text(u"DOVKOD"_s),
                               .ISLEMTUR = rows.text(u"ISLEMTUR"_s),
                               .TUTAR = rows.number(u"TUTAR"_s),
                               .TUTARTL = rows.number(u"TUTARTL"_s)};
        BankStatementGroup &group = groupOf(line.BKODU, line.DOVKOD, line.BADI);
        // The balance must be taken before the line is appended, because group.bakiye() then still
        // gives the previous line's balance, or devir for the first. With 100 carried in, a credit
        // of 30 gives 70 and a following debit of 50 gives 120.
        line.bakiye = group.bakiye() + signedAmount(line.BA, line.TUTAR);
        group.lines.append(line);
    }
    // Groups with a carried-in balance were created first, so one that first appears in the period
    // stands after them until this sort. The lines inside a group keep the query's order.
    std::ranges::stable_sort(groups, [](const BankStatementGroup &a, const BankStatementGroup &b) {
        return std::tie(a.BKODU, a.DOVKOD) < std::tie(b.BKODU, b.DOVKOD);
    });
    return groups;
}

} // namespace vexa::treasury
