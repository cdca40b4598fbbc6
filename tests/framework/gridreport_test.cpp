/*
 * Checks how a grid level over a dataset is turned into printed pages, once in the data grid's
 * layout and once in the grid view's. The tests fill an in-memory dataset, lay columns over it,
 * and build a page model that is compared whole with a golden text or probed by the position of
 * single texts on page 1. Other tests go through the printing functions and look at the preview
 * window they open. The fixture's dataset is shared by the grid and the checks, so a test that
 * moves or closes it changes what the grid prints.
 */
#include "framework/forms/windowhost.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/gridreport.h"
#include "framework/report/reportpreview.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/support/qtprinters.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using framework::GridLevel;
using framework::SummaryKind;
using platform::FieldType;
using platform::report::PageModel;

namespace {

// Joins by plain concatenation, so the directory must keep its closing slash.
QString goldenPath(const QString &name)
{
    return vexa::testing::testPath("testSourceDir", u"golden/gridreport/") + name;
}

/// Compares the pages' text with a golden file; on a difference the actual
/// text is left beside the test program, to replace the golden file when
/// the change is meant.
void expectGolden(const PageModel &pages, const QString &name)
{
    const QString actual = platform::report::pageModelText(pages);
    QFile golden(goldenPath(name));
    // A golden file that can't be opened counts as empty text. A new test therefore fails on its
    // first run and writes the actual text, which can then become the golden file.
    const QString expected = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    if (actual == expected)
        return;
    // The relative name is resolved against the current working directory; the absolute path lets
    // the failure message name the exact file.
    QFile out(QFileInfo(QStringLiteral("gridreport-actual-") + name).absoluteFilePath());
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    // A non-fatal failure: the calling test goes on to its more precise checks, which often tell
    // what has moved.
    ADD_FAILURE() << "pages differ from " << qPrintable(golden.fileName()) << "; actual written to "
                  << qPrintable(out.fileName());
}

/// The texts of the items placed between two heights of page 1, left to right.
QStringList textsBetween(const PageModel &pages, double top, double bottom)
{
    // Pointers into the page model, valid only while `pages` is unchanged.
    std::vector<const platform::report::PlacedText *> found;
    for (const platform::report::PlacedText &text : pages.pages.at(0).texts) {
        // The band takes its top edge and leaves out its bottom edge, so two adjoining bands never
        // return the same text.
        if (text.rect.top() >= top && text.rect.top() < bottom)
            found.push_back(&text);
    }
    std::stable_sort(found.begin(), found.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const auto *text : found)
        texts << text->text();
    return texts;
}

// Returns the top of the first text on page 1 that equals `text` exactly, or -1 when there is
// none. Callers also use the -1 to show that something was not printed.
double topOf(const PageModel &pages, const QString &text)
{
    for (const platform::report::PlacedText &placed : pages.pages.at(0).texts) {
        if (placed.text() == text)
            return placed.rect.top();
    }
    return -1;
}

/// Three stock lines: a text code and name, an amount, a quantity and a
/// rate (numbers), a city and a date; the design marks the code, the
/// amount, the quantity and the city for a sum.
class GridReport : public ::testing::Test
{
protected:
    GridReport()
    {
        rows.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        rows.addField(QStringLiteral("ADI"), FieldType::Text, 50);
        rows.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        rows.addField(QStringLiteral("ADET"), FieldType::Integer);
        rows.addField(QStringLiteral("ORAN"), FieldType::Float);
        rows.addField(QStringLiteral("SEHIR"), FieldType::Text, 20);
        rows.addField(QStringLiteral("TARIH"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        rows.open();
        addRow("S001", "Vida M8", 1250.5, 10, 0.5, "Ankara", QDate(2024, 3, 1));
        addRow("S002", "Somun M8", 80, 200, 1.25, "İzmir", QDate(2024, 3, 4));
        // The null rate gives one row an empty cell in a numeric column.
        addRow("S003", "Pul", 19.5, 3, QVariant(), "Ankara", QDate(2024, 3, 5));
    }

    // Fields are set by index, so their order here must follow the `addField` calls of the
    // constructor. The date is stored at midnight, as the field holds a date and a time.
    void addRow(const char *code, const char *name, double amount, int count, const QVariant &rate, const char *city,
                QDate date)
    {
        rows.append();
        rows.field(0).setValue(QString::fromUtf8(code));
        rows.field(1).setValue(QString::fromUtf8(name));
        rows.field(2).setValue(amount);
        rows.field(3).setValue(count);
        rows.field(4).setValue(rate);
        rows.field(5).setValue(QString::fromUtf8(city));
        rows.field(6).setValue(QDateTime(date, QTime(0, 0)));
        rows.post();
    }

    /// The plain grid as its list design builds it: bold 9-point titles,
    /// the sum mark on the summed columns.
    void designGrid(GridLevel &grid, int width)
    {
        QFont title;
        title.setPointSize(9);
        title.setBold(true);
        for (const char *field : {"KODU", "ADI", "TUTAR", "ADET", "ORAN", "SEHIR", "TARIH"}) {
            framework::GridColumn &column = grid.addColumn(QLatin1String(field), QString(), width);
            column.titleFont = title;
            // This is a substring test on one string. It works because ADI, ORAN and TARIH occur
            // nowhere in it; a new field whose name is part of a listed one, such as TUTA, would
            // be marked too.
            if (QByteArray("KODU TUTAR ADET SEHIR").contains(field))
                column.sumMark = QStringLiteral("X");
        }
    }

    // Grids are built over this dataset by the tests; as a fixture member it outlives those local
    // grids.
    platform::MemoryDataset rows;
};

// Seven columns of 100 take 7 * (100 + 5) = 735 units, more than the 718.2 of a portrait page, so
// the paper turns.
TEST_F(GridReport, DataGridSumsOnlyMarkedNumbersAndTurnsWideColumnsToLandscape)
{
    GridLevel grid(QStringLiteral("Liste"), rows);
    designGrid(grid, 100);
    grid.column(1).caption = QStringLiteral("Adı");
    // Put on the middle record so that the check of `recNo` below can tell whether printing, which
    // goes through the rows, returns to where the user was.
    rows.setRecNo(2);

    const PageModel pages = framework::gridReportPages(grid, QStringLiteral("Stok Listesi"), QStringLiteral("Vexa - 05.03.2024"));

    expectGolden(pages, QStringLiteral("datagrid.txt"));
    EXPECT_TRUE(pages.setup.landscape);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(rows.recNo(), 2);
    // The sums stand 30 units above the count line, so their row is found from that text. If the
    // count line is missing, `topOf` gives -1 and the result is -31, which the next check stops.
    const double sums = topOf(pages, QStringLiteral("Listelenen kayıt sayısı : 3")) - 30;
    ASSERT_GT(sums, 0);
    // Marked: the code (text), the amount, the quantity, the city (text).
    EXPECT_EQ(textsBetween(pages, sums - 1, sums + 1), (QStringList{"", "", "1.350,00", "213", "", "", ""}));
    // With three rows the list ends high on the page; a top beyond 500 shows that the footer is
    // set at the foot of the page and not after the last row.
    EXPECT_GT(topOf(pages, QStringLiteral("Vexa - 05.03.2024")), 500);
}

// The rows hold 1 to 120, so the sum is 120 * 121 / 2 = 7260. A count or a sum restarted on a page
// would give a smaller number on the last one.
TEST_F(GridReport, CountAndSumsCoverEveryPage)
{
    platform::MemoryDataset many;
    many.addField(QStringLiteral("KODU"), FieldType::Text, 20);
    many.addField(QStringLiteral("ADET"), FieldType::Integer);
    many.open();
    for (int n = 1; n <= 120; ++n) {
        many.append();
        many.field(0).setValue(QStringLiteral("K%1").arg(n));
        many.field(1).setValue(n);
        many.post();
    }
    GridLevel grid(QStringLiteral("Liste"), many);
    grid.addColumn(QStringLiteral("KODU"), QString(), 80);
    grid.addColumn(QStringLiteral("ADET"), QString(), 80).sumMark = QStringLiteral("X");

    const PageModel pages = framework::gridReportPages(grid, QStringLiteral("Liste"), QStringLiteral("Alt"));

    // Fatal, because the checks below take the last page and mean little unless the rows really
    // spread over several.
    ASSERT_GE(pages.pageCount(), 3);
    QStringList last;
    for (const platform::report::PlacedText &text : pages.pages.back().texts)
        last << text.text();
    EXPECT_TRUE(last.contains(QStringLiteral("Listelenen kayıt sayısı : 120"))) << qPrintable(last.join(" | "));
    EXPECT_TRUE(last.contains(QStringLiteral("7260")));
    for (const platform::report::Page &page : pages.pages) {
        // Counts the equal texts, so a page without the footer fails as well as one that prints it
        // twice.
        int footers = 0;
        for (const platform::report::PlacedText &text : page.texts)
            footers += text.text() == QLatin1String("Alt");
        EXPECT_EQ(footers, 1);
    }
}

TEST_F(GridReport, PaperTurnsWhenTheHeaderPassesThePrintableWidth)
{
    // A4 portrait less 10 mm margins: 190 mm, 718.2 units. The data grid's
    // header starts at 0, the grid view's at 5; each column steps by its
    // width and 5.
    const struct
    {
        bool view;
        int columns;
        int lastWidth;
        bool landscape;
    } cases[] = {
        {false, 6, 100, false}, {false, 7, 100, true}, {false, 7, 83, false}, {false, 7, 84, true},
        {true, 6, 100, false},  {true, 7, 100, true},  {true, 7, 78, false},  {true, 7, 79, true},
    };
    // The step after the last column counts too. In the data grid, six columns of 100 and one of
    // 83 reach 6 * 105 + 83 + 5 = 718 and fit, while 84 gives 719 and turns the paper. The view
    // starts 5 further right, so its limit lies between 78 and 79.
    for (const auto &c : cases) {
        GridLevel grid(QStringLiteral("Liste"), rows);
        for (int i = 0; i < c.columns; ++i)
            grid.addColumn(rows.field(i).name(), QString(), i + 1 == c.columns ? c.lastWidth : 100);
        // A hidden column must not count towards the width: its 500 units would turn the paper in
        // each of the cases.
        grid.addColumn(QStringLiteral("TARIH"), QString(), 500).visible = false;
        const PageModel pages = c.view ? framework::cxGridReportPages(grid, QStringLiteral("T"), QString())
                                       : framework::gridReportPages(grid, QStringLiteral("T"), QString());
        EXPECT_EQ(pages.setup.landscape, c.landscape) << (c.view ? "view " : "grid ") << c.columns << " " << c.lastWidth;
    }
}

TEST_F(GridReport, GridViewPrintsItsRowsAndFooterTextsAsShown)
{
    GridLevel view(QStringLiteral("Liste"), rows);
    view.addColumn(QStringLiteral("SEHIR"), QStringLiteral("Şehir"), 90);
    view.addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"), 60);
    framework::GridColumn &amount = view.addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 90);
    amount.footer = SummaryKind::Sum;
    // The footer's own format wins over the field's two decimals: 1250.5 + 80 + 19.5 prints as
    // 1.350,0 and not as 1.350,00.
    amount.summaryFormat = QStringLiteral(",0.0");
    view.addColumn(QStringLiteral("ADET"), QStringLiteral("Adet"), 60).footer = SummaryKind::Max;
    view.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 120).footer = SummaryKind::Count;
    view.addColumn(QStringLiteral("ORAN"), QStringLiteral("Oran"), 60).visible = false;
    // Grouping by the city changes the order of the rows, from S001, S002, S003 to S001, S003,
    // S002.
    view.setGroupColumn(0);

    const PageModel pages = framework::cxGridReportPages(view, QStringLiteral("Şehirlere Göre"), QStringLiteral("Alt bilgi"));

    expectGolden(pages, QStringLiteral("gridview.txt"));
    EXPECT_EQ(pages.name, QStringLiteral("Şehirlere Göre"));
    EXPECT_FALSE(pages.setup.landscape);
    // Grouped by city: both Ankara rows first.
    QStringList codes;
    // Despite its name, the list takes the heights of the three rows, in the order S001, S002,
    // S003. The two checks after it read: S001 above S003, and S003 above S002.
    for (const char *code : {"S001", "S002", "S003"})
        codes << QString::number(topOf(pages, QLatin1String(code)));
    EXPECT_LT(codes[0].toDouble(), codes[2].toDouble());
    EXPECT_LT(codes[2].toDouble(), codes[1].toDouble());
    const double sums = topOf(pages, QStringLiteral("Listelenen kayıt sayısı : 3")) - 30;
    // The footers' texts, the text column's count left out.
    EXPECT_EQ(textsBetween(pages, sums - 1, sums + 1), (QStringList{"", "", "1.350,0", "200", ""}));
    EXPECT_EQ(topOf(pages, QStringLiteral("Oran")), -1);
}

// Covers both a function that only builds pages and one that opens a preview; each must throw
// before it returns.
TEST_F(GridReport, ClosedDatasetAbortsSilently)
{
    GridLevel grid(QStringLiteral("Liste"), rows);
    designGrid(grid, 100);
    rows.close();
    EXPECT_THROW(framework::gridReportPages(grid, QStringLiteral("T"), QString()), platform::Abort);
    EXPECT_THROW(framework::PrintCxGridReport(grid, QStringLiteral("T"), QString()), platform::Abort);
}

TEST_F(GridReport, PreviewsAreModalForTheDataGridAndChildWindowsForTheView)
{
    GridLevel grid(QStringLiteral("Liste"), rows);
    designGrid(grid, 60);
    QString modalTitle;
    int modalPages = 0;
    // The modal preview blocks inside `PrintGridReport`, so the timer has to be set before the
    // call. It fires in the preview's own event loop, notes the title and page count, and rejects
    // the dialog; without that the call would not return. Capturing by reference is sound because
    // the locals outlive the blocked call.
    QTimer::singleShot(0, [&] {
        if (auto *preview = qobject_cast<framework::ReportPreview *>(QApplication::activeModalWidget())) {
            modalTitle = preview->windowTitle();
            modalPages = preview->pages().pageCount();
            preview->reject();
        }
    });
    framework::PrintGridReport(grid, QStringLiteral("Stok Listesi"), QString());
    EXPECT_EQ(modalTitle, QStringLiteral("Stok Listesi"));
    EXPECT_EQ(modalPages, 1);

    framework::PrintCxGridReport(grid, QStringLiteral("Stok Görünümü"), QString());
    QPointer<framework::ReportPreview> child;
    // This preview doesn't block, so it is looked for among the open windows after the call. The
    // visibility test leaves out a rejected modal preview that may still exist.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<framework::ReportPreview *>(window); preview && preview->isVisible())
            child = preview;
    }
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isModal());
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Stok Görünümü"));
    child->close();
    // Lets the events that closing has posted run while the grid still exists.
    QApplication::processEvents();
}

} // namespace
