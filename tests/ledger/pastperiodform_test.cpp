/*
 * Drives the past-period window through its datasets, button handlers and openers, and checks the
 * outcome both in the form's lines and in the tables MHGECMISM and MHGECMISH. The fixture
 * registers the ledger module, grants the editing rights and seeds the chart of accounts before a
 * form is opened, either on a new period or on the list. Text is typed through the dataset's
 * fields so that the form's line rules apply, and the period object behind the form is read where
 * the tests need its key or its lines. Answers to questions are queued before the action that may
 * ask them.
 */
#include "ledger/ledgermodule.h"
#include "ledger/statements/pastperiod.h"
#include "ledger/statements/tfgecmisdonem1.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/lookuptables.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfGecmisDonem1;
using platform::Dataset;

namespace {

class PastPeriodFormTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // A new period takes both its start and its end from the working date, so a fixed date
        // makes them predictable.
        session().Bugun = QDate(2024, 3, 15);
        // The opener looked up by name in the list test comes from this registration, which has to
        // precede it.
        ledger::LedgerModule().registerInto(session().registry());
        // The tests save a new period and delete a stored one, so the form needs these rights.
        grant(u"M_MUH_GECMISYIL"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The names are what a form line shows beside its code; the period's own lines are stored
        // by code, debit and credit.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, USTHESAPKODU, ALT) VALUES "
                  "('100', 'KASA', NULL, ''), ('100.01', 'MERKEZ KASA', '100', 'X'), "
                  "('320.01', 'SATICILAR', NULL, 'X'), ('600.01', 'YURTİÇİ SATIŞLAR', NULL, 'X')"_s);
    }

    void TearDown() override
    {
        // The forms work on the test's session, so they go before the base class takes it down.
        vexa::testing::deleteWindows<TfGecmisDonem1>();
        SessionTest::TearDown();
    }

    // With lyeni the form opens straight on a new period; without it, on the list. The caller does
    // not delete the form, as TearDown does that.
    TfGecmisDonem1 *newForm()
    {
        return ledger::mhGecmisDonem1Ac({.session = session(), .lyeni = true});
    }

    /// Types `text` into `field` of line `row` as the grid does.
    static void type(TfGecmisDonem1 &form, int row, const QString &field, const QString &text)
    {
        // Rows count from 0 here but record numbers from 1. Moving to another line first posts the
        // one being edited, as leaving a line in the grid would.
        Dataset &l = form.mhgecmish();
        if (l.isEditing() && l.recNo() != row + 1)
            l.post();
        if (row >= l.recordCount()) {
            l.append();
        } else if (!l.isEditing()) {
            // When the wanted line is already being edited, this branch is passed over and the
            // text joins the edit in progress.
            l.setRecNo(row + 1);
            l.edit();
        }
        // The value goes in as text, like a typed one, so conversion and the rules attached to the
        // field apply to it.
        l.fieldByName(field).setText(text);
    }

    /// The form's lines as "HESAPKODU|HESAPADI|BORC|ALACAK".
    static QStringList lines(const TfGecmisDonem1 &form)
    {
        const Dataset &l = form.mhgecmish();
        QStringList all;
        for (int row = 1; row <= l.recordCount(); ++row) {
            // Reading by row number leaves the current record and an open edit alone, so lines can
            // be compared in the middle of typing.
            const auto at = [&](const char *f) { return l.valueAt(row, l.fieldByName(QLatin1String(f)).index()); };
            all << at("HESAPKODU").toString() + u'|' + at("HESAPADI").toString() + u'|'
                       + QString::number(at("BORC").toDouble()) + u'|' + QString::number(at("ALACAK").toDouble());
        }
        return all;
    }
};

// A new period from the menu's opener starts on the working date with one
// empty line; its lines typed in the grid follow the line rules, the save
// refuses what the checks find and stores the rest sorted by account, each
// line showing its account's name.
TEST_P(PastPeriodFormTest, APeriodTypedIntoTheFormIsSavedWithItsLinesByAccount)
{
    TfGecmisDonem1 *form = newForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Geçmiş Dönem"_s);
    const Dataset &h = form->mhgecmism();
    EXPECT_EQ(h.state(), Dataset::State::Insert);
    EXPECT_EQ(h.fieldByName(u"BASTARIH"_s).asDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(h.fieldByName(u"BITTARIH"_s).asDateTime().date(), QDate(2024, 3, 15));
    EXPECT_TRUE(h.fieldByName(u"DONEMKODU"_s).asString().isEmpty());
    EXPECT_NE(framework::EkranItemBul(*form->TabGiris1, u"DONEMKODU"_s), nullptr) << "the fields of screen 1254";
    EXPECT_EQ(lines(*form), QStringList{u"||0|0"_s});

    type(*form, 0, u"HESAPKODU"_s, u"600.01"_s);
    type(*form, 0, u"ALACAK"_s, u"250"_s);
    messages.clear();
    // The line already has a credit of 250. The debit is refused with a message, and the line
    // keeps 0 and 250.
    type(*form, 0, u"BORC"_s, u"40"_s);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Borc veya Alacak Giriniz."_s});
    EXPECT_EQ(lines(*form), QStringList{u"600.01|YURTİÇİ SATIŞLAR|0|250"_s});
    type(*form, 1, u"HESAPKODU"_s, u"100.01"_s);
    form->mhgecmism().fieldByName(u"DONEMKODU"_s).setText(u"2023"_s);

    // The second line has neither side yet.
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), ledger::pastPeriodSidesMessage());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHGECMISM"_s), 0);

    type(*form, 1, u"BORC"_s, u"250"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double fisNo = form->period().header.FISNO;
    EXPECT_EQ(rows(u"SELECT DONEMKODU FROM MHGECMISM"_s), QStringList{u"2023"_s});
    // 600.01 was typed first, yet 100.01 has the lower REFNO: the lines are sorted before they are
    // written, and the form then shows them in the same order.
    EXPECT_EQ(rows(u"SELECT HESAPKODU, BORC, ALACAK FROM MHGECMISH WHERE FISNO = :F ORDER BY REFNO"_s, {{u"F"_s, fisNo}}),
              QStringList({u"100.01|250|0"_s, u"600.01|0|250"_s}));
    EXPECT_EQ(lines(*form), QStringList({u"100.01|MERKEZ KASA|250|0"_s, u"600.01|YURTİÇİ SATIŞLAR|0|250"_s}));

    form->resize(1000, 600);
    form->show();
    // Pending layout and paint events are handled first so that the picture shows the finished
    // window.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"pastperiod-entry"_s);
}

// The menu's form lists the stored periods; one opens on the entry page
// with its lines as stored, and its delete takes its lines with it.
TEST_P(PastPeriodFormTest, AStoredPeriodOpensFromTheListAndIsDeletedWithItsLines)
{
    // The period is stored through its own class, without a form. A created one already has a
    // line, so first() is valid, and the two sides balance at 75.
    ledger::PastPeriod stored(session());
    stored.create();
    stored.lines.first().HESAPKODU = u"320.01"_s;
    stored.lines.first().ALACAK = 75;
    stored.appendLine().HESAPKODU = u"100.01"_s;
    stored.lines.last().BORC = 75;
    ASSERT_TRUE(stored.save()) << qPrintable(messages.lastText());

    core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    ASSERT_TRUE(openers.hasOpener(u"mhGecmisDonem1Ac"_s));
    TfGecmisDonem1 *form = ledger::mhGecmisDonem1Ac({.session = session()});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    // The list's cursor has to stand on the stored period before the page changes, because the
    // entry page opens the current record.
    ASSERT_TRUE(form->qry().locate(u"FISNO"_s, stored.header.FISNO));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    EXPECT_EQ(lines(*form), QStringList({u"100.01|MERKEZ KASA|75|0"_s, u"320.01|SATICILAR|0|75"_s}));

    messages.clear();
    // The Yes is queued before the click, since the delete asks while it runs.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHGECMISM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHGECMISH"_s), 0);
}

// The "..." of the account column asks the chart by code from the line's
// code and types the choice into the line, whose name then shows.
TEST_P(PastPeriodFormTest, TheAccountButtonTypesTheChosenAccountIntoTheLine)
{
    QList<framework::LookupRequest> asked;
    // This function takes the place of the account chart's lookup: it records the request and
    // answers 320.01 at once, without a window.
    session().registry().part<framework::LookupTables>().registerLookup(
        u"MHHESAPPLAN"_s, [&](core::Session &, const framework::LookupRequest &r, platform::Database &) {
            asked << r;
            return framework::LookupResult(QStringList{u"320.01"_s});
        });
    TfGecmisDonem1 *form = newForm();
    ASSERT_NE(form, nullptr);
    type(*form, 0, u"HESAPKODU"_s, u"100.01"_s);
    // The line's code 100.01 serves as the search text and is then replaced by the choice; the
    // name changes with it from MERKEZ KASA to SATICILAR.
    form->cxGrid1DBTableView1ButtonClick(u"HESAPKODU"_s, nullptr, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().keyField, u"HESAPKODU"_s);
    EXPECT_EQ(asked.first().order, u"HESAPKODU"_s);
    EXPECT_EQ(asked.first().searchText, u"100.01"_s);
    EXPECT_EQ(lines(*form), QStringList{u"320.01|SATICILAR|0|0"_s});
    // The choice must reach the period object as well as the grid's dataset.
    EXPECT_EQ(form->period().lines.first().HESAPKODU, u"320.01"_s);
    // Nothing is asked for a column without a lookup.
    form->cxGrid1DBTableView1ButtonClick(u"BORC"_s, nullptr, 0);
    EXPECT_EQ(asked.size(), 1);
    // The form still holds an unsaved period, so the No has to be ready before close is called.
    messages.answer(core::mesajSonucu::Hayir);
    form->close();
}

VEXA_INSTANTIATE_BACKENDS(PastPeriodFormTest);

} // namespace
