/*
 * Checks how a list design stored in YRAPHAR becomes the columns, sums, colours and options of a
 * grid level. Each test writes its design with `design()`, runs `CxGridListeAyarla` for grid views
 * or `GridListeAyarla` for the plain grid, and then reads the `GridLevel` and the returned
 * `ListSetup`. Two tests go on to put the level in a `DataGrid` and look at what the widget shows.
 * The two setup functions read the same design but treat sums, fonts, colours and editing
 * differently, and much of the checking is about those differences.
 */
#include "framework/grid/datagrid.h"
#include "framework/skin/skin.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"

#include "core/session/session.h"
#include "platform/data/memorydataset.h"

#include <QHeaderView>
#include <QTableView>
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::GridLevel;
using framework::SummaryKind;

namespace {

// The levels in the tests are built on the fixture's `data`, which outlives them because they are
// locals of the test body.
class ListGridLayout : public vexa::testing::SessionTest
{
protected:
    // Stores one YRAPHAR row for each entry of `rows`, read by position: SECTIP, SADI, SAHA, BOY,
    // TOPLAM, GETDEC, TIP. An entry may stop early, since `value()` gives an empty string past the
    // end: BOY then becomes 0 and GETDEC null. An empty GETDEC is kept apart from "0", because the
    // two lead to different sum formats.
    void design(const QString &rkodu, const QList<QStringList> &rows)
    {
        // Numbering goes on from the highest key in the table: an empty table starts at 1, one
        // whose highest key is 3 goes on with 4. A test can thus add a design beside rows that are
        // already there.
        double key = 1 + db().scalar("SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR").toDouble();
        for (const QStringList &r : rows)
            db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY, TOPLAM, GETDEC, "
                      "TIP) VALUES (:N, :RKODU, '01', 'L', :SECTIP, :SADI, :SAHA, :BOY, :TOPLAM, :GETDEC, :TIP)",
                      {{"N", key++},
                       {"RKODU", rkodu},
                       {"SECTIP", r.value(0)},
                       {"SADI", r.value(1)},
                       {"SAHA", r.value(2)},
                       {"BOY", r.value(3).toInt()},
                       {"TOPLAM", r.value(4)},
                       {"GETDEC", r.value(5).isEmpty() ? QVariant() : QVariant(r.value(5).toInt())},
                       {"TIP", r.value(6)}});
    }
    QStringList fields(const GridLevel &level)
    {
        QStringList names;
        for (int i = 0; i < level.columnCount(); ++i)
            names << level.column(i).fieldName;
        return names;
    }
    platform::MemoryDataset data;
};

// When both views are given, the table view takes the columns and the banded one stays empty; the
// banded view is filled only when there is no table view.
TEST_P(ListGridLayout, ViewColumnsGoIntoTheTableViewWithTheirSums)
{
    // The "M" row supplies the title and makes no column, so six rows give five columns.
    design("L_ORNEKHAR", {{"M", "Cari Hareketler"},
                         {"", "Kodu", "KODU", "80"},
                         {"", "Tutar", "TUTAR", "90", "E", "2"},
                         {"", "Döviz", "DOVTUTAR", "90", "E"},
                         {"", "Adet", "ADET", "50", "E", "0"},
                         {"", "Not", "NOTLAR", "200", "", "", "T"}});
    GridLevel table("table", data), banded("banded", data);
    const framework::ListSetup setup = framework::CxGridListeAyarla(session(), &table, &banded, "L_ORNEKHAR");
    EXPECT_EQ(setup.title, QStringLiteral("Cari Hareketler"));
    EXPECT_EQ(setup.columnList, QStringLiteral("KODU,TUTAR,DOVTUTAR,ADET,NOTLAR"));
    EXPECT_EQ(fields(table), QStringList({"KODU", "TUTAR", "DOVTUTAR", "ADET", "NOTLAR"}));
    EXPECT_EQ(banded.columnCount(), 0);
    EXPECT_EQ(table.column(0).caption, QStringLiteral("Kodu"));
    EXPECT_EQ(table.column(0).width, 80);
    EXPECT_EQ(table.column(0).footer, SummaryKind::None);
    EXPECT_EQ(table.column(1).footer, SummaryKind::Sum);
    EXPECT_EQ(table.column(1).groupFooter, SummaryKind::Sum);
    // The decimals shape the format: 2 gives ",0.00", 0 gives ",0", and a column with none stored,
    // such as DOVTUTAR, keeps an empty format although it is summed.
    EXPECT_EQ(table.column(1).summaryFormat, QStringLiteral(",0.00"));
    EXPECT_EQ(table.column(2).summaryFormat, QString());
    EXPECT_EQ(table.column(3).summaryFormat, QStringLiteral(",0"));
    EXPECT_EQ(table.column(4).kind, framework::ColumnKind::RichText);
    EXPECT_TRUE(table.hasFooter());

    framework::CxGridListeAyarla(session(), nullptr, &banded, "L_ORNEKHAR");
    EXPECT_EQ(banded.columnCount(), 5);
    framework::CxGridKolonSil(banded);
    EXPECT_EQ(banded.columnCount(), 0);
}

// No design is written for L_YETKI, so the view falls back to the dictionary, with the field name
// as caption. The returned column list stays empty even though the view has columns.
TEST_P(ListGridLayout, AViewWithoutADesignShowsTheDictionaryColumns)
{
    GridLevel view("view", data);
    const framework::ListSetup setup = framework::CxGridListeAyarla(session(), &view, nullptr, "L_YETKI");
    EXPECT_EQ(setup.columnList, QString());
    // Only the first three names are compared, which leaves the dictionary free to hold more
    // columns after them.
    EXPECT_EQ(fields(view).mid(0, 3), QStringList({"KNO", "MODUL", "PRGADI"}));
    EXPECT_EQ(view.column(1).caption, QStringLiteral("MODUL"));

    // The plain grid gets nothing.
    GridLevel grid("grid", data);
    EXPECT_EQ(framework::GridListeAyarla(session(), &grid, "L_YETKI").columnList, QString());
    EXPECT_EQ(grid.columnCount(), 0);
}

TEST_P(ListGridLayout, HistoryGridLeadsWithTheLogColumnsAfterTheGridsOwn)
{
    // The design is stored under L_TEKLIF while the setup below asks for L_TEKLIF_LOG: the history
    // list has no design of its own and uses that of the list it belongs to.
    design("L_TEKLIF", {{"M", "Teklifler"}, {"", "Fiş No", "FISNO", "60"}, {"", "Tutar", "GENTOP", "90", "E"}});
    GridLevel grid("grid", data);
    // Added before the setup, so it keeps index 0 and the others follow: LOGREFNO is 1, LOGUSER 2,
    // FISNO 5 and GENTOP 6.
    grid.addColumn("SECIM");
    const framework::ListSetup setup = framework::GridListeAyarla(session(), &grid, "L_TEKLIF_LOG");
    EXPECT_EQ(fields(grid), QStringList({"SECIM", "LOGREFNO", "LOGUSER", "LOGTARIH", "LOGTIP", "FISNO", "GENTOP"}));
    EXPECT_EQ(grid.column(2).caption, QStringLiteral("İşlemi Yapan"));
    EXPECT_EQ(grid.column(6).sumMark, QStringLiteral("X"));
    EXPECT_EQ(grid.column(6).footer, SummaryKind::None);
    // Asserted rather than expected, because the next line dereferences the font.
    ASSERT_TRUE(grid.column(1).titleFont);
    EXPECT_TRUE(grid.column(1).titleFont->bold()) << "the history columns take the same title font";
    EXPECT_FALSE(grid.column(0).titleFont) << "the grid's own column keeps its font";
    EXPECT_TRUE(setup.columnList.startsWith(QStringLiteral("LOGREFNO,LOGUSER,LOGTARIH,(case")));
    EXPECT_TRUE(setup.columnList.endsWith(QStringLiteral(" as LOGTIP,FISNO,GENTOP")));
    // Without a grid the log columns are left out of the column list too.
    EXPECT_FALSE(framework::GridListeAyarla(session(), nullptr, "L_TEKLIF_LOG").columnList.contains("LOGREFNO"));
}

// Only `CxGridKolonBul` ignores case; the other two need the exact spelling. The result is the
// column's index from 0, or -1 when there is none.
TEST_P(ListGridLayout, ColumnFindersCompareAsEachGridDoes)
{
    GridLevel level("level", data);
    level.addColumn("KODU");
    level.addColumn("STOKKOD");
    EXPECT_EQ(framework::CxGridKolonBul(level, "stokkod"), 1);
    EXPECT_EQ(framework::GridKolonBul(level, "stokkod"), -1);
    EXPECT_EQ(framework::CxBandedKolonBul(level, "stokkod"), -1);
    EXPECT_EQ(framework::GridKolonBul(level, "STOKKOD"), 1);
    EXPECT_EQ(framework::CxBandedKolonBul(level, "YOK"), -1);
}

TEST_P(ListGridLayout, PlainGridTakesTheSessionColoursAndBoldNinePointTitles)
{
    // The colours must be in the session's skin before the setup runs, as it is the setup that
    // copies them to the level. Three different values make a mix-up between background, fixed and
    // text colour show.
    session().slot<vexa::framework::Skin>().IcerikRengi = 0x102030;
    session().slot<vexa::framework::Skin>().GridSabitRengi = 0x405060;
    session().slot<vexa::framework::Skin>().YaziRengi = 0x708090;
    design("L_ORNEKHAR", {{"M", "Cari"}, {"", "Kodu", "KODU", "80"}, {"", "Tutar", "TUTAR", "90"}});
    // The dataset gets the designed fields and is opened before a widget shows the level.
    data.addField("KODU", platform::FieldType::Text, 10);
    data.addField("TUTAR", platform::FieldType::Float);
    data.open();
    GridLevel grid("grid", data);
    framework::GridListeAyarla(session(), &grid, "L_ORNEKHAR");
    EXPECT_EQ(grid.colors().background, framework::toQColor(0x102030));
    EXPECT_EQ(grid.colors().fixed, framework::toQColor(0x405060));
    EXPECT_EQ(grid.colors().text, framework::toQColor(0x708090));

    framework::DataGrid widget;
    widget.setLevel(&grid);
    QTableView *view = widget.view(grid);
    EXPECT_EQ(view->palette().color(QPalette::Base), framework::toQColor(0x102030));
    EXPECT_EQ(view->horizontalHeader()->palette().color(QPalette::ButtonText), framework::toQColor(0x708090))
        << "titles are drawn in the session's text colour";
    for (int c = 0; c < 2; ++c) {
        const QFont font = view->model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pointSize(), 9);
    }

    // Same session and same design, now through the grid view's setup, which must leave colours
    // and title fonts alone.
    GridLevel view2("view", data);
    framework::CxGridListeAyarla(session(), &view2, nullptr, "L_ORNEKHAR");
    EXPECT_TRUE(view2.colors().isEmpty()) << "a grid view keeps its own colours and fonts";
    EXPECT_FALSE(view2.column(0).titleFont);
}

TEST_P(ListGridLayout, ViewsGivenAreSwitchedToEditingWithoutDeleteConfirmation)
{
    design("L_ORNEKHAR", {{"M", "Cari"}, {"", "Kodu", "KODU", "80"}});
    GridLevel table("table", data), banded("banded", data), plain("plain", data);
    framework::CxGridListeAyarla(session(), &table, &banded, "L_ORNEKHAR");
    framework::GridListeAyarla(session(), &plain, "L_ORNEKHAR");
    // The banded view is checked as well, though the table view takes the columns: the options are
    // set on both views that were passed.
    for (const GridLevel *level : {&table, &banded}) {
        SCOPED_TRACE(level->name().toStdString());
        const framework::GridViewOptions &o = level->options();
        EXPECT_TRUE(o.autoEdit);
        EXPECT_TRUE(o.indicator);
        EXPECT_TRUE(o.allowEdit && o.allowInsert && o.allowAppend && o.allowDelete);
        EXPECT_FALSE(o.confirmDelete);
    }
    const framework::GridViewOptions &o = plain.options();
    EXPECT_FALSE(o.autoEdit || o.indicator || o.allowEdit || o.allowInsert || o.allowAppend || o.allowDelete)
        << "the plain grid stays a read-only list";
}

TEST_P(ListGridLayout, OnlyTheGridViewShowsAFooterThePlainGridCarriesTheMark)
{
    // `toplam` is the design's sum mark, `mark` the one the column should carry, and `footer`
    // whether the widget should show a footer.
    struct Case
    {
        const char *name;
        bool view;
        const char *toplam;
        const char *mark;
        bool footer;
    };
    // The same "E" gives the plain grid an "X" on the column and no footer, and the grid view a
    // footer and no mark. The last case stores a blank instead of an empty string, which must not
    // count as a sum.
    const Case cases[] = {
        {"plain grid, summed column", false, "E", "X", false},
        {"plain grid, no sum", false, "", "", false},
        {"grid view, summed column", true, "E", "", true},
        {"grid view, no sum", true, " ", "", false},
    };
    data.addField("TUTAR", platform::FieldType::Float);
    data.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same design name, so the rows of the case before have to go first, or
        // the level would get more than its one column.
        db().exec("DELETE FROM YRAPHAR");
        design("L_ORNEKHAR", {{"M", "Cari"}, {"", "Tutar", "TUTAR", "90", c.toplam}});
        GridLevel level("level", data);
        if (c.view)
            framework::CxGridListeAyarla(session(), &level, nullptr, "L_ORNEKHAR");
        else
            framework::GridListeAyarla(session(), &level, "L_ORNEKHAR");
        // Stops the test before column 0 is read from a level that has none.
        ASSERT_EQ(level.columnCount(), 1);
        EXPECT_EQ(level.column(0).sumMark, QString::fromLatin1(c.mark));
        framework::DataGrid widget;
        widget.setLevel(&level);
        EXPECT_EQ(widget.isFooterVisible(level), c.footer);
    }
}

VEXA_INSTANTIATE_BACKENDS(ListGridLayout);

} // namespace
