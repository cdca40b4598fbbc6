/*
 * Drives DataGrid through its Qt views and checks what it shows and what it writes back to the
 * dataset beneath. A GridLevel describes the columns, grouping and options over one dataset;
 * setLevel() gives it to the grid, and view() then returns the table for that level. From there
 * the tests push on one side, moving the dataset's cursor or sending keys, clicks and cell texts
 * to the view, and read the result on the other. Grouping is set before setLevel(), or followed by
 * rebuild() and a fresh call of view(). Record numbers count from 1 and view rows from 0, so
 * record 3 of an ungrouped level is row 2. The last fixture repeats the editing against a database
 * table, where a post can be refused.
 */
#include "core/messages/scriptedmessages.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"
#include "tests/support/logcapture.h"
#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::DataGrid;
using framework::GridLevel;
using framework::SummaryKind;
using platform::FieldType;

namespace {

/// Invoice lines by city, and payments per line as a detail level.
class GridTest : public ::testing::Test
{
protected:
    // Builds the data and the level but does not call setLevel(), so a test can still change
    // grouping, widths or options before the grid sees them.
    GridTest()
    {
        lines.addField(QStringLiteral("NO"), FieldType::Integer);
        lines.addField(QStringLiteral("SEHIR"), FieldType::Text, 20);
        lines.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        lines.addField(QStringLiteral("NOT"), FieldType::Memo);
        lines.open();
        addLine(1, "Ankara", 10, "<b>acil</b>");
        addLine(2, "İzmir", 1000.5, "");
        addLine(3, "Ankara", 30, "");
        payments.addField(QStringLiteral("SATIR"), FieldType::Integer);
        payments.addField(QStringLiteral("ODENEN"), FieldType::Float);
        payments.open();
        for (const auto &[line, paid] : {std::pair{1, 4.0}, {3, 10.0}, {3, 20.0}}) {
            payments.append();
            payments.field(0).setValue(line);
            payments.field(1).setValue(paid);
            payments.post();
        }
        top.addColumn(QStringLiteral("NO"), QStringLiteral("Sıra"), 40);
        top.addColumn(QStringLiteral("SEHIR"), QStringLiteral("Şehir"), 120);
        framework::GridColumn &amount = top.addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 90);
        // The two sums are separate settings: footer is the total read through footerText(),
        // groupFooter the row that closes a group.
        amount.footer = SummaryKind::Sum;
        amount.groupFooter = SummaryKind::Sum;
        top.addColumn(QStringLiteral("NOT")).kind = framework::ColumnKind::RichText;
        // Covers the first two columns, NO and SEHIR, so its width starts at 40 + 120 = 160.
        top.addBand(framework::GridBand{QStringLiteral("Satır"), 0, 2});
        // A payment belongs to the line whose NO equals its SATIR, so moving the cursor of the
        // lines changes which payments the detail shows.
        GridLevel &detail = top.setDetail(QStringLiteral("Odemeler"), payments, QStringLiteral("NO"),
                                          QStringLiteral("SATIR"));
        detail.addColumn(QStringLiteral("ODENEN")).footer = SummaryKind::Sum;
    }

    // Appends and posts one line, leaving the dataset browsing. The city is decoded as UTF-8
    // because of letters such as İ; the notes passed here are plain ASCII, for which Latin-1 is
    // enough.
    void addLine(int no, const char *city, double amount, const char *note)
    {
        lines.append();
        lines.field(0).setValue(no);
        lines.field(1).setValue(QString::fromUtf8(city));
        lines.field(2).setValue(amount);
        lines.field(3).setValue(QString::fromLatin1(note));
        lines.post();
    }

    // Reads the text a cell displays. The row is the model's, so in a grouped level it counts
    // group headers and footers too. The view is looked up on each call, which keeps the helper
    // usable after rebuild().
    QString cell(const GridLevel &level, int row, int column)
    {
        QAbstractItemModel *model = grid.view(level)->model();
        return model->data(model->index(row, column)).toString();
    }

    // Declaration order matters: the level is built on the dataset and the grid is given the
    // level's address. Members are destroyed in reverse, so the grid goes first and the datasets
    // last.
    platform::MemoryDataset lines;
    platform::MemoryDataset payments;
    GridLevel top{QStringLiteral("Satirlar"), lines};
    DataGrid grid;
};

TEST_F(GridTest, ColumnsTakeCaptionsWidthsAndTheFormattersText)
{
    grid.setLevel(&top);
    QTableView *view = grid.view(top);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Şehir"));
    // A column added without a caption is headed by its field's name.
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("NOT"));
    EXPECT_EQ(view->columnWidth(1), 120);
    // The display format ",0.00" groups thousands and keeps two decimals, written the Turkish way:
    // 1000.5 becomes 1.000,50.
    EXPECT_EQ(cell(top, 1, 2), QStringLiteral("1.000,50"));
    EXPECT_EQ(view->model()->data(view->model()->index(1, 2), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // The rich text column has a delegate of its own. For a column without one Qt returns null
    // here and paints with the view's general delegate.
    EXPECT_NE(view->itemDelegateForColumn(3), nullptr);
    EXPECT_EQ(view->itemDelegateForColumn(2), nullptr);
}

TEST_F(GridTest, TheViewFollowsTheCursorAndMovesIt)
{
    grid.setLevel(&top);
    QTableView *view = grid.view(top);
    // The first half moves the dataset and reads the view, the second selects in the view and
    // reads the dataset, so the link is checked in both directions.
    lines.setRecNo(2);
    EXPECT_EQ(view->currentIndex().row(), 1);
    view->setCurrentIndex(view->model()->index(0, 1));
    EXPECT_EQ(lines.recNo(), 1);
    // The record being appended already has a row, the fourth, before it is posted; cancelling
    // takes that row away again.
    lines.append();
    EXPECT_EQ(view->currentIndex().row(), 3);
    lines.cancel();
    EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST_F(GridTest, FooterSumsFollowPostsAndDeletes)
{
    grid.setLevel(&top);
    EXPECT_TRUE(grid.isFooterVisible(top));
    EXPECT_EQ(grid.footerText(top, 2), QStringLiteral("1.040,50"));
    // SEHIR has no footer kind, so its footer text is empty rather than a zero.
    EXPECT_EQ(grid.footerText(top, 1), QString());
    lines.setRecNo(1);
    lines.edit();
    // Raises the first amount from 10 to 110, so the total grows by 100 to 1140.5 once the record
    // is posted.
    lines.fieldByName(QStringLiteral("TUTAR")).setValue(110);
    lines.post();
    EXPECT_EQ(grid.footerText(top, 2), QStringLiteral("1.140,50"));
    // The cursor is still on the record just posted, so its 110 leaves the total: 1140.5 - 110 =
    // 1030.5.
    lines.deleteRecord();
    EXPECT_EQ(grid.footerText(top, 2), QStringLiteral("1.030,50"));
}

TEST_F(GridTest, SummaryKinds)
{
    // Summaries are computed by the level from a list of record numbers, with no grid involved.
    const std::vector<int> all = top.records();
    const struct
    {
        SummaryKind kind;
        const char *text;
    } cases[] = {
        {SummaryKind::Sum, "1.040,50"}, {SummaryKind::Count, "3"},     {SummaryKind::Min, "10,00"},
        {SummaryKind::Max, "1.000,50"}, {SummaryKind::Average, "346,83"}, {SummaryKind::None, ""},
    };
    // The amounts' format applies to Sum, Min, Max and Average, the last being 1040.5 / 3 =
    // 346.83, while Count stays a bare 3 and None gives an empty text.
    for (const auto &c : cases)
        EXPECT_EQ(top.summaryText(2, top.summary(2, all, c.kind)), QString::fromUtf8(c.text)) << int(c.kind);
    // A summary format takes the place of the field's display format. With no decimals the half is
    // rounded up: 1040.5 shows as 1.041.
    top.column(2).summaryFormat = QStringLiteral(",0.");
    EXPECT_EQ(top.summaryText(2, top.summary(2, all, SummaryKind::Sum)), QStringLiteral("1.041"));
}

TEST_F(GridTest, GroupedRowsCarryGroupFooterSums)
{
    top.setGroupColumn(1);
    grid.setLevel(&top);
    QAbstractItemModel *model = grid.view(top)->model();
    // Ankara: header, lines 1 and 3, footer; İzmir: header, line 2, footer.
    ASSERT_EQ(model->rowCount(), 7);
    EXPECT_EQ(cell(top, 0, 0), QStringLiteral("Şehir: Ankara"));
    EXPECT_EQ(cell(top, 2, 0), QStringLiteral("3"));
    EXPECT_EQ(cell(top, 3, 2), QStringLiteral("40,00"));
    EXPECT_EQ(cell(top, 6, 2), QStringLiteral("1.000,50"));
    // A group footer stands for no record, so it cannot be selected.
    EXPECT_FALSE(model->flags(model->index(3, 2)).testFlag(Qt::ItemIsSelectable));

    lines.setRecNo(3);
    EXPECT_EQ(grid.view(top)->currentIndex().row(), 2);
    lines.edit();
    lines.fieldByName(QStringLiteral("SEHIR")).setValue(QStringLiteral("İzmir"));
    lines.post();
    ASSERT_EQ(model->rowCount(), 7);
    EXPECT_EQ(cell(top, 2, 2), QStringLiteral("10,00"));
    EXPECT_EQ(cell(top, 6, 2), QStringLiteral("1.030,50"));
    EXPECT_EQ(grid.view(top)->currentIndex().row(), 5);
}

TEST_F(GridTest, CollapsedGroupsShowTheirHeadersAndAHiddenGroupColumnMovesTheHeaderText)
{
    // NO differs on each line, so there are three groups of one record. Hiding that column leaves
    // columns 1 to 3 visible, which is why the header text starts in column 1 and spans three.
    top.setGroupColumn(0);
    top.column(0).visible = false;
    grid.setLevel(&top);
    QTableView *view = grid.view(top);
    ASSERT_EQ(view->model()->rowCount(), 9) << "three groups of one line, each with a header and a footer";
    EXPECT_EQ(cell(top, 0, 0), QString());
    EXPECT_EQ(cell(top, 0, 1), QStringLiteral("Sıra: 1")) << "in the first visible column";
    EXPECT_EQ(view->columnSpan(0, 1), 3) << "across the visible columns";
    EXPECT_EQ(view->columnSpan(1, 1), 1) << "a record's row is not spanned";

    // The expanded state is kept by the level; the rows change when the grid is rebuilt. The view
    // is fetched again afterwards instead of using the earlier pointer.
    top.setGroupsExpanded(false);
    grid.rebuild();
    view = grid.view(top);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(cell(top, 2, 1), QStringLiteral("Sıra: 3"));
    EXPECT_EQ(grid.footerText(top, 2), QStringLiteral("1.040,50")) << "the footer still sums every record";
    top.setGroupsExpanded(true);
    grid.rebuild();
    EXPECT_EQ(grid.view(top)->model()->rowCount(), 9);
}

// Two grouping columns nest: each city's group holds the groups of the
// amounts within it, every level with its header and footer; collapsed,
// the cities' headers alone.
TEST_F(GridTest, AGroupingLevelGroupsWithinTheGroupsOfTheOneBefore)
{
    // A second Ankara line of 10 gives the inner grouping a subgroup with two records.
    addLine(4, "Ankara", 10, "");
    // The second 1 repeats a column and 7 is past the four columns there are, so what remains is
    // the city and then the amount.
    top.setGroupColumns({1, 2, 1, 7});
    ASSERT_EQ(top.groupColumns(), (std::vector<int>{1, 2})) << "a repeated or unknown column is left out";
    EXPECT_EQ(top.groupColumn(), 1);
    const std::vector<GridLevel::Group> cities = top.groups();
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].text, QStringLiteral("Ankara"));
    // The outer group lists its records subgroup by subgroup: 1 and 4 share the amount 10 and come
    // before 3 with 30, although 3 was added before 4.
    EXPECT_EQ(cities[0].records, (std::vector<int>{1, 4, 3})) << "in the order of its subgroups";
    ASSERT_EQ(cities[0].subgroups.size(), 2u);
    EXPECT_EQ(cities[0].subgroups[0].text, QStringLiteral("10,00"));
    EXPECT_EQ(cities[0].subgroups[0].column, 2);
    EXPECT_EQ(cities[0].subgroups[0].records, (std::vector<int>{1, 4}));
    EXPECT_TRUE(cities[0].subgroups[0].subgroups.empty());

    grid.setLevel(&top);
    QAbstractItemModel *model = grid.view(top)->model();
    // Ankara, 10 (lines 1, 4, footer), 30 (line 3, footer), Ankara's footer;
    // İzmir, 1000,50 (line 2, footer), İzmir's footer.
    ASSERT_EQ(model->rowCount(), 14);
    EXPECT_EQ(cell(top, 0, 0), QStringLiteral("Şehir: Ankara"));
    // The header of an inner group is indented by four spaces, which is how nesting shows in the
    // text.
    EXPECT_EQ(cell(top, 1, 0), QStringLiteral("    Tutar: 10,00"));
    EXPECT_EQ(cell(top, 3, 0), QStringLiteral("4"));
    EXPECT_EQ(cell(top, 4, 2), QStringLiteral("20,00"));
    EXPECT_EQ(cell(top, 5, 0), QStringLiteral("    Tutar: 30,00"));
    EXPECT_EQ(cell(top, 8, 2), QStringLiteral("50,00")) << "Ankara's footer sums its subgroups";
    EXPECT_EQ(cell(top, 9, 0), QStringLiteral("Şehir: İzmir"));

    // Collapsing applies to the outer groups as well, so the inner headers disappear with them and
    // two rows are left.
    top.setGroupsExpanded(false);
    grid.rebuild();
    ASSERT_EQ(grid.view(top)->model()->rowCount(), 2);
    EXPECT_EQ(cell(top, 1, 0), QStringLiteral("Şehir: İzmir"));
}

TEST_F(GridTest, TheDetailLevelShowsTheMastersRecords)
{
    grid.setLevel(&top);
    GridLevel &detail = *top.detail();
    QTableView *view = grid.view(detail);
    ASSERT_NE(view, nullptr);
    lines.setRecNo(3);
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(grid.footerText(detail, 0), QStringLiteral("30"));
    // A line without payments leaves the detail empty; the rows of the line before must not
    // linger.
    lines.setRecNo(2);
    EXPECT_EQ(view->model()->rowCount(), 0);
    lines.setRecNo(1);
    ASSERT_EQ(view->model()->rowCount(), 1);
    // Selecting a row of the detail moves the payments' cursor and makes the detail the focused
    // level of its master.
    view->setCurrentIndex(view->model()->index(0, 0));
    EXPECT_EQ(payments.recNo(), 1);
    EXPECT_EQ(top.focusedLevel(), &detail);
}

TEST_F(GridTest, BandsSpanTheirColumns)
{
    grid.setLevel(&top);
    grid.show();
    // The band header is a second horizontal QHeaderView inside the grid, so it is recognised by
    // the caption its model returns for section 0.
    const auto headers = grid.findChildren<QHeaderView *>();
    const auto band = std::find_if(headers.begin(), headers.end(), [](QHeaderView *h) {
        return h->model() && h->model()->headerData(0, Qt::Horizontal).toString() == QStringLiteral("Satır");
    });
    ASSERT_NE(band, headers.end());
    // One section for the band over NO and SEHIR, and one for each of the two columns outside it.
    EXPECT_EQ((*band)->count(), 3);
    EXPECT_EQ((*band)->sectionSize(0), 160);
    // Widening NO from 40 to 60 has to carry over to the band at once: 60 + 120 = 180.
    grid.view(top)->setColumnWidth(0, 60);
    EXPECT_EQ((*band)->sectionSize(0), 180);
}

/// Whether any pixel of the header's section, in the two pixel columns
/// inside its left or right edge, is as dark as text.
bool inkAtTheEdges(QHeaderView &header, int section)
{
    // Paints the header into an image, so the check sees the pixels drawn and not just the
    // computed widths.
    const QImage image = header.grab().toImage();
    const int left = header.sectionViewportPosition(section);
    // The last pixel column that still belongs to the section, hence the minus one.
    const int right = left + header.sectionSize(section) - 1;
    // The outermost pixel column on either side is left out, and so are the two top and bottom
    // rows below, so a line drawn on the section's border does not count as text.
    for (const int x : {left + 1, left + 2, right - 2, right - 1}) {
        for (int y = 2; y < image.height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    }
    return false;
}

TEST_F(GridTest, AHeadingInItsTitleFontShowsWholeOrElidedNeverCutAtTheEdges)
{
    QFont title;
    title.setPointSize(14);
    title.setBold(true);
    top.column(1).titleFont = title;
    // Far too narrow for the caption in 14 point bold, so the width has to come from the heading's
    // measure.
    top.column(1).width = 20;
    grid.resize(600, 300);
    grid.setLevel(&top);
    grid.show();
    QTableView *view = grid.view(top);
    QHeaderView *header = view->horizontalHeader();

    // The design's width is the least: a column opens wide enough for its heading.
    EXPECT_GT(view->columnWidth(1), QFontMetrics(title).horizontalAdvance(QStringLiteral("Şehir")));
    // TUTAR fits its heading, so it keeps the width it was designed with.
    EXPECT_EQ(view->columnWidth(2), 90);
    EXPECT_FALSE(inkAtTheEdges(*header, 1));

    // Narrowed by the user, the heading is elided inside its section, in the
    // font it is drawn in.
    view->setColumnWidth(1, 40);
    EXPECT_FALSE(inkAtTheEdges(*header, 1));
}

// A click on a column's heading reaches the level's handler with the
// column; without one it does nothing.
TEST_F(GridTest, AHeadingClickReachesTheLevelsHandler)
{
    grid.resize(600, 300);
    grid.setLevel(&top);
    grid.show();
    QHeaderView *header = grid.view(top)->horizontalHeader();
    // Clicks the middle of the section, away from its edges, where a press would start resizing
    // the column. The grid must be shown and sized first for these positions to mean anything.
    const auto clickOn = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    // No handler is set yet, so this click must pass without effect; the final list confirms that
    // it is not delivered later either.
    clickOn(1);
    QList<int> clicked;
    // Set after setLevel() and still reached, so a handler can be attached to a level already
    // shown.
    top.headingClicked = [&clicked](int column) { clicked << column; };
    clickOn(1);
    clickOn(2);
    EXPECT_EQ(clicked, (QList<int>{1, 2}));
}

TEST_F(GridTest, TheDefaultViewIsAReadOnlyListWithoutIndicator)
{
    grid.setLevel(&top);
    QTableView *view = grid.view(top);
    EXPECT_TRUE(view->verticalHeader()->isHidden());
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsEditable);
    // The model refuses the write itself, so a caller that ignores the cell's flags cannot change
    // the record either.
    EXPECT_FALSE(view->model()->setData(view->model()->index(0, 1), QStringLiteral("Bursa")));
    view->setFocus();
    // With the default options neither key may touch the dataset: no record is deleted or
    // inserted, and it stays browsing.
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse);
}

TEST_F(GridTest, AutoEditLetsACellStartEditingTheRecord)
{
    // Two options work together: allowEdit makes the cell editable, while autoEdit lets a write
    // take a browsing record into Edit. With the first alone, setData() fails and the state stays
    // Browse.
    top.options().allowEdit = true;
    grid.setLevel(&top);
    QAbstractItemModel *model = grid.view(top)->model();
    ASSERT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(1, 1), QStringLiteral("Bursa"))) << "a browsing record needs auto-edit";
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse);

    // Switched on while the grid is showing; the next setData() obeys it without a rebuild.
    top.options().autoEdit = true;
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Bursa")));
    EXPECT_EQ(lines.state(), platform::Dataset::State::Edit);
    // Writing to a cell first moves the cursor to its record: row 1 is record 2. The record then
    // stays in Edit until it is posted.
    EXPECT_EQ(lines.recNo(), 2);
    lines.post();
    EXPECT_EQ(lines.valueAt(2, 1).toString(), QStringLiteral("Bursa"));

    // A read-only field overrides the level's allowEdit for its column.
    lines.field(1).setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, CellsEditTurkishNumbersByTheEditFormat)
{
    // Collects the messages shown during the test, so a refused text can be checked by its wording
    // and by how many messages it caused.
    core::ScriptedMessages messages;
    lines.fieldByName(QStringLiteral("NO")).setEditFormat(QStringLiteral("#"));
    lines.fieldByName(QStringLiteral("TUTAR")).setEditFormat(QStringLiteral("#.##"));
    top.options().allowEdit = true;
    top.options().autoEdit = true;
    grid.setLevel(&top);
    grid.show();
    QTableView *view = grid.view(top);
    QAbstractItemModel *model = view->model();

    const QModelIndex amount = model->index(1, 2);
    view->setCurrentIndex(amount);
    view->edit(amount);
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "a number is edited as text";
    // The editor opens with the edit format, not the display format: 1000,5 without grouping or
    // padding, where the cell shows 1.000,50.
    EXPECT_EQ(editor->text(), QStringLiteral("1000,5"));
    // The dot groups thousands, so this is 2500 and not two and a half.
    editor->setText(QStringLiteral("2.500"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits queued
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TUTAR")).value(), QVariant(2500.0));
    lines.post();
    EXPECT_EQ(cell(top, 1, 2), QStringLiteral("2.500,00"));

    // A dot followed by a single digit is no thousands group, and it is not taken as a decimal
    // point either, so the text is refused with a message.
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("2.5")));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("TUTAR alanına girilen \"2.5\" bir sayı değil"));
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse) << "a refused text changes nothing";
    // The refused write was aimed at record 1, yet the cursor is still on record 2: the text is
    // checked before the cursor moves or an edit begins.
    EXPECT_EQ(lines.recNo(), 2);
    EXPECT_EQ(lines.valueAt(1, 2), QVariant(10.0));

    lines.setRecNo(3);
    lines.edit();
    // Three decimals do not fit the edit format, so the editor offers 30,13 for a stored 30.125.
    lines.fieldByName(QStringLiteral("TUTAR")).setValue(30.125);
    lines.post();
    EXPECT_EQ(model->data(model->index(2, 2), Qt::EditRole), QVariant(QStringLiteral("30,13")));
    // Handing back the text the editor opened with succeeds but writes nothing. Otherwise opening
    // and closing a cell would round the stored 30.125 to 30.13.
    EXPECT_TRUE(model->setData(model->index(2, 2), QStringLiteral("30,13")));
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse) << "an editor closed unchanged writes nothing";
    EXPECT_EQ(lines.valueAt(3, 2), QVariant(30.125));

    // Integers read the dot the same way, so 1.234 is 1234. No message is added to the one shown
    // earlier.
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("1.234")));
    EXPECT_EQ(lines.valueAt(1, 0), QVariant(qlonglong(1234)));
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST(GridCells, ATextItsFieldRefusesKeepsTheEditorOnItsCell)
{
    core::ScriptedMessages messages;
    platform::MemoryDataset lines;
    lines.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
    lines.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    lines.open();
    const QDateTime march = platform::civilDateTime(QDate(2026, 3, 1));
    for (double amount : {10.0, 20.0}) {
        lines.append();
        lines.field(0).setValue(amount);
        lines.field(1).setValue(march);
        lines.post();
    }
    GridLevel level{QStringLiteral("Satirlar"), lines};
    level.addColumn(QStringLiteral("TUTAR"));
    level.addColumn(QStringLiteral("TARIH"));
    level.options().allowEdit = true;
    level.options().autoEdit = true;
    // The grid and the line edit are children of the window and are declared after it, so they are
    // destroyed first and detach themselves; the window then has no stack object left to delete.
    QWidget window;
    DataGrid grid(&window);
    QLineEdit other(&window);
    grid.setLevel(&level);
    window.show();
    // Keyboard focus exists only in an active window. Without this wait,
    // QApplication::focusWidget() could be null and the checks on the editor would fail.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView *view = grid.view(level);
    QAbstractItemModel *model = view->model();

    // One text that is no number and one date that does not exist, as February has no 31st; each
    // has its own message.
    const struct
    {
        int column;
        const char *typed;
        const char *message;
    } typings[] = {
        {0, "abc12x", "TUTAR alanına girilen \"abc12x\" bir sayı değil"},
        {1, "31.02.2026", "\"31.02.2026\" geçerli bir tarih değil"},
    };
    // Ways to leave a cell, by key, by mouse, by focus and by moving the current cell in code. The
    // last uses 1 - column to pick the other of the two columns.
    const struct
    {
        const char *name;
        std::function<void(QWidget &editor)> leave;
    } leavings[] = {
        {"Enter", [](QWidget &editor) { QTest::keyClick(&editor, Qt::Key_Return); }},
        {"Tab", [](QWidget &editor) { QTest::keyClick(&editor, Qt::Key_Tab); }},
        {"Down", [](QWidget &editor) { QTest::keyClick(&editor, Qt::Key_Down); }},
        {"a click on another row",
         [&](QWidget &) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 0)).center()); }},
        {"another control", [&](QWidget &) { other.setFocus(Qt::MouseFocusReason); }},
        {"the next cell", [&](QWidget &) { view->setCurrentIndex(model->index(0, 1 - view->currentIndex().column())); }},
    };
    // The editor is opened once for each text and then left in all the ways in turn. That works
    // because a refusal keeps the same editor open, which is what the checks compare against.
    for (const auto &t : typings) {
        const QModelIndex typedCell = model->index(0, t.column);
        view->setCurrentIndex(typedCell);
        view->edit(typedCell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "dates and numbers are typed as text";
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(t.typed));
        for (const auto &l : leavings) {
            SCOPED_TRACE(std::string(t.typed) + ", " + l.name);
            // Emptied before each attempt, so that the count below belongs to this way of leaving.
            // It must be exactly one, even where a single action both commits the text and takes
            // the focus away.
            messages.clear();
            l.leave(*editor);
            // Lets queued commits and focus changes run before the state is checked.
            QCoreApplication::processEvents();
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(t.message));
            EXPECT_EQ(QApplication::focusWidget(), editor) << "the editor keeps the focus";
            EXPECT_EQ(editor->text(), QString::fromUtf8(t.typed)) << "and the text";
            EXPECT_EQ(view->currentIndex(), typedCell) << "on its cell";
            EXPECT_EQ(lines.recNo(), 1);
            EXPECT_EQ(lines.valueAt(1, 0), QVariant(10.0)) << "the record keeps its value";
            EXPECT_EQ(lines.valueAt(1, 1), QVariant(march));
        }
        // Esc ends the cell's edit without writing.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), view);
        EXPECT_EQ(lines.valueAt(1, 0), QVariant(10.0));
        EXPECT_EQ(lines.valueAt(1, 1), QVariant(march));
    }
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse);

    // Corrected, the text is written as the cell moves on.
    view->setCurrentIndex(model->index(0, 1));
    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("01.03.2026"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("28.2.2026"));
    view->setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("TARIH")).value(), QVariant(platform::civilDateTime(QDate(2026, 2, 28))));
}

TEST_F(GridTest, KeysAddAndDeleteRecordsAsTheOptionsAllow)
{
    core::ScriptedMessages messages;
    // Brings back the vertical header, which is hidden by default.
    top.options().indicator = true;
    top.options().allowDelete = true;
    top.options().allowInsert = true;
    top.options().allowAppend = true;
    grid.setLevel(&top);
    QTableView *view = grid.view(top);
    EXPECT_FALSE(view->verticalHeader()->isHidden());

    lines.setRecNo(2);
    // Sets the answer to the coming question to a refusal, so the record must survive although
    // allowDelete is on.
    messages.answer(core::mesajSonucu::Hayir);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(lines.recordCount(), 3) << "deleting asks by default";

    // Without confirmation the same keys delete at once and the message count stays at one. Record
    // 2 goes, and the line numbered 3 moves up to take its place.
    top.options().confirmDelete = false;
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.valueAt(2, 0).toInt(), 3);

    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Insert);
    lines.cancel();

    // Two records are left, so the first Down moves to record 2, now the last, and the second Down
    // appends. The count of 3 includes the new record before it is posted.
    lines.setRecNo(1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Browse) << "Down appends only on the last record";
    EXPECT_EQ(lines.recNo(), 2);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Insert);
    EXPECT_EQ(lines.recordCount(), 3);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines.recordCount(), 3) << "an untouched new record is followed by no other";
    // A typed value makes the new record worth posting: Down stores it as record 3 and opens a
    // fourth.
    lines.fieldByName(QStringLiteral("NO")).setValue(7);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Insert) << "a typed one is posted and another follows";
    EXPECT_EQ(lines.recordCount(), 4);
    EXPECT_EQ(lines.valueAt(3, 0).toInt(), 7);
}

// A click below the last row adds a record as Down on the last one does (a
// click on a row only makes it current), and Down from the last record's
// open cell editor writes its text first, so the record typed into is
// followed by a new one.
TEST_F(GridTest, AClickBelowTheRowsAndDownFromAnOpenEditorAddRecords)
{
    top.options().allowEdit = true;
    top.options().autoEdit = true;
    top.options().allowAppend = true;
    grid.setLevel(&top);
    grid.resize(600, 500);
    grid.show();
    // Mouse positions come from the laid out rows, so the grid has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTableView *view = grid.view(top);
    const auto clickAt = [view](const QPoint &at) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); };
    clickAt(view->visualRect(view->model()->index(1, 1)).center());
    EXPECT_EQ(lines.recordCount(), 3) << "a click on a row";
    EXPECT_EQ(lines.recNo(), 2);
    // A grid 500 high leaves free space under three rows. rowAt() returns -1 where there is no
    // row, and the assertion makes sure the click really lands there.
    const QPoint below(10, view->viewport()->height() - 5);
    ASSERT_LT(view->rowAt(below.y()), 0);
    clickAt(below);
    ASSERT_EQ(lines.recordCount(), 4) << "a click below the rows";
    EXPECT_EQ(lines.state(), platform::Dataset::State::Insert);
    EXPECT_EQ(lines.recNo(), 4);
    clickAt(below);
    EXPECT_EQ(lines.recordCount(), 4) << "an untouched new record is followed by no other";

    // Row 3 is record 4, the one added by the click and still empty.
    view->setCurrentIndex(view->model()->index(3, 0));
    view->edit(view->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_EQ(lines.recordCount(), 5) << "Down from the typed record's editor";
    EXPECT_EQ(lines.valueAt(4, 0).toInt(), 9);
    EXPECT_EQ(lines.recNo(), 5);
    EXPECT_EQ(lines.state(), platform::Dataset::State::Insert);
}

TEST(GridLevel, ColumnFinders)
{
    platform::MemoryDataset dataset;
    dataset.addField(QStringLiteral("STOKKOD"), FieldType::Text);
    GridLevel level(QStringLiteral("L"), dataset);
    // The dataset has no field of this name, yet the column can be added and found: the search
    // goes by the columns' own names.
    level.addColumn(QStringLiteral("CINSI"));
    level.addColumn(QStringLiteral("STOKKOD"));
    // A repeated name, so the searches below must return the first match, index 1 and not 2.
    level.addColumn(QStringLiteral("STOKKOD"));
    using Match = GridLevel::NameMatch;
    // The search respects case unless told otherwise, and returns -1 when nothing matches.
    EXPECT_EQ(level.findColumn(QStringLiteral("STOKKOD")), 1);
    EXPECT_EQ(level.findColumn(QStringLiteral("stokkod")), -1);
    EXPECT_EQ(level.findColumn(QStringLiteral("stokkod"), Match::IgnoreCase), 1);
    EXPECT_EQ(level.findColumn(QStringLiteral("cinsi"), Match::IgnoreCase), 0);
    EXPECT_EQ(level.findColumn(QStringLiteral("X"), Match::IgnoreCase), -1);
    level.clearColumns();
    EXPECT_EQ(level.columnCount(), 0);
}

/// A grid over a card table with a primary key, written back by statements.
class GridPostTest : public vexa::testing::BackendTest
{
protected:
    void SetUp() override
    {
        // The base class may skip the test, but a skip there returns from its own SetUp() alone.
        // Hence the check that follows, which keeps the code below from using a database when the
        // test is skipped.
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Column types come from the dialect, so the same table can be created on different
        // databases.
        const platform::SqlDialect &d = db().dialect();
        db().exec(QStringLiteral("CREATE TABLE KART (KODU %1 NOT NULL PRIMARY KEY, ADI %2)")
                      .arg(d.columnType(QLatin1Char('V'), 10), d.columnType(QLatin1Char('V'), 40)));
        for (const char *kodu : {"A", "B"})
            db().exec(QStringLiteral("INSERT INTO KART (KODU, ADI) VALUES (:KODU, :KODU)"),
                      {{QStringLiteral("KODU"), QLatin1String(kodu)}});
        cards = std::make_unique<platform::QueryDataset>(db());
        cards->setSql(QStringLiteral("SELECT KODU, ADI FROM KART ORDER BY KODU"));
        // The old key in the WHERE clauses finds the row when KODU itself was edited: changing B
        // to C1 updates the row where KODU is still B.
        cards->setUpdater(std::make_unique<platform::StatementUpdater>(
            QStringLiteral("INSERT INTO KART (KODU, ADI) VALUES (:KODU, :ADI)"),
            QStringLiteral("UPDATE KART SET KODU = :KODU, ADI = :ADI WHERE KODU = :OLD_KODU"),
            QStringLiteral("DELETE FROM KART WHERE KODU = :OLD_KODU")));
        cards->open();
        level = std::make_unique<GridLevel>(QStringLiteral("Kartlar"), *cards);
        level->addColumn(QStringLiteral("KODU"));
        level->addColumn(QStringLiteral("ADI"));
        level->options().allowEdit = true;
        level->options().autoEdit = true;
        level->options().allowAppend = true;
        grid.setLevel(level.get());
    }

    // Queries the table directly instead of reading the dataset, so it shows what was written and
    // not what the grid holds in memory.
    QStringList codesInDatabase()
    {
        platform::Query q(db(), QStringLiteral("SELECT KODU FROM KART ORDER BY KODU"));
        q.exec();
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }

    // The same order as in the fixture above: the grid is destroyed before the level it points to,
    // and the level before its dataset.
    std::unique_ptr<platform::QueryDataset> cards;
    std::unique_ptr<GridLevel> level;
    DataGrid grid;
};

TEST_P(GridPostTest, AKeyTakenOnPostIsShownAndLoggedAndTheGridGoesOn)
{
    core::ScriptedMessages messages;
    vexa::testing::LogCapture captured;
    QTableView *view = grid.view(*level);
    QAbstractItemModel *model = view->model();
    using State = platform::Dataset::State;

    // An edited key, then an appended record, each posted by moving to another row.
    const struct
    {
        const char *name;
        std::function<void()> start;
        int row;
        State state;
        const char *statement;
    } cases[] = {
        {"a changed key", [&] { ASSERT_TRUE(model->setData(model->index(1, 0), QStringLiteral("A"))); }, 1, State::Edit,
         "SQL: UPDATE KART"},
        {"a new record",
         [&] {
             // Row 1 is the last one, so Down appends a record, which becomes row 2.
             view->setCurrentIndex(model->index(1, 0));
             QTest::keyClick(view, Qt::Key_Down);
             ASSERT_EQ(cards->state(), State::Insert);
             ASSERT_TRUE(model->setData(model->index(2, 0), QStringLiteral("A")));
         },
         2, State::Insert, "SQL: INSERT INTO KART"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Noted before the edit starts, so the later check proves that the failed post wrote one
        // log entry and nothing else was logged.
        const qsizetype logged = captured.entries().size();
        c.start();
        view->setCurrentIndex(model->index(0, 1)); // leaving the row posts it: the key is taken
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Hata"));
        // Collected before the second post below, so an entry caused by that one cannot disturb
        // the count.
        const QList<vexa::testing::LogCapture::Entry> warnings =
            captured.matching(QtWarningMsg, QLatin1String(c.statement));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(captured.entries().size(), logged + 1);

        // Still editing that record, with what was typed, and the view is back on it.
        EXPECT_EQ(cards->state(), c.state);
        EXPECT_EQ(cards->recNo(), c.row + 1);
        EXPECT_EQ(view->currentIndex().row(), c.row);
        EXPECT_EQ(cards->fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A"));
        // The failed statement must not leave a transaction open, or later work would run inside
        // it.
        EXPECT_EQ(db().transactionDepth(), 0);
        // Posts once more directly, to get hold of the error itself. Its text and details differ
        // by database, so the message and the log entry are compared with them instead of with
        // fixed wording.
        try {
            cards->post();
            ADD_FAILURE() << "the key is still taken";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Veritabanı işlemi yapılamadı\r\n\r\n") + e.text());
            EXPECT_TRUE(warnings[0].text.contains(e.details())) << qPrintable(warnings[0].text);
        }

        // A free key, C1 for row 1 and C2 for row 2. Leaving the row now posts without a further
        // message, which shows that the refused record can be corrected in place.
        ASSERT_TRUE(model->setData(model->index(c.row, 0), QStringLiteral("C%1").arg(c.row)));
        view->setCurrentIndex(model->index(0, 1));
        EXPECT_EQ(cards->state(), State::Browse);
        EXPECT_EQ(cards->recNo(), 1);
        EXPECT_EQ(messages.shown().size(), 1);
    }
    // A was never touched, B was renamed to C1, and C2 is the appended record.
    EXPECT_EQ(codesInDatabase(), (QStringList{"A", "C1", "C2"}));
    EXPECT_EQ(cards->recordCount(), 3);
}

// Tests written with TEST_P run only once they are instantiated with parameters, which here are
// the database backends.
VEXA_INSTANTIATE_BACKENDS(GridPostTest);

} // namespace
