// The project card as a user drives it, offscreen, on both backends: the
// rights of its pages, the buttons by edit state, the steps held until the
// save, the save's and the deletion's rules told by the card, the
// quotation list's refresh, the note icon, the first detail page, and the
// Gantt view over the card's steps.

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "quotations/projects/ganttchart.h"
#include "quotations/projects/projectsummary.h"
#include "quotations/projects/tftekproje.h"
#include "quotations/projects/tftekprojegant.h"
#include "quotations/quotationsmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/rates/paracevir.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::Tftekproje;

namespace {

// Gives each test two open projects and a user with the project rights but none for the document
// pages. A test changes rights, parameters or rows first, then opens the card and drives it
// through its button methods, reading the result from the widgets, the messages or the tables.
class ProjectCard : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        quotations::QuotationsModule().registerInto(session().registry());
        // Planned people are turned into hours with this figure: the summary test expects 2 people
        // on one day to give 2 x 9 = 18.
        setParameter(u"PRJGUNSAAT"_s, u"9"_s);
        grant(u"M_TEKLIF_PROJE"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"PRJ_OZETRPR"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
        // The two projects differ where tests need it: project 1 has 40 estimated hours and a
        // description of blanks only, project 2 has no hours and a real description.
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU, TAHSAAT, KAPALI, PROJEACIK) VALUES "
                  "(1, 'P1', '120', 40, 'H', '   '), (2, 'P2', '120', 0, 'H', 'Uzun açıklama')"_s);
    }

    void TearDown() override
    {
        // Both kinds of window are removed here, as the Gantt view is a top-level window of its
        // own and a later test searches all of those.
        vexa::testing::deleteWindows<Tftekproje, quotations::Tftekprojegant>();
        SessionTest::TearDown();
    }

    // Tests call this before they open the card whose pages they check; a card from before the
    // grant is closed first.
    void allowMenu(const QString &module)
    {
        db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :M, 'E')"_s, {{u"M"_s, module}});
    }

    // The condition leaves one project in the card's list, so the card stands on that project
    // without a search.
    Tftekproje *open(double prjno)
    {
        Tftekproje *card = quotations::tekprojeAc(
            session(), {.csorgu = platform::SqlCondition::equals(u"PRJNO"_s, prjno), .cActivePage = u"1"_s});
        EXPECT_TRUE(card);
        return card;
    }

    // Looks the button up by its Qt object name, so renaming the widget makes this return null.
    static QToolButton *button(Tftekproje &card, const char *name)
    {
        return card.findChild<QToolButton *>(QLatin1String(name));
    }

    // Asks the tab bar and not the page, because a page that is not the selected one is hidden
    // even when its tab is shown.
    static bool tabShown(QTabWidget *tabs, QWidget *page) { return tabs->isTabVisible(tabs->indexOf(page)); }

    qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }

    // Posts one complete step into the card's own dataset, not into the table. The callers put the
    // card into insert or edit state first.
    static void addStep(Tftekproje &card, const QString &text, QDate start, QDate end)
    {
        platform::MemoryDataset &steps = card.adimlar();
        steps.append();
        steps.fieldByName(u"ACIKLAMA"_s).setValue(text);
        steps.fieldByName(u"TAHBASTAR"_s).setValue(platform::civilDateTime(start));
        steps.fieldByName(u"TAHBITTAR"_s).setValue(platform::civilDateTime(end));
        steps.post();
    }
};

TEST_P(ProjectCard, PagesFollowTheRights)
{
    Tftekproje *card = open(1);
    EXPECT_FALSE(tabShown(card->pcDetay, card->TabAlinan));
    EXPECT_FALSE(tabShown(card->pcDetay, card->TabVerilen));
    EXPECT_FALSE(tabShown(card->pcDetay, card->TabTeklif));
    EXPECT_FALSE(tabShown(card->pcDetay, card->TabAktivite));
    EXPECT_TRUE(tabShown(card->pcDetay, card->TabAdimlar));
    EXPECT_TRUE(card->ProjeOzet1->isVisible());
    // The rights are added between two cards, so the second one shows what they change while the
    // project stays the same.
    card->close();

    for (const QString &module : {u"M_SIP_ESKI"_s, u"M_TEKLIF"_s, u"M_PZR_AKTBILGI"_s})
        allowMenu(module);
    card = open(1);
    EXPECT_TRUE(tabShown(card->pcDetay, card->TabAlinan));
    EXPECT_TRUE(tabShown(card->pcDetay, card->TabVerilen));
    EXPECT_TRUE(tabShown(card->pcDetay, card->TabTeklif));
    EXPECT_TRUE(tabShown(card->pcDetay, card->TabAktivite));
}

// The list shows each project's account and figures under their titles:
// worked hours, accepted quotations, sales cost and expenses.
TEST_P(ProjectCard, TheListShowsTheFiguresOfEachProject)
{
    // Quotation 1 is accepted and 2 is not. Both have a line for project 1, but the expected total
    // is 120,50, so the line of 1000 must stay out.
    db().exec(u"INSERT INTO TEKLIF (FISNO, TEKKABUL) VALUES (1, 'E'), (2, NULL)"_s);
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO, NETTUTAR) VALUES (1, 1, 1, 120.5), (2, 2, 1, 1000)"_s);
    // Two entries of 6 and 4 hours check that the list adds them up, giving 10,00.
    db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (1, 1, 1, 6), (2, 1, 1, 4)"_s);
    // The expense invoice must reach the expense total alone: the sales cost is still expected to
    // read 0,00.
    db().exec(u"INSERT INTO STOKHAR (REFNO, PRJNO, FISTURU, NETTUTAR) VALUES (1, 1, 'Gider Faturası', 75)"_s);
    // Set before the card opens, since the expected texts below have two decimals.
    session().slot<core::Formats>().CarDec = 2;
    Tftekproje *card = quotations::tekprojeAc(session(), {});
    ASSERT_TRUE(card);
    framework::GridLevel &list = card->listLevel();
    QTableView *view = card->DBGrid1->view(list);
    ASSERT_TRUE(view);
    ASSERT_TRUE(card->qry().locate(u"PRJNO"_s, 1));
    // recNo counts from 1 and the view's model rows from 0.
    const int row = card->qry().recNo() - 1;
    const struct
    {
        const char *field;
        const char16_t *title;
        const char16_t *shown;
    } columns[] = {{"FIRMA", u"Firma", u"Müşteri"},
                   {"CALSAAT", u"Süre", u"10,00"},
                   {"TEKLIFTOP", u"Tek.Toplam", u"120,50"},
                   {"AMALIYET", u"S.m.", u"0,00"},
                   {"GIDERTOP", u"Gider Toplam", u"75,00"}};
    for (const auto &c : columns) {
        SCOPED_TRACE(c.field);
        const int column = list.findColumn(QLatin1String(c.field));
        // Stops the test on a missing column, because the next lines would otherwise use a
        // negative index.
        ASSERT_GE(column, 0);
        EXPECT_EQ(list.column(column).caption, QString::fromUtf16(c.title));
        EXPECT_EQ(view->model()->index(row, column).data().toString(), QString::fromUtf16(c.shown));
    }
    vexa::testing::saveScreenshot(*card, u"project-list-figures"_s);

    // The history of the projects shows the design without the figures,
    // which the history table does not hold.
    const framework::ListLayout history = framework::readListLayout(
        db(), u"L_TEKPROJE_LOG"_s, framework::ListGrid::Plain, framework::HistoryColumns::Lead,
        session().registry().part<framework::SuppliedListColumns>().of(u"L_TEKPROJE_LOG"_s));
    EXPECT_FALSE(history.columnList.contains(u"TEKLIFTOP"_s)) << history.columnList.toStdString();
    // Shows that the history layout was really read; an empty column list would pass the check
    // above.
    EXPECT_TRUE(history.columnList.contains(u"PRJKOD"_s)) << history.columnList.toStdString();
}

// "Aktivite" first only where the page is allowed.
TEST_P(ProjectCard, TheFirstDetailPageFollowsTheParameterAndTheRight)
{
    // The parameter asks for the activity page while the right is still missing, so the card falls
    // back to the steps.
    setParameter(u"PRJDETAY"_s, u"Aktivite"_s);
    Tftekproje *card = open(1);
    EXPECT_EQ(card->pcDetay->currentWidget(), card->TabAdimlar);
    card->close();
    allowMenu(u"M_PZR_AKTBILGI"_s);
    card = open(1);
    EXPECT_EQ(card->pcDetay->currentWidget(), card->TabAktivite);
}

// The new project's documents wait for its save; the steps are held until
// then and written with it; the done mark is stored upper case.
TEST_P(ProjectCard, ANewProjectIsSavedWithItsStepsBeforeDocumentsAreMade)
{
    Tftekproje *card = open(1);
    ASSERT_TRUE(run([&] { card->btnyeniClick(); }));
    EXPECT_FALSE(button(*card, "sbYeniTeklif")->isEnabled());
    EXPECT_FALSE(button(*card, "sbYeniSiparisAlinan")->isEnabled());
    EXPECT_TRUE(card->DBGridAdimlar->isEnabled());
    platform::QueryDataset &p = card->proje();
    EXPECT_EQ(p.fieldByName(u"ACIL"_s).asString(), u"H"_s);
    EXPECT_EQ(p.fieldByName(u"KAPALI"_s).asString(), u"H"_s);
    const double prjno = card->prjNo();
    // Numbers 1 and 2 are taken. The new number is known before the save and is used below to find
    // the stored rows.
    EXPECT_GT(prjno, 2);
    p.fieldByName(u"PRJKOD"_s).setValue(u"YENİ"_s);
    p.fieldByName(u"KODU"_s).setValue(u"120"_s);
    p.fieldByName(u"TAHBASTAR"_s).setValue(platform::civilDateTime(QDate(2024, 3, 1)));
    p.fieldByName(u"TAHBITTAR"_s).setValue(platform::civilDateTime(QDate(2024, 3, 11)));
    // The end day is not counted: 1 to 11 March gives 10. The estimated dates fill TAHGUN only and
    // leave GUN empty.
    EXPECT_EQ(p.fieldByName(u"TAHGUN"_s).asFloat(), 10);
    EXPECT_TRUE(p.fieldByName(u"GUN"_s).isNull());
    addStep(*card, u"Keşif"_s, QDate(2024, 3, 1), QDate(2024, 3, 3));
    card->adimlar().edit();
    // Entered in lower case on purpose; the count after the save looks for 'X' under the new
    // project number, so it checks the case and the link to the project together.
    card->adimlar().fieldByName(u"BITTI"_s).setValue(u"x"_s);
    card->adimlar().post();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJEH"_s), 0) << "held in the card";
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJEH WHERE PRJNO = %1 AND BITTI = 'X'"_s.arg(prjno)), 1);
    // The save makes this reference itself, starting with the account code 120 entered above and
    // an underscore.
    EXPECT_TRUE(db().scalar(u"SELECT TAKIPREFNO FROM TEKPROJE WHERE PRJNO = :P"_s, {{u"P"_s, prjno}})
                    .toString()
                    .startsWith(u"120_"_s));
    // The save ends the editing, which turns both around: the documents can now refer to a stored
    // project, and the steps are locked again.
    EXPECT_TRUE(button(*card, "sbYeniTeklif")->isEnabled());
    EXPECT_TRUE(button(*card, "sbYeniSiparisAlinan")->isEnabled());
    EXPECT_FALSE(card->DBGridAdimlar->isEnabled());
}

TEST_P(ProjectCard, TheSaveTellsATakenCodeAndAWrongDoneMarkAndKeepsEditing)
{
    Tftekproje *card = open(1);
    ASSERT_TRUE(run([&] { card->btneditClick(); }));
    // P2 belongs to the fixture's second project, so the save must be refused.
    card->proje().fieldByName(u"PRJKOD"_s).setValue(u"P2"_s);
    EXPECT_FALSE(run([&] { card->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), u"Aynı proje kod mevcut"_s);
    // The refusal leaves the record in edit state, so the user can correct the code without losing
    // other changes.
    EXPECT_EQ(card->proje().state(), Dataset::State::Edit);
    card->proje().fieldByName(u"PRJKOD"_s).setValue(u"P1"_s);

    platform::MemoryDataset &steps = card->adimlar();
    steps.append();
    // Only X or an empty mark is accepted. The step's own post refuses Y, before any save of the
    // card.
    steps.fieldByName(u"BITTI"_s).setValue(u"Y"_s);
    EXPECT_FALSE(run([&] { steps.post(); }));
    EXPECT_EQ(messages.lastText(), u"Lütfen bitti mi alanına \"X\" giriniz veya boş geçiniz"_s);
    EXPECT_EQ(card->pcDetay->currentWidget(), card->TabAdimlar);

    // 101 is the first whole number above the range. Setting the value is already refused, without
    // a post.
    EXPECT_FALSE(run([&] { card->proje().fieldByName(u"ISYUZDE"_s).setValue(101); }));
    EXPECT_EQ(messages.lastText(), u"Lütfen 0-100 arasında bir değer giriniz"_s);
}

TEST_P(ProjectCard, ADeletionRefusedByACashMovementChangesNothing)
{
    // The step is there to show that a refusal leaves nothing half done: project and step must
    // both still exist.
    db().exec(u"INSERT INTO TEKPROJEH (REFNO, PRJNO) VALUES (1, 1)"_s);
    db().exec(u"INSERT INTO KASAH (KREFNO, PRJNO, KA) VALUES (5, 1, 'K')"_s);
    Tftekproje *card = open(1);
    // The same answer lets the deletion in the next test go through, so the refusal here comes
    // from the cash row and not from the reply.
    messages.answer(6);
    EXPECT_FALSE(run([&] { card->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), u"Kasa hareket kayıtları var!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJEH WHERE PRJNO = 1"_s), 1);
}

TEST_P(ProjectCard, ADeletionTakesTheStepsAndUnlinksTheQuotationLines)
{
    db().exec(u"INSERT INTO TEKPROJEH (REFNO, PRJNO) VALUES (1, 1)"_s);
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO) VALUES (1, 1, 1)"_s);
    Tftekproje *card = open(1);
    messages.answer(6);
    run([&] { card->btniptalClick(); });
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO = 1"_s), 0) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKPROJEH WHERE PRJNO = 1"_s), 0);
    // The quotation line is kept and its project number set to 0, whereas the steps are deleted
    // with the project.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR WHERE PRJNO = 0"_s), 1);
}

// A quotation form opened from the card calls back teklif_refresh when it
// closes; the list then shows the project's quotations.
TEST_P(ProjectCard, TheQuotationListFollowsTheCallBack)
{
    allowMenu(u"M_TEKLIF"_s);
    Tftekproje *card = open(1);
    EXPECT_EQ(card->teklifler().recordCount(), 0);
    db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, TARIH) VALUES (7, 'Verilen', :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    // The quotation itself names no project; this line ties quotation 7 to project 1. Both rows
    // are added after the card has read its empty list, so only the call back can bring them in.
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO) VALUES (1, 7, 1)"_s);
    static_cast<quotations::ProjectQuotations *>(card)->teklif_refresh();
    ASSERT_EQ(card->teklifler().recordCount(), 1);
    EXPECT_EQ(card->teklifler().fieldByName(u"FISNO"_s).asFloat(), 7);
}

TEST_P(ProjectCard, TheNoteIconShowsOnlyForADescription)
{
    Tftekproje *card = open(1);
    // Asks for visibility relative to the card, so the result does not depend on whether the card
    // itself is on screen.
    EXPECT_FALSE(card->imgNot->isVisibleTo(card)) << "blanks only";
    card->close();
    card = open(2);
    EXPECT_TRUE(card->imgNot->isVisibleTo(card));
}

// The view follows the card's unsaved steps; two scrolls forward and two
// back bring the time axis back; without steps the chart is empty.
TEST_P(ProjectCard, TheGanttViewDrawsTheCardsSteps)
{
    Tftekproje *card = open(1);
    card->sbGanttClick();
    quotations::Tftekprojegant *view = nullptr;
    // The click returns no window, so the view is looked for among the application's top-level
    // windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<quotations::Tftekprojegant *>(w))
            view = found;
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->chart().bars().isEmpty());
    ASSERT_TRUE(run([&] { card->btneditClick(); }));
    // The later step is added first, so the order of the bars shows sorting by start and not by
    // entry. Neither step is saved.
    addStep(*card, u"Montaj"_s, QDate(2024, 3, 10), QDate(2024, 3, 20));
    addStep(*card, u"Keşif"_s, QDate(2024, 3, 1), QDate(2024, 3, 5));
    ASSERT_EQ(view->chart().bars().size(), 2);
    EXPECT_EQ(view->chart().bars().first().label, u"Keşif"_s) << "ordered by start";
    // A copy of the untouched axis, against which scrolling, zooming and the return to normal are
    // measured.
    const quotations::AxisRange axis = view->chart().timeAxis();
    view->sbKaydir(1);
    view->sbKaydir(1);
    EXPECT_NE(view->chart().timeAxis(), axis);
    view->sbKaydir(4);
    view->sbKaydir(4);
    // Compared with a tolerance, because adding and subtracting floating-point steps need not give
    // back the exact start value.
    EXPECT_NEAR(view->chart().timeAxis().min, axis.min, 1e-9);
    EXPECT_NEAR(view->chart().timeAxis().max, axis.max, 1e-9);
    view->sbYakinlastirClick();
    // One zoom divides the visible span by 1.2, so a span of 12 would become 10.
    EXPECT_NEAR(view->chart().timeAxis().max - view->chart().timeAxis().min, (axis.max - axis.min) / 1.2, 1e-9);
    // Moving through the steps keeps the zoom.
    const quotations::AxisRange zoomed = view->chart().timeAxis();
    card->adimlar().first();
    card->adimlar().last();
    EXPECT_EQ(view->chart().timeAxis(), zoomed);
    view->sbNormalClick();
    // Unlike scrolling back, this must restore the first axis exactly.
    EXPECT_EQ(view->chart().timeAxis(), axis);
    vexa::testing::saveScreenshot(*view, u"proje_gantt"_s);
}

TEST_P(ProjectCard, TheSummaryHoursWithoutTimesOrPlanHaveAnEmptySecondRow)
{
    QList<quotations::ProjectHoursRow> rows = quotations::projectHours(session(), 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].TAHSURE.toDouble(), 40);
    EXPECT_EQ(rows[0].ACIKLAMA, u"Tahmini Çal. Süresi"_s);
    // Without time entries or plan rows the figures are null, not 0, yet the second row itself is
    // still returned.
    EXPECT_TRUE(rows[1].TAHSURE.isNull());
    EXPECT_TRUE(rows[1].PLANSURE.isNull());
    db().exec(u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES (1, 1, 1, 6)"_s);
    db().exec(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:T, 1, 2)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    rows = quotations::projectHours(session(), 1);
    // The same field means different things by row: the estimate of 40 in the first, the 6 worked
    // hours in the second.
    EXPECT_EQ(rows[1].TAHSURE.toDouble(), 6);
    EXPECT_EQ(rows[1].PLANSURE.toDouble(), 18);
    EXPECT_EQ(rows[1].ACIKLAMA2, u"Planlanan Süre"_s);
}

VEXA_INSTANTIATE_BACKENDS(ProjectCard);

} // namespace
