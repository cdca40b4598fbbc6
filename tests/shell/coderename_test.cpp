/*
 * Renames codes through shell::KodDegistir on a test database and checks three things after a
 * call: the returned bool, the exact warnings or questions shown, and the rows left in the tables.
 * The fixture seeds masters and the tables that refer to them, with addRow() taking the columns a
 * row needs from the firm's dictionary, and rename() packs its arguments into a CodeRename. An
 * answer to a question has to be queued in messages before the call that asks it, and takeTexts()
 * empties the record, so a check sees only the texts shown since the last take.
 */
#include "shell/admin/coderules.h"
#include "shell/admin/koddegistir.h"
#include "shell/shellmessages.h"

#include "core/dictionary/tabledictionary.h"
#include "core/history/recordhistory.h"
#include "core/registry/registry.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QMap>

using namespace vexa;
using shell::CodeRename;
using shell::RenameConfirmation;
using shell::RenameScope;
using shell::RenameTarget;

namespace {

// Each target gives the caption, the master table, its key column and, for a code list, the list's
// name. The braces at the end leave that last value empty, so the rename is not tied to one list.
const RenameTarget Account{QStringLiteral("Cari Kod"), QStringLiteral("KART"), QStringLiteral("KODU"), {}};
const RenameTarget District{QStringLiteral("Semt Kod"), QStringLiteral("SEMT"), QStringLiteral("SEMT"), {}};
const RenameTarget County{QStringLiteral("İlçe Kod"), QStringLiteral("ILCE"), QStringLiteral("ILCE"), {}};
const RenameTarget Stock{QStringLiteral("Stok Kod"), QStringLiteral("STOK"), QStringLiteral("STOKKOD"), {}};
const RenameTarget User{QStringLiteral("Kullanıcı Kodu"), QStringLiteral("KULLAN"), QStringLiteral("KNO"), {}};
// A master no table refers to.
const RenameTarget Unreferred{QStringLiteral("Boş Kod"), QStringLiteral("TBOS"), QStringLiteral("KODU"), {}};
// The fourth value narrows the rename twice: in OKOD to the rows whose FALAN is YETKIKODU, and in
// the other tables to the column of that name, so KART.YETKIKODU changes while KART.OZELKOD1 keeps
// the same text.
const RenameTarget AuthorisationCodes{QStringLiteral("Genel Kodlar -> Yetki Kodları"), QStringLiteral("OKOD"),
                                      QStringLiteral("OKOD"), QStringLiteral("YETKIKODU")};

const QString NewExists = QStringLiteral("Belirttiğiniz yeni kod mevcut. Devam edilsin mi?");

class CodeRenameTest : public vexa::testing::SessionTest
{
protected:
    // With Silent, a plain rename that succeeds shows no message. The questions about an existing
    // new code or an unknown old code are still asked, and a false return covers a refused check
    // as well as a declined question.
    bool rename(const RenameTarget &target, const QString &oldCode, const QString &newCode,
                RenameScope scope = RenameScope::Everywhere, const QString &city = {}, const QString &county = {})
    {
        return shell::KodDegistir(session(), CodeRename{target, scope, oldCode, newCode, city, county},
                                  RenameConfirmation::Silent);
    }

    /// The relation rows of a master in the firm's dictionary: each table's
    /// columns that hold its codes.
    QMap<QString, QStringList> referringColumns(const QString &master, const QString &key)
    {
        // A table with several columns for this master becomes one entry with a list, so that
        // addRow can fill all of them in a single row. The names are trimmed because they go
        // straight into SQL and into comparisons with the dictionary's column names.
        QMap<QString, QStringList> columns;
        platform::Query q(db(), QStringLiteral("SELECT DOSYA, SADI FROM YSAHA WHERE PDOSYA = :PDOSYA AND PSAHA = :PSAHA"));
        q.exec({{QStringLiteral("PDOSYA"), master}, {QStringLiteral("PSAHA"), key}});
        while (q.next())
            columns[q.text(QStringLiteral("DOSYA")).trimmed()] << q.text(QStringLiteral("SADI")).trimmed();
        return columns;
    }

    /// One row of `table` whose `codeColumns` hold `code`; every other column
    /// the row needs (key or NOT NULL) holds a value of its type made from `n`.
    void addRow(const QString &table, const QStringList &codeColumns, const QString &code, int n,
                const platform::SqlParams &given = {})
    {
        // names and params grow in step, given values first, because the INSERT pairs the column
        // at position i with the placeholder at position i. Adding to one list without the other
        // shifts the values or breaks the statement.
        const core::TableDictionary t = core::TableDictionary::read(db(), table);
        QStringList names;
        QStringList holders;
        platform::SqlParams params = given;
        for (const platform::SqlParam &p : given)
            names << p.name;
        for (const core::TableDictionary::Column &c : t.columns()) {
            if (names.contains(c.name, Qt::CaseInsensitive))
                continue;
            // Code columns are tested first, so they are filled even where they may be null. A
            // column that is neither required nor a key is left out of the INSERT. Text is made
            // from n and cut to the column: n = 12 gives "R12", but "R1" in a column of size 2,
            // the same as n = 1, so narrow keys need small numbers to stay distinct. Dates and
            // booleans do not vary with n.
            QVariant value;
            if (codeColumns.contains(c.name, Qt::CaseInsensitive))
                value = code;
            else if (!c.required && !t.isKey(c.name))
                continue;
            else if (c.tip == QLatin1Char('F') || c.tip == QLatin1Char('I'))
                value = n;
            else if (c.tip == QLatin1Char('D'))
                value = platform::civilDateTime(QDate(2024, 3, 5));
            else if (c.tip == QLatin1Char('B'))
                value = false;
            else
                value = QStringLiteral("R%1").arg(n).left(c.size > 0 ? c.size : 10);
            names << c.name;
            params.append({c.name, value});
        }
        for (const platform::SqlParam &p : params)
            holders << QLatin1Char(':') + p.name;
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), holders.join(QLatin1Char(','))),
                  params);
    }

    // The code is placed between quotes in the SQL text, so it must hold no quote mark itself.
    int rows(const QString &table, const QString &column, const QString &code)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(table, column, code));
    }

    void addAccount(const QString &code, const QString &name)
    {
        addRow(QStringLiteral("KART"), {QStringLiteral("KODU")}, code, 0, {{QStringLiteral("FIRMA"), name}});
    }

    /// A relation row of the firm's dictionary.
    void addRelation(const QString &table, const QString &column, const QString &master, const QString &key)
    {
        db().exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, TIP, BOY, PDOSYA, PSAHA, DSART) "
                                 "VALUES (:DOSYA, 1, :SADI, 'V', 30, :PDOSYA, :PSAHA, '')"),
                  {{QStringLiteral("DOSYA"), table},
                   {QStringLiteral("SADI"), column},
                   {QStringLiteral("PDOSYA"), master},
                   {QStringLiteral("PSAHA"), key}});
    }
};

// An account's code changes in every column the dictionary says holds one,
// in its history rows, and leaves an event; nothing of the old code stays.
TEST_P(CodeRenameTest, AnAccountCodeChangesInEveryReferringColumnAndItsHistory)
{
    addAccount(QStringLiteral("120"), QStringLiteral("Eski Firma"));
    // Writes a history row while the account still has code 120; the check on KART_LOG further
    // down expects that row under 121.
    core::KayitLogla(session(), QStringLiteral("KART"), platform::SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("120")), {},
                     QStringLiteral("U"), 0);
    const QMap<QString, QStringList> referring = referringColumns(QStringLiteral("KART"), QStringLiteral("KODU"));
    // Without this floor an empty dictionary would leave the loops below with nothing to check,
    // and the column check would pass.
    ASSERT_GE(referring.size(), 20) << "the dictionary names the account code's columns";
    int n = 1;
    for (auto it = referring.cbegin(); it != referring.cend(); ++it)
        addRow(it.key(), it.value(), QStringLiteral("120"), n++);

    // The blanks around both codes must be trimmed before use: the rows hold "120", and the checks
    // look for "121" without the trailing blank.
    ASSERT_TRUE(rename(Account, QStringLiteral(" 120 "), QStringLiteral("121 "))) << qPrintable(messages.lastText());

    // Collects each failing table.column instead of stopping at the first, so one run names them
    // all. A column passes with exactly one row under 121 and none under 120.
    QStringList left;
    for (auto it = referring.cbegin(); it != referring.cend(); ++it)
        for (const QString &column : it.value())
            if (rows(it.key(), column, QStringLiteral("121")) != 1 || rows(it.key(), column, QStringLiteral("120")) != 0)
                left << it.key() + QLatin1Char('.') + column;
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(text(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU = '121'")), QStringLiteral("Eski Firma"));
    EXPECT_EQ(rows(QStringLiteral("KART"), QStringLiteral("KODU"), QStringLiteral("120")), 0);
    EXPECT_EQ(rows(QStringLiteral("KART_LOG"), QStringLiteral("KODU"), QStringLiteral("121")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT DOSYA || ' ' || TIP || ' ' || XWHERE || ' ' || XSET || ' ' || KULNO FROM LOGBILGI")),
              QStringLiteral("KART K 120 121 7"));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// Onto an existing code the rename asks; "Hayır" keeps both, "Evet" keeps
// one account with the old account's data, and the new one's own answers go.
TEST_P(CodeRenameTest, RenamingOntoAnExistingAccountMergesAfterTheQuestion)
{
    addAccount(QStringLiteral("120"), QStringLiteral("Eski Firma"));
    addAccount(QStringLiteral("121"), QStringLiteral("Yeni Firma"));
    addRow(QStringLiteral("KARTSORU"), {QStringLiteral("KODU")}, QStringLiteral("120"), 1, {{QStringLiteral("SORUKOD"), QStringLiteral("S120")}});
    addRow(QStringLiteral("KARTSORU"), {QStringLiteral("KODU")}, QStringLiteral("121"), 2, {{QStringLiteral("SORUKOD"), QStringLiteral("S121")}});
    // CARIHAR is the contrast to KARTSORU: its rows of both accounts are kept, so 1 + 1 = 2 rows
    // stand under code 121 after the merge.
    addRow(QStringLiteral("CARIHAR"), {QStringLiteral("KODU")}, QStringLiteral("120"), 1);
    addRow(QStringLiteral("CARIHAR"), {QStringLiteral("KODU")}, QStringLiteral("121"), 2);

    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(rename(Account, QStringLiteral("120"), QStringLiteral("121")));
    EXPECT_EQ(messages.takeTexts(), QStringList{NewExists});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART")), 2);
    EXPECT_EQ(rows(QStringLiteral("CARIHAR"), QStringLiteral("KODU"), QStringLiteral("120")), 1);

    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(rename(Account, QStringLiteral("120"), QStringLiteral("121"))) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), QStringList{NewExists});
    // The surviving account combines the new key with the old account's data: 121 with Eski Firma.
    // The row that had 121 before, Yeni Firma, is gone.
    EXPECT_EQ(text(QStringLiteral("SELECT KODU || ' ' || FIRMA FROM KART")), QStringLiteral("121 Eski Firma"));
    EXPECT_EQ(text(QStringLiteral("SELECT KODU || ' ' || SORUKOD FROM KARTSORU")), QStringLiteral("121 S120"));
    EXPECT_EQ(rows(QStringLiteral("CARIHAR"), QStringLiteral("KODU"), QStringLiteral("121")), 2);
}

// Two accounts that would share an address code or both keep notes are
// not merged.
TEST_P(CodeRenameTest, AccountsThatWouldCollideAreNotMerged)
{
    addAccount(QStringLiteral("120"), QStringLiteral("Eski"));
    addAccount(QStringLiteral("121"), QStringLiteral("Yeni"));
    // Once merged, both rows would read 121 / MERKEZ, so the two addresses could no longer be told
    // apart by their code.
    for (const char *code : {"120", "121"})
        addRow(QStringLiteral("KARTADRES"), {QStringLiteral("KODU")}, QLatin1String(code), 1, {{QStringLiteral("ADRESKOD"), QStringLiteral("MERKEZ")}});
    EXPECT_FALSE(rename(Account, QStringLiteral("120"), QStringLiteral("121")));
    // The new code follows the sentence without a space. This is the sole text, so the collision
    // is found before the question about the existing code is asked.
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Aynı adres kodlu kartları var, düzeltiniz121")});

    // With the addresses gone, the notes added next are what is left to refuse the merge.
    db().exec(QStringLiteral("DELETE FROM KARTADRES"));
    for (const char *code : {"120", "121"})
        addRow(QStringLiteral("NOTYAZ"), {QStringLiteral("YAZIKODU")}, QLatin1String(code), 1);
    EXPECT_FALSE(rename(Account, QStringLiteral("120"), QStringLiteral("121")));
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::BothCardsHaveNotes});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART")), 2);
}

// The rename is one transaction: a statement that fails after three
// columns have changed leaves every column, the master and the event log
// as they were.
TEST_P(CodeRenameTest, AFailureInTheFourthUpdateLeavesEverything)
{
    addAccount(QStringLiteral("120"), QStringLiteral("Eski"));
    // Clears the real relations of KART, so that the five tables below are the only ones the
    // dictionary ties to an account code.
    db().exec(QStringLiteral("DELETE FROM YSAHA WHERE PDOSYA = 'KART'"));
    for (const char *table : {"TREF1", "TREF2", "TREF3", "TREF4", "TREF5"}) {
        // The fourth holds the new code under a unique key already.
        createTable(QLatin1String(table), QLatin1String(table) == QLatin1String("TREF4") ? QStringLiteral("KODU V 20 key")
                                                                                      : QStringLiteral("KODU V 20"));
        addRelation(QLatin1String(table), QStringLiteral("KODU"), QStringLiteral("KART"), QStringLiteral("KODU"));
        db().exec(QStringLiteral("INSERT INTO %1 (KODU) VALUES ('120')").arg(QLatin1String(table)));
    }
    // TREF4 now holds 120 and 121 under a key, so changing 120 to 121 there violates it. KART
    // itself has no 121, so no question comes first and the failure arises in the updates.
    db().exec(QStringLiteral("INSERT INTO TREF4 (KODU) VALUES ('121')"));

    EXPECT_FALSE(rename(Account, QStringLiteral("120"), QStringLiteral("121")));
    EXPECT_TRUE(messages.lastText().startsWith(shell::messages::RenameFailed)) << qPrintable(messages.lastText());
    for (const char *table : {"TREF1", "TREF2", "TREF3", "TREF5"})
        EXPECT_EQ(rows(QLatin1String(table), QStringLiteral("KODU"), QStringLiteral("120")), 1) << table;
    EXPECT_EQ(rows(QStringLiteral("KART"), QStringLiteral("KODU"), QStringLiteral("120")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI")), 0);
}

// A district's name is unique only within its city and county, a county's
// within its city: only the rows of that city (and county) change, in the
// master and in every table that keeps the city beside the code. A table
// that keeps no county cannot tell the districts apart and keeps its own.
TEST_P(CodeRenameTest, DistrictsAndCountiesRenameOnlyInTheirCity)
{
    // No code column is named, as all four values are given. The place names go through fromUtf8
    // because they hold letters such as Ç and İ, whose UTF-8 bytes would be garbled if read as
    // Latin-1.
    const auto account = [&](const char *code, const char *district, const char *county, const char *city) {
        addRow(QStringLiteral("KART"), {}, QString(), 0,
               {{QStringLiteral("KODU"), QLatin1String(code)},
                {QStringLiteral("SEMT"), QString::fromUtf8(district)},
                {QStringLiteral("ILCE"), QString::fromUtf8(county)},
                {QStringLiteral("SEHIR"), QString::fromUtf8(city)}});
    };
    db().exec(QStringLiteral("INSERT INTO SEMT (SEMT, ILCE, SEHIR) VALUES ('MERKEZ', 'ÇANKAYA', 'ANKARA')"));
    db().exec(QStringLiteral("INSERT INTO ILCE (ILCE, SEHIR) VALUES ('ÇANKAYA', 'ANKARA')"));
    // K1 matches in district, county and city. K2 differs only in the county and K3 only in the
    // city, so each of these two fails one condition of the district rename.
    account("K1", "MERKEZ", "ÇANKAYA", "ANKARA");
    account("K2", "MERKEZ", "KEÇİÖREN", "ANKARA");
    account("K3", "MERKEZ", "ÇANKAYA", "İZMİR");
    addRow(QStringLiteral("PERS"), {QStringLiteral("SEMT")}, QStringLiteral("MERKEZ"), 1, {{QStringLiteral("SEHIR"), QStringLiteral("ANKARA")}});

    EXPECT_FALSE(rename(District, QStringLiteral("MERKEZ"), QStringLiteral("KIZILAY"), RenameScope::District, QStringLiteral("ANKARA")));
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::CountyCodeMissing});
    ASSERT_TRUE(rename(District, QStringLiteral("MERKEZ"), QStringLiteral("KIZILAY"), RenameScope::District, QStringLiteral("ANKARA"),
                       QStringLiteral("ÇANKAYA")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT SEMT FROM SEMT")), QStringLiteral("KIZILAY"));
    EXPECT_EQ(text(QStringLiteral("SELECT KODU FROM KART WHERE SEMT = 'KIZILAY'")), QStringLiteral("K1"));
    // The two left are K2, in another county, and K3, in another city.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE SEMT = 'MERKEZ'")), 2);
    EXPECT_EQ(rows(QStringLiteral("PERS"), QStringLiteral("SEMT"), QStringLiteral("MERKEZ")), 1);

    ASSERT_TRUE(rename(County, QStringLiteral("ÇANKAYA"), QStringLiteral("YENİMAHALLE"), RenameScope::County, QStringLiteral("ANKARA")))
        << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM ILCE")), QStringLiteral("YENİMAHALLE"));
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM SEMT")), QStringLiteral("YENİMAHALLE"));
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM KART WHERE KODU = 'K1'")), QStringLiteral("YENİMAHALLE"));
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM KART WHERE KODU = 'K3'")), QStringLiteral("ÇANKAYA"));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// The checks run before anything is read or written, in this order, each
// with its warning.
TEST_P(CodeRenameTest, RefusedRenamesChangeNothing)
{
    db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI) VALUES ('5', 'Beş')"));
    // The table exists with a key, but no YSAHA row points to it, so there is no referring column
    // to change.
    createTable(QStringLiteral("TBOS"), QStringLiteral("KODU V 20 key"));
    // A rule gets a code and returns the warning that refuses it, or nullopt to let it pass. It is
    // registered for KART, so it concerns the Account cases and not those of KULLAN.
    session().registry().part<shell::CodeRules>().registerRule(QStringLiteral("KART"), [](const QString &code) {
        return code.contains(QLatin1Char('/')) ? std::optional<QString>(QStringLiteral("Kartın kuralı")) : std::nullopt;
    });
    // No account is added in this test, so the Account cases also show that their check comes
    // before the one for an unknown old code. The pairs abc / ABC and istanbul / İSTANBUL count as
    // the same code: blanks are trimmed and case is folded the Turkish way, where i pairs with İ.
    const struct
    {
        RenameTarget target;
        const char *oldCode;
        const char *newCode;
        QString message;
    } cases[] = {
        {Account, "  ", "121", shell::messages::OldCodeMissing},
        {Account, "120", " ", shell::messages::NewCodeMissing},
        {Account, "abc", "ABC", shell::messages::SameCode},
        {Account, " istanbul", "İSTANBUL ", shell::messages::SameCode},
        {User, "99", "98", shell::messages::NoNinetyNine},
        {User, "5", "99", shell::messages::NoNinetyNine},
        {User, "5", "a b", QStringLiteral("Boşluk kullanmayınız")},
        {Account, "120", "A/1", QStringLiteral("Kartın kuralı")},
        {Unreferred, "B1", "B2", shell::messages::NothingRenamed},
    };
    // takeTexts() empties the record in each round, so a case that shows two warnings fails and
    // nothing carries over into the next. The old codes are plain ASCII and can be read as
    // Latin-1; the new ones include İ and need UTF-8.
    for (const auto &c : cases) {
        EXPECT_FALSE(rename(c.target, QLatin1String(c.oldCode), QString::fromUtf8(c.newCode))) << c.oldCode << " " << c.newCode;
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message}) << c.oldCode << " " << c.newCode;
    }
    EXPECT_EQ(text(QStringLiteral("SELECT KNO FROM KULLAN WHERE ADI = 'Beş'")), QStringLiteral("5"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI")), 0);
}

// A stock code merges with its units; the price-update tool's lines keep the
// code they were made for.
TEST_P(CodeRenameTest, AStockCodeMergesWithItsUnitsAndLeavesThePriceUpdateLines)
{
    db().exec(QStringLiteral("INSERT INTO FGUNCELLEH (REFNO, STOKKOD) VALUES (1, 'S1')"));
    for (const char *code : {"S1", "S2"})
        addRow(QStringLiteral("STOK"), {QStringLiteral("STOKKOD")}, QLatin1String(code), 1);
    // The two units differ, so the result tells them apart: ADET comes from S1 and has to survive,
    // KG from S2 and has to go.
    addRow(QStringLiteral("STOKBIRIM"), {QStringLiteral("STOKKOD")}, QStringLiteral("S1"), 1, {{QStringLiteral("BIRIM"), QStringLiteral("ADET")}});
    addRow(QStringLiteral("STOKBIRIM"), {QStringLiteral("STOKKOD")}, QStringLiteral("S2"), 1, {{QStringLiteral("BIRIM"), QStringLiteral("KG")}});
    addRow(QStringLiteral("STOKHAR"), {QStringLiteral("STOKKOD")}, QStringLiteral("S1"), 1);

    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(rename(Stock, QStringLiteral("S1"), QStringLiteral("S2"))) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT STOKKOD || ' ' || BIRIM FROM STOKBIRIM")), QStringLiteral("S2 ADET"));
    EXPECT_EQ(rows(QStringLiteral("STOKHAR"), QStringLiteral("STOKKOD"), QStringLiteral("S2")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT STOKKOD FROM FGUNCELLEH")), QStringLiteral("S1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI")), 0) << "only accounts and personnel leave an event";
}

// A code of a code list changes in its list only: the columns of other
// lists and the other lists' codes of the same text stay. A code the master
// lacks is asked about and then only re-pointed.
TEST_P(CodeRenameTest, ACodeListCodeChangesWithinItsListOnly)
{
    // The same text Y1 stands in two lists, so a rename that matched on the OKOD column alone
    // would change both rows.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', 'Y1'), ('CARIHAR', 'Y1')"));
    addRow(QStringLiteral("KART"), {QStringLiteral("YETKIKODU"), QStringLiteral("OZELKOD1")}, QStringLiteral("Y1"), 1);
    addRow(QStringLiteral("CARIHAR"), {QStringLiteral("YETKIKODU"), QStringLiteral("OZELKOD")}, QStringLiteral("Y1"), 1);

    ASSERT_TRUE(rename(AuthorisationCodes, QStringLiteral("Y1"), QStringLiteral("Y2"))) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FALAN || ' ' || OKOD FROM OKOD WHERE OKOD = 'Y2'")), QStringLiteral("YETKIKODU Y2"));
    EXPECT_EQ(text(QStringLiteral("SELECT FALAN FROM OKOD WHERE OKOD = 'Y1'")), QStringLiteral("CARIHAR"));
    EXPECT_EQ(text(QStringLiteral("SELECT YETKIKODU || ' ' || OZELKOD1 FROM KART")), QStringLiteral("Y2 Y1"));
    EXPECT_EQ(text(QStringLiteral("SELECT YETKIKODU || ' ' || OZELKOD FROM CARIHAR")), QStringLiteral("Y2 Y1"));

    // No list holds Y9 and no answer is queued, so the question goes unconfirmed and the rename
    // returns false.
    EXPECT_FALSE(rename(AuthorisationCodes, QStringLiteral("Y9"), QStringLiteral("Y3")));
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::OldCodeNotFound});
    messages.answer(core::mesajSonucu::Evet);
    // Gives the rename something to re-point: an account that carries Y9 although the list has no
    // such code.
    db().exec(QStringLiteral("UPDATE KART SET YETKIKODU = 'Y9'"));
    ASSERT_TRUE(rename(AuthorisationCodes, QStringLiteral("Y9"), QStringLiteral("Y3"))) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT YETKIKODU FROM KART")), QStringLiteral("Y3"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE OKOD = 'Y3'")), 0);
}

VEXA_INSTANTIATE_BACKENDS(CodeRenameTest);

} // namespace
