/*
 * Drives cheque and note vouchers through create, save, re-save and delete, and compares the
 * portfolio tables and the account, bank and cash ledgers after each step. An item's state is that
 * of its latest movement, so most tests first build a history with move or through and then try
 * one more voucher on it. A line with an item number moves an existing item; a line without one
 * creates an item. computeTotals runs before a save, since the header's sums are what gets posted.
 * Refusals are checked twice, by the message and by a snapshot of the tables that must stay equal.
 */
#include "tests/accounts/accountmovementtest.h"

#include "accounts/movements/bankaccountrows.h"
#include "ledger/bankmovementchecks.h"
#include "core/dictionary/fielddictionary.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"
#include "treasury/cheques/portfoliovoucher.h"

#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using vexa::treasury::PortfolioFamily;
using vexa::treasury::PortfolioLine;
using vexa::treasury::PortfolioLineField;
using vexa::treasury::PortfolioVoucher;
using namespace Qt::StringLiterals;
namespace platform = vexa::platform;

namespace {

const PortfolioFamily Cheque = PortfolioFamily::Cheque;
const PortfolioFamily Note = PortfolioFamily::Note;

/// The banks B1 and B2 in TL and BU in USD, the accounts C1 to C3, the cash
/// desks KASA and MERKEZ, working date 1 March 2024, and a ledger that stops
/// changes to a posted voucher (ledger voucher 9 exists).
class PortfolioVoucherTest : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        // Both registrations go into this session's registry, so a test that opens another session
        // has to register there what it needs.
        vexa::accounts::registerTreasuryAccountRows(session().registry());
        vexa::ledger::registerBankMovementChecks(session().registry());
        // Due dates in these tests are counted from this day, so the results do not depend on the
        // day they run.
        session().Bugun = Today;
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, HESAPNO, DOVKOD) VALUES ('B1', 'Birinci', 'B', 'TR01', 'TL'), "
                  "('B2', 'İkinci', 'B', 'TR02', 'TL'), ('BU', 'Dolar', 'B', 'US01', 'USD')"_s);
        createTableOnce(u"MHFISM"_s, u"FISNO F 0"_s);
        // The "posted" case of the save checks sets MHFISNO to 9 and needs this row to exist.
        db().exec(u"INSERT INTO MHFISM (FISNO) VALUES (9)"_s);
        setParameter(u"MUH_ENT_KONT"_s, u"İşlemi durdur"_s);
    }

    static inline const QDate Today{2024, 3, 1};

    /// A voucher of `kind` with the party its header asks for (C1, B1).
    std::unique_ptr<PortfolioVoucher> voucher(const QString &kind, PortfolioFamily family = Cheque)
    {
        auto v = std::make_unique<PortfolioVoucher>(session(), family);
        v->create(kind);
        // Only the party the kind asks for is filled in. Helpers and tests rely on this: a
        // non-empty KODU or BKODU means that the kind uses it and that it may be replaced.
        const auto *k = v->kind();
        if (k->header == vexa::treasury::VoucherHeaderCode::Account)
            v->header.KODU = u"C1"_s;
        if (k->header == vexa::treasury::VoucherHeaderCode::Bank)
            v->header.BKODU = u"B1"_s;
        return v;
    }

    /// A new item of `amount` TL due in `days` days.
    static PortfolioLine item(double amount, int days = 30, bool own = false)
    {
        // EREFNO is not set here, which is what makes the line a new item for the save.
        PortfolioLine l;
        l.FIRCEK = own ? u"E"_s : u"H"_s;
        l.BORCLU = u"Borçlu"_s;
        // Built from the amount, so 100 gives "N-100" and items of one amount share their number.
        l.CEKNO = u"N-"_s + QString::number(amount);
        l.VADE = Today.addDays(days);
        l.TUTAR = amount;
        l.DOVKOD = u"TL"_s;
        if (own)
            l.BKODU = u"B1"_s;
        return l;
    }

    /// An item as the pick list gives it: its stored fields, its portfolio number.
    PortfolioLine picked(double erefno, PortfolioFamily family = Cheque)
    {
        PortfolioLine l;
        platform::Query q(db(), u"SELECT * FROM "_s + tables(family).items + u" WHERE EREFNO = :E"_s);
        q.exec({{u"E"_s, erefno}});
        // EXPECT rather than ASSERT, because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(q.next());
        // The item number is what ties the line to the stored item; the fields copied below come
        // from that item's row.
        l.EREFNO = erefno;
        l.FIRCEK = q.text(u"FIRCEK"_s);
        l.BKODU = q.text(u"BKODU"_s);
        l.VADE = q.dateTime(u"VADE"_s).date();
        l.TUTAR = q.number(u"TUTAR"_s);
        l.TUTARTL = q.number(u"TUTARTL"_s);
        l.DOVKOD = q.text(u"DOVKOD"_s);
        return l;
    }

    static vexa::treasury::PortfolioTables tables(PortfolioFamily family) { return vexa::treasury::portfolioTables(family); }

    /// Saves `v`; the message told when it is refused.
    ::testing::AssertionResult saved(PortfolioVoucher &v)
    {
        // Emptied first, so that the message in a failure belongs to this save and not to an
        // earlier one.
        messages.clear();
        if (v.save())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(messages.lastText());
    }

    /// A saved voucher of `kind` carrying `items` (new ones when 0 is given: a
    /// received item, own on the kinds that only create own ones).
    double move(const QString &kind, const QList<double> &items, const QString &account = u"C1"_s,
                const QString &bank = u"B1"_s, PortfolioFamily family = Cheque)
    {
        auto v = voucher(kind, family);
        // An empty code means that the kind has no such party, and then the argument is ignored.
        // This lets callers pass both an account and a bank whatever the kind.
        if (!v->header.KODU.isEmpty())
            v->header.KODU = account;
        if (!v->header.BKODU.isEmpty())
            v->header.BKODU = bank;
        for (double e : items) {
            if (e > 0)
                v->appendPicked(picked(e, family));
            else
                v->lines.append(item(100, 30, kind != u"51"));
        }
        // The lines are complete only now; the sums taken here go into the header that is saved.
        v->computeTotals();
        EXPECT_TRUE(saved(*v)) << kind.toStdString();
        return v->header.BOREFNO;
    }

    /// An item taken through the kinds of `path` by C1 and B1, from a "51"
    /// (a received item) or a "52" (an own one).
    double through(const QString &path, PortfolioFamily family = Cheque)
    {
        // Zero makes the first kind create the item; each later kind picks the number the one
        // before returned. "51 53 61" creates an item, moves it with a 53 and then with a 61, in
        // three saved vouchers of one line each.
        double e = 0;
        for (const QString &k : path.split(u' '))
            e = itemsOf(move(k, {e}, u"C1"_s, u"B1"_s, family), family).first();
        return e;
    }

    /// The items of voucher `borefno` in line order.
    QList<double> itemsOf(double borefno, PortfolioFamily family = Cheque)
    {
        QList<double> items;
        // Movement numbers rise in the order the lines are written, so sorting by EHREFNO gives
        // the line order.
        platform::Query q(db(), u"SELECT EREFNO FROM "_s + tables(family).movements
                                    + u" WHERE BOREFNO = :B ORDER BY EHREFNO"_s);
        q.exec({{u"B"_s, borefno}});
        while (q.next())
            items.append(q.number(u"EREFNO"_s));
        return items;
    }

    /// The latest state of item `erefno`, "-" for an item that is gone.
    QString state(double erefno, PortfolioFamily family = Cheque)
    {
        // The family's function returns a piece of SQL for the latest DURUM, tied to the item row
        // by the alias M.
        const QString latest = family == Cheque ? vexa::treasury::CekSonHareketSql(u"DURUM"_s, u"M"_s)
                                                : vexa::treasury::SenetSonHareketSql(u"DURUM"_s, u"M"_s);
        const QVariant v = db().scalar(u"SELECT "_s + latest + u" FROM "_s + tables(family).items + u" M WHERE EREFNO = :E"_s,
                                       {{u"E"_s, erefno}});
        // A deleted item gives no row and so an invalid value, shown as "-".
        return v.isValid() ? v.toString() : u"-"_s;
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    /// Every row of the three ledgers as "table BA TUTAR KA" with the key.
    QStringList postings()
    {
        // A row reads like "CARIHAR 12 A 600 E". The key is part of the text, so a save that
        // replaced a row by an equal one under a new key would show as a difference.
        QStringList rows;
        for (const auto &[table, key] : {std::pair{u"CARIHAR"_s, u"CREFNO"_s}, std::pair{u"BANKAH"_s, u"BREFNO"_s},
                                         std::pair{u"KASAH"_s, u"KREFNO"_s}}) {
            platform::Query q(db(), u"SELECT "_s + key + u", BA, TUTAR, KA FROM "_s + table + u" ORDER BY "_s + key);
            q.exec();
            while (q.next())
                rows << table + u' ' + number(q.value(0)) + u' ' + q.text(u"BA"_s) + u' ' + number(q.value(2)) + u' '
                            + q.text(u"KA"_s);
        }
        return rows;
    }

    /// The rows of the portfolio tables, to tell that nothing changed.
    QStringList portfolio(PortfolioFamily family = Cheque)
    {
        // Movements are listed one by one, items and vouchers are only counted. Two equal
        // snapshots thus mean that no movement changed, no item or voucher came or went, and the
        // postings are the same.
        QStringList rows;
        const auto t = tables(family);
        platform::Query q(db(), u"SELECT H.EHREFNO, H.EREFNO, H.BOREFNO, H.DURUM FROM "_s + t.movements
                                    + u" H ORDER BY H.EHREFNO"_s);
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), number(q.value(1)), number(q.value(2)), q.text(u"DURUM"_s)}.join(u' ');
        rows << u"items "_s + QString::number(count(u"SELECT COUNT(*) FROM "_s + t.items));
        rows << u"vouchers "_s + QString::number(count(u"SELECT COUNT(*) FROM "_s + t.vouchers));
        return rows + postings();
    }
};

TEST_P(PortfolioVoucherTest, AnEntryWritesItsItemsMovementsAndOneAccountRowAndARemovedLineTakesItsItem)
{
    auto v = voucher(u"51"_s);
    v->header.ACIKLAMA = u"Mart"_s;
    // Three lines, but one account row: 100 + 200 + 300 = 600 is posted under the key kept in the
    // header.
    for (double amount : {100.0, 200.0, 300.0})
        v->lines.append(item(amount));
    v->computeTotals();
    ASSERT_TRUE(saved(*v));
    const QList<double> items = itemsOf(v->header.BOREFNO);
    ASSERT_EQ(items.size(), 3);
    for (double e : items)
        EXPECT_EQ(state(e), u"PO"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKM"_s), 3);
    const double crefno = v->header.CREFNO;
    ASSERT_GT(crefno, 0);
    EXPECT_EQ(postings(), QStringList{u"CARIHAR "_s + number(crefno) + u" A 600 E"_s});
    platform::Query row(db(), u"SELECT KODU, ICINSI, CACIKLAMA, CVADE FROM CARIHAR"_s);
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(u"KODU"_s), u"C1"_s);
    EXPECT_EQ(row.text(u"ICINSI"_s), u"C"_s);
    EXPECT_EQ(row.text(u"CACIKLAMA"_s), u"Bordro No: "_s + number(v->header.BOREFNO) + u", Giriş Mart"_s);
    // The three items fall due on the same day, so their average due date is that day.
    EXPECT_EQ(row.dateTime(u"CVADE"_s).date(), Today.addDays(30));
    // Ends the open read before the next save writes to the same table.
    row.finish();

    // Index 1 is the item of 200. The save deletes its movement and the item itself and lowers the
    // account row to 400, without giving that row a new key.
    v->removeLine(1);
    ASSERT_TRUE(saved(*v));
    EXPECT_EQ(itemsOf(v->header.BOREFNO), (QList<double>{items[0], items[2]}));
    EXPECT_EQ(state(items[1]), u"-"_s) << "the removed line's item has no movement left";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKM"_s), 2);
    EXPECT_EQ(v->header.CREFNO, crefno);
    EXPECT_EQ(postings(), QStringList{u"CARIHAR "_s + number(crefno) + u" A 400 E"_s});
}

// Each kind posts what it moves, re-saved under the keys it keeps.
TEST_P(PortfolioVoucherTest, EachKindPostsItsRowsAndKeepsTheirKeysOnAReSave)
{
    // `before` names the kinds that prepare the item; without it the voucher creates one. An empty
    // posting means that the kind changes the item's state and writes to none of the three
    // ledgers.
    const struct
    {
        const char *kind;
        PortfolioFamily family;
        const char *before; ///< the kinds that bring the item into a state this one takes
        const char *posting; ///< "table BA KA", or empty
    } cases[] = {
        {"51", Cheque, nullptr, "CARIHAR A E"}, {"52", Cheque, "51", "CARIHAR B E"},
        {"55", Note, "51", "CARIHAR B S"},      {"60", Cheque, "51 52", "CARIHAR A E"},
        {"56", Cheque, "51", "KASAH A E"},      {"57", Cheque, "51 53", "BANKAH B E"},
        {"65", Cheque, "52", "BANKAH A E"},     {"69", Note, "52", "KASAH B S"},
        {"53", Cheque, "51", ""},               {"58", Cheque, "51", ""},
        {"63", Note, "51", ""},
    };
    for (const auto &c : cases) {
        const QString kind = QLatin1String(c.kind);
        SCOPED_TRACE(c.kind);
        // Each case starts from empty ledgers and portfolio, as postings reads whole tables.
        for (const char *table : {"CARIHAR", "BANKAH", "KASAH", "CEKH", "CEKM", "CEKB", "SENH", "SENM", "SENB"})
            db().exec(u"DELETE FROM "_s + QLatin1String(table));
        auto v = voucher(kind, c.family);
        if (kind == u"69")
            v->header.KASAKOD = u"KASA"_s;
        if (c.before) {
            v->appendPicked(picked(through(QLatin1String(c.before), c.family), c.family));
        } else {
            v->lines.append(item(100));
        }
        v->computeTotals();
        // The preparing vouchers have posted rows of their own. They are removed here, before this
        // voucher is saved, so that postings shows its rows alone.
        for (const char *table : {"CARIHAR", "BANKAH", "KASAH"})
            db().exec(u"DELETE FROM "_s + QLatin1String(table));
        ASSERT_TRUE(saved(*v));
        QStringList expected;
        if (*c.posting) {
            const QStringList p = QString::fromLatin1(c.posting).split(u' ');
            // The save puts the key of the posted row into the header field that belongs to the
            // ledger: CREFNO, BREFNO or KREFNO.
            const double key = p[0] == u"CARIHAR" ? v->header.CREFNO : p[0] == u"BANKAH" ? v->header.BREFNO : v->header.KREFNO;
            expected << p[0] + u' ' + number(key) + u' ' + p[1] + u" 100 "_s + p[2];
        }
        EXPECT_EQ(postings(), expected);
        if (kind == u"56") {
            EXPECT_EQ(v->header.KASAKOD, u"KASA"_s) << "a desk left blank is the main desk";
        }
        ASSERT_TRUE(saved(*v));
        EXPECT_EQ(postings(), expected) << "a re-save rewrites the rows under their keys";

        // The delete takes them by their keys, the bank row with the rows linked to it.
        if (v->header.BREFNO > 0)
            db().exec(u"INSERT INTO BANKAH (BREFNO, BHREFNO, BKODU) VALUES (9000, :B, 'B1')"_s, {{u"B"_s, v->header.BREFNO}});
        ASSERT_TRUE(v->remove()) << qPrintable(messages.lastText());
        // Empty for the bank kinds too, although a row linked by BHREFNO was added just above: the
        // delete took it along.
        EXPECT_EQ(postings(), QStringList());
    }
}

// The save takes an existing item only in a state its kind moves, by the
// latest movement of other vouchers and the parties the state table names.
TEST_P(PortfolioVoucherTest, TheSaveMovesAnItemOnlyInAStateItsKindTakes)
{
    // The cases come in pairs that differ in one thing. After "51 53" a 57 succeeds with bank B1,
    // which holds the item, and fails with B2. A received item that was endorsed ("51 52") may go
    // through 60 but not 64, while an own one ("52") may go through 64 but not 60.
    const struct
    {
        const char *path; ///< the kinds the item went through, from "51" or, own, "52"
        const char *kind;
        const char *account; ///< this voucher's account or bank
        bool allowed;
    } cases[] = {
        {"51", "52", "C1", true},       {"51 52", "52", "C1", false},   {"51 53 61", "53", "B1", true},
        {"51 53", "57", "B1", true},    {"51 53", "57", "B2", false},   {"51 54", "59", "B1", true},
        {"51", "55", "C1", true},       {"51", "55", "C2", false},      {"51 52", "60", "C1", true},
        {"51 52", "60", "C2", false},   {"52", "60", "C1", false},      {"52", "64", "C1", true},
        {"51 52", "64", "C1", false},   {"52", "65", "B1", true},       {"51 52", "65", "B1", false},
        {"51 58", "56", "", true},      {"51 63", "63", "", false},     {"51 53 59", "61", "B1", true},
        {"51 56", "66", "", true},      {"51 52", "68", "", true},      {"51 56", "52", "C1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " then " + c.kind + " " + c.account);
        // The history is built with C1 and B1, so another party in the table is a party that does
        // not match.
        const double e = through(QLatin1String(c.path));
        auto v = voucher(QLatin1String(c.kind));
        // A kind without an account or bank leaves both codes empty, as the "" of those cases
        // shows.
        if (!v->header.KODU.isEmpty())
            v->header.KODU = QLatin1String(c.account);
        if (!v->header.BKODU.isEmpty())
            v->header.BKODU = QLatin1String(c.account);
        v->appendPicked(picked(e));
        v->computeTotals();
        // Taken after the history is saved, so it holds that history and nothing of the voucher
        // under test.
        const QStringList before = portfolio();
        messages.clear();
        EXPECT_EQ(v->save(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(messages.lastText(), u"Çek başka bir bordroda işlem görmüş: Portföy "_s + number(e));
            EXPECT_EQ(portfolio(), before);
        } else {
            // The expected state is read from the kind's own entry, so this checks that the save
            // applied that entry, not which state the entry names.
            EXPECT_EQ(state(e), vexa::treasury::portfolioKind(Cheque, QLatin1String(c.kind))->state);
        }
    }
}

// The state is the latest movement by its number, not by the voucher's
// date, and a re-saved voucher keeps its movements' numbers.
TEST_P(PortfolioVoucherTest, AnOldEntryReSavedKeepsItsMovementNumbersAndTheItemItsLaterState)
{
    auto entry = voucher(u"51"_s);
    entry->lines.append(item(100));
    entry->computeTotals();
    ASSERT_TRUE(saved(*entry));
    // The save writes the new item and movement numbers back into the line, where they are read
    // for later comparison.
    const double e = entry->lines.first().EREFNO;
    const double ehrefno = entry->lines.first().EHREFNO;

    auto endorsement = voucher(u"52"_s);
    // The date is 20 days before the entry's, while the movement number is higher. A state chosen
    // by date would still be the entry's.
    endorsement->header.TARIH = Today.addDays(-20);
    endorsement->appendPicked(picked(e));
    endorsement->computeTotals();
    ASSERT_TRUE(saved(*endorsement));
    EXPECT_EQ(state(e), u"CI"_s) << "dated backwards, it is still the latest movement";

    const double entryKey = entry->header.BOREFNO;
    // The entry is opened anew from the tables, after the endorsement was stored.
    entry.reset();
    PortfolioVoucher old(session(), Cheque);
    ASSERT_TRUE(old.open(entryKey));
    ASSERT_EQ(old.lines.size(), 1);
    EXPECT_FALSE(old.lineIdentityEditable(0));
    EXPECT_FALSE(old.headerCodeEditable());
    // The refusal is an exception raised before the value is set, so the line keeps its 100.
    EXPECT_THROW(old.setLineValue(0, PortfolioLineField::TUTAR, 999), platform::Abort);
    EXPECT_EQ(old.lines.first().TUTAR, 100) << "the amount is the entry's, once another voucher moved the item";
    old.header.ACIKLAMA = u"Düzeltildi"_s;
    ASSERT_TRUE(saved(old));
    // The number has to stay. With a new and higher one the entry would become the latest
    // movement, and the endorsed cheque would fall back into the portfolio.
    EXPECT_EQ(old.lines.first().EHREFNO, ehrefno);
    EXPECT_EQ(state(e), u"CI"_s);

    messages.clear();
    EXPECT_THROW(old.removeLine(0), platform::Abort);
    EXPECT_EQ(messages.lastText(), u"Çek işlem görmüş, iptal edilemez"_s);
    // The refused removal leaves the line in the list.
    EXPECT_EQ(old.lines.size(), 1);
}

TEST_P(PortfolioVoucherTest, ADeleteRefusedByALaterMovementChangesNothingAndOneAllowedReturnsTheItems)
{
    // Three zeros create three new items in one voucher.
    const double entry = move(u"51"_s, {0, 0, 0});
    const QList<double> items = itemsOf(entry);
    const double collection = move(u"53"_s, {items[0]});
    // The first item now has a later movement than that of the collection voucher, so deleting the
    // collection voucher would pull a step out of the middle of its history.
    move(u"57"_s, {items[0]});
    PortfolioVoucher sent(session(), Cheque);
    ASSERT_TRUE(sent.open(collection));
    const QStringList before = portfolio();
    messages.clear();
    EXPECT_FALSE(sent.remove());
    EXPECT_EQ(messages.lastText(), u"Çek işlem görmüş, iptal edilemez"_s);
    EXPECT_EQ(portfolio(), before);

    // Two received items endorsed and one own created: the two go back, the own one goes.
    auto endorsement = voucher(u"52"_s);
    endorsement->appendPicked(picked(items[1]));
    endorsement->appendPicked(picked(items[2]));
    // The own item is created by this voucher, so no earlier movement remains for it when the
    // voucher is deleted, unlike for the two picked ones.
    endorsement->lines.append(item(50, 10, true));
    endorsement->computeTotals();
    ASSERT_TRUE(saved(*endorsement));
    const double own = endorsement->lines.last().EREFNO;
    EXPECT_EQ(state(own), u"CI"_s);
    // Asserted so that the count by CREFNO further down searches for a row that really existed.
    ASSERT_GT(endorsement->header.CREFNO, 0);
    ASSERT_TRUE(endorsement->remove()) << qPrintable(messages.lastText());
    // Nothing sets the state back: once the endorsement's movement is gone, the entry's movement
    // is the latest again.
    EXPECT_EQ(state(items[1]), u"PO"_s);
    EXPECT_EQ(state(items[2]), u"PO"_s);
    EXPECT_EQ(state(own), u"-"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKM WHERE EREFNO = "_s + number(own)), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE CREFNO = "_s + number(endorsement->header.CREFNO)), 0);
    // One log row for two attempts: the refused delete left no trace in the log.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'CEKB' AND TIP = 'D'"_s), 1);
}

TEST_P(PortfolioVoucherTest, ACarryOverVoucherRefusesItsSaveAndAllowsItsDelete)
{
    const double b = move(u"51"_s, {0});
    // The blanks around the word are part of the test: the description is recognised with them.
    db().exec(u"UPDATE CEKB SET ACIKLAMA = ' DEVİR ' WHERE BOREFNO = :B"_s, {{u"B"_s, b}});
    PortfolioVoucher v(session(), Cheque);
    ASSERT_TRUE(v.open(b));
    const QStringList before = portfolio();
    messages.clear();
    EXPECT_FALSE(v.save());
    EXPECT_EQ(messages.lastText(), u"Devir bordrosu düzeltmeyiniz"_s);
    EXPECT_EQ(portfolio(), before);
    ASSERT_TRUE(v.remove()) << qPrintable(messages.lastText());
    // Three counts can only add up to 0 when each of them is 0, so voucher, item and account row
    // are all gone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKB"_s) + count(u"SELECT COUNT(*) FROM CEKM"_s)
                  + count(u"SELECT COUNT(*) FROM CARIHAR"_s),
              0);
}

// The checks before the save, in their order, each with the first message
// that refuses; nothing is written.
TEST_P(PortfolioVoucherTest, TheSaveChecksRefuseInTheirOrderWithTheirFamilysWords)
{
    // 101.01 makes 101 an account with sub-accounts, which may not be posted to; 999 and 998 are
    // left out and so are unknown.
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('101'), ('101.01')"_s);
    using Change = std::function<void(PortfolioVoucher &)>;
    // Each case takes a voucher that is otherwise complete and breaks one thing, so the message
    // can come from that check. Some cases run for both families because the wording changes
    // between "çek" and "senet".
    const struct
    {
        const char *name;
        const char *kind;
        PortfolioFamily family;
        Change change;
        QString message;
    } cases[] = {
        {"period", "51", Cheque, [](PortfolioVoucher &v) { v.header.TARIH = QDate(2023, 12, 31); },
         u"Dönem dışı, işlem yapamazsınız"_s},
        {"posted", "51", Cheque, [](PortfolioVoucher &v) { v.header.MHFISNO = 9; }, u"Muhasebe fiş kaydı vardır"_s},
        {"ledger account", "51", Cheque, [](PortfolioVoucher &v) { v.header.MUHKODU = u"999"_s; },
         u"999\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"ledger account with sub-accounts", "51", Cheque, [](PortfolioVoucher &v) { v.header.MUHKODU = u"101"_s; },
         u"Alt seviye hesap kodu giriniz\r\n101"_s},
        {"cost centre", "51", Note, [](PortfolioVoucher &v) { v.header.MASMERKOD = u"MM9"_s; },
         u"MM9\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"account", "51", Cheque, [](PortfolioVoucher &v) { v.header.KODU.clear(); }, u"Müşteri kodu girilmemiş"_s},
        {"unknown account", "52", Cheque, [](PortfolioVoucher &v) { v.header.KODU = u"C9"_s; },
         u"C9\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"bank", "53", Note, [](PortfolioVoucher &v) { v.header.BKODU.clear(); }, u"Banka kodu girilmemiş"_s},
        {"bank currency", "53", Cheque, [](PortfolioVoucher &v) { v.header.BKODU = u"BU"_s; },
         u"Banka kartı para birimi farklı"_s},
        {"desk", "69", Note, [](PortfolioVoucher &v) { v.header.KASAKOD.clear(); }, u"Kasa kodu girilmemiş"_s},
        {"expense", "51", Cheque, [](PortfolioVoucher &v) { v.header.MASKOD = u"M1"_s; }, u"Masraf kodu girmeyiniz"_s},
        {"project", "51", Cheque, [](PortfolioVoucher &v) { v.header.PRJNO = 5; }, u"Proje no bulunamadı"_s},
        {"no lines", "51", Cheque, [](PortfolioVoucher &v) { v.lines.clear(); }, u"Kayıt girilmemiş"_s},
        {"amount", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].TUTAR = 0; }, u"Tutar girilmemiş"_s},
        {"currency", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].DOVKOD = u"USD"_s; },
         u"Bordro para cinsinden farklı çek satırı var"_s},
        {"currency", "51", Note, [](PortfolioVoucher &v) { v.lines[0].DOVKOD = u"USD"_s; },
         u"Bordro para cinsinden farklı senet satırı var"_s},
        {"whose", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].FIRCEK.clear(); },
         u"Firma/müşteri çeki belirli değil"_s},
        {"whose", "51", Note, [](PortfolioVoucher &v) { v.lines[0].FIRCEK.clear(); },
         u"Firma/müşteri senedi belirli değil"_s},
        {"own bank", "52", Cheque, [](PortfolioVoucher &v) { v.lines[0].BKODU.clear(); }, u"Banka kodu girilmemiş"_s},
        {"own bank currency", "52", Note, [](PortfolioVoucher &v) { v.lines[0].BKODU = u"BU"_s; },
         u"Banka kartı para birimi farklı"_s},
        {"due date", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].VADE = {}; }, u"Vade tarihi girilmemiş"_s},
        {"not in the portfolio", "52", Cheque, [](PortfolioVoucher &v) { v.lines[0].FIRCEK = u"H"_s; },
         u"Pörtföyde olmayan çek girilmiş"_s},
        {"line's ledger account", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].MUHKODU = u"998"_s; },
         u"998\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"line's ledger account with sub-accounts", "51", Note, [](PortfolioVoucher &v) { v.lines[0].MUHKODU = u"101"_s; },
         u"Alt seviye hesap kodu giriniz\r\n101"_s},
        {"line's cost centre", "51", Cheque, [](PortfolioVoucher &v) { v.lines[0].MASMERKOD = u"MM8"_s; },
         u"MM8\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"not in the portfolio", "52", Note, [](PortfolioVoucher &v) { v.lines[0].FIRCEK = u"H"_s; },
         u"Pörtföyde olmayan senet girilmiş"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.kind);
        auto v = voucher(QLatin1String(c.kind), c.family);
        if (v->header.ISLEMTUR == u"69")
            v->header.KASAKOD = u"KASA"_s;
        // Kind 51 receives items from others; the remaining kinds used here get an own item, which
        // they can create themselves. Turning such a line to "H" without an item number is what
        // the "not in the portfolio" cases do.
        v->lines.append(item(100, 30, v->header.ISLEMTUR != u"51"));
        v->computeTotals();
        // The change comes after the totals, directly before the save, so that the save itself has
        // to find it.
        c.change(*v);
        const QStringList before = portfolio(c.family);
        messages.clear();
        EXPECT_FALSE(v->save());
        // The last message is compared, which is the one that stopped the save.
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(portfolio(c.family), before);
    }
    // A note of the firm's own may leave its bank out.
    auto note = voucher(u"52"_s, Note);
    note->lines.append(item(100, 30, true));
    // The same empty bank code on a cheque is refused in the "own bank" case above.
    note->lines[0].BKODU.clear();
    note->computeTotals();
    EXPECT_TRUE(saved(*note));
}

TEST_P(PortfolioVoucherTest, TheLineRulesAndTheTotals)
{
    auto v = voucher(u"52"_s);
    v->header.MASMERKOD = u"MM"_s;
    // The reference points into the line list, so it is read only until the list is changed again;
    // later lines go through lines[0].
    PortfolioLine &first = v->appendLine();
    EXPECT_EQ(first.FIRCEK, u"H"_s);
    EXPECT_EQ(first.VADE, Today);
    EXPECT_EQ(first.DOVKOD, u"TL"_s);
    // The cost centre comes from the header, so the header has to be filled before the line is
    // appended.
    EXPECT_EQ(first.MASMERKOD, u"MM"_s);

    v->setLineValue(0, PortfolioLineField::FIRCEK, u"e"_s);
    // The letter is stored in upper case; a value other than E, H or empty raises Abort and leaves
    // the old one in place.
    EXPECT_EQ(v->lines[0].FIRCEK, u"E"_s);
    messages.clear();
    EXPECT_THROW(v->setLineValue(0, PortfolioLineField::FIRCEK, u"X"_s), platform::Abort);
    EXPECT_EQ(messages.lastText(), u"Firma çeki alanına \"E\",\"H\" giriniz veya boş geçiniz"_s);
    EXPECT_EQ(v->lines[0].FIRCEK, u"E"_s);

    v->setLineValue(0, PortfolioLineField::BKODU, u"BU"_s);
    // Choosing the bank card fills in its name, account number and currency.
    EXPECT_EQ(v->lines[0].BANKA, u"Dolar"_s);
    EXPECT_EQ(v->lines[0].HESAPNO, u"US01"_s);
    EXPECT_EQ(v->lines[0].DOVKOD, u"USD"_s);
    v->setLineValue(0, PortfolioLineField::DOVKUR, 2.5);
    v->setLineValue(0, PortfolioLineField::TUTAR, 100);
    // 100 at a rate of 2.5 is 250 in local currency, worked out again when the amount changes.
    EXPECT_EQ(v->lines[0].TUTARTL, 250);
    // Leaving a rate code with no rate takes the day's rate of the due date.
    db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('E', :T, 36.5)"_s,
              {{u"T"_s, QDateTime(v->lines[0].VADE, QTime())}});
    // The rate is set to zero first, because a rate already given is not replaced by the day's
    // rate.
    v->setLineValue(0, PortfolioLineField::DOVKUR, 0);
    v->setLineValue(0, PortfolioLineField::DOVKOD, u"e"_s);
    EXPECT_EQ(v->lines[0].DOVKUR, 36.5);
    // The fetched rate is applied at once: 100 × 36.5 = 3650.
    EXPECT_EQ(v->lines[0].TUTARTL, 3650);
    v->setLineValue(0, PortfolioLineField::DOVKOD, u"D"_s);
    EXPECT_EQ(v->lines[0].DOVKUR, 36.5) << "a rate given stays";

    v->setLineValue(0, PortfolioLineField::FIRCEK, u"H"_s);
    EXPECT_THROW(v->setLineValue(0, PortfolioLineField::BKODU, u"B1"_s), platform::Abort)
        << "a received item names no bank card of the firm";
    // The refused code is dropped and the earlier one stays; changing the line to a received item
    // had not cleared it either.
    EXPECT_EQ(v->lines[0].BKODU, u"BU"_s);

    // In the local currency the local amount is the amount.
    v->lines.clear();
    v->lines.append(item(100, 10));
    v->lines.append(item(300, 30));
    // Deliberately different from the amount of 300, to show that computeTotals sets it again for
    // a line in TL.
    v->lines[1].TUTARTL = 299;
    v->computeTotals();
    EXPECT_EQ(v->lines[1].TUTARTL, 300);
    EXPECT_EQ(v->header.ADET, 2);
    EXPECT_EQ(v->header.TUTAR, 400);
    EXPECT_EQ(v->header.TUTARTL, 400);
    // Days weighted by amount: (100 × 10 + 300 × 30) / 400 = 25.
    EXPECT_EQ(v->header.VADEGUN, 25);
    EXPECT_EQ(v->header.VADETAR, QDateTime(Today.addDays(25), QTime()));
    v->lines[1].TUTAR = 200;
    v->computeTotals();
    EXPECT_EQ(v->header.VADEGUN, 23) << "(1000 + 6000) / 300 days, truncated";
    // 7000 / 300 is 23.33 days. VADEGUN drops the fraction, while VADETAR keeps a third of a day
    // as 8 hours.
    EXPECT_EQ(v->header.VADETAR, QDateTime(Today.addDays(23), QTime(8, 0))) << "the average's fraction kept";
}

// Two workstations pick one cheque: the second to save finds it moved and
// is refused, nothing of it written.
TEST_P(PortfolioVoucherTest, TwoVouchersPickingOneChequeSaveOnlyTheFirst)
{
    const double e = itemsOf(move(u"51"_s, {0})).first();
    auto other = newSession(u"7"_s);
    // The second session needs the same preparation, date and row registration as the first; the
    // fixture's SetUp did this for its own session only.
    prepare(*other);
    other->Bugun = Today;
    vexa::accounts::registerTreasuryAccountRows(other->registry());
    auto first = voucher(u"52"_s);
    auto second = std::make_unique<PortfolioVoucher>(*other, Cheque);
    // Built by hand, as the voucher helper is tied to the fixture's session.
    second->create(u"52"_s);
    second->header.KODU = u"C2"_s;
    first->appendPicked(picked(e));
    // Both pick before either saves, so the second voucher still carries the cheque as it was in
    // the portfolio. Only a check of the stored state during the save can notice the change.
    second->appendPicked(picked(e));
    ASSERT_TRUE(saved(*first));
    // Taken after the first save, so the first voucher's rows are in it and a row written by the
    // second would stand out.
    const QStringList before = portfolio();
    messages.clear();
    EXPECT_FALSE(second->save());
    EXPECT_EQ(messages.lastText(), u"Çek başka bir bordroda işlem görmüş: Portföy "_s + number(e));
    EXPECT_EQ(portfolio(), before);
}

// Another workstation endorsing the cheque holds its lock: the save waits,
// then reads the state the other gave it.
TEST_P(PortfolioVoucherTest, ASaveWaitsForTheItemsLockAndFindsItMovedMeanwhile)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the saves by itself";
    const double e = itemsOf(move(u"51"_s, {0})).first();
    auto mine = voucher(u"52"_s);
    mine->appendPicked(picked(e));
    std::promise<void> held;
    // Stands for the other workstation on a thread of its own. The database connection is opened
    // inside the thread, as a Qt SQL connection may be used only by the thread that made it.
    auto other = std::async(std::launch::async, [settings = firm().settings(), e, &held] {
        platform::Database db;
        db.open(settings);
        platform::Transaction tx(db);
        // The key has to match the one the save takes, or the save would not wait. Format 'f' with
        // no decimals keeps a large number from turning into exponent notation.
        db.lockUntilTransactionEnds(u"PORTFOY:CEKM:"_s + QString::number(e, 'f', 0));
        db.exec(u"INSERT INTO CEKB (BOREFNO, ISLEMTUR, KODU) VALUES (900, '52', 'C2')"_s);
        db.exec(u"INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (900, :E, 900, 'CI')"_s, {{u"E"_s, e}});
        // Signalled once the lock is held and the rows are inserted, but before the commit, so
        // they are not yet visible to the other connection.
        held.set_value();
        // Keeps the lock long enough for the save on the main thread to run into it.
        QThread::msleep(400);
        tx.commit();
    });
    // Without this wait the save could get the lock first and succeed.
    held.get_future().wait();
    messages.clear();
    EXPECT_FALSE(mine->save());
    // Joins the thread and passes on an exception thrown in it.
    other.get();
    EXPECT_EQ(messages.lastText(), u"Çek başka bir bordroda işlem görmüş: Portföy "_s + number(e));
    // The entry and the other workstation's voucher 900; the refused one is not among them.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKB"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE BA = 'B'"_s), 0);
}

// Bound to the voucher form's record editor the voucher takes its header
// from the form's record, writes in the editor's transaction and gives back
// what the save decided; the delete's checks read the lines as stored.
TEST_P(PortfolioVoucherTest, TheRecordEditorsWriterSavesAndDeletesTheFormsRecord)
{
    const QList<double> items{through(u"51"_s), through(u"51"_s)};
    platform::MemoryDataset record;
    // Gives the record the fields the dictionary lists for CEKB, so that the header can be shown
    // in it and read back by name.
    vexa::core::AlanlariOlustur(session(), u"CEKB"_s, record);
    record.open();
    PortfolioVoucher v(session(), Cheque, PortfolioVoucher::RecordLock::Editor);
    v.create(u"56"_s);
    EXPECT_TRUE(v.locked());
    record.append();
    // The record is appended before the header is shown, as the values need a row to go into.
    v.showHeader(record);
    for (double e : items)
        v.appendPicked(picked(e));
    // Changed in the record only. It reaches the cash row's CEVRAK further down, which shows that
    // the writer reads the record and not its own earlier header.
    record.fieldByName(u"EVRAK"_s).setValue(u"E-1"_s);
    ASSERT_NO_THROW(v.checkRecord(record)) << qPrintable(messages.lastText());
    // The check writes the default desk back into the record, so the form shows the desk that will
    // be saved.
    EXPECT_EQ(record.fieldByName(u"KASAKOD"_s).asString(), u"KASA"_s);
    vexa::framework::DecidedValues decided;
    {
        platform::Transaction tx(session().DBConn);
        // The writer works in the transaction it is given and the caller commits, so the voucher
        // and whatever else the editor writes stand or fall together.
        decided = v.writeRecord(tx, record);
        tx.commit();
    }
    const auto valueOf = [&](const char *field) {
        for (const auto &d : decided)
            if (d.field == QLatin1String(field))
                return d.value;
        // A field the save did not decide gives an empty value, which converts to 0 and fails the
        // comparisons below.
        return QVariant();
    };
    EXPECT_EQ(valueOf("TUTAR").toDouble(), 200);
    EXPECT_GT(valueOf("KREFNO").toDouble(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAH WHERE CEVRAK = 'E-1' AND TUTAR = 200"_s), 1);
    EXPECT_EQ(state(items[0]), u"PT"_s);
    // writeRecord has already stored the row, so the post is told not to write it a second time.
    record.post(platform::Dataset::RowWrite::AlreadyStored);

    // Emptied to show that checkRemoval loads the lines from the tables: two are back afterwards.
    v.lines.clear();
    v.checkRemoval(record);
    EXPECT_EQ(v.lines.size(), 2);
    {
        platform::Transaction tx(session().DBConn);
        v.removeRecord(tx, record);
        tx.commit();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKB WHERE ISLEMTUR = '56'"_s) + count(u"SELECT COUNT(*) FROM KASAH"_s), 0);
    // With the movements of the 56 gone, the entries' movements are the latest again.
    EXPECT_EQ(state(items[0]), u"PO"_s);
    EXPECT_EQ(state(items[1]), u"PO"_s);
}

VEXA_INSTANTIATE_BACKENDS(PortfolioVoucherTest);

} // namespace
