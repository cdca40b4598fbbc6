/*
 * Tests the arithmetic that lays out boards: column widths by weight, tiled panels, moving or
 * sizing a panel by one key step, and finding which border a point lies on. The functions take
 * sizes, rectangles and points and return plain values, so no window is needed.
 */
#include "framework/boards/boardgeometry.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::BorderZone;
using framework::PanelStep;

namespace {

// A margin of 25 comes off the grid width first. For 325 that leaves 300, and weights 100, 50 and
// 50 of 200 give 150, 75 and 75.
TEST(BoardGeometry, ColumnWidthsShareTheGridLessItsMarginByWeight)
{
    EXPECT_EQ(framework::boardColumnWidths({100, 50, 50}, 325), (QList<int>{150, 75, 75}));
    EXPECT_EQ(framework::boardColumnWidths({1}, 125), QList<int>{100});
    // Rounded down, never below 0, and weights summing to nothing left alone.
    EXPECT_EQ(framework::boardColumnWidths({1, 1, 1}, 125), (QList<int>{33, 33, 33}));
    // A grid of 20 is narrower than the margin, and the negative rest becomes 0.
    EXPECT_EQ(framework::boardColumnWidths({60, 40}, 20), (QList<int>{0, 0}));
    EXPECT_EQ(framework::boardColumnWidths({0, 0}, 300), (QList<int>{0, 0}));
    EXPECT_EQ(framework::boardColumnWidths({}, 300), QList<int>{});
}

// The host loses 5 pixels on each side, so 1010 by 610 leaves 1000 by 600. Five panels make a row
// of three, 1000 / 3 = 333 wide, and a row of two, each 500 wide.
TEST(BoardGeometry, TilingFillsTheHostRowByRowAndTheLastRowSharesTheWidth)
{
    EXPECT_EQ(framework::tiledPanels(5, QSize(1010, 610)),
              (QList<QRect>{QRect(5, 5, 333, 300), QRect(338, 5, 333, 300), QRect(671, 5, 333, 300), QRect(5, 305, 500, 300),
                            QRect(505, 305, 500, 300)}));
    EXPECT_EQ(framework::tiledPanels(1, QSize(1010, 610)), QList<QRect>{QRect(5, 5, 1000, 600)});
    EXPECT_EQ(framework::tiledPanels(4, QSize(410, 210)),
              (QList<QRect>{QRect(5, 5, 200, 100), QRect(205, 5, 200, 100), QRect(5, 105, 200, 100), QRect(205, 105, 200, 100)}));
    EXPECT_TRUE(framework::tiledPanels(0, QSize(1010, 610)).isEmpty());
}

// Moves are limited so that the panel stays inside. Moving right by 5 from 645 gives 650, but 800
// - 3 - 150 = 647 is the furthest left edge allowed. A panel already at full size doesn't grow.
TEST(BoardGeometry, AKeyStepKeepsThePanelThreePixelsInsideTheHost)
{
    const QSize host(800, 600);
    struct Case
    {
        QRect panel;
        PanelStep step;
        QRect kept;
    };
    const Case cases[] = {
        {QRect(4, 50, 150, 200), PanelStep::MoveLeft, QRect(3, 50, 150, 200)},
        {QRect(100, 50, 150, 200), PanelStep::MoveLeft, QRect(95, 50, 150, 200)},
        {QRect(645, 50, 150, 200), PanelStep::MoveRight, QRect(647, 50, 150, 200)},
        {QRect(100, 396, 150, 200), PanelStep::MoveDown, QRect(100, 397, 150, 200)},
        {QRect(100, 2, 150, 200), PanelStep::MoveUp, QRect(100, 3, 150, 200)},
        {QRect(100, 50, 150, 200), PanelStep::Wider, QRect(100, 50, 155, 200)},
        {QRect(100, 50, 150, 200), PanelStep::Shorter, QRect(100, 50, 150, 195)},
        {QRect(3, 3, 794, 594), PanelStep::Wider, QRect(3, 3, 794, 594)},
        {QRect(3, 3, 200, 594), PanelStep::Taller, QRect(3, 3, 200, 594)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::steppedPanel(c.panel, c.step, 5, host), c.kept) << int(c.step);
}

// The margin is inclusive: with 3, x = 3 is still the left edge and x = 4 is inside, while on the
// right the edge begins at 150 - 3 = 147. Corners win over sides.
TEST(BoardGeometry, TheBorderZonesAreTheEdgesWithinTheMargin)
{
    const QSize panel(150, 200);
    struct Case
    {
        QPoint at;
        BorderZone zone;
    };
    const Case cases[] = {
        {QPoint(1, 1), BorderZone::TopLeft},      {QPoint(148, 2), BorderZone::TopRight},
        {QPoint(0, 199), BorderZone::BottomLeft}, {QPoint(150, 200), BorderZone::BottomRight},
        {QPoint(3, 100), BorderZone::Left},       {QPoint(147, 100), BorderZone::Right},
        {QPoint(75, 3), BorderZone::Top},         {QPoint(75, 197), BorderZone::Bottom},
        {QPoint(4, 100), BorderZone::Inside},     {QPoint(75, 100), BorderZone::Inside},
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::borderZoneAt(c.at, panel, 3), c.zone) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(framework::borderZoneAt(QPoint(6, 100), panel, 6), BorderZone::Left);
}

} // namespace
