/*
 * Covers what happens to an account movement between entry and storage: the checks that refuse it,
 * the values the save puts right, and the recomputation of the local amount. Tests take a ready
 * entry of kind F (plain), D (transfer) or N (cash), change a detail, and save it through
 * AccountMovements. A refusal is judged by its text and by unchanged tables, a success by the
 * stored column. The outcomes rest on the code tables, the rate and the existing movement that the
 * fixture prepares.
 */
#include "tests/accounts/accountmovementtest.h"

#include "accounts/accountsmessages.h"

#include <functional>
#include <gtest/gtest.h>

using vexa::accounts::AccountMovement;
using vexa::accounts::AccountMovements;

namespace {

// Follows the code that was not found, as in "C9" and then this text. It is a question, so the
// tests must have an answer ready.
const QString NotFound = QStringLiteral("\n\n Kod bulunamadı. Yeni Kayıt?");

/// The code tables the movement's checks read: expense codes (M1 with the
/// sub-code M11), ledger accounts (600 with the sub-account 600.01), cost
/// centres (MM) and projects (12).
class MovementChecks : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("KASAMASRAF"), {{QStringLiteral("MASKOD"), QLatin1Char('V'), 20}, {QStringLiteral("USTMASKOD"), QLatin1Char('V'), 20}},
                    {QStringLiteral("MASKOD")});
        defineTable(QStringLiteral("MHHESAPPLAN"), {{QStringLiteral("HESAPKODU"), QLatin1Char('V'), 30}}, {QStringLiteral("HESAPKODU")});
        defineTable(QStringLiteral("MHMASRAF"), {{QStringLiteral("MASMERKOD"), QLatin1Char('V'), 20}}, {QStringLiteral("MASMERKOD")});
        createTable(QStringLiteral("MHHESAPPLANVIEW"), QStringLiteral("HESAPKODU V 30, ALT V 1"));
        createTable(QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO F 0"));
        createTableOnce(QStringLiteral("MHFISM"), QStringLiteral("FISNO F 0"));
        // M11 names M1 as its parent, which makes M1 a code with sub-codes and M11 one of the
        // lowest level.
        db().exec(QStringLiteral("INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('M1', NULL), ('M11', 'M1')"));
        db().exec(QStringLiteral("INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('600'), ('600.01')"));
        // The mark in ALT tells the levels apart: 600.01 has it and may be used in a movement, 600
        // has none and is refused.
        db().exec(QStringLiteral("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, ALT) VALUES ('600', ''), ('600.01', 'X')"));
        db().exec(QStringLiteral("INSERT INTO MHMASRAF (MASMERKOD) VALUES ('MM')"));
        db().exec(QStringLiteral("INSERT INTO TEKPROJE (PRJNO) VALUES (12)"));
        db().exec(QStringLiteral("INSERT INTO MHFISM (FISNO) VALUES (9)"));
        // The only rate added here is USD at 32 on 5 March, so 100 USD on that day are 3200 in
        // local currency.
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :D, 32)"), {{QStringLiteral("D"), day(3, 5)}});
        // A movement of document "E-1" on C3 that a new one may not repeat.
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, KA, CEVRAK, KHREFNO) VALUES (900, 'C3', 'C', 'E-1', 0)"));
        // With this setting a movement that is already posted to a ledger voucher stops the save.
        setParameter(QStringLiteral("MUH_ENT_KONT"), QStringLiteral("İşlemi durdur"));
    }
};

TEST_P(MovementChecks, EachCheckStopsTheSaveWithItsMessageInOrder)
{
    using Change = std::function<void(AccountMovement &)>;
    // A row starts from an entry that would be accepted and spoils it in the way its name says.
    // Some values are chosen for their edge: 0.004 is not zero but shows as 0,00, and "C1 "
    // differs from C1 by a trailing blank yet is the same account.
    const struct
    {
        const char *name;
        QString kind;
        Change change;
        QStringList shown;
    } cases[] = {
        {"date outside the period", "F", [](AccountMovement &m) { m.HTARIH = vexa::platform::civilDateTime(QDate(2023, 12, 31)); },
         {"Dönem dışı, işlem yapamazsınız"}},
        {"authorisation code not the user's", "F", [](AccountMovement &m) { m.YETKIKODU = "Y1"; }, {"Bu işlemi yapmaya yetkiniz yoktur"}},
        {"unknown kind", "F", [](AccountMovement &m) { m.ICINSI = "K"; }, {vexa::accounts::messages::WrongKind}},
        {"another source", "F", [](AccountMovement &m) { m.KA = "F"; }, {vexa::accounts::messages::OtherSource}},
        {"a voucher line", "F", [](AccountMovement &m) { m.CFISNO = 4; }, {vexa::accounts::messages::OtherSourceVoucher}},
        {"document number taken", "F", [](AccountMovement &m) { m.CEVRAK = "E-1"; }, {"Aynı evrak no mevcut"}},
        {"no amount", "F", [](AccountMovement &m) { m.TUTAR = 0; }, {vexa::accounts::messages::MissingInformation}},
        {"an amount that shows as 0,00", "F", [](AccountMovement &m) { m.TUTAR = m.TUTARTL = 0.004; }, {vexa::accounts::messages::MissingInformation}},
        {"foreign amount on a day without a rate", "F",
         [](AccountMovement &m) { m.DOVKOD = "EUR"; m.TUTARTL = 0; }, {vexa::accounts::messages::MissingInformation}},
        {"no currency", "F", [](AccountMovement &m) { m.DOVKOD.clear(); }, {vexa::accounts::messages::MissingInformation}},
        {"debit or credit", "F", [](AccountMovement &m) { m.BA = "X"; }, {vexa::accounts::messages::WrongSide}},
        {"unknown account", "F", [](AccountMovement &m) { m.KODU = "C9"; }, {"C9" + NotFound}},
        {"transfer without counter account", "D", [](AccountMovement &m) { m.KHKODU.clear(); }, {vexa::accounts::messages::CounterAccountMissing}},
        {"transfer to itself", "D", [](AccountMovement &m) { m.KHKODU = "C1 "; }, {vexa::accounts::messages::CounterAccountSame}},
        {"unknown counter account", "D", [](AccountMovement &m) { m.KHKODU = "C8"; }, {"C8" + NotFound}},
        {"counter account on a cash movement", "N", [](AccountMovement &m) { m.KHKODU = "C2"; }, {vexa::accounts::messages::CounterAccountNotTaken}},
        {"unknown expense code", "F", [](AccountMovement &m) { m.MASKOD = "M9"; }, {"M9" + NotFound}},
        {"expense code with sub-codes", "N", [](AccountMovement &m) { m.MASKOD = "M1"; }, {"Alt seviye masraf kodu giriniz"}},
        {"unknown project", "F", [](AccountMovement &m) { m.PRJNO = 77; }, {"Proje no bulunamadı"}},
        {"cash without cash box", "N", [](AccountMovement &m) { m.KASAKOD.clear(); }, {vexa::accounts::messages::CashBoxMissing}},
        {"cash box not the user's", "N", [](AccountMovement &m) { m.KASAKOD = "MERKEZ"; }, {"Bu kasa kodu için yetkiniz yoktur"}},
        {"posted movement", "F", [](AccountMovement &m) { m.MHFISNO = 9; }, {vexa::accounts::messages::PostedVoucher}},
        {"unknown ledger account", "F", [](AccountMovement &m) { m.MUHKODU = "999"; }, {"999" + NotFound}},
        {"ledger account with sub-accounts", "F", [](AccountMovement &m) { m.MUHKODU = "600"; },
         {"Alt seviye hesap kodu giriniz\r\n600"}},
        {"unknown cost centre", "F", [](AccountMovement &m) { m.MASMERKOD = "XX"; }, {"XX" + NotFound}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AccountMovement m = entry(c.kind);
        c.change(m);
        // Prepared anew in each round, because an unknown code asks whether to create it. The No
        // leaves it unknown, and the save has to stop.
        messages.answer(vexa::core::mesajSonucu::Hayir);
        EXPECT_FALSE(AccountMovements(session()).save(m));
        // The expected list has one text in every row, so a save that went on to complain about
        // something else after its first refusal would fail here.
        EXPECT_EQ(messages.takeTexts(), c.shown);
        // The one row is movement 900 from SetUp. As nothing of a refused save may stay, the count
        // holds for all rounds, and the cash table remains empty.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KASAH")), 0);
    }
}

TEST_P(MovementChecks, WhatPassesIsNormalisedAsItIsSaved)
{
    using Change = std::function<void(AccountMovement &)>;
    // A stored "-" stands for an empty column. M9 and MERKEZ are refused in the test above where
    // they apply; here they belong to a kind or side that does not take them, so they must be
    // dropped before they are checked.
    const struct
    {
        const char *name;
        QString kind;
        Change change;
        QString column, stored;
    } cases[] = {
        {"local amount follows the amount", "F", [](AccountMovement &m) { m.TUTARTL = 5; }, "TUTARTL", "100"},
        {"debit or credit trimmed", "F", [](AccountMovement &m) { m.BA = " A "; }, "BA", "A"},
        {"expense code dropped on a credit", "F", [](AccountMovement &m) { m.BA = "A"; m.MASKOD = "M9"; }, "MASKOD", "-"},
        {"expense code dropped on a transfer", "D", [](AccountMovement &m) { m.MASKOD = "M9"; }, "MASKOD", "-"},
        {"expense code of the lowest level kept", "N", [](AccountMovement &m) { m.MASKOD = "M11"; }, "MASKOD", "M11"},
        {"cash box dropped on a plain movement", "F", [](AccountMovement &m) { m.KASAKOD = "MERKEZ"; }, "KASAKOD", "-"},
        {"foreign amount kept", "F", [](AccountMovement &m) { m.DOVKOD = "USD"; m.TUTARTL = 3200; }, "TUTARTL", "3200"},
        {"document numbers of X repeat freely", "F", [](AccountMovement &m) { m.CEVRAK = "XXXXXXXXXX"; }, "CEVRAK", "XXXXXXXXXX"},
        {"transfer mark cleared", "F", [](AccountMovement &m) { m.AKTAR2 = "E"; }, "AKTAR2", "-"},
        {"ledger codes of the lowest level kept", "F", [](AccountMovement &m) { m.MUHKODU = "600.01"; m.MASMERKOD = "MM"; }, "MUHKODU", "600.01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AccountMovement m = entry(c.kind);
        c.change(m);
        // Stops at a failed save, since the lookup below needs the key that save() writes into the
        // movement.
        ASSERT_TRUE(AccountMovements(session()).save(m)) << qPrintable(messages.lastText());
        EXPECT_EQ(column(m.CREFNO, c.column), c.stored);
        EXPECT_EQ(messages.takeTexts(), QStringList());
    }
}

TEST_P(MovementChecks, TheDocumentNumberMayRepeatOnlyOnTheMovementsOwnCounter)
{
    // The second save of the same object finds V-1 on two stored rows, the movement and its
    // counter, and must count neither as a duplicate. A separate movement with that number is
    // refused.
    AccountMovement m = entry(QStringLiteral("D"));
    m.CEVRAK = QStringLiteral("V-1");
    ASSERT_TRUE(AccountMovements(session()).save(m)) << qPrintable(messages.lastText());
    ASSERT_TRUE(AccountMovements(session()).save(m)) << "its counter carries the same number";

    AccountMovement other = entry(QStringLiteral("F"));
    other.CEVRAK = QStringLiteral("V-1");
    EXPECT_FALSE(AccountMovements(session()).save(other));
    EXPECT_EQ(messages.lastText(), "Aynı evrak no mevcut");
}

TEST_P(MovementChecks, TheLocalAmountFollowsAmountCurrencyAndDate)
{
    // An empty code and "tl " are taken as local currency, so the amount of 100 is copied. USD on
    // the 5th gives 100 * 32 = 3200. On the 6th there is no rate, and the one of the day before is
    // not carried over: the result is 0.
    const struct
    {
        const char *currency;
        int dayOfMonth;
        double local;
    } cases[] = {{"TL", 5, 100}, {"tl ", 5, 100}, {"", 5, 100}, {"USD", 5, 3200}, {"USD", 6, 0}, {"EUR", 5, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.dayOfMonth));
        AccountMovement m = entry(QStringLiteral("F"));
        m.DOVKOD = QLatin1String(c.currency);
        m.HTARIH = day(3, c.dayOfMonth);
        // An impossible start value, so that an expected 0 proves that the field was written.
        m.TUTARTL = -1;
        vexa::accounts::recomputeLocalAmount(session(), m);
        EXPECT_EQ(m.TUTARTL, c.local);
    }

    // On a record being edited, as the form's change handlers call it.
    vexa::platform::MemoryDataset record;
    // The record gets just the amount, local amount, currency and date. The entry has more fields
    // than that, so toRecord() must manage without a column for the rest.
    for (const char *name : {"TUTAR", "TUTARTL"})
        record.addField(QLatin1String(name), vexa::platform::FieldType::Float);
    record.addField(QStringLiteral("DOVKOD"), vexa::platform::FieldType::Text, 3);
    record.addField(QStringLiteral("HTARIH"), vexa::platform::FieldType::DateTime);
    record.open();
    record.append();
    entry(QStringLiteral("F")).toRecord(record);
    // The entry's amount is 100 and its date has the USD rate, so switching the currency is enough
    // to expect 3200.
    record.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("USD"));
    vexa::accounts::recomputeLocalAmount(session(), record);
    EXPECT_EQ(record.fieldByName(QStringLiteral("TUTARTL")).asFloat(), 3200);
    // Posting ends the edit, so the call below meets a record that is no longer open for changes.
    record.post();
    vexa::accounts::recomputeLocalAmount(session(), record); // browsing: nothing changes
    EXPECT_EQ(record.fieldByName(QStringLiteral("TUTARTL")).asFloat(), 3200);
}

VEXA_INSTANTIATE_BACKENDS(MovementChecks);

} // namespace
