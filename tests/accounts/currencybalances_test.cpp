/*
 * Checks the balance list in several currencies, first as a query and then through its window.
 * Most tests fill in a set of conditions, have a statement built from them for the session, run it
 * and compare the listed accounts or their amounts. The session takes part in the result: its user
 * decides which accounts are visible and its currency codes decide which column an amount falls
 * into, so some tests change it before the query. The last test creates the window by its class
 * name and takes it from the default conditions to the list and back.
 */
#include "accounts/balances/balanceconditions.h"
#include "accounts/balances/currencybalances.h"
#include "accounts/balances/tfsorcbakiye.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "tests/accounts/balancestest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::BalanceConditions;

namespace {

using namespace Qt::Literals::StringLiterals;

// rows() is the one way to the database here; codes() and refusal() go through it and keep only
// the account codes or the error text.
class CurrencyBalances : public vexa::testing::BalancesTest
{
protected:
    /// The conditions the window opens with: the year of the working date,
    /// "Bakiyesiz" "H".
    static BalanceConditions year2024()
    {
        // withoutBalance is not set here, so its "H" is the default of BalanceConditions itself.
        BalanceConditions c;
        c.from = QDate(2024, 1, 1);
        c.to = QDate(2024, 12, 31);
        return c;
    }

    /// The listed rows, each field by name.
    QList<QVariantHash> rows(const BalanceConditions &c)
    {
        // The statement is built anew on each call, so a change to the session's user or
        // currencies counts from the next call on. Its values travel apart from the SQL text, as
        // parameters.
        const framework::SqlStatement statement = accounts::currencyBalanceStatement(session(), c);
        platform::Query q(session().DBConn, statement.sql);
        q.exec(statement.params);
        QList<QVariantHash> found;
        while (q.next()) {
            QVariantHash row;
            // Names are put in upper case, so the tests find a column however the backend spells
            // it.
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.fieldName(i).toUpper(), q.value(i));
            found << row;
        }
        return found;
    }

    // Keeps the order of the query, so a comparison with a QStringList checks the sorting as well
    // as the selection.
    QStringList codes(const BalanceConditions &c)
    {
        QStringList listed;
        for (const QVariantHash &row : rows(c))
            listed << row.value(QStringLiteral("KODU")).toString();
        return listed;
    }

    // Gives the text of the UserError that the conditions lead to, or an empty string when the
    // query runs. Other exceptions pass through and fail the test.
    QString refusal(const BalanceConditions &c)
    {
        try {
            rows(c);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }
};

// B4 has a credit of 100 in one currency and a debit of 100 in another, each worth 3000 in local
// currency. The local balance is therefore 0, while both currencies still have an open balance.
TEST_P(CurrencyBalances, OffsettingCurrenciesShowTheirOwnBalancesAndNoLocalOne)
{
    BalanceConditions c = year2024();
    c.codeFrom = QStringLiteral("B4");
    c.codeTo = QStringLiteral("B4");
    EXPECT_EQ(codes(c), QStringList()) << "Bakiyesiz H leaves out a local balance of 0";
    c.withoutBalance = QStringLiteral("E");
    const QList<QVariantHash> listed = rows(c);
    ASSERT_EQ(listed.size(), 1);
    const QVariantHash &b4 = listed.first();
    const auto amount = [&b4](const char *column) { return b4.value(QLatin1String(column)).toDouble(); };
    EXPECT_EQ(amount("ABAKIYED"), 100);
    EXPECT_EQ(amount("BBAKIYED"), 0);
    EXPECT_EQ(amount("BBAKIYEE"), 100);
    EXPECT_EQ(amount("ABAKIYEE"), 0);
    EXPECT_EQ(amount("BBAKIYEL"), 0);
    // The two TL columns hold the full total of their side and are not netted against each other;
    // only BAKIYETL is the difference, here 3000 - 3000 = 0.
    EXPECT_EQ(amount("ABAKIYETL"), 3000);
    EXPECT_EQ(amount("BBAKIYETL"), 3000);
    EXPECT_EQ(amount("BAKIYETL"), 0);
    EXPECT_EQ(b4.value(QStringLiteral("FIRMA")).toString(), QStringLiteral("Dört Döviz")) << "the card's columns";
}

// Every movement counts in the local totals, but a currency column gets only the movements in the
// code that the session gives its slot. A movement without a currency counts as local.
TEST_P(CurrencyBalances, EachSessionCurrencyHasItsSlotAndTheOthersOnlyTheLocalColumns)
{
    const QDate day(2024, 2, 1);
    // The two numbers are the amount in the movement's own currency and its local value. The local
    // debits are 100 + 7 + 320 + 200 + 48 = 675 and the credit is 700, which leaves a BAKIYETL of
    // 25.
    movement(QStringLiteral("B3"), QStringLiteral("B"), QStringLiteral("TL"), 100, 100, day);
    movement(QStringLiteral("B3"), QStringLiteral("B"), QStringLiteral(""), 7, 7, day);
    movement(QStringLiteral("B3"), QStringLiteral("B"), QStringLiteral("D"), 10, 320, day);
    movement(QStringLiteral("B3"), QStringLiteral("A"), QStringLiteral("E"), 20, 700, day);
    movement(QStringLiteral("B3"), QStringLiteral("B"), QStringLiteral("S"), 5, 200, day);
    movement(QStringLiteral("B3"), QStringLiteral("B"), QStringLiteral("U"), 3, 48, day);
    // The second case turns the slot of D over to U: BBAKIYED then shows U's 3 instead of D's 10.
    // The local totals stay at 675 and 25, since D's 320 still counts there.
    const struct
    {
        const char *name;
        const char *dovKod2;
        QList<std::pair<const char *, double>> columns;
    } cases[] = {
        {"the shipped currencies: a 100 TL debit and one without a currency in the local slot",
         "D",
         {{"BBAKIYEL", 107}, {"ABAKIYEL", 0}, {"BBAKIYED", 10}, {"ABAKIYEE", 20}, {"BBAKIYES", 5}, {"BBAKIYEY", 0},
          {"ABAKIYEY", 0}, {"BBAKIYEA", 0}, {"ABAKIYEA", 0}, {"BBAKIYETL", 675}, {"ABAKIYETL", 700}, {"BAKIYETL", 25}}},
        {"the second session currency renamed: its slot follows it, the old code counts only locally",
         "U",
         {{"BBAKIYEL", 107}, {"BBAKIYED", 3}, {"ABAKIYEE", 20}, {"BBAKIYES", 5}, {"BBAKIYETL", 675}, {"BAKIYETL", 25}}},
    };
    BalanceConditions c = year2024();
    c.codeFrom = c.codeTo = QStringLiteral("B3");
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Set before rows() is called, because the statement takes the currency codes from the
        // session when it is built.
        session().slot<core::Formats>().DovKod2 = QLatin1String(k.dovKod2);
        const QList<QVariantHash> listed = rows(c);
        ASSERT_EQ(listed.size(), 1);
        for (const auto &[column, amount] : k.columns)
            EXPECT_DOUBLE_EQ(listed.first().value(QLatin1String(column)).toDouble(), amount) << column;
    }
}

TEST_P(CurrencyBalances, TheConditionsSelectTheirAccounts)
{
    // Starts from the year's conditions and applies one change, so a case shows only what sets it
    // apart.
    const auto with = [](auto set) {
        BalanceConditions c = year2024();
        set(c);
        return c;
    };
    // The texts go through fromUtf8 because operators such as İÇİNDE are not ASCII.
    const auto free = [](const char *column, const char *op, const char *value) {
        return framework::FreeCondition{QString::fromUtf8(column), QString::fromUtf8(op), QString::fromUtf8(value)};
    };
    // The conditions on movements apply before the balance is taken. That is why B4 appears for
    // currency D although "Bakiyesiz" is "H": its D movement alone leaves 3000, and only together
    // with the other currency does it come to 0. Either end of a range may be left empty, which
    // leaves that side open.
    const struct
    {
        const char *name;
        BalanceConditions conditions;
        QStringList codes;
    } cases[] = {
        {"the year, accounts with a balance that the user may see", year2024(), {"B1", "B2", "B7"}},
        {"Bakiyesiz E lists the zero balances and the residue",
         with([](BalanceConditions &c) { c.withoutBalance = QStringLiteral("E"); }),
         {"B1", "B2", "B3", "B4", "B5", "B7"}},
        {"a debit balance", with([](BalanceConditions &c) { c.side = QStringLiteral("B"); }), {"B1", "B7"}},
        {"a credit balance", with([](BalanceConditions &c) { c.side = QStringLiteral("A"); }), {"B2"}},
        {"a debit balance leaves out 0 and a residue rounding to 0,00 also with Bakiyesiz E",
         with([](BalanceConditions &c) {
             // The lower-case letter selects the same accounts as "B". A chosen side outweighs
             // "Bakiyesiz" "E", so the zero balances and the residue stay out.
             c.side = QStringLiteral("b");
             c.withoutBalance = QStringLiteral("E");
         }),
         {"B1", "B7"}},
        {"a credit balance leaves them out too",
         with([](BalanceConditions &c) {
             c.side = QStringLiteral("A");
             c.withoutBalance = QStringLiteral("E");
         }),
         {"B2"}},
        {"a negative minimum counts as its absolute value", with([](BalanceConditions &c) { c.minimum = -350; }), {"B1"}},
        {"from a code only", with([](BalanceConditions &c) { c.codeFrom = QStringLiteral("B2"); }), {"B2", "B7"}},
        {"up to a code only", with([](BalanceConditions &c) { c.codeTo = QStringLiteral("B1"); }), {"B1"}},
        {"from a date only",
         with([](BalanceConditions &c) { c.from = QDate(2024, 2, 5); c.to = QDate(); }),
         {"B1", "B7"}},
        {"up to a date only, all of its day",
         with([](BalanceConditions &c) { c.from = QDate(); c.to = QDate(2023, 12, 31); }),
         {"B7"}},
        {"one currency", with([](BalanceConditions &c) { c.currency = QStringLiteral("D"); }), {"B4"}},
        {"the card's special code", with([](BalanceConditions &c) { c.cardSpecial3 = QStringLiteral("X"); }), {"B1"}},
        {"a group range", with([](BalanceConditions &c) { c.groupFrom = c.groupTo = QStringLiteral("G2"); }), {"B2"}},
        {"up to a group, a card without one included",
         with([](BalanceConditions &c) { c.groupTo = QStringLiteral("G1"); }),
         {"B1", "B7"}},
        {"İÇİNDE binds a quote and a %",
         with([&](BalanceConditions &c) {
             // Written into the SQL text as it is, the quote would end the string literal and
             // break the statement; as a parameter it is simply part of the searched text.
             c.withoutBalance = QStringLiteral("E");
             c.free = {free("FIRMA", "İÇİNDE", "o'b%")};
         }),
         {"B2"}},
        {"a number column compares as a number",
         with([&](BalanceConditions &c) {
             // Compared as text, "900" would come after "1000" and pass the test, so the value has
             // to be treated as a number for a number column.
             c.withoutBalance = QStringLiteral("E");
             c.free = {free("RISKLIMITI", ">=", "1000")};
         }),
         {"B2", "B3"}},
        {"three free conditions, blank ones adding nothing",
         with([&](BalanceConditions &c) {
             // An empty value and one of blanks both drop their condition. Only KODU <> B2
             // remains, which takes B2 out of the year's B1, B2 and B7.
             c.free = {free("KODU", "İÇİNDE", ""), free("KODU", "<>", "B2"), free("OZELKOD3", "İÇİNDE", " ")};
         }),
         {"B1", "B7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(c.conditions), c.codes);
    }
}

// A column name cannot be a bound parameter as a value can, so it is accepted only when it is a
// name in the card's dictionary. A column of the movements, an expression and a name with a table
// prefix are each refused with the same message.
TEST_P(CurrencyBalances, AFreeConditionOutsideTheCardsDictionaryIsRefused)
{
    for (const char *column : {"TUTARTL", "FIRMA) OR (1=1", "B.FIRMA"}) {
        SCOPED_TRACE(column);
        BalanceConditions c = year2024();
        c.free = {{QString::fromUtf8(column), QStringLiteral("="), QStringLiteral("x")}};
        EXPECT_EQ(refusal(c), QStringLiteral("Hatalı bilgi girdiniz"));
    }
}

// Compared with the year's list for the usual user, B6 is the account that comes in.
TEST_P(CurrencyBalances, TheAdministratorSeesEveryAccount)
{
    session().KullaniciKodu = QStringLiteral("99");
    EXPECT_EQ(codes(year2024()), QStringList({"B1", "B2", "B6", "B7"}));
}

// The catalogue is read before and after a run with a free condition, and must come out the same.
TEST_P(CurrencyBalances, ARunLeavesTheCatalogueAsItWas)
{
    const QStringList before = catalogue();
    BalanceConditions c = year2024();
    c.free = {{QStringLiteral("FIRMA"), QStringLiteral("İÇİNDE"), QStringLiteral("a")}};
    rows(c);
    EXPECT_EQ(catalogue(), before);
}

// Follows one window through its states: the defaults, a listing, back to the conditions, the
// refused design and the closing. Each step relies on the state the one before it left.
TEST_P(CurrencyBalances, TheWindowListsWithItsDefaultsAndGoesBack)
{
    auto *created = session().registry().part<framework::FormClasses>().create(QStringLiteral("Tfsorcbakiye"), session());
    // The factory returns a more general type, so the cast also proves that the class name leads
    // to this window. The unique_ptr owns it and deletes it at the end of the test, before the
    // fixture is torn down.
    std::unique_ptr<accounts::Tfsorcbakiye> form(dynamic_cast<accounts::Tfsorcbakiye *>(created));
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bakiye Listesi (Dövizli)"));
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit2"_s), QDate(2024, 12, 31));
    EXPECT_EQ(form->conditionPage().text(u"Edit8"_s), QStringLiteral("H"));
    QStringList defaults;
    // The three free conditions open with a column and an operator but add nothing to the query
    // until they get a value.
    for (const QString &name : {u"fldname"_s, u"fldname2"_s, u"fldname3"_s}) {
        const framework::FreeCondition free = form->conditionPage().freeCondition(name);
        defaults << free.column + QLatin1Char(' ') + free.op;
    }
    EXPECT_EQ(defaults, QStringList({"KODU İÇİNDE", "KODU İÇİNDE", "OZELKOD3 İÇİNDE"}));
    EXPECT_GE(form->conditionPage().control<QComboBox>(u"fldname"_s).findText(QStringLiteral("RISKLIMITI")), 0) << "the card's columns";
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor3"_s)->isEnabled());

    // The sign is dropped in the field as well as in the query, so the user sees the minimum that
    // was applied. At 250 B7 is still listed, while the 350 tested above leaves only B1.
    form->conditionPage().setNumber(u"aCalcEdit1"_s, -250);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->conditionPage().number(u"aCalcEdit1"_s), 250);
    // This is the window's own dataset and not a copy, so the loop moves the cursor of the list
    // that is shown.
    platform::QueryDataset &listed = form->query();
    QStringList codes;
    for (listed.first(); !listed.eof(); listed.next())
        codes << listed.fieldByName(QStringLiteral("KODU")).asString();
    EXPECT_EQ(codes, QStringList({"B1", "B7"}));
    EXPECT_TRUE(form->pageControl()->isTabVisible(1));
    EXPECT_FALSE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Geri"));
    const framework::GridLevel &level = form->level();
    EXPECT_GE(level.findColumn(QStringLiteral("BBAKIYED")), 0) << "the list design's columns";
    // A column of the design without a field in the query would have nothing to show, so each one
    // must find its field.
    for (int i = 0; i < level.columnCount(); ++i)
        EXPECT_NE(level.fieldOf(i), nullptr) << level.column(i).fieldName.toStdString() << " is a column of the list";
    vexa::testing::saveScreenshot(*form, QStringLiteral("sorcbakiye-liste"));

    // The same button has two meanings: on the list it goes back to the conditions and the window
    // stays open, on the conditions it closes the window.
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Çı&kış"));
    // trigger() does nothing on a disabled action, so the button is enabled first to make sure
    // that the refusal comes from the check on the user's rights.
    form->button(u"tbdizayn"_s)->setEnabled(true);
    form->button(u"tbdizayn"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList({"Bu bölüm için yetkiniz yok"}));
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_FALSE(form->isVisible());
}

// Without an instantiation GoogleTest would not run the tests of this fixture.
VEXA_INSTANTIATE_BACKENDS(CurrencyBalances);

} // namespace
