/*
 * Seeds a small stock of depots, one card, one account and six movement lines, then drives the
 * depot, shelf, container and consignment balance windows against it. The tests open a window
 * through its opener or from a depot card, check which conditions the arguments filled, press its
 * tool buttons, and read the result back from the query, the grid footer or the report pages. They
 * share the fixture's session, database and message log. Expected figures come straight from the
 * seeded lines, so a change to one line moves the totals of several tests.
 */
#include "stock/definitions/definitionopening.h"
#include "stock/definitions/tfdepo.h"
#include "stock/depots/depotreport.h"
#include "stock/depots/tfsordepodurum.h"
#include "stock/depots/tfsordepodurumraf.h"
#include "stock/depots/tfsorkonteybakiye.h"
#include "stock/depots/tfstokkonsinye.h"

#include "core/openers/formopeners.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/usererror.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// Depots A, MERKEZ and YAN; card VIDA: 3 into A, 2 boxes of 12 into
/// MERKEZ on shelf R1 and 5 out of it without a shelf, 4 into YAN in
/// container C1; consignments of VIDA to account 120: 2 given, 0.5 back.
class DepotBalanceWindows : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        // The depot report looks for its layout under this path; the report test later points it
        // at a missing folder to get the "not found" message.
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        grant(u"M_DEPO_KARTLARI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('A', 'Ana'), ('MERKEZ', 'Merkez Depo'), ('YAN', 'Yan Depo')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('VIDA', 'Vida', 'M')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Alıcı')"_s);
        // The returned reference edits the stored line, so every change has to be made before the
        // write at the end.
        lines.add("VIDA", "G", 3, 10, at(1)).DEPOKOD = u"A"_s;
        StockMovement &box = lines.add("VIDA", "G", 2, 10, at(2));
        // Quantities count in boxes here: 2 times 12 gives the 24 that the depot and shelf lists
        // expect.
        box.BCARPAN = 12;
        box.RAFKODU = u"R1"_s;
        // Names no shelf, so it lowers MERKEZ to 24 - 5 = 19 but leaves shelf R1 at 24.
        lines.add("VIDA", "C", 5, 10, at(3));
        StockMovement &yan = lines.add("VIDA", "G", 4, 10, at(4));
        yan.DEPOKOD = u"YAN"_s;
        yan.KONTEYNO = u"C1"_s;
        // These two lines also move stock in YAN but carry no container. The depot report
        // therefore shows 4.5 in, 2 out and 2.5 left for YAN, while container C1 stays at 4.
        for (const auto &[gc, quantity, kind, day] :
             {std::tuple{"C", 2.0, "Konsinye çıkış", 5}, {"G", 0.5, "Konsinye giriş", 6}}) {
            StockMovement &m = lines.add("VIDA", gc, quantity, 10, at(day));
            m.KODU = u"120"_s;
            m.DEPOKOD = u"YAN"_s;
            m.FISTURU = QString::fromUtf8(kind);
        }
        lines.write(db());
    }

    // GoogleTest calls this even after a skipped SetUp, so nothing here may depend on the seeded
    // rows. The base is torn down last, in the reverse order of SetUp.
    void TearDown() override
    {
        vexa::testing::deleteWindows<TfDepo>();
        StockWindowTest::TearDown();
    }

    // Nothing ties the opener's name to the window type at compile time, so callers check the
    // result against null before using it.
    template<class Window>
    Window *open(const QString &opener, const QVariantHash &arguments = {})
    {
        session().registry().part<core::FormOpeners>().open(opener,
                                                             core::OpenerCall{.session = session(), .extras = arguments});
        return vexa::testing::shownWindow<Window>();
    }

    // Keeps the dataset's own order, so comparing the list also checks the sorting. It moves the
    // cursor and leaves it at the end, which matters to whatever reads the current row afterwards.
    static QStringList column(platform::Dataset &rows, const char *name)
    {
        QStringList values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(QLatin1String(name)).asString();
        return values;
    }

    /// The current row's `name` as the grid shows it.
    static QString shown(const platform::Dataset &rows, const char *name)
    {
        const platform::Field &field = rows.fieldByName(QLatin1String(name));
        return platform::DisplayFormatter::displayText(field, field.value());
    }

    vexa::testing::MovementLines lines;
};

// "Depo Durum Raporu" of a depot card opens the depot list on that depot
// alone, with the balance summed under the grid; from the menu it lists
// every depot.
TEST_P(DepotBalanceWindows, ADepotCardListsItsDepotAlone)
{
    std::unique_ptr<TfDepo> card(depoAc(session(), {}));
    ASSERT_TRUE(card);
    // The report action takes its depot from the card's current row, so the card must stand on
    // MERKEZ before the trigger.
    ASSERT_TRUE(card->qry().locate(u"DEPOKOD"_s, u"MERKEZ"_s));
    card->DepoDurumRaporu1->trigger();
    auto *form = vexa::testing::shownWindow<Tfsordepodurum>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Depo Bakiye Listesi"_s);
    // The one depot fills both ends of the range, which is what narrows the list to it.
    EXPECT_EQ(form->conditionPage().text(u"edit5"_s), u"MERKEZ"_s);
    EXPECT_EQ(form->conditionPage().text(u"edit6"_s), u"MERKEZ"_s);
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(column(form->query(), "DEPOKOD"), QStringList{u"MERKEZ"_s});
    EXPECT_EQ(form->query().fieldByName(u"MIKTAR"_s).asFloat(), 19);
    const int balance = form->level().findColumn(u"MIKTAR"_s);
    ASSERT_GE(balance, 0);
    EXPECT_EQ(form->grid().footerText(form->level(), balance), u"19,00"_s);
    EXPECT_TRUE(form->button(u"tbRapor2"_s)->isEnabled());
    // The second window has the same type and is looked up by that type, so the first must be gone
    // by then.
    form->close();

    auto *all = open<Tfsordepodurum>(u"sordepodurumAc"_s);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->conditionPage().text(u"edit5"_s).isEmpty());
    // With only the upper end filled, A and MERKEZ pass and YAN, which sorts after MERKEZ, drops
    // out.
    all->conditionPage().setText(u"edit6"_s, u"MERKEZ"_s);
    all->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(column(all->query(), "DEPOKOD"), (QStringList{u"A"_s, u"MERKEZ"_s})) << "from the empty code";
}

// "Rapor" prints a group per depot headed by its code and name, its rows
// under the column titles, the moment and the count; without the layout
// it says so.
TEST_P(DepotBalanceWindows, TheDepotReportGroupsTheRowsByDepot)
{
    auto *form = open<Tfsordepodurum>(u"sordepodurumAc"_s);
    ASSERT_NE(form, nullptr);
    form->button(u"tbListe"_s)->trigger();
    // Built directly with a fixed moment, so that the printed date and time can be compared as
    // text.
    const platform::report::PageModel pages = depotReportPages(session(), form->query(), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    ASSERT_EQ(pages.pageCount(), 1);
    QStringList texts;
    for (const platform::report::PlacedText &text : pages.pages.front().texts)
        texts << text.text();
    const QString heads = u"Stok Kod|Stok Adı|Gir. Miktar|Çık. Miktar|Bakiye|"_s;
    // Joining the texts checks their order on the page as well as their content. The closing 3
    // counts the listed rows, one for each depot.
    EXPECT_EQ(texts.join(u'|'), u"Depo Bakiye Listesi|Sayfa No : 1|05.03.2024 / 10:30|"
                                "Depo Kodu : |A|/|Ana|"_s
                                    + heads
                                    + u"VIDA|Vida|3,00|0,00|3,00|"
                                      "Depo Kodu : |MERKEZ|/|Merkez Depo|"_s
                                    + heads
                                    + u"VIDA|Vida|24,00|5,00|19,00|"
                                      "Depo Kodu : |YAN|/|Yan Depo|"_s
                                    + heads + u"VIDA|Vida|4,50|2,00|2,50|Listelenen Kayıt : |3"_s);

    form->button(u"tbRapor1"_s)->trigger();
    EXPECT_NE(vexa::testing::shownWindow<framework::ReportPreview>(), nullptr);
    session().ExeYolu = u"/yok/"_s;
    // Cleared so that the text read below can only come from the second press.
    messages.clear();
    form->button(u"tbRapor1"_s)->trigger();
    EXPECT_EQ(messages.lastText(), u"Belirtilen dosya bulunamadı"_s);
}

// The shelf list starts on its shelf, keeps its report hidden, and lists
// the lines without a shelf first unless they are left out.
TEST_P(DepotBalanceWindows, TheShelfListStartsOnItsShelf)
{
    auto *form = open<Tfsordepodurumraf>(u"sordepodurumrafAc"_s, {{u"cRafKod"_s, u"R1"_s}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Stok Raf Bakiye Listesi"_s);
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isVisible());
    EXPECT_EQ(form->conditionPage().text(u"edit6"_s), u"R1"_s);
    form->button(u"tbListe"_s)->trigger();
    ASSERT_EQ(form->query().recordCount(), 1);
    EXPECT_EQ(form->query().fieldByName(u"MIKTAR"_s).asFloat(), 24);
    // From the list this button goes back to the conditions and keeps the window open, so the same
    // form can list again.
    form->button(u"tbCikis"_s)->trigger();
    ASSERT_TRUE(form->showsQuery());
    form->conditionPage().setText(u"edit6"_s, QString());
    form->button(u"tbListe"_s)->trigger();
    // A null QString equals an empty one, so this matches the row without a shelf however the
    // database stores the blank.
    EXPECT_EQ(column(form->query(), "RAFKODU"), (QStringList{QString(), u"R1"_s}));
    form->button(u"tbCikis"_s)->trigger();
    QCheckBox &withoutBlank = form->conditionPage().control<QCheckBox>(u"chkBos"_s);
    EXPECT_EQ(withoutBlank.text(), u"Boş raf kodları listelenmesin  "_s) << "the caption's two blanks kept";
    withoutBlank.setChecked(true);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(column(form->query(), "RAFKODU"), QStringList{u"R1"_s});
}

// The container's balance is 4,00 and not YAN's 2,50, because the consignment lines name no
// container.
TEST_P(DepotBalanceWindows, TheContainerBalancesStartOnTheirContainerAndStock)
{
    auto *form = open<Tfsorkonteybakiye>(u"sorkonteybakiyeAc"_s, {{u"cKonteyNo"_s, u"C1"_s}, {u"cStokKod"_s, u"VIDA"_s}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Konteyner Bakiye Listesi"_s);
    EXPECT_EQ(form->conditionPage().text(u"Edit7"_s), u"C1"_s);
    EXPECT_EQ(form->conditionPage().text(u"Edit3"_s), u"VIDA"_s);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(column(form->query(), "DEPOKOD"), QStringList{u"YAN"_s});
    // Reads the row on which the column call above left the cursor; with a single row listed, that
    // is the right one.
    EXPECT_EQ(shown(form->query(), "BAKIYE"), u"4,00"_s);
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_TRUE(form->button(u"ToolButton4"_s)->isEnabled());
}

// The consignments are read on opening for the account given; "Liste"
// shows both pages, "Geri" hides them again; quantities as entered, in the
// quantity decimals, summed.
TEST_P(DepotBalanceWindows, TheConsignmentsShowTheirBalancesAndLines)
{
    auto *form = open<TfStokKonsinye>(u"StokKonsinyeAc"_s, {{u"cKodu"_s, u"120"_s}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Konsinye Ürünler Listesi"_s);
    EXPECT_EQ(form->conditionPage().text(u"cbKodu"_s), u"120"_s);
    EXPECT_TRUE(form->showsQuery());
    // Both consignment lines share card and account, so they fold into one balance row, present
    // while the conditions are still showing.
    EXPECT_EQ(form->query().recordCount(), 1) << "read on opening";
    QTabWidget &pages = *form->pageControl();
    EXPECT_FALSE(pages.isTabVisible(pages.indexOf(form->cxTabSheet3)));

    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(pages.currentWidget(), form->listPage());
    EXPECT_TRUE(pages.isTabVisible(pages.indexOf(form->cxTabSheet3)));
    EXPECT_EQ(pages.tabText(pages.indexOf(form->listPage())), u"Konsinye Bakiye"_s);
    // 2 given less 0.5 back leaves 1.5, shown with two decimals.
    EXPECT_EQ(shown(form->query(), "BAKIYE"), u"1,50"_s);
    const int given = form->level().findColumn(u"CMIKTAR"_s);
    EXPECT_EQ(form->grid().footerText(form->level(), given), u"2,00"_s);
    EXPECT_EQ(column(form->lines(), "FISTURU"), (QStringList{u"Konsinye çıkış"_s, u"Konsinye giriş"_s}));
    // Depends on the column call just before it: the cursor has stopped on the last line, the
    // return of 0.5. Swapping the two checks could read another row.
    EXPECT_EQ(shown(form->lines(), "MIKTAR"), u"0,50"_s);
    EXPECT_TRUE(form->button(u"tbrapor1"_s)->isEnabled());

    form->button(u"tbcikis"_s)->trigger();
    EXPECT_TRUE(form->showsQuery());
    EXPECT_FALSE(pages.isTabVisible(pages.indexOf(form->cxTabSheet3)));
    EXPECT_FALSE(form->button(u"tbrapor1"_s)->isEnabled());
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so the tests above
// need this line to run at all.
VEXA_INSTANTIATE_BACKENDS(DepotBalanceWindows);

} // namespace
