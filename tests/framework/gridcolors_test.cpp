/*
 * Checks that the grid colouring functions carry a session's skin colours into the palettes of
 * table views and their headers, and that a skin's palette reaches the custom colours of Qt's
 * colour dialog. The fixture puts three distinct colours into the session's Skin slot and offers a
 * one-column level over an empty, open dataset. A case table pairs colouring routes with callbacks
 * that build a view, so one loop holds them to the same expectations.
 */
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/gridcolors.h"

#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "platform/data/memorydataset.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::DataGrid;
using framework::GridLevel;

namespace {

/// Colours chosen so that no role could pick up another's value by chance.
class GridColorsTest : public ::testing::Test
{
protected:
    GridColorsTest()
    {
        session.slot<vexa::framework::Skin>().IcerikRengi = 0x112233;
        session.slot<vexa::framework::Skin>().GridSabitRengi = 0x445566;
        session.slot<vexa::framework::Skin>().YaziRengi = 0x778899;
        data.addField(QStringLiteral("KODU"), platform::FieldType::Text, 10);
        data.open();
        level.addColumn(QStringLiteral("KODU"));
    }

    // Keep data above level: members are initialised in declaration order and destroyed in
    // reverse, and level is constructed from data.
    core::Session session;
    platform::MemoryDataset data;
    GridLevel level{QStringLiteral("level"), data};
};

// One colouring route: a name for the failure trace, a callback that returns a coloured view owned
// by the given parent, and whether the route also sets text colours. Where it does not, the view
// must keep the parent's own.
struct PaintedView
{
    const char *routine;
    std::function<QTableView *(const core::Session &, GridLevel &, QWidget &)> paint;
    bool textColoured;
};

TEST_F(GridColorsTest, TheColoursLandInThePaletteOfTheViewAndItsHeaders)
{
    const QColor background = framework::toQColor(0x112233), fixed = framework::toQColor(0x445566),
                 text = framework::toQColor(0x778899);
    const PaintedView cases[] = {
        {"GridRenkAyarla on a table view",
         [](const core::Session &session, GridLevel &, QWidget &parent) {
             auto *view = new QTableView(&parent);
             framework::GridRenkAyarla(session, view);
             return view;
         },
         true},
        {"GridRenkAyarla on a data grid, before it shows the level",
         [](const core::Session &session, GridLevel &level, QWidget &parent) {
             // The colours are set while the grid has no level, so the grid must hold them until
             // setLevel gives it a view to paint.
             auto *grid = new DataGrid(&parent);
             framework::GridRenkAyarla(session, grid);
             grid->setLevel(&level);
             return grid->view(level);
         },
         true},
        {"GridRenkAyarla on the level a data grid shows",
         [](const core::Session &session, GridLevel &level, QWidget &parent) {
             // The level is the fixture's and shared by the cases. A data grid case placed after
             // this one could find colours already on it and pass without its own call doing
             // anything.
             framework::GridRenkAyarla(session, &level);
             auto *grid = new DataGrid(&parent);
             grid->setLevel(&level);
             return grid->view(level);
         },
         true},
        {"StringGridRenkAyarla",
         [](const core::Session &session, GridLevel &, QWidget &parent) {
             auto *grid = new QTableWidget(2, 2, &parent);
             framework::StringGridRenkAyarla(session, grid);
             return grid;
         },
         false},
    };
    for (const PaintedView &c : cases) {
        SCOPED_TRACE(c.routine);
        // A new parent for each round deletes that round's view at the end of the loop body.
        QWidget parent;
        const QColor ownText = parent.palette().color(QPalette::Text);
        const QColor ownTitle = parent.palette().color(QPalette::ButtonText);
        QTableView *view = c.paint(session, level, parent);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->palette().color(QPalette::Base), background);
        EXPECT_EQ(view->horizontalHeader()->palette().color(QPalette::Button), fixed);
        EXPECT_EQ(view->verticalHeader()->palette().color(QPalette::Button), fixed);
        EXPECT_EQ(view->palette().color(QPalette::Text), c.textColoured ? text : ownText);
        EXPECT_EQ(view->horizontalHeader()->palette().color(QPalette::ButtonText), c.textColoured ? text : ownTitle);
    }
}

// The titles of a list grid in a session whose skin is as it came stand
// on the content colour, not black on black.
TEST_F(GridColorsTest, ANewSessionsGridTitlesAreReadable)
{
    const core::Session fresh;
    framework::GridRenkAyarla(fresh, &level);
    QWidget parent;
    auto *grid = new DataGrid(&parent);
    grid->setLevel(&level);
    const QPalette titles = grid->view(level)->horizontalHeader()->palette();
    // With an untouched skin the titles are expected on IcerikRengi, whereas the fixture's skin
    // puts them on GridSabitRengi.
    EXPECT_EQ(titles.color(QPalette::Button), framework::toQColor(fresh.slot<framework::Skin>().IcerikRengi));
    EXPECT_NE(titles.color(QPalette::Button), titles.color(QPalette::ButtonText));
}

TEST_F(GridColorsTest, ANullGridIsLeftAlone)
{
    // The casts choose the overload, which a bare nullptr would leave ambiguous.
    framework::GridRenkAyarla(session, static_cast<QTableView *>(nullptr));
    framework::GridRenkAyarla(session, static_cast<DataGrid *>(nullptr));
    framework::GridRenkAyarla(session, static_cast<GridLevel *>(nullptr));
    framework::StringGridRenkAyarla(session, nullptr);

    // Custom colours are static in QColorDialog, so black serves as a marker. A fill would replace
    // slot 0 with the first palette colour, 0x82CA9C; black surviving shows that a null dialog
    // stops the copy.
    QColorDialog::setCustomColor(0, Qt::black);
    framework::RenkleriAyarla(session.slot<framework::Skin>());
    framework::RenkListesiDoldur(session, nullptr);
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::black));
}

TEST_F(GridColorsTest, ThePaletteColoursBecomeTheCustomColoursInOrder)
{
    framework::RenkleriAyarla(session.slot<framework::Skin>());
    QColorDialog dialog;
    framework::RenkListesiDoldur(session, &dialog);
    const QList<QColor> expected = {QColor(0x82, 0xCA, 0x9C), QColor(0xFF, 0xBB, 0xD7), QColor(0xCE, 0x93, 0xD8),
                                    QColor(0xC5, 0x3F, 0x3B), QColor(0x73, 0x60, 0x4F), QColor(0xA3, 0x50, 0x58),
                                    QColor(0xE5, 0xFF, 0xE5), QColor(0xC3, 0xC6, 0xFF)};
    QList<QColor> custom;
    for (int i = 0; i < 8; ++i)
        custom << QColorDialog::customColor(i);
    EXPECT_EQ(custom, expected);
}

} // namespace
