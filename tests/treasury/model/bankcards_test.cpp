// The bank account cards on both backends: a card's link accounts and cost
// centres checked in turn, its delete refused while anything names it, its
// account summary kept to its own bank and currency, and the bank statement
// carrying in and running a balance per bank and currency.

#include "treasury/bank/bankcardlock.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankmovements.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cheques/portfoliotables.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"

#include <QElapsedTimer>

#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::MemoryDataset;

namespace {

class BankCards : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        db().exec(u"DELETE FROM BANKA"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, HESAPNO, DOVKOD) VALUES ('B1', 'Birinci', 'B', 'H1', 'TL'), "
                  "('B2', 'İkinci', 'B', 'H2', 'USD'), ('K1', 'Kart', 'K', 'H3', 'TL')"_s);
    }

    std::unique_ptr<MemoryDataset> card()
    {
        auto row = std::make_unique<MemoryDataset>();
        core::AlanlariOlustur(session(), u"BANKA"_s, *row);
        row->open();
        row->append();
        row->fieldByName(u"BKODU"_s).setValue(u"B1"_s);
        row->fieldByName(u"BADI"_s).setValue(u"Birinci"_s);
        row->fieldByName(u"HESAPNO"_s).setValue(u"H1"_s);
        return row;
    }

    QString refusal(const std::function<void()> &step)
    {
        messages.clear();
        return run(step) ? QString() : messages.lastText();
    }

    int nextRef = 1;
    void movement(const char *bank, const char *currency, int day, const char *ba, double amount,
                  const char *hestur = "BCHS", const char *kodu = "")
    {
        db().exec(u"INSERT INTO BANKAH (BREFNO, BKODU, DOVKOD, TARIH, BA, TUTAR, HESTUR, KODU, ISLEMTUR, KA) "
                  "VALUES (:BREFNO, :BKODU, :DOVKOD, :TARIH, :BA, :TUTAR, :HESTUR, :KODU, '01', 'B')"_s,
                  {{u"BREFNO"_s, nextRef++},
                   {u"BKODU"_s, QString::fromUtf8(bank)},
                   {u"DOVKOD"_s, QString::fromUtf8(currency)},
                   {u"TARIH"_s, platform::civilDateTime(QDate(2024, 1, 1).addDays(day - 1))},
                   {u"BA"_s, QString::fromUtf8(ba)},
                   {u"TUTAR"_s, amount},
                   {u"HESTUR"_s, QString::fromUtf8(hestur)},
                   {u"KODU"_s, QString::fromUtf8(kodu)}});
    }

    static QDateTime day(int d) { return platform::civilDateTime(QDate(2024, 1, 1).addDays(d - 1)); }

    /// Each group as "heading devir: balance balance … = closing".
    static QStringList groups(const QList<treasury::BankStatementGroup> &statement)
    {
        QStringList out;
        for (const auto &group : statement) {
            QString line = group.heading() + u" devir "_s + QString::number(group.devir) + u":"_s;
            for (const auto &row : group.lines)
                line += u" "_s + QString::number(row.bakiye);
            out << line + u" = "_s + QString::number(group.borc()) + u"/"_s + QString::number(group.alacak()) + u"/"_s
                       + QString::number(group.bakiye());
        }
        return out;
    }
};

// Each of the eight link accounts and cost centres, one wrong per case: a
// missing account or centre is refused through the code check, an account
// with sub-accounts through the ledger's check; the kind is the form's.
TEST_P(BankCards, ACardLinksOnlyExistingLeafAccountsAndCentres)
{
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('102'), ('102.01')"_s);
    db().exec(u"INSERT INTO MHMASRAF (MASMERKOD) VALUES ('MM1')"_s);
    session().registry().part<treasury::BankMovementServices>().ledgerAccountCheck = [](core::Session &,
                                                                                        const QString &account) {
        if (account != u"102"_s)
            return true;
        core::UyariGoster(u"Alt seviye hesap kodu giriniz"_s);
        return false;
    };
    const QString missing = u" Kod bulunamadı. Yeni Kayıt?"_s;
    for (const QString &suffix : {u""_s, u"52"_s, u"53"_s, u"55"_s, u"56"_s, u"41"_s, u"92"_s, u"93"_s}) {
        const struct {
            QString column, value, message;
        } cases[] = {
            {u"MUHKODU"_s + suffix, u"109"_s, missing},
            {u"MUHKODU"_s + suffix, u"102"_s, u"Alt seviye hesap kodu giriniz"_s},
            {u"MASMERKOD"_s + suffix, u"MM9"_s, missing},
            {u"MASMERKOD"_s + suffix, u"MM1"_s, QString()},
        };
        for (const auto &c : cases) {
            auto row = card();
            row->fieldByName(u"MUHKODU"_s).setValue(u"102.01"_s);
            row->fieldByName(c.column).setValue(c.value);
            const QString message = refusal([&] { treasury::checkBankCardSave(session(), *row, u"K"_s, nullptr); });
            EXPECT_TRUE(c.message.isEmpty() ? message.isEmpty() : message.endsWith(c.message))
                << qPrintable(c.column + u" "_s + c.value + u": "_s + message);
        }
    }
    auto row = card();
    row->fieldByName(u"BK"_s).setValue(u"B"_s);
    row->fieldByName(u"AKTAR2"_s).setValue(u"E"_s);
    EXPECT_EQ(refusal([&] { treasury::checkBankCardSave(session(), *row, u"R"_s, nullptr); }), QString());
    EXPECT_EQ(row->fieldByName(u"BK"_s).asString(), u"R"_s) << "the kind changed on the screen is undone";
    EXPECT_TRUE(row->fieldByName(u"AKTAR2"_s).isNull());

    auto fresh = card();
    treasury::newBankCard(session(), *fresh, u"K"_s);
    EXPECT_EQ(fresh->fieldByName(u"BK"_s).asString() + fresh->fieldByName(u"DOVKOD"_s).asString(), u"KTL"_s);
}

// A bank movement, a credit-card slip, an expense line, a cheque, a note, a
// cheque or note voucher or a later module's record keeps the card, before
// the delete's transaction and inside it; a card nothing names is logged as
// deleted inside the transaction only, so that a delete that fails leaves
// no log row.
TEST_P(BankCards, ACardThatRecordsNameIsNotDeleted)
{
    const struct {
        const char *name;
        QString sql;
    } users[] = {
        {"a bank movement", u"INSERT INTO BANKAH (BREFNO, BKODU, BA, TUTAR) VALUES (1, 'B1', 'B', 5)"_s},
        {"a credit-card slip", u"INSERT INTO KKM (REFNO, BKODU) VALUES (1, 'B1')"_s},
        {"an expense line", u"INSERT INTO MASRAFH (REFNO, BKODU) VALUES (1, 'B1')"_s},
        {"a cheque", u"INSERT INTO CEKM (EREFNO, BKODU) VALUES (1, 'B1')"_s},
        {"a cheque voucher", u"INSERT INTO CEKB (BOREFNO, BKODU) VALUES (1, 'B1')"_s},
        {"a note", u"INSERT INTO SENM (EREFNO, BKODU) VALUES (1, 'B1')"_s},
        {"a note voucher", u"INSERT INTO SENB (BOREFNO, BKODU) VALUES (1, 'B1')"_s},
    };
    const auto insideTheDelete = [&] {
        try {
            platform::Transaction tx(session().DBConn);
            treasury::writeBankCardDelete(session(), *card());
            tx.commit();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    };
    for (const auto &user : users) {
        db().exec(user.sql);
        EXPECT_EQ(refusal([&] { treasury::checkBankCardDelete(session(), *card()); }),
                  treasury::messages::BankCardHasMovements)
            << user.name;
        EXPECT_EQ(insideTheDelete(), treasury::messages::BankCardHasMovements) << user.name;
        for (const char *table : {"BANKAH", "KKM", "MASRAFH", "CEKM", "CEKB", "SENM", "SENB"})
            db().exec(u"DELETE FROM "_s + QString::fromUtf8(table));
    }
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s), QStringList{u"0"_s});

    QStringList asked;
    session().registry().part<treasury::BankCardUsers>().guards.push_back([&](core::Session &s, const QString &code) {
        asked << code;
        if (asked.size() == 1)
            core::refuse(s, u"Faturada kullanılmış"_s);
    });
    EXPECT_EQ(refusal([&] { treasury::checkBankCardDelete(session(), *card()); }), u"Faturada kullanılmış"_s);
    EXPECT_EQ(refusal([&] { treasury::checkBankCardDelete(session(), *card()); }), QString());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s), QStringList{u"0"_s})
        << "the check before the transaction writes nothing";
    EXPECT_EQ(insideTheDelete(), QString());
    EXPECT_EQ(asked, (QStringList{u"B1"_s, u"B1"_s, u"B1"_s}));
    EXPECT_EQ(rows(u"SELECT TIP, XWHERE, BILGI FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s),
              QStringList{u"D|BKODU='B1'|Banka Kod: B1,Banka Adı: Birinci,Hesap No: H1"_s});
}

// Every writer of a bank row tests the card again under its lock: a card
// deleted since the checks is refused inside the transaction, for either
// card of a transfer pair.
// The database finds a card by its code whatever the case of its letters,
// so every spelling of one code takes the card's one lock.
TEST(BankCardLock, EverySpellingOfACodeNamesOneLock)
{
    using vexa::treasury::bankCardLockName;
    EXPECT_EQ(bankCardLockName(u"ziraat-i1"_s), bankCardLockName(u" ZİRAAT-İ1 "_s));
    EXPECT_EQ(bankCardLockName(u"ışık"_s), bankCardLockName(u"IŞIK"_s));
    EXPECT_NE(bankCardLockName(u"B1"_s), bankCardLockName(u"B2"_s));
}

TEST_P(BankCards, AMovementOnACardThatIsGoneIsRefused)
{
    treasury::BankMovements movements(session());
    const auto written = [&](treasury::BankMovement m) {
        try {
            platform::Transaction tx(session().DBConn);
            if (m.ISLEMTUR.isEmpty())
                movements.insertRow(m);
            else
                movements.writeEntry(m, treasury::BankRow::New);
            tx.commit();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    };
    const struct {
        const char *what;
        QString kind, bank, counterBank, refusal;
    } cases[] = {
        {"a row on a card", {}, u"B1"_s, {}, QString()},
        {"a row on a card that is gone", {}, u"B9"_s, {}, treasury::messages::BankCodeMissing},
        {"a movement on a card", u"40"_s, u"B1"_s, {}, QString()},
        {"a movement on a card that is gone", u"40"_s, u"B9"_s, {}, treasury::messages::BankCodeMissing},
        {"a transfer to a card that is gone", u"33"_s, u"B1"_s, u"B9"_s, treasury::messages::BankCodeMissing},
        {"a transfer between two cards", u"33"_s, u"B2"_s, u"B1"_s, QString()},
    };
    int stored = 0;
    for (const auto &c : cases) {
        treasury::BankMovement m;
        m.BREFNO = c.kind.isEmpty() ? 100 + stored : 0;
        m.ISLEMTUR = c.kind;
        m.BKODU = c.bank;
        m.KHBKODU = c.counterBank;
        m.TARIH = day(1);
        m.TUTAR = m.TUTARTL = 10;
        m.DOVKOD = u"TL"_s;
        m.KA = u"B"_s;
        m.BA = u"B"_s;
        EXPECT_EQ(written(m), c.refusal) << c.what;
        if (c.refusal.isEmpty())
            stored += c.kind == u"33"_s ? 2 : 1;
        EXPECT_EQ(rows(u"SELECT COUNT(*) FROM BANKAH"_s), QStringList{QString::number(stored)}) << c.what;
    }
}

// Another workstation on PostgreSQL: a movement saved while the delete's
// transaction holds the card waits for it and is then refused, and a delete
// made while a movement's save holds the card waits and finds the movement.
// Never a movement on a deleted card, never a log row of a failed delete.
TEST_P(BankCards, AMovementAndTheCardsDeleteWaitForEachOther)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the writes by itself";
    treasury::BankMovement m;
    m.ISLEMTUR = u"40"_s;
    m.BKODU = u"B1"_s;
    m.TARIH = day(1);
    m.TUTAR = m.TUTARTL = 10;
    m.DOVKOD = u"TL"_s;
    m.KA = u"B"_s;
    const auto timed = [&](const std::function<void()> &step) {
        QElapsedTimer timer;
        timer.start();
        QString refused;
        try {
            platform::Transaction tx(session().DBConn);
            step();
            tx.commit();
        } catch (const platform::UserError &e) {
            refused = e.text();
        }
        EXPECT_GE(timer.elapsed(), 300) << "it waited for the other transaction";
        return refused;
    };
    {
        const std::unique_ptr<MemoryDataset> deleted = card();
        vexa::testing::HoldingWorkstation deleting(
            firm().settings(),
            [&](core::Session &s) {
                treasury::writeBankCardDelete(s, *deleted);
                s.DBConn.exec(u"DELETE FROM BANKA WHERE BKODU = 'B1'"_s);
            },
            std::chrono::milliseconds(500));
        treasury::BankMovement saved = m;
        EXPECT_EQ(timed([&] { treasury::BankMovements(session()).writeEntry(saved, treasury::BankRow::New); }),
                  treasury::messages::BankCodeMissing);
    }
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM BANKAH"_s), QStringList{u"0"_s});

    db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, HESAPNO, DOVKOD) VALUES ('B1', 'Birinci', 'B', 'H1', 'TL')"_s);
    db().exec(u"DELETE FROM LOGBILGI"_s);
    {
        vexa::testing::HoldingWorkstation saving(
            firm().settings(),
            [&](core::Session &s) {
                treasury::BankMovement saved = m;
                treasury::BankMovements(s).writeEntry(saved, treasury::BankRow::New);
            },
            std::chrono::milliseconds(500));
        EXPECT_EQ(timed([&] { treasury::writeBankCardDelete(session(), *card()); }),
                  treasury::messages::BankCardHasMovements);
    }
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM BANKAH WHERE BKODU = 'B1'"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s), QStringList{u"0"_s});
}

// The summary's bank and credit-card rows count the card's own bank in its
// own currency only, as absolute sums; the totals add the rows.
TEST_P(BankCards, TheSummaryKeepsToTheCardsBankAndCurrency)
{
    movement("B1", "TL", 1, "B", 100);
    movement("B1", "TL", 2, "B", 50);
    movement("B1", "TL", 3, "A", 30, "ACHS");
    movement("B1", "USD", 3, "B", 999);
    movement("B2", "TL", 3, "B", 777);
    movement("B1", "TL", 4, "A", 20, "AKRK");
    movement("B1", "TL", 5, "B", -7, "BKRK");
    const treasury::BankSummary summary = treasury::bankSummary(session(), u"B1"_s, u"TL"_s);
    EXPECT_EQ(summary.cariHesap.borc, 150);
    EXPECT_EQ(summary.cariHesap.alacak, 30);
    EXPECT_EQ(summary.cariHesap.bakiye(), 120);
    EXPECT_EQ(summary.krediKarti.borc, 7) << "taken as its absolute value";
    EXPECT_EQ(summary.krediKarti.alacak, 20);
    EXPECT_EQ(summary.toplam().borc, 157);
    EXPECT_EQ(summary.toplam().alacak, 50);
    EXPECT_EQ(treasury::bankSummary(session(), {}, u"TL"_s).toplam().borc, 0) << "a card without a code";
}

// The cheque and note rows over items whose state is their latest movement
// (the highest EHREFNO, whatever order the rows came in): received items in
// clearing or collection at the bank of their current voucher, the firm's
// own items drawn on the bank, paid ("FT", "FI") against all of them; the
// card's currency only, the other family's items apart.
TEST_P(BankCards, TheSummaryCountsTheCardsChequesAndNotesByTheirLatestState)
{
    for (const auto family : {treasury::PortfolioFamily::Cheque, treasury::PortfolioFamily::Note}) {
        const treasury::PortfolioTables t = treasury::portfolioTables(family);
        // The notes' amounts are ten times the cheques', to tell the rows apart.
        const double unit = family == treasury::PortfolioFamily::Cheque ? 1 : 10;
        const int base = family == treasury::PortfolioFamily::Cheque ? 0 : 1000;
        const struct {
            int borefno;
            const char *kind, *bank;
        } vouchers[] = {{1, "51", ""}, {2, "53", "B1"}, {3, "53", "B2"}, {4, "52", ""}, {5, "57", "B1"}};
        for (const auto &v : vouchers)
            db().exec(u"INSERT INTO "_s + t.vouchers + u" (BOREFNO, ISLEMTUR, BKODU) VALUES (:B, :K, :BK)"_s,
                      {{u"B"_s, base + v.borefno}, {u"K"_s, QString::fromUtf8(v.kind)}, {u"BK"_s, QString::fromUtf8(v.bank)}});
        const struct {
            double amount;
            const char *own, *bank, *currency;
            // Movements as (EHREFNO, voucher, state), in the order written.
            std::vector<std::tuple<int, int, const char *>> moves;
        } items[] = {
            {100, "", "", "TL", {{1, 1, "PO"}, {2, 2, "TK"}}},             // at B1 for collection
            {200, "", "", "TL", {{3, 1, "PO"}, {4, 2, "BK"}}},             // bounced at B1
            {400, "", "", "USD", {{5, 1, "PO"}, {6, 2, "TK"}}},            // another currency
            {800, "", "", "TL", {{7, 1, "PO"}, {8, 3, "TK"}}},             // at B2
            {1600, "", "", "TL", {{9, 2, "TK"}, {10, 5, "BT"}}},           // collected since
            {3200, "", "", "TL", {{12, 2, "TK"}, {11, 1, "PO"}}},          // dated backwards: TK is latest
            {10, "E", "B1", "TL", {{13, 4, "CI"}, {14, 5, "FT"}}},         // own, paid
            {20, "E", "B1", "TL", {{16, 4, "FI"}, {15, 4, "CI"}}},         // own, returned
            {40, "E", "B1", "TL", {{17, 4, "CI"}}},                        // own, out
            {80, "E", "B1", "USD", {{18, 4, "CI"}, {19, 5, "FT"}}},        // own, another currency
            {160, "E", "B2", "TL", {{20, 4, "CI"}, {21, 5, "FT"}}},        // own, another bank
            {320, "", "B1", "TL", {{22, 4, "FT"}}},                        // drawn on B1, not the firm's
        };
        int erefno = base;
        for (const auto &item : items) {
            ++erefno;
            db().exec(u"INSERT INTO "_s + t.items + u" (EREFNO, FIRCEK, BKODU, TUTAR, DOVKOD) VALUES (:E, :F, :BK, :T, :D)"_s,
                      {{u"E"_s, erefno},
                       {u"F"_s, QString::fromUtf8(item.own)},
                       {u"BK"_s, QString::fromUtf8(item.bank)},
                       {u"T"_s, item.amount * unit},
                       {u"D"_s, QString::fromUtf8(item.currency)}});
            for (const auto &[ehrefno, voucher, state] : item.moves)
                db().exec(u"INSERT INTO "_s + t.movements + u" (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (:H, :E, :B, :S)"_s,
                          {{u"H"_s, base + ehrefno}, {u"E"_s, erefno}, {u"B"_s, base + voucher}, {u"S"_s, QString::fromUtf8(state)}});
        }
    }
    movement("B1", "TL", 1, "B", 5);
    const auto row = [](const treasury::BankSummaryRow &r) -> QString {
        return QString::number(r.borc) + u"/"_s + QString::number(r.alacak) + u"/"_s + QString::number(r.bakiye());
    };
    const treasury::BankSummary tl = treasury::bankSummary(session(), u"B1"_s, u"TL"_s);
    EXPECT_EQ(row(tl.takasCekleri), u"3500/0/3500"_s);
    EXPECT_EQ(row(tl.kesilenCekler), u"30/70/-40"_s);
    EXPECT_EQ(row(tl.takasSenetleri), u"35000/0/35000"_s);
    EXPECT_EQ(row(tl.verilenSenetler), u"300/700/-400"_s);
    EXPECT_EQ(row(tl.toplam()), u"38835/770/38065"_s);
    const treasury::BankSummary usd = treasury::bankSummary(session(), u"B1"_s, u"USD"_s);
    EXPECT_EQ(row(usd.takasCekleri) + u" "_s + row(usd.kesilenCekler), u"400/0/400 80/80/0"_s);
    EXPECT_EQ(row(usd.takasSenetleri) + u" "_s + row(usd.verilenSenetler), u"4000/0/4000 800/800/0"_s);
    const treasury::BankSummary b2 = treasury::bankSummary(session(), u"B2"_s, u"TL"_s);
    EXPECT_EQ(row(b2.takasCekleri) + u" "_s + row(b2.kesilenCekler), u"800/0/800 160/160/0"_s);
}

// A bank code takes the bank card's width wherever a column names the card.
TEST_P(BankCards, EveryColumnNamingABankCardHoldsItsWholeCode)
{
    EXPECT_EQ(rows(u"SELECT DOSYA, SADI, BOY FROM YSAHA WHERE PDOSYA = 'BANKA' AND PSAHA = 'BKODU' AND "
                   "BOY < (SELECT BOY FROM YSAHA WHERE DOSYA = 'BANKA' AND SADI = 'BKODU') ORDER BY DOSYA, SADI"_s),
              QStringList());
}

// Two banks in two currencies: each bank and currency carries in its own
// balance from before the period and runs its own balance; one bank asked
// lists only its groups; an account range narrows the lines, not the carry.
TEST_P(BankCards, TheStatementRunsABalancePerBankAndCurrency)
{
    movement("B1", "TL", 1, "B", 100);
    movement("B1", "TL", 2, "A", 30);
    movement("B1", "USD", 2, "B", 10);
    movement("B2", "USD", 1, "A", 5);
    movement("B1", "TL", 10, "B", 50, "BCHS", "C1");
    movement("B1", "TL", 11, "A", 20, "ACHS", "C2");
    movement("B1", "USD", 10, "A", 4);
    movement("B2", "USD", 12, "B", 8);
    movement("B2", "TL", 12, "B", 3);
    movement("B1", "TL", 40, "B", 1000);

    const treasury::BankStatementRange all{.cariFrom = {}, .cariTo = {}, .from = day(5), .to = day(31), .bankCode = {}};
    EXPECT_EQ(groups(treasury::bankStatement(session(), all)),
              (QStringList{u"(TL) B1,  Birinci devir 70: 120 100 = 50/20/100"_s,
                           u"(USD) B1,  Birinci devir 10: 6 = 0/4/6"_s,
                           u"(TL) B2,  İkinci devir 0: 3 = 3/0/3"_s,
                           u"(USD) B2,  İkinci devir -5: 3 = 8/0/3"_s}));

    treasury::BankStatementRange one = all;
    one.bankCode = u"B2"_s;
    EXPECT_EQ(groups(treasury::bankStatement(session(), one)),
              (QStringList{u"(TL) B2,  İkinci devir 0: 3 = 3/0/3"_s, u"(USD) B2,  İkinci devir -5: 3 = 8/0/3"_s}));

    treasury::BankStatementRange accounts = all;
    accounts.bankCode = u"B1"_s;
    accounts.cariFrom = u"C1"_s;
    accounts.cariTo = u"C1"_s;
    EXPECT_EQ(groups(treasury::bankStatement(session(), accounts)),
              (QStringList{u"(TL) B1,  Birinci devir 70: 120 = 50/0/120"_s, u"(USD) B1,  Birinci devir 10: = 0/0/10"_s}));

    treasury::BankStatementRange early = all;
    early.from = day(1);
    early.to = day(1);
    early.bankCode = u"B1"_s;
    EXPECT_EQ(groups(treasury::bankStatement(session(), early)),
              (QStringList{u"(TL) B1,  Birinci devir 0: 100 = 100/0/100"_s}))
        << "a first movement inside the period carries in nothing";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(BankCards);
