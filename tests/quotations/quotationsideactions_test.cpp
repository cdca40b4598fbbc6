/*
 * Checks the actions around a quotation's lines: the status boxes, the column buttons, the sorting
 * by heading, the activity and option buttons and the line tools of the menu. The fixture
 * registers its own lookups, which log each request in `asked` and hand out the codes queued in
 * `answers` one by one; an empty queue stands for a cancel. A test therefore queues its answers
 * first, acts on the form, and then reads the request together with its effect on the form's
 * datasets or the database.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationactivities.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/quotationsideactions.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/lookuptables.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "tests/core/recordedopeners.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::Tfteklif;

namespace {
// Its own names beside the other files of the unity build.
namespace sideactions {

// The captions and messages below hold letters such as ı, ş and ğ that Latin-1 lacks, so they are
// decoded as UTF-8. QLatin1String serves here for plain ASCII names alone.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// The quotation form around its lines: the customer 120, a pump at 100 TL
/// by the piece or 1200 TL by the box, and the stored quotation 5.
class QuotationSideActionsTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod1 = s("TL");
        formats.CarDecTeklif = 2;
        setParameter(s("KDV"), s("20"));
        for (const char *module : {"M_TEKLIF", "M_TEKLIF_ALINAN"})
            grant(QLatin1String(module), {s("INS"), s("UPD"), s("DEL"), s("TEKLIF_FIYATDEG")});
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"));
        // The stock cards carry a rate of 18 while the KDV parameter is 20. The VAT test depends
        // on the difference: 118 / 1.18 is 100, whereas a rate of 20 would give 98.33.
        db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) VALUES "
                    "('POMPA', 'Pompa', 'ADET', 100, 'TL', 18), ('VANA', 'Vana', 'ADET', 10, 'TL', 18)"));
        // A box holds 12 pieces, which makes the unit price by the box 12 x 100 = 1200.
        db().exec(s("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('POMPA', 'ADET', 1), ('POMPA', 'KOLI', 12)"));
        // Quotation 5 is stored without lines; the tests that open it work on its header and side
        // pages.
        db().exec(s("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (5, 'Verilen', 'V5', '120')"));
        quotations::QuotationsModule().registerInto(session().registry());
        // These lambdas hold the fixture through `this`, so they may be called only while the
        // fixture lives.
        session().registry().part<framework::LookupTables>().registerLookup(
            s("OKOD"), [this](core::Session &, const framework::LookupRequest &r, platform::Database &) { return answer(r); });
        // The stock and unit lists share the same function, so a single queue answers every lookup
        // in the order in which they are asked.
        for (const char *table : {"STOK", "STOKBIRIM"})
            session().registry().part<framework::LookupTables>().registerLookup(
                QLatin1String(table),
                [this](core::Session &, const framework::LookupRequest &r, platform::Database &) { return answer(r); });
    }

    void TearDown() override
    {
        // The forms were opened on the fixture's session, so they are deleted before the base
        // class tears down.
        vexa::testing::deleteWindows<Tfteklif>();
        SessionTest::TearDown();
    }

    framework::LookupResult answer(const framework::LookupRequest &request)
    {
        // Logged before the answer is chosen, so a cancelled lookup counts too. A test can thus
        // tell a list that was opened and cancelled from one that never opened.
        asked << request;
        return answers.isEmpty() ? framework::LookupResult() : framework::LookupResult(QStringList{answers.takeFirst()});
    }

    /// The form opened by `call` through the registry.
    Tfteklif *open(core::OpenerCall call)
    {
        // The call is held by value, so the extra added here does not reach the caller's copy.
        call.extras.insert(s("cFisTuru"), s("Verilen"));
        session().registry().part<core::FormOpeners>().open(s("teklifAc"), call);
        // Returns the first quotation form among the top-level windows, so a form opened earlier
        // has to be deleted before a second one is opened, or the old one could be returned.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfteklif *>(window))
                return form;
        return nullptr;
    }

    /// A new sales quotation of the account 120.
    Tfteklif *openNew()
    {
        core::OpenerCall call{.session = session(), .lyeni = true};
        call.extras.insert(s("cKodu"), s("120"));
        return open(call);
    }

    /// The stored quotation 5 on its entry page.
    Tfteklif *openStored()
    {
        // The condition narrows the form to the one record, so nothing has to be located in a list
        // first.
        return open({.session = session(), .csorgu = platform::SqlCondition::equals(s("FISNO"), 5), .cActivePage = s("1")});
    }

    static QAction *operation(Tfteklif &form, const char *caption)
    {
        for (QAction *action : form.PpMenuMD->actions())
            if (action->text() == s(caption))
                return action;
        // An unknown caption gives null without recording a failure of its own.
        return nullptr;
    }

    // Hides the base class's text(), which takes a query: inside this fixture an unqualified
    // text() reads a field of a dataset's current record.
    static QString text(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }

    // Requests pile up over the whole test, so the sizes checked are running totals and not counts
    // per click.
    QList<framework::LookupRequest> asked;
    QStringList answers;
};

// Ticking "Vazgeçildi" on the entry page clears the other boxes and the
// delivery; ticking "Takipte" then clears "Vazgeçildi".
TEST_P(QuotationSideActionsTest, TheClickedStatusBoxClearsTheOthers)
{
    Tfteklif *form = openNew();
    ASSERT_TRUE(form);
    Dataset &h = form->document().teklif;
    // The six fields start ticked and "Vazgeçildi" unticked, so a single click has to change all
    // seven values and none can pass by already being right.
    for (const char *flag : {"TAKIPTE", "TAKIPTE2", "RAKIPSAT", "TEKKABUL", "ESTEKLIF", "TESLIMEDILDI"})
        h.fieldByName(QLatin1String(flag)).setValue(s("E"));
    h.fieldByName(s("VAZGECILDI")).setValue(s("H"));
    auto *given = qobject_cast<QCheckBox *>(framework::EkranItemBul(*form->TabGiris1, s("VAZGECILDI")));
    ASSERT_TRUE(given);
    // click() emits clicked() as a user's click does, while setChecked() would change the box
    // without that signal.
    given->click();
    EXPECT_EQ(text(h, "VAZGECILDI"), s("E"));
    for (const char *flag : {"TAKIPTE", "TAKIPTE2", "RAKIPSAT", "TEKKABUL", "ESTEKLIF", "TESLIMEDILDI"})
        EXPECT_EQ(text(h, flag), s("H")) << flag;

    auto *following = qobject_cast<QCheckBox *>(framework::EkranItemBul(*form->TabGiris1, s("TAKIPTE")));
    ASSERT_TRUE(following);
    following->click();
    EXPECT_EQ(text(h, "TAKIPTE"), s("E"));
    EXPECT_EQ(text(h, "VAZGECILDI"), s("H"));
}

// A line column's button lists its table, the unit's list bound to the
// line's stock; the choice is taken as typed (a stock its price, a unit its
// price), a cancel changes nothing.
TEST_P(QuotationSideActionsTest, TheLineButtonsListTheirTablesAndTakeTheChoice)
{
    Tfteklif *form = openNew();
    ASSERT_TRUE(form);
    Dataset &l = form->document().tekhar;
    answers << s("POMPA");
    form->cxGrid1DBTableView1ButtonClick(s("STOKKOD"), nullptr, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].table, s("STOK"));
    // The stock list is offered whole; the unit list further down carries a condition instead.
    EXPECT_TRUE(asked[0].condition.isEmpty());
    EXPECT_EQ(text(l, "STOKKOD"), s("POMPA"));
    EXPECT_DOUBLE_EQ(l.fieldByName(s("FIYAT")).asFloat(), 100);

    answers << s("KOLI");
    form->cxGrid1DBTableView1ButtonClick(s("BIRIM"), nullptr, 0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].table, s("STOKBIRIM"));
    // The test typed no unit: ADET came from the stock card with the choice of POMPA, and the list
    // starts its search from it.
    EXPECT_EQ(asked[1].searchText, s("ADET"));
    ASSERT_EQ(asked[1].condition.params().size(), 1);
    EXPECT_EQ(asked[1].condition.params().first().value.toString(), s("POMPA"));
    EXPECT_EQ(text(l, "BIRIM"), s("KOLI"));
    EXPECT_DOUBLE_EQ(l.fieldByName(s("FIYAT")).asFloat(), 1200);

    // Nothing is queued any more, so the lookup returns an empty result. The third request shows
    // that the list did open and that KOLI stayed because of the cancel.
    form->cxGrid1DBTableView1ButtonClick(s("BIRIM"), nullptr, 0);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(text(l, "BIRIM"), s("KOLI")) << "cancelled";
}

// A click on a line heading re-sorts the lines for good after Evet.
TEST_P(QuotationSideActionsTest, AHeadingClickReSortsTheLinesAfterEvet)
{
    Tfteklif *form = openNew();
    ASSERT_TRUE(form);
    Dataset &l = form->document().tekhar;
    // Entered against the alphabet, so the sort has to exchange the two lines to pass.
    for (const char *code : {"VANA", "POMPA"}) {
        // A new quotation may already stand on an open line; that one is filled before another is
        // appended.
        if (!l.isEditing())
            l.append();
        l.fieldByName(s("STOKKOD")).setValue(s(code));
        l.fieldByName(s("MIKTAR")).setValue(1);
        l.post();
    }
    framework::GridLevel &lines = form->detailLevel();
    // The callback takes a column's position, so the position is looked up by field name and the
    // test does not depend on the column order.
    const int column = framework::CxGridKolonBul(lines, s("STOKKOD"));
    ASSERT_GE(column, 0);
    ASSERT_TRUE(lines.headingClicked);
    messages.answer(core::mesajSonucu::Evet);
    lines.headingClicked(column);
    ASSERT_EQ(messages.shown().size(), 1);
    // Only the start of the question is compared, the heading's caption in quotes.
    EXPECT_TRUE(messages.shown().first().text.startsWith(u'"' + lines.captionOf(column) + u'"'));
    l.first();
    EXPECT_EQ(text(l, "STOKKOD"), s("POMPA"));
    // SIRANO is renumbered with the order: POMPA, entered second, now holds 1 and VANA holds 2.
    // The sort therefore changes the records and not just the view.
    EXPECT_EQ(l.fieldByName(s("SIRANO")).asInteger(), 1);
    l.next();
    EXPECT_EQ(text(l, "STOKKOD"), s("VANA"));
    EXPECT_EQ(l.fieldByName(s("SIRANO")).asInteger(), 2);
}

// "Faks" on a stored quotation writes the chosen activity for its account
// and the quotation and lists it; on a new one it does nothing.
TEST_P(QuotationSideActionsTest, TheFaxButtonWritesAnActivityOfTheQuotation)
{
    // These two values come back in the written activity, FAKS in HANGI_YOLLA and A in ISLAH.
    setParameter(s("IRTFAXKOD"), s("FAKS"));
    setParameter(s("AKTFAXKOD"), s("A"));
    Tfteklif *fresh = openNew();
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->activities().sbFaxEkle);
    fresh->activities().sbFaxEkle->click();
    // The click on a new quotation stops before the lookup: no request is logged, so no activity
    // code was even asked for.
    EXPECT_TRUE(asked.isEmpty());
    // open() returns the first quotation form it finds, so the new one has to go before the stored
    // quotation is opened.
    vexa::testing::deleteWindows<Tfteklif>();

    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->panels().activities().recordCount(), 0);
    answers << s("TANITIM");
    form->activities().sbFaxEkle->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].table, s("OKOD"));
    platform::Query row(db(), s("SELECT TEKLIFNO, KODU, AKTIVITE, HANGI_YOLLA, ISLAH FROM GORUSMELER"));
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.number(s("TEKLIFNO")), 5);
    EXPECT_EQ(row.text(s("KODU")), s("120"));
    EXPECT_EQ(row.text(s("AKTIVITE")), s("TANITIM"));
    EXPECT_EQ(row.text(s("HANGI_YOLLA")), s("FAKS"));
    EXPECT_EQ(row.text(s("ISLAH")), s("A"));
    // Exactly one row exists, which also proves that the click on the new quotation wrote none.
    EXPECT_FALSE(row.next());
    EXPECT_EQ(form->panels().activities().recordCount(), 1) << "the list is read again";
}

// "Yeni Aktivite" opens the activity card for the account and the
// quotation; "Yeni Opsiyon" wants the quotation's changes saved first.
TEST_P(QuotationSideActionsTest, TheSidePagesButtonsOpenTheirForms)
{
    // Calls to these two openers are recorded, so the test can read the arguments each button
    // passes.
    vexa::testing::RecordedOpeners openers(session().registry(), {"gorusmeler2Ac", "teklif_opsiyonelAc"});
    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    form->activities().sbAktiviteEkle->click();
    ASSERT_EQ(openers.calls.size(), 1u);
    EXPECT_EQ(openers.calls[0].opener, s("gorusmeler2Ac"));
    EXPECT_TRUE(openers.calls[0].lyeni);
    EXPECT_EQ(openers.calls[0].extras.value(s("cKodu")).toString(), s("120"));
    EXPECT_DOUBLE_EQ(openers.calls[0].extras.value(s("nTeklifNo")).toDouble(), 5);

    messages.clear();
    form->activities().sbOpsiyonEkle->click();
    // The quotation has no unsaved change yet, so the option button goes straight to its opener
    // without a message.
    EXPECT_EQ(messages.takeTexts(), QStringList());
    ASSERT_EQ(openers.calls.size(), 2u);
    EXPECT_EQ(openers.calls[1].opener, s("teklif_opsiyonelAc"));
    EXPECT_DOUBLE_EQ(openers.calls[1].extras.value(s("nFisNo")).toDouble(), 5);

    // Writing a field leaves a change that is not saved. The next click must then add no call, and
    // the count stays at two.
    form->document().teklif.fieldByName(s("TEKLIFKONU")).setValue(s("Pompa"));
    messages.clear();
    form->activities().sbOpsiyonEkle->click();
    EXPECT_EQ(openers.calls.size(), 2u);
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Önce kaydetmelisiniz")});
}

// The line tools of the operations menu run their own actions: Ctrl+K asks
// to take the VAT out of the line's price, the currency change asks a code.
TEST_P(QuotationSideActionsTest, TheLineToolsOfTheOperationsMenuAreWired)
{
    Tfteklif *form = openNew();
    ASSERT_TRUE(form);
    Dataset &l = form->document().tekhar;
    l.fieldByName(s("STOKKOD")).setValue(s("POMPA"));
    l.fieldByName(s("MIKTAR")).setValue(1);
    // Replaces the price of 100 that the stock brought with one that includes its 18 percent VAT:
    // 118 / 1.18 = 100 after the answer Evet.
    l.fieldByName(s("FIYAT")).setValue(118);
    QAction *vat = operation(*form, "Kdv Dahil/Hariç");
    ASSERT_TRUE(vat);
    EXPECT_EQ(vat->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    vat->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Fiyattan kdv çıkartılsın mı?\r\n118")});
    EXPECT_DOUBLE_EQ(l.fieldByName(s("FIYAT")).asFloat(), 100);
    EXPECT_EQ(text(l, "KDVDAH"), s("E"));

    // These captions are looked up in the side actions themselves, apart from the menu that shows
    // them.
    for (const char *caption : {"Cari Kart", "Stok Kartı", "Stok Bakiye Liste", "Stok Paket Seçimi", "Kur Güncelle",
                                "KDV Tevkifatı", "Stok Fiyat Değişimi", "Teklif Detay Para Bir.Değişimi"})
        EXPECT_TRUE(form->sideActions().operation(s(caption))) << caption;
    QAction *currencies = operation(*form, "Teklif Detay Para Bir.Değişimi");
    ASSERT_TRUE(currencies);
    messages.answer(core::mesajSonucu::Hayir);
    operation(*form, "Stok Fiyat Değişimi")->trigger();
    // takeTexts() above has already drained the VAT question, so this list holds the new question
    // alone.
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Stok kartı satış fiyatına göre fiyatlar güncellenecektir")});
}

// Stands inside the inner namespace because the suite's name is not visible unqualified outside
// it.
VEXA_INSTANTIATE_BACKENDS(QuotationSideActionsTest);

} // namespace sideactions
} // namespace
