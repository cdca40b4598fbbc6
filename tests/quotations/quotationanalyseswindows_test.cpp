/*
 * Drives the quotation analyses from the menu code or the window down to the rows they list, on a
 * small set of quotations whose totals can be worked out by hand. The fixture stores the data,
 * fixes today's date and replaces the activity card's opener with one that notes its calls. The
 * two analysis tests open their windows through the menu entries, so code, arguments and opener
 * are covered together. The activity list is built directly, and its report is rendered to text
 * without a window.
 */
#include "quotations/analyses/activitylist.h"
#include "quotations/analyses/activitylistpages.h"
#include "quotations/analyses/activitylistwindow.h"
#include "quotations/analyses/analysiswindows.h"
#include "quotations/quotationsmessages.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/filter/filterbuilder.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using printing::pivot::TfcubeAnaliz2;
using quotations::TfTeklifAktListe;
using quotations::Tfencokteklif;
using quotations::Tfteklifanalizsor;

namespace {

/// Two sales quotations of 2024 on A1 (1 with a line of 4 VIDA and two
/// activities, 2 in dollars) and one of 2023; an activity of no quotation.
class QuotationAnalysesWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The windows' default dates follow from this day: the sales analysis starts on 01.01.2024
        // and the ranking covers 01.03.2024 to 31.03.2024. Another date here changes the
        // expectations below.
        session().Bugun = QDate(2024, 3, 15);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('A1', 'Akın Ticaret', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VIDA', 'Vida')"_s);
        // D must stay the first pair, because the statements that use only :D are given
        // days.first().
        const platform::SqlParams days{{u"D"_s, platform::civilDateTime(QDate(2024, 3, 4))},
                                       {u"E"_s, platform::civilDateTime(QDate(2023, 7, 4))}};
        // GENTOP and GENTOPC differ only for quotation 2, with 70 against 2 USD, so a report that
        // took the wrong one of the two would show.
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, TAKIPTE, GENTOP, GENTOPC, DOVKOD) VALUES "
                  "(1, 'Verilen', 'A1', :D, 'E', 100, 100, 'TL'), (2, 'Verilen', 'A1', :D, 'H', 70, 2, 'USD'), "
                  "(3, 'Verilen', 'A1', :E, 'H', 5, 5, 'TL')"_s,
                  days);
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD, MIKTAR, TARIH) VALUES (11, 1, 'VIDA', 4, :D)"_s,
                  {days.first()});
        // Activity 3 belongs to A1 like the others but has quotation number 0. It would turn up if
        // the list matched activities by account.
        db().exec(u"INSERT INTO GORUSMELER (GORUSNO, TEKLIFNO, KODU, TARIH) VALUES (1, 1, 'A1', :D), (2, 1, 'A1', :D), "
                  "(3, 0, 'A1', :D)"_s,
                  {days.first()});
        quotations::QuotationsModule().registerInto(session().registry());
        // Takes the place of the activity card: no window opens, and each call leaves a text such
        // as "new 1", made of the lyeni flag and the quotation number passed along.
        session().registry().part<core::FormOpeners>().registerOpener(u"gorusmeler2Ac"_s, [this](const core::OpenerCall &call) {
            m_activityCalls << (call.lyeni ? u"new "_s : u"open "_s) + call.extras.value(u"nTeklifNo"_s).toString();
        });
    }

    void TearDown() override
    {
        // Also clears the windows a test leaves open, among them the pivots, before the session
        // they were opened on is torn down.
        vexa::testing::deleteWindows<Tfteklifanalizsor, Tfencokteklif, TfTeklifAktListe, TfcubeAnaliz2>();
        SessionTest::TearDown();
    }

    // Opens a menu entry by its code and returns the window that appeared, or null when the entry
    // is unknown or no new window of this type came up. Callers assert the pointer before using
    // it.
    template<typename Window>
    Window *openFromMenu(const char *code)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QString::fromUtf8(code));
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        core::OpenerCall call{.session = session()};
        // Only text arguments are handed on as extras; an argument of another kind is left out of
        // the call.
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target), call);
        QList<Window *> windows = vexa::testing::windowsOf<Window>();
        // Windows returned earlier stay open, so they are taken out first. Otherwise a second code
        // that opens the same class, as 181822 does after 181820, could get the first window back.
        windows.removeIf([this](Window *w) { return m_seen.contains(w); });
        if (windows.isEmpty())
            return nullptr;
        m_seen << windows.first();
        return windows.first();
    }

    QStringList m_activityCalls;
    // Kept for comparison only and never dereferenced, so an entry may outlive its window.
    QList<QWidget *> m_seen;
};

// "181803": the sales analysis of the year; the pivot counts the state's
// quotations; a year without quotations gives the message and no pivot.
TEST_P(QuotationAnalysesWindows, TheSalesAnalysisOpensThePivotOrSaysNoneMatch)
{
    Tfteklifanalizsor *window = openFromMenu<Tfteklifanalizsor>("181803");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Satış Teklif Analizi"_s);
    EXPECT_EQ(window->conditionPage().date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    window->listClick();
    const QList<TfcubeAnaliz2 *> pivots = vexa::testing::windowsOf<TfcubeAnaliz2>();
    ASSERT_EQ(pivots.size(), 1) << qPrintable(messages.lastText());
    const printing::pivot::PivotModel &model = pivots.first()->model();
    // Quotations 1 and 2 are counted; quotation 3 of 2023 lies before the first date.
    EXPECT_EQ(model.rowCount(), 2);
    QStringList rows;
    for (int i = 0; i < model.fieldCount(); ++i)
        if (model.field(i).area == printing::pivot::PivotArea::Row)
            rows << model.field(i).caption;
    EXPECT_EQ(rows, QStringList{u"Teklif Durum"_s});

    window->conditionPage().setDate(u"aDateEdit1"_s, QDate(2025, 1, 1));
    window->conditionPage().setDate(u"aDateEdit2"_s, QDate(2025, 12, 31));
    // This time the list is started by the toolbar action instead of a direct listClick, which
    // covers the button's connection too.
    window->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), quotations::messages::NoMatchingRecord);
    // The one pivot is that of the first run, still open; a second would mean the empty year had
    // opened its own.
    EXPECT_EQ(vexa::testing::windowsOf<TfcubeAnaliz2>().size(), 1);
}

// "181820" ranks the quoted items under its caption, "181822" shows its
// note; a limit of 1 lists one row.
TEST_P(QuotationAnalysesWindows, TheRankingsByTheirMenuCodes)
{
    Tfencokteklif *most = openFromMenu<Tfencokteklif>("181820");
    ASSERT_TRUE(most);
    EXPECT_EQ(most->windowTitle(), u"En Çok Teklif Verilen Ürünler"_s);
    EXPECT_EQ(most->conditionPage().date(u"aDateEdit2"_s), QDate(2024, 3, 31));
    most->conditionPage().control<QLineEdit>(u"edtKayitSayisi"_s).setText(u"1"_s);
    most->listClick();
    ASSERT_FALSE(most->showsQuery()) << qPrintable(messages.lastText());
    EXPECT_EQ(most->query().recordCount(), 1);
    EXPECT_EQ(most->query().fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
    // The title carries the condition's dates, here the whole month of the fixed day rather than
    // the days up to it.
    EXPECT_EQ(most->reportTitle(), u"En Çok Teklif Verilen Ürünler  (01.03.2024 31.03.2024)"_s);

    Tfencokteklif *never = openFromMenu<Tfencokteklif>("181822");
    ASSERT_TRUE(never);
    EXPECT_EQ(never->conditionPage().control<QLabel>(u"lblNot"_s).text(),
              u"Bu raporda, hiç teklif verilmeyen stoklar listelenir."_s);
}

// The activity list: the current quotation's line and activities (never
// the one of no quotation), a double click and "Yeni Aktivite" open the
// activity card on the quotation.
TEST_P(QuotationAnalysesWindows, TheActivityListFollowsTheCurrentQuotation)
{
    auto *window = new TfTeklifAktListe(session());
    // Loaded with no condition, the list holds all three quotations, that of 2023 included.
    window->load({});
    EXPECT_EQ(window->lblKayitSayisi->text(), u"Kayıt Sayısı : 3"_s);
    // Moving the quotations' cursor is what refills lines and activities; nothing else is called
    // between this and the counts.
    window->quotations().first();
    EXPECT_EQ(window->lines().recordCount(), 1);
    EXPECT_EQ(window->lines().fieldByName(u"XSTOKADI"_s).asString(), u"Vida"_s);
    EXPECT_EQ(window->activities().recordCount(), 2);
    // The order of these two calls matters, as the noted texts are compared as a list.
    window->tbYeniAktiviteClick();
    window->cxGrid3DblClick();
    EXPECT_EQ(m_activityCalls, (QStringList{u"new 1"_s, u"open 1"_s}));
    // The next quotation has neither lines nor activities, so both lists must empty instead of
    // keeping the rows of quotation 1.
    window->quotations().next();
    EXPECT_EQ(window->lines().recordCount(), 0);
    EXPECT_EQ(window->activities().recordCount(), 0);
    delete window;
}

// The activity report: the title and the currencies as typed variables,
// each quotation with its activities, the totals summed by currency.
TEST_P(QuotationAnalysesWindows, TheActivityReportTotalsByCurrency)
{
    // The two currency codes are set before the pages are built, matching the DOVKOD values of the
    // stored quotations.
    core::Formats &f = session().slot<core::Formats>();
    f.DovKod1 = u"TL"_s;
    f.DovKod2 = u"USD"_s;
    platform::QueryDataset rows(db());
    const framework::SqlStatement s = quotations::activityQuotationsStatement({}, 0);
    rows.setSql(s.sql, s.params);
    rows.open();
    // The title contains double quotes, which have to get through the report's typed variables
    // without breaking the page.
    const QString text = platform::report::pageModelText(
        quotations::activityListPages(session(), rows, u"Teklifler \"Mart\""_s, platform::civilNow()));
    EXPECT_TRUE(text.contains(u"Teklifler"_s));
    EXPECT_TRUE(text.contains(u"Listelenen Kayıt : 3"_s));
    // Quotations 1 and 3 add up to 105 in TL, while the 70 of quotation 2 stays apart under USD;
    // one sum over everything would be 175.
    EXPECT_TRUE(text.contains(u"105,00"_s)) << "100 and 5 in TL";
    EXPECT_TRUE(text.contains(u"70,00"_s)) << "the dollar quotation's local amount";
    // The firm is printed once for each quotation, although all three belong to the same account.
    EXPECT_EQ(text.count(u"Akın Ticaret"_s), 3);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(QuotationAnalysesWindows);
