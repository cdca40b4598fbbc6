/*
 * Drives a list report window from its declaration and query block: conditions on the first page,
 * the list on the second. `SampleReport` supplies the declaration and `SorguAc()`, which checks
 * the conditions, builds the SQL and hands it to `openQuery()`. The tests press buttons and keys
 * and then look at the page shown, the enabled buttons, the rows and the messages. Its counters
 * `runs` and `counted` tell whether the query and the handlers really ran. A window declared
 * without a page control or result page is covered too.
 */
#include "core/messages/messageservice.h"
#include "framework/forms/listreportwindow.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;
using framework::ListReportDeclaration;

namespace {

/// The sample list report over ORNEK, its conditions the query block
/// ORNEKRAPOR of the tests' system definition: the codes from and to, a
/// name, the least amount (a negative one is refused) and the order.
class SampleReport final : public framework::ListReportWindow
{
public:
    // Tests that need another shape of window, or a query block that does not exist, pass their
    // own declaration and keep this class's `SorguAc()`.
    explicit SampleReport(core::Session &session, const ListReportDeclaration &declaration = sampleDeclaration())
        : ListReportWindow(session, declaration)
    {
    }

    static ListReportDeclaration sampleDeclaration()
    {
        // `countClick` serves both the button tbSay and a double click on a row, so one counter
        // covers both ways in. The `true` on TUTAR is what gives that column its sum in the
        // footer.
        return {.name = "fornekrapor",
                .query = "ORNEKRAPOR",
                .buttons = {ListReportButton::list("tbListe"),
                            {},
                            ListReportButton::gridReport("tbRapor1"),
                            ListReportButton::excel("tbRapor3"),
                            {"tbSay", "Say", 5, &SampleReport::countClick, ButtonRole::Always},
                            {"tbGizli", "Gizli", 5, {}, ButtonRole::Hidden},
                            ListReportButton::exit("tbCikis")},
                .columns = {{"KODU", "Kodu", 80}, {"ADI", "Adı", 200}, {"TUTAR", "Tutar", 90, true}},
                .rowDoubleClick = &SampleReport::countClick};
    }

    void countClick() { ++counted; }

    // Counts the runs that got past the checks, not the calls of `SorguAc()`: a refused condition
    // leaves it unchanged.
    int runs = 0;
    int counted = 0;

protected:
    // Refuses by throwing before anything is opened, which is what keeps the window on its
    // conditions. New checks belong above `++runs`, since the tests read that counter as "the
    // conditions were accepted".
    void SorguAc() override
    {
        const framework::ConditionPage &c = conditionPage();
        // The warning is shown here, and `Abort` then ends the run without a message of its own;
        // the refusal test expects exactly one message.
        if (c.number(u"Edit4"_s) < 0) {
            core::UyariGoster(u"Tutar sıfırdan küçük olamaz."_s);
            throw platform::Abort();
        }
        // A date that is no date is refused by the page.
        c.date(u"Edit5"_s);
        ++runs;
        // The least amount is part of every query, so the text already has a WHERE and the
        // optional conditions can simply be added with AND.
        QString sql = u"SELECT KODU, ADI, TUTAR FROM ORNEK WHERE TUTAR >= :TUTAR"_s;
        platform::SqlParams params{{u"TUTAR"_s, c.number(u"Edit4"_s)}};
        // The condition and its parameter are added together or not at all, so the SQL never names
        // a parameter that is missing from `params`. An empty code means no limit on that side.
        if (!c.text(u"Edit1"_s).isEmpty()) {
            sql += u" AND KODU >= :KODU1"_s;
            params.append({u"KODU1"_s, c.text(u"Edit1"_s)});
        }
        if (!c.text(u"Edit2"_s).isEmpty()) {
            sql += u" AND KODU <= :KODU2"_s;
            params.append({u"KODU2"_s, c.text(u"Edit2"_s)});
        }
        // A column name cannot be bound as a parameter, so the order goes into the text itself. It
        // is the value of the choice, not its caption, and KODU stands in when there is none.
        openQuery(sql + u" ORDER BY "_s + (c.value(u"ComboBox1"_s).isEmpty() ? u"KODU"_s : c.value(u"ComboBox1"_s)),
                  params);
    }
};

/// The sample report's table with three cards, A1 to A3.
class ListReportWindowTest : public vexa::testing::SessionTest
{
protected:
    // The amounts fall as the codes rise, 30, 20, 10, so a sum shows which cards are in the list.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base class's `SetUp()` returns only from that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO ORNEK (KODU, ADI, TUTAR) VALUES ('A1', 'Bir', 30), ('A2', 'İki', 20), ('A3', 'Üç', 10)"_s);
    }

    // `sendEvent` delivers the key before it returns, so a test can check the result on the next
    // line. The event stays owned by this function and can live on the stack.
    static void press(QWidget &target, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    /// The codes the window's list shows, in its order.
    static QStringList listed(const SampleReport &window)
    {
        QStringList codes;
        platform::Dataset &rows = window.level().dataset();
        // Records are counted from 1, so the loop runs up to and including `recordCount()`.
        for (int i = 1; i <= rows.recordCount(); ++i)
            codes << rows.valueAt(i, rows.fieldByName(u"KODU"_s).index()).toString();
        return codes;
    }

    /// The cell of `widget` in the page's grid, as "row,column".
    static QString cellOf(const QWidget &page, const QString &name)
    {
        // The cast is unchecked and relies on the page being laid out by a `QGridLayout`.
        auto *grid = static_cast<QGridLayout *>(page.layout());
        const int index = grid->indexOf(page.findChild<QWidget *>(name));
        if (index < 0)
            return {};
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // A widget over several columns gets their number as a suffix: "5,0+7" is row 5, column 0,
        // seven columns wide. A span over rows is not reported.
        return u"%1,%2"_s.arg(row).arg(column) + (columns > 1 ? u"+%1"_s.arg(columns) : QString());
    }

    /// Whether `enabled` are the enabled ones of `names`.
    static void expectEnabled(const SampleReport &window, const QStringList &names, const QStringList &enabled)
    {
        // Checks both directions: a name in `enabled` must be enabled, and one missing from it
        // must be disabled.
        for (const QString &name : names)
            EXPECT_EQ(window.button(name)->isEnabled(), enabled.contains(name)) << name.toStdString();
    }
};

// The buttons whose state changes with the page or stays on throughout; tbGizli is left out
// because it is hidden, and the opening test checks it by itself.
const QStringList Buttons{u"tbListe"_s, u"tbRapor1"_s, u"tbRapor3"_s, u"tbSay"_s, u"tbCikis"_s};

// Goes through the window as it opens: names, title and size from the declaration and the block,
// then each condition's default, then the place of the controls on the page.
TEST_P(ListReportWindowTest, OpensOnTheConditionsWithTheQueryBlocksEditsAndDefaults)
{
    SampleReport window(session());
    window.show();
    window.FormShow();

    EXPECT_EQ(window.objectName(), u"fornekrapor"_s);
    EXPECT_EQ(window.windowTitle(), u"Örnek Kart Listesi"_s);
    EXPECT_EQ(window.size(), QSize(640, 420));
    // The lines below dereference the page control, so the test has to stop here if there is none.
    ASSERT_NE(window.pageControl(), nullptr);
    EXPECT_EQ(window.pageControl()->objectName(), u"PageControl1"_s);
    EXPECT_EQ(window.pageControl()->currentWidget()->objectName(), u"TabSheet1"_s);
    EXPECT_EQ(window.pageControl()->tabText(0), u"Sorgu"_s);
    // The result page stays hidden until something has been listed.
    EXPECT_FALSE(window.pageControl()->isTabVisible(1));
    EXPECT_EQ(window.grid().objectName(), u"cxGrid1"_s);
    expectEnabled(window, Buttons, {u"tbListe"_s, u"tbSay"_s, u"tbCikis"_s});
    EXPECT_FALSE(window.button(u"tbGizli"_s)->isVisible());
    EXPECT_EQ(window.button(u"tbCikis"_s)->text(), u"Çıkış"_s);

    const framework::ConditionPage &c = window.conditionPage();
    auto &lookup = c.control<framework::TaComboEdit>(u"Edit2"_s);
    EXPECT_EQ(lookup.XlTable(), u"ORNEK"_s);
    EXPECT_EQ(lookup.XlKey(), u"KODU"_s);
    EXPECT_EQ(lookup.XlOrder(), u"KODU"_s);
    EXPECT_EQ(lookup.XlFilter(), u"TUTAR > 0"_s);
    EXPECT_EQ(c.control<QLineEdit>(u"Edit3"_s).maxLength(), 50);
    // The working date's year.
    EXPECT_EQ(c.date(u"Edit5"_s), QDate(2024, 1, 1));
    EXPECT_EQ(c.date(u"Edit6"_s), QDate(2024, 12, 31));
    EXPECT_EQ(c.text(u"Edit7"_s), u"20"_s);
    EXPECT_EQ(c.control<QLineEdit>(u"Edit7"_s).maximumWidth(), 60);
    // `index()` is the position in the list, `value()` what the choice stands for; `SorguAc()`
    // puts the latter in its ORDER BY.
    EXPECT_EQ(c.index(u"ComboBox1"_s), 1);
    EXPECT_EQ(c.value(u"ComboBox1"_s), u"KODU"_s);
    EXPECT_EQ(c.index(u"RadioGroup1"_s), 0);
    EXPECT_TRUE(c.isChecked(u"CheckBox1"_s));
    // The free condition offers the dictionary's columns of its table.
    const auto &columns = c.control<QComboBox>(u"ComboBox2"_s);
    EXPECT_GE(columns.findText(u"TUTAR"_s), 0);
    // Untouched, the free condition has the column ADI, the first operator on offer and an empty
    // value.
    const framework::FreeCondition free = c.freeCondition(u"ComboBox2"_s);
    EXPECT_EQ(free.column, u"ADI"_s);
    EXPECT_EQ(free.op, c.control<QComboBox>(u"ComboBox3"_s).itemText(0));
    EXPECT_TRUE(free.value.isEmpty());

    // Rows in line order: a caption, then the edits and the hint; the lines
    // after "column" beside those before, the note under them all.
    const QWidget &page = window.queryPage();
    EXPECT_EQ(page.objectName(), u"TabSheet1"_s);
    // Captions take column 0 and the edits start at 1. In the second group the edits start at 4,
    // and Edit8 lies in column 6, so the note's seven columns, 0 to 6, reach under both groups.
    EXPECT_EQ(cellOf(page, u"Edit1"_s), u"0,1"_s);
    EXPECT_EQ(cellOf(page, u"Edit2"_s), u"0,2"_s);
    EXPECT_EQ(cellOf(page, u"Edit3"_s), u"1,1"_s);
    EXPECT_EQ(cellOf(page, u"Edit6"_s), u"4,2"_s);
    EXPECT_EQ(cellOf(page, u"Edit7"_s), u"0,4"_s);
    EXPECT_EQ(cellOf(page, u"RadioGroup1"_s), u"1,4"_s);
    EXPECT_EQ(cellOf(page, u"Edit8"_s), u"3,6"_s);
    EXPECT_EQ(cellOf(page, u"lblNot"_s), u"5,0+7"_s);
    QStringList captions;
    for (const QLabel *label : page.findChildren<QLabel *>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(u"Kodu"_s) && captions.contains(u"satır"_s)) << captions.join(u", "_s).toStdString();
}

// One full round: list, back to the conditions with Esc, close with a second Esc. The exit button
// follows along, reading "Geri" on the list and "Çıkış" on the conditions.
TEST_P(ListReportWindowTest, ListeListsSwitchesPagesAndEscGoesBackThenCloses)
{
    SampleReport window(session());
    window.show();
    window.FormShow();
    const framework::ConditionPage &c = window.conditionPage();
    // A lower limit of A2 leaves out A1, and with it the amount 30.
    c.setText(u"Edit1"_s, u"A2"_s);
    c.setIndex(u"ComboBox1"_s, 2);

    window.button(u"tbListe"_s)->trigger();

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    EXPECT_FALSE(window.showsQuery());
    EXPECT_EQ(window.pageControl()->currentWidget()->objectName(), u"TabSheet2"_s);
    EXPECT_FALSE(window.pageControl()->isTabVisible(0));
    expectEnabled(window, Buttons, {u"tbRapor1"_s, u"tbRapor3"_s, u"tbSay"_s, u"tbCikis"_s});
    EXPECT_EQ(window.button(u"tbCikis"_s)->text(), u"Geri"_s);
    // Ordered by the name, the choice's value.
    EXPECT_EQ(listed(window), (QStringList{u"A2"_s, u"A3"_s}));
    // The sum of the two listed cards, 20 + 10, written with a decimal comma.
    EXPECT_EQ(window.grid().footerText(window.level(), 2), u"30,00"_s);
    EXPECT_EQ(window.grid().level(), &window.level());

    // The first Esc only changes the page and the buttons; the window must still be visible after
    // it.
    press(window, Qt::Key_Escape);
    EXPECT_TRUE(window.showsQuery());
    expectEnabled(window, Buttons, {u"tbListe"_s, u"tbSay"_s, u"tbCikis"_s});
    EXPECT_EQ(window.button(u"tbCikis"_s)->text(), u"Çıkış"_s);
    EXPECT_TRUE(window.isVisible());

    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Going back to the conditions does not run the query again.
    EXPECT_EQ(window.runs, 1);
}

TEST_P(ListReportWindowTest, EnterOnTheConditionsListsAndOwnButtonsRunTheirHandlers)
{
    SampleReport window(session());
    window.show();
    window.FormShow();

    // The key goes to an edit on the page, not to the window, so this also checks that Enter
    // pressed inside a condition starts the list. With no codes given, all three cards come back
    // in KODU order.
    press(window.conditionPage().control<QLineEdit>(u"Edit3"_s), Qt::Key_Return);
    EXPECT_FALSE(window.showsQuery());
    EXPECT_EQ(listed(window), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
    // Enter on the list lists nothing again.
    press(window, Qt::Key_Enter);
    EXPECT_EQ(window.runs, 1);

    window.button(u"tbSay"_s)->trigger();
    // The view's signal is emitted directly instead of simulating the mouse. Together with the
    // button before it, this brings `counted` to 2.
    Q_EMIT window.grid().view(window.level())->doubleClicked(window.grid().view(window.level())->model()->index(0, 0));
    EXPECT_EQ(window.counted, 2);
}

// A refusal, whether by the report's own check or by the page's reading of a date, must give one
// message and leave the conditions and buttons as they were.
TEST_P(ListReportWindowTest, ARefusedConditionKeepsTheConditions)
{
    const struct
    {
        // `set` puts the one bad value on the page. The lambdas capture nothing, so they convert
        // to a plain function pointer.
        const char *what;
        void (*set)(const framework::ConditionPage &);
    } cases[] = {
        {"a negative amount", [](const framework::ConditionPage &c) { c.setNumber(u"Edit4"_s, -1); }},
        {"a date that is no date", [](const framework::ConditionPage &c) { c.setText(u"Edit5"_s, u"31.02.2024"_s); }},
    };
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.what);
        // The message count below is for this case alone, so what the case before has shown must
        // go. The window is new each time as well, which starts `runs` at 0 with the default
        // conditions.
        messages.clear();
        SampleReport window(session());
        window.show();
        window.FormShow();
        refused.set(window.conditionPage());

        window.button(u"tbListe"_s)->trigger();

        EXPECT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(window.showsQuery());
        EXPECT_EQ(window.runs, 0);
        expectEnabled(window, Buttons, {u"tbListe"_s, u"tbSay"_s, u"tbCikis"_s});
    }
}

// The conditions can be read and set straight after construction; this test never shows the
// window.
TEST_P(ListReportWindowTest, ConditionsAndButtonsAreReadByNameOfTheRightKind)
{
    SampleReport window(session());
    const framework::ConditionPage &c = window.conditionPage();
    c.setIndex(u"RadioGroup1"_s, 2);
    EXPECT_EQ(c.index(u"RadioGroup1"_s), 2);
    EXPECT_EQ(c.value(u"RadioGroup1"_s), u"Tutarı olmayan"_s);
    c.setNumber(u"Edit4"_s, 12.5);
    EXPECT_EQ(c.number(u"Edit4"_s), 12.5);
    // An empty date is allowed and reads back as invalid without an exception, unlike a text such
    // as 31.02.2024, which is refused.
    c.setDate(u"Edit6"_s, {});
    EXPECT_FALSE(c.date(u"Edit6"_s).isValid());

    // A name that is not there, or a control of another kind, is a mistake in the calling code and
    // gives a `LogicError`. A query block that cannot be found gives a `UserError`, already from
    // the constructor.
    EXPECT_THROW(c.text(u"Edit9"_s), platform::LogicError);
    EXPECT_THROW(c.control<QCheckBox>(u"Edit3"_s), platform::LogicError);
    EXPECT_THROW(c.isChecked(u"ComboBox1"_s), platform::LogicError);
    EXPECT_THROW(c.freeCondition(u"Edit8"_s), platform::LogicError);
    EXPECT_THROW(window.button(u"tbYok"_s), platform::LogicError);
    EXPECT_THROW(SampleReport(session(), {.name = "fyok", .query = "YOKRAPOR"}), platform::UserError);
}

TEST_P(ListReportWindowTest, AWindowWithoutAResultPageRunsItsConditionsAndStays)
{
    // Null for the page control and the result page makes a window of conditions only, whose query
    // page takes the name given here.
    SampleReport window(session(), {.name = "fornekdegis",
                                    .query = "ORNEKRAPOR",
                                    .pageControl = nullptr,
                                    .queryPage = "Panel1",
                                    .listPage = nullptr,
                                    .buttons = {ListReportButton::list("ToolButton3", "Tamam"),
                                                ListReportButton::exit("ToolButton4")}});
    window.show();
    window.FormShow();
    EXPECT_EQ(window.pageControl(), nullptr);
    EXPECT_EQ(window.queryPage().objectName(), u"Panel1"_s);
    EXPECT_EQ(window.conditionPage().date(u"Edit5"_s), QDate(2024, 1, 1));

    // Enter runs `SorguAc()` as in the other windows, but there is no page to switch to: the
    // conditions stay and the button remains enabled for another run.
    press(window, Qt::Key_Return);
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(window.showsQuery());
    EXPECT_TRUE(window.button(u"ToolButton3"_s)->isEnabled());
    // Asking for the grid or the list page is a `LogicError` here, so code shared between reports
    // cannot take them for granted.
    EXPECT_THROW(window.grid(), platform::LogicError);
    EXPECT_THROW(window.showList(), platform::LogicError);

    // With no list to come back from, the first Esc already closes the window.
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

VEXA_INSTANTIATE_BACKENDS(ListReportWindowTest);

} // namespace
