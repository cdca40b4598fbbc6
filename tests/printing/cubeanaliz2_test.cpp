/*
 * Drives the pivot window through its buttons, pages and field moves, and reads the outcome from
 * the model, the table views, the chart and the written files. The fixture opens a small query,
 * open() builds the window over it, and scripted dialogs supply titles and paths, so an answer has
 * to be queued before the click that asks for it. Area codes passed on opening are 0 for columns,
 * 1 for rows and 3 for the values. The scrolling test brings its own larger in-memory dataset.
 */
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/pivotoutput.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "printing/printingmessages.h"

#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/excel/xlsxsheet.h"
#include "tests/core/sessiontest.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::printing::pivot;
using namespace Qt::StringLiterals;

namespace {

class CubeAnaliz2 : public vexa::testing::SessionTest
{
protected:
    /// Four movement lines read as a query, the cursor on the third.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp ends just that function, so this one has to return by
        // itself before it touches the session's connection.
        if (IsSkipped())
            return;
        rows = std::make_unique<platform::QueryDataset>(session().DBConn);
        rows->setSql(u"SELECT 'A' AS STOKKOD, 'Alış' AS FISTURU, 10.5 AS MIKTAR UNION ALL "
                     "SELECT 'A', 'Satış', 4 UNION ALL SELECT 'B', 'Alış', 5 UNION ALL "
                     "SELECT 'C', 'Satış', 2 ORDER BY 1, 2"_s);
        rows->open();
        // Sorted, the lines are A Alış 10,5, A Satış 4, B Alış 5 and C Satış 2, so record 3 is
        // stock B. A position other than the first lets a test see whether opening the window
        // moved the cursor.
        rows->setRecNo(3);
    }
    void TearDown() override
    {
        // The window was opened over rows, so it goes first. QPointer turns null if the window has
        // already been destroyed, and deleting null does nothing, which also covers a skipped
        // test.
        delete window.data();
        rows.reset();
        SessionTest::TearDown();
    }

    // Captions are the field names in lower case, so a check can tell a caption from a name. The
    // reference is valid until TearDown deletes the window.
    TfcubeAnaliz2 &open(const QStringList &names, const QList<int> &areas, const QList<int> &summaries)
    {
        QStringList captions;
        for (const QString &n : names)
            captions << n.toLower();
        window = cubeAnaliz2Ac(session(), *rows, u"Stok Hareket Analiz"_s, names, captions, areas, summaries);
        return *window;
    }
    // Gives one number per bar series, the count of its bar sets. A series of another type, such
    // as a pie, fails the cast and is left out, so a chart without bars gives an empty list.
    QList<int> setsPerSeries() const
    {
        QList<int> sets;
        for (QAbstractSeries *s : window->chart().series())
            if (auto *bars = dynamic_cast<QBarSeries *>(s))
                sets << int(bars->count());
        return sets;
    }

    std::unique_ptr<platform::QueryDataset> rows;
    QPointer<TfcubeAnaliz2> window;
    framework::ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

TEST_P(CubeAnaliz2, OpensOverTheQueryWithTheCallersFieldsAndEnablesButtonsByPage)
{
    TfcubeAnaliz2 &w = open({u"STOKKOD"_s, u"FISTURU"_s, u"MIKTAR"_s}, {1, 0, 3}, {1, 1, 0});
    EXPECT_EQ(w.windowTitle(), u"Stok Hareket Analiz Küp Rapor"_s);
    EXPECT_TRUE(rows->isActive());
    EXPECT_EQ(rows->recNo(), 3);
    EXPECT_EQ(w.model().field(2).name, u"MIKTAR_2"_s);
    EXPECT_EQ(w.model().field(0).caption, u"stokkod"_s);
    // The grand total: 10,5 + 4 + 5 + 2 = 21,5.
    EXPECT_EQ(w.model().value(0, 0, 0), 21.5);

    EXPECT_EQ(w.pages().tabText(0), u"Tablo "_s);
    EXPECT_EQ(w.pages().tabText(1), u"Grafik"_s);
    const auto enabled = [&w](const char *name) { return w.button(QLatin1String(name)).isEnabled(); };
    EXPECT_FALSE(enabled("btnGrafikTipi"));
    EXPECT_FALSE(enabled("btnGrafikBmp"));
    EXPECT_TRUE(enabled("btnRaporKaydet"));
    w.pages().setCurrentIndex(1);
    EXPECT_TRUE(enabled("btnSatirSutun"));
    EXPECT_FALSE(enabled("btnRaporYukle"));

    // The chart follows a field moved on the table: the kind out of the
    // columns leaves one set (the quantity) in place of the two kinds.
    EXPECT_EQ(setsPerSeries(), QList<int>{2});
    w.moveField(1, PivotArea::Filter, -1);
    EXPECT_EQ(setsPerSeries(), QList<int>{1});
    w.setChartCategories(ChartCategories::Columns);
    // With the columns as categories the row entries become the sets: stocks A, B and C give
    // three.
    ASSERT_EQ(setsPerSeries(), QList<int>{3});

    // The kind under the stock: a click on the first label collapses the
    // stock A into one row; the column headers stay above, in a view of
    // their own.
    w.moveField(1, PivotArea::Row, 1);
    auto *header = w.findChild<QTableView *>(u"cxDBPivotGridHeader"_s);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->model()->rowCount(), 1);
    EXPECT_EQ(w.table().model()->index(0, 0).data().toString(), u"▾ A"_s);
    EXPECT_EQ(w.table().model()->index(0, 1).data().toString(), u"Alış"_s);
    // The row passed here counts the single header row first, so row 1 is the table's row 0, the
    // label of stock A.
    w.labelClicked(1, 0);
    // Entry 0 of the tree is the root, and children hold indexes into the same tree, so this is
    // the index of A.
    const int a = w.model().rowTree().front().children.front();
    EXPECT_FALSE(w.model().rowTree()[std::size_t(a)].expanded);
    EXPECT_EQ(w.table().model()->index(0, 0).data().toString(), u"▸ A"_s);
    // Two label columns come before the values, so column 2 holds the quantity; collapsed, A shows
    // 10,5 + 4 = 14,50.
    EXPECT_EQ(w.table().model()->index(0, 2).data().toString(), u"14,50"_s);
}

TEST_P(CubeAnaliz2, ExportsAskTheTitleFirstAndStopOnAnEmptyOne)
{
    TfcubeAnaliz2 &w = open({u"STOKKOD"_s, u"MIKTAR"_s}, {1, 3}, {1, 0});
    // Blanks count as an empty title: the export ends before it asks for a path or reports
    // anything.
    dialogs.answerInput(u"  "_s);
    w.btnXlsxClick();
    EXPECT_TRUE(dialogs.files().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().first().caption, u"Rapor"_s);
    EXPECT_EQ(dialogs.inputs().first().prompt, u"Başlık"_s);
    EXPECT_EQ(dialogs.inputs().first().value, w.windowTitle());

    dialogs.answerInput(u"Hareketler"_s);
    dialogs.answerPath(dir.filePath(u"kup"_s));
    w.btnXlsClick();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().text, printing::messages::PivotExcelWritten);
    const QMap<QString, QVariant> cells = printing::XlsxSheet(dir.filePath(u"kup.xlsx"_s)).cells();
    EXPECT_EQ(cells.value(u"A1"_s).toString(), u"Hareketler"_s);
    EXPECT_EQ(cells.value(u"B4"_s).toDouble(), 14.5);

    dialogs.answerInput(u"Hareketler"_s);
    dialogs.answerPath(dir.filePath(u"kup.XML"_s));
    w.btnXmlClick();
    EXPECT_EQ(messages.shown().last().text, printing::messages::PivotXmlWritten);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"kup.XML"_s)));
    EXPECT_EQ(dialogs.files().last().filter, u"XML files (*.XML)"_s);

    // The chart as a bitmap asks no title.
    w.pages().setCurrentIndex(1);
    dialogs.answerPath(dir.filePath(u"grafik"_s));
    w.btnGrafikBmpClick();
    EXPECT_EQ(messages.shown().last().text, printing::messages::PivotBmpWritten);
    // Three title questions so far: the blank one, the workbook and the XML file.
    EXPECT_EQ(dialogs.inputs().size(), 3);
    EXPECT_FALSE(QImage(dir.filePath(u"grafik.bmp"_s)).isNull());
}

TEST_P(CubeAnaliz2, SavesAndLoadsLayoutsInTheReportFolder)
{
    setParameter(u"REPORT_PATH"_s, dir.path());
    TfcubeAnaliz2 &w = open({u"STOKKOD"_s, u"FISTURU"_s, u"MIKTAR"_s}, {1, 0, 3}, {1, 1, 0});
    w.moveField(1, PivotArea::Row, 0);
    dialogs.answerPath(dir.filePath(u"duzen"_s));
    w.btnRaporKaydetClick();
    EXPECT_EQ(dialogs.files().last().directory, dir.path());
    ASSERT_TRUE(QFile::exists(dir.filePath(u"duzen.ini"_s)));

    // Moves the field away again, so that the last check can pass through the loaded layout alone
    // and not through the state left from saving.
    w.moveField(1, PivotArea::Column, 0);
    dialogs.answerPath(dir.filePath(u"duzen.ini"_s));
    w.btnRaporYukleClick();
    EXPECT_EQ(w.model().fieldsIn(PivotArea::Row), (QList<int>{1, 0}));
}

// The index names an entry as the list stood before the move. Moving field 0 to index 2 of {0, 1,
// 2} puts it before field 2 and gives {1, 0, 2}; taking it out first and then inserting at 2 would
// give {1, 2, 0}. Index -1 appends.
TEST_P(CubeAnaliz2, FieldDroppedOnAnEntryGoesBeforeItWhicheverAreaItComesFrom)
{
    TfcubeAnaliz2 &w = open({u"STOKKOD"_s, u"FISTURU"_s, u"MIKTAR"_s}, {1, 1, 1}, {1, 1, 1});
    struct Case
    {
        const char *what;
        QList<int> rowsBefore;
        int field, index;
        QList<int> rowsAfter;
    } cases[] = {
        {"rightwards within the rows", {0, 1, 2}, 0, 2, {1, 0, 2}},
        {"rightwards by one", {0, 1, 2}, 0, 1, {0, 1, 2}},
        {"leftwards within the rows", {0, 1, 2}, 2, 0, {2, 0, 1}},
        {"onto the empty space", {0, 1, 2}, 0, -1, {1, 2, 0}},
        {"from the filter area", {0, 1}, 2, 1, {0, 2, 1}},
    };
    for (const Case &c : cases) {
        // Emptying the rows first drops the order left by the previous case; the model's move
        // without an index then appends, which rebuilds rowsBefore in order.
        for (int f = 0; f < 3; ++f)
            w.model().moveField(f, PivotArea::Filter);
        for (int f : c.rowsBefore)
            w.model().moveField(f, PivotArea::Row);
        w.moveField(c.field, PivotArea::Row, c.index);
        EXPECT_EQ(w.model().fieldsIn(PivotArea::Row), c.rowsAfter) << c.what;
    }
}

TEST_P(CubeAnaliz2, ChartIsBuiltWhenItsPageShowsAndDropsItsOldAxes)
{
    TfcubeAnaliz2 &w = open({u"STOKKOD"_s, u"FISTURU"_s, u"MIKTAR"_s}, {1, 0, 3}, {1, 1, 0});
    w.pages().setCurrentIndex(1);
    ASSERT_EQ(setsPerSeries(), QList<int>{2});
    QList<QPointer<QAbstractAxis>> first;
    for (QAbstractAxis *axis : w.chart().axes())
        first << axis;
    ASSERT_EQ(first.size(), 2);
    // Pie charts have no axes, so passing through Pie covers both removing them and making them
    // anew. Two axes at the end, and null pointers to the first two, show that old ones are
    // deleted and do not pile up.
    for (ChartKind kind : {ChartKind::Bar, ChartKind::Pie, ChartKind::Column})
        w.setChartKind(kind);
    EXPECT_EQ(w.chart().axes().size(), 2);
    for (const QPointer<QAbstractAxis> &axis : first)
        EXPECT_TRUE(axis.isNull());

    // Changes made on the table leave the chart as it was until it shows.
    w.pages().setCurrentIndex(0);
    // This pointer shows whether a rebuild took place: it stays set through both moves and turns
    // null once the page is shown. The stocks are then the columns, hence three sets.
    const QPointer<QAbstractSeries> shown = w.chart().series().value(0);
    w.moveField(1, PivotArea::Filter, -1);
    w.moveField(0, PivotArea::Column, -1);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(w.chart().series(), QList<QAbstractSeries *>{shown.data()});
    w.pages().setCurrentIndex(1);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(setsPerSeries(), QList<int>{3});
}

// Three hundred stocks in the columns, sixty depots in the rows: scrolled
// to the far right and the foot, the depots' labels and their caption stay
// at the left, beside the values of the rows they label, and the column
// headers have scrolled as far as the values.
TEST_P(CubeAnaliz2, RowLabelsStayAtTheLeftOfManyColumns)
{
    platform::MemoryDataset many;
    many.addField(u"STOKKOD"_s, platform::FieldType::Text, 10);
    many.addField(u"DEPOKOD"_s, platform::FieldType::Text, 10);
    many.addField(u"MIKTAR"_s, platform::FieldType::Float);
    many.open();
    // Each stock has one line, and n % 60 spreads them over the depots, five stocks to a depot.
    for (int n = 0; n < 300; ++n) {
        many.append();
        many.fieldByName(u"STOKKOD"_s).setValue(u"S%1"_s.arg(n, 3, 10, QLatin1Char('0')));
        many.fieldByName(u"DEPOKOD"_s).setValue(u"D%1"_s.arg(n % 60, 2, 10, QLatin1Char('0')));
        many.fieldByName(u"MIKTAR"_s).setValue(1.0);
        many.post();
    }
    window = cubeAnaliz2Ac(session(), many, u"Depolar"_s, {u"STOKKOD"_s, u"DEPOKOD"_s, u"MIKTAR"_s},
                           {u"Stok"_s, u"Depo"_s, u"Miktar"_s}, {0, 1, 3}, {0, 0, 0});
    // The events are processed so that the scroll bars have their ranges for this size before they
    // are read.
    window->resize(900, 600);
    QApplication::processEvents();
    QTableView &table = window->table();
    auto *header = window->findChild<QTableView *>(u"cxDBPivotGridHeader"_s);
    auto *labels = window->findChild<QTableView *>(u"cxDBPivotGridLabels"_s);
    auto *corner = window->findChild<QTableView *>(u"cxDBPivotGridCorner"_s);
    ASSERT_TRUE(header && labels && corner);
    QScrollBar &sideways = *table.horizontalScrollBar();
    QScrollBar &down = *table.verticalScrollBar();
    ASSERT_GT(sideways.maximum(), 0);
    ASSERT_GT(down.maximum(), 0);
    sideways.setValue(sideways.maximum());
    down.setValue(down.maximum());
    QApplication::processEvents();

    EXPECT_LT(table.columnViewportPosition(0), 0) << "the rows' own label column has scrolled away";
    EXPECT_EQ(header->horizontalScrollBar()->value(), sideways.value());
    ASSERT_TRUE(labels->isVisible());
    EXPECT_EQ(labels->geometry().topLeft(), table.viewport()->geometry().topLeft());
    EXPECT_EQ(labels->width(), table.columnWidth(0));
    EXPECT_EQ(labels->rowAt(0), table.rowAt(0));
    EXPECT_EQ(labels->indexAt(QPoint(2, 2)).data().toString(),
              table.model()->index(table.rowAt(0), 0).data().toString());
    EXPECT_EQ(labels->indexAt(QPoint(2, labels->viewport()->height() - 2)).data().toString(), u"Genel Toplam"_s);
    ASSERT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->indexAt(QPoint(2, corner->rowViewportPosition(1) + 2)).data().toString(), u"Depo"_s);

    // A click on a fixed label, and the table shown again (a group
    // collapsed, a value sorted), leave it where it was scrolled to.
    const int across = sideways.value(), below = down.value();
    QTest::mouseClick(labels->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(sideways.value(), across);
    window->refresh();
    QApplication::processEvents();
    EXPECT_EQ(sideways.value(), across);
    EXPECT_EQ(down.value(), below);
    EXPECT_EQ(labels->rowAt(0), table.rowAt(0));
}

VEXA_INSTANTIATE_BACKENDS(CubeAnaliz2);

} // namespace
