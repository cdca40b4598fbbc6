/*
 * Runs the two discount code forms against a real table and checks what each save leaves there.
 * The first two tests open a form on a new row, fill in a code and a rate, save, and count the
 * stored rows: KARTISK refuses a rate out of range, KARTISKV does not. The last test goes through
 * the registered openers by name and repeats the same steps for both forms from a table of their
 * differences. Opened forms are then looked up among the application's windows, so each must be
 * closed before the next one opens.
 */
#include "accounts/cardlinks/discountrates.h"
#include "accounts/accountsmessages.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "tests/accounts/cardlinkstest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <functional>

using namespace vexa;
using accounts::DiscountCodeForm;

namespace {

using DiscountRates = vexa::testing::CardLinksTest;

/// The open form of `Form` (the tests close each before the next opens).
template<typename Form>
Form *openForm()
{
    // The first window of the matching dynamic type wins, so with two such forms open the result
    // would depend on the window order.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = dynamic_cast<Form *>(window))
            return form;
    }
    return nullptr;
}

TEST_P(DiscountRates, ARateFromZeroToNinetyNineIsSavedAndNoOtherOne)
{
    struct Case
    {
        const char *code;
        double rate;
        bool saved;
    };
    // 0 and 99 are the accepted ends, and 12.5 shows that fractions are allowed. 99.5 and -0.5 lie
    // half a point outside, so a check that first cut the rate to a whole number would wrongly
    // accept them as 99 and 0.
    const Case cases[] = {
        {"SIFIR", 0, true}, {"DOKSANDOKUZ", 99, true}, {"BUCUK", 12.5, true}, {"FAZLA", 99.5, false}, {"EKSI", -0.5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QPointer<accounts::Tfkartisk> form = accounts::kartiskAc(session(), {.lyeni = true});
        ASSERT_NE(form, nullptr);
        set(*form, QStringLiteral("BISKONTO"), QLatin1String(c.code));
        set(*form, QStringLiteral("ISKORAN"), c.rate);
        EXPECT_EQ(save(*form), c.saved);
        EXPECT_EQ(messages.lastText(), c.saved ? QString() : accounts::messages::FixDiscountRates);
        // Counting by code keeps the cases apart: rows of earlier cases stay in the table, and a
        // refused code must have none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTISK WHERE BISKONTO = '%1'").arg(QLatin1String(c.code))),
                  c.saved ? 1 : 0);
        closeWindow(form);
    }
}

TEST_P(DiscountRates, ADueBasedRateOfAnyValueIsSaved)
{
    // -5 and 150 lie outside the range the other form enforces. The rate also goes into the code,
    // giving V-5, V0 and V150, so no save collides with an earlier key.
    for (const double rate : {-5.0, 0.0, 150.0}) {
        SCOPED_TRACE(rate);
        QPointer<accounts::Tfkartiskv> form = accounts::kartiskvAc(session(), {.lyeni = true});
        ASSERT_NE(form, nullptr);
        set(*form, QStringLiteral("VISKONTO"), QStringLiteral("V%1").arg(rate));
        set(*form, QStringLiteral("VADEISKORAN"), rate);
        EXPECT_TRUE(save(*form)) << messages.lastText().toStdString();
        closeWindow(form);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTISKV")), 3);
}

/// What tells the two forms apart in the tests below.
struct Definition
{
    const char *opener;
    const char *table;
    const char *code;
    const char *module;
    const char *screen;
    // The lookup needs the concrete form type at compile time; wrapping it lets one loop handle
    // both forms through their common base.
    std::function<DiscountCodeForm *()> find;
};

const Definition definitions[] = {
    {"kartiskAc", "KARTISK", "BISKONTO", "M_TNM_KARTISK", "0312", [] { return openForm<accounts::Tfkartisk>(); }},
    {"kartiskvAc", "KARTISKV", "VISKONTO", "M_TNM_VADEISK", "0311", [] { return openForm<accounts::Tfkartiskv>(); }},
};

TEST_P(DiscountRates, TheMenuOpensTheListAndADefaultCodeANewRowOfIt)
{
    for (const Definition &d : definitions) {
        SCOPED_TRACE(d.opener);
        // This row is the single record the list must show, and later the existing code that a new
        // row may not repeat.
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('MEVCUT')").arg(QLatin1String(d.table), QLatin1String(d.code)));
        const core::FormOpeners &openers = session().registry().part<core::FormOpeners>();

        // The menu's call: the list, no arguments.
        openers.open(QLatin1String(d.opener), core::OpenerCall{session(), false, false, {}, {}, nullptr, {}});
        QPointer<DiscountCodeForm> list = d.find();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->cmodul, QLatin1String(d.module));
        EXPECT_EQ(list->objkod, QLatin1String(d.screen));
        EXPECT_EQ(list->qry().recordCount(), 1);
        EXPECT_TRUE(list->btnyeni->isVisible());
        QApplication::processEvents();
        vexa::testing::saveScreenshot(*list, QString::fromLatin1(d.table).toLower());
        closeWindow(list);

        // A default code: a new row of it; an existing code is refused by the key.
        for (const char *code : {"YENI", "MEVCUT"}) {
            // Both flags stay false, as in the menu's call; the cDefDeger extra alone makes the
            // form start in Insert with the code already filled in.
            openers.open(QLatin1String(d.opener), core::OpenerCall{session(), false, false, {}, {}, nullptr,
                                                                   {{QStringLiteral("cDefDeger"), QLatin1String(code)}}});
            QPointer<DiscountCodeForm> form = d.find();
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->dSet.state(), platform::Dataset::State::Insert);
            EXPECT_EQ(form->dSet.fieldByName(QLatin1String(d.code)).asString(), QLatin1String(code));
            const bool isNew = QLatin1String(code) == QLatin1String("YENI");
            EXPECT_EQ(save(*form), isNew);
            EXPECT_EQ(messages.lastText(), isNew ? QString() : QStringLiteral("Kod Mevcut"));
            closeWindow(form);
        }
        // The two rows are MEVCUT from the INSERT above and YENI from the form; the refused second
        // MEVCUT adds none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(d.table))), 2);
    }
}

// Tests written with TEST_P run only once their suite is instantiated.
VEXA_INSTANTIATE_BACKENDS(DiscountRates);

} // namespace
