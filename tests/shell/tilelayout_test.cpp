/*
 * Checks the desktop's tiles from stored data to display: TileLayout keeps tiles in groups and
 * moves them, TileGeometry turns that layout into rectangles and a drop point back into a place,
 * MenuBtnCreate2 makes a tile from a row, and TileDesktop shows a tile's frames in turn. A
 * TilePlace, a zero-based group and index, links geometry and layout: what dropPlace() returns is
 * the kind of place move() takes. The dragging and drop cases start from twoGroups(), and
 * arrangement() writes a layout as a string to compare.
 */
#include "shell/desktop/desktoptile.h"
#include "shell/desktop/tiledesktop.h"
#include "shell/desktop/tilegeometry.h"
#include "shell/desktop/tilelayout.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using shell::DesktopTile;
using shell::TileLayout;
using shell::TilePlace;
using shell::TileSize;

namespace {

DesktopTile tileOf(const char *code, TileSize size = TileSize::Regular)
{
    DesktopTile tile;
    tile.code = QLatin1String(code);
    tile.size = size;
    tile.frames.append(shell::TileFrame{});
    return tile;
}

/// Groups as lists of codes: "A B | C".
QString arrangement(const TileLayout &layout)
{
    QStringList groups;
    for (const TileLayout::Group &group : layout.groups()) {
        QStringList codes;
        for (const DesktopTile &tile : group.tiles)
            codes << tile.code;
        groups << codes.join(QLatin1Char(' '));
    }
    return groups.join(QStringLiteral(" | "));
}

/// "A B C | D E" from stored group numbers 1 and 2.
TileLayout twoGroups()
{
    TileLayout layout;
    // Tiles of group 1 arrive before and after group 2's first tile and still end up together;
    // group 1 stands first because A was added first.
    layout.addTile(1, tileOf("A"));
    layout.addTile(2, tileOf("D"));
    layout.addTile(1, tileOf("B"));
    layout.addTile(1, tileOf("C"));
    layout.addTile(2, tileOf("E"));
    return layout;
}

TEST(TileLayout, GroupsFollowTheirFirstTileAndACodeStandsOnce)
{
    TileLayout layout = twoGroups();
    layout.addTile(2, tileOf("A"));
    EXPECT_EQ(arrangement(layout), QStringLiteral("A B C | D E"));
    EXPECT_EQ(layout.find(QStringLiteral("E")), (TilePlace{1, 1}));
    EXPECT_FALSE(layout.find(QStringLiteral("X")));
    EXPECT_EQ(layout.positions().last(), (shell::TilePosition{QStringLiteral("E"), {1, 1}}));
}

TEST(TileLayout, DraggingMovesATileInFrontOfTheOneAtItsTarget)
{
    struct Case
    {
        const char *code;
        TilePlace to;
        bool moves;
        const char *after;
    };
    // The target index counts tiles as they stand before the move. A to {0, 2} goes in front of C
    // and gives B A C, while B to {0, 2} is already in front of C and so is no move. Indexes past
    // the end mean the end of the group, and group 2, one past the last, starts a new group. An
    // unknown code or a negative group is refused.
    const Case cases[] = {
        {"C", {0, 0}, true, "C A B | D E"},
        {"A", {0, 2}, true, "B A C | D E"},
        {"A", {0, 3}, true, "B C A | D E"},
        {"A", {0, 9}, true, "B C A | D E"},
        {"B", {1, 1}, true, "A C | D B E"},
        {"B", {2, 0}, true, "A C | D E | B"},
        {"D", {0, 0}, true, "D A B C | E"},
        {"E", {0, 3}, true, "A B C E | D"},
        // Where it stands already.
        {"B", {0, 1}, false, "A B C | D E"},
        {"B", {0, 2}, false, "A B C | D E"},
        {"C", {0, 7}, false, "A B C | D E"},
        {"X", {0, 0}, false, "A B C | D E"},
        {"A", {-1, 0}, false, "A B C | D E"},
    };
    for (const Case &c : cases) {
        TileLayout layout = twoGroups();
        EXPECT_EQ(layout.move(QLatin1String(c.code), c.to), c.moves) << c.code << " to " << c.to.group << "," << c.to.index;
        EXPECT_EQ(arrangement(layout), QLatin1String(c.after)) << c.code << " to " << c.to.group << "," << c.to.index;
    }

    // Emptied, a group goes, and the groups after it move down.
    TileLayout emptied;
    emptied.addTile(1, tileOf("A"));
    emptied.addTile(2, tileOf("B"));
    emptied.addTile(2, tileOf("C"));
    // The target is in the old numbering: {1, 1} is in front of C, although group 0 vanishes when
    // A leaves it.
    ASSERT_TRUE(emptied.move(QStringLiteral("A"), {1, 1}));
    EXPECT_EQ(arrangement(emptied), QStringLiteral("B A C"));

    // Alone in the last group, a tile dragged past it stays where it is.
    TileLayout alone = twoGroups();
    // E first gets a group of its own. A second drag past the end, to {3, 0}, would only give the
    // same arrangement again, so move() returns false.
    ASSERT_TRUE(alone.move(QStringLiteral("E"), {2, 0}));
    EXPECT_EQ(arrangement(alone), QStringLiteral("A B C | D | E"));
    EXPECT_FALSE(alone.move(QStringLiteral("E"), {3, 0}));
    // A group made by a drag stays apart from the stored groups added later.
    alone.addTile(1, tileOf("F"));
    EXPECT_EQ(arrangement(alone), QStringLiteral("A B C F | D | E"));
}

TEST(TileGeometry, TilesFillTheirGroupInOrderRowByRow)
{
    using S = TileSize;
    // Cells are x, y, width and height in units of a small tile; rows is how many of them a column
    // holds before tiles go on in the next one.
    struct Case
    {
        QList<TileSize> sizes;
        QList<QRect> cells;
        int rows = 8;
    };
    // In the case with 4 rows, the regular and the large tile take rows 0 to 3, so the small one
    // opens a column at x 4. The extra large one needs 4 rows, has 3 left under it, and goes on to
    // x 8.
    const Case cases[] = {
        {{S::Regular, S::Regular, S::Large}, {{0, 0, 2, 2}, {2, 0, 2, 2}, {0, 2, 4, 2}}},
        // A full column goes on in the next one.
        {{S::Regular, S::Large, S::Small, S::ExtraLarge}, {{0, 0, 2, 2}, {0, 2, 4, 2}, {4, 0, 1, 1}, {8, 0, 4, 4}}, 4},
        // Four small tiles fill a regular tile's room, two rows of two.
        {{S::Regular, S::Small, S::Small, S::Small, S::Small, S::Regular},
         {{0, 0, 2, 2}, {2, 0, 1, 1}, {3, 0, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {0, 2, 2, 2}}},
        // A tile never goes back into room an earlier row left.
        {{S::Small, S::Large, S::Small}, {{0, 0, 1, 1}, {0, 1, 4, 2}, {0, 3, 1, 1}}},
        {{S::ExtraLarge, S::Regular}, {{0, 0, 4, 4}, {0, 4, 2, 2}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell::TileGeometry::cells(c.sizes, c.rows), c.cells);
    // A height of 100 pixels is too low for more, so the minimum holds. The second height is just
    // the margins plus nine rows and must give nine, not eight.
    EXPECT_EQ(shell::TileGeometry::columnRowsFor(100), shell::TileGeometry::MinimumColumnRows);
    EXPECT_EQ(shell::TileGeometry::columnRowsFor(2 * shell::TileGeometry::Margin + shell::TileGeometry::pixels(9)), 9);
}

TEST(TileGeometry, ADropGoesBeforeTheTileUnderItOrStartsAGroupPastTheLast)
{
    const TileLayout layout = twoGroups();
    const shell::TileGeometry geometry(layout);
    const QRect a = geometry.tileRect({0, 0});
    const QRect b = geometry.tileRect({0, 1});
    const QRect c = geometry.tileRect({0, 2});
    const QRect e = geometry.tileRect({1, 1});
    EXPECT_EQ(b.left(), a.right() + 1 + shell::TileGeometry::Gap);
    EXPECT_EQ(c.top(), a.bottom() + 1 + shell::TileGeometry::Gap) << "the third regular tile starts the second row";
    EXPECT_GT(geometry.tileRect({1, 0}).left(), b.right() + shell::TileGeometry::GroupGap);

    EXPECT_EQ(geometry.tileAt(b.center()), (TilePlace{0, 1}));
    EXPECT_FALSE(geometry.tileAt(QPoint(1, 1)));
    // The half of the tile that is hit decides: left of B's centre drops in front of it at index
    // 1, right of it behind at index 2.
    EXPECT_EQ(geometry.dropPlace(b.center() - QPoint(10, 0)), (TilePlace{0, 1}));
    EXPECT_EQ(geometry.dropPlace(b.center() + QPoint(10, 0)), (TilePlace{0, 2}));
    EXPECT_EQ(geometry.dropPlace(QPoint(c.right() + 10, c.center().y())), (TilePlace{0, 3})) << "after the last tile";
    EXPECT_EQ(geometry.dropPlace(QPoint(c.left(), c.bottom() + 40)), (TilePlace{0, 3})) << "under every tile";
    EXPECT_EQ(geometry.dropPlace(e.center() + QPoint(10, 0)), (TilePlace{1, 2}));
    // The layout has groups 0 and 1, so this is the room kept for a group not there yet. Dropping
    // there gives {2, 0}, the place with which move() starts a new group.
    const QRect next = geometry.groupRect(2);
    EXPECT_EQ(geometry.dropPlace(next.center()), (TilePlace{2, 0}));
    EXPECT_GE(geometry.size().width(), next.right()) << "the desktop has room for a new group";
}

TEST(MenuBtnCreate2, ATileTakesItsSizeCaptionsPicturesAndAnimationFromItsRow)
{
    QTemporaryDir pictures;
    // Only these two pictures exist; "yok.png" in the cases names a file that is missing.
    for (const char *name : {"a.png", "b.png"})
        QImage(8, 8, QImage::Format_RGB32).save(pictures.filePath(QLatin1String(name)));
    const auto file = [&](const char *name) { return pictures.filePath(QLatin1String(name)); };

    shell::MenuBtnRow row;
    row.MENU_SIRA = QStringLiteral("1801");
    row.MENU_ADI = QStringLiteral("Satış Teklifleri");
    row.MENU_ADI12 = QStringLiteral("  ");
    row.MENU_ADI2 = QStringLiteral("İkinci");
    row.MENU_ADI22 = QStringLiteral("Satır");
    row.MENU_EN = 3;
    row.MENU_RESIMNO = 5;
    row.MENU_FONTSIZE1 = 12;
    row.MENU_FONTSIZE2 = 9;
    row.MENU_ANIMASYON = 4;
    row.MENU_INTERVAL = 1500;
    row.MENU_RENK1 = 1;
    row.MENU_RENK2 = 2;
    row.MENU_RENK3 = 3;

    struct Case
    {
        const char *resim;
        const char *resim2;
        QStringList frameFiles;
        int pictureNumber;
        bool animated;
    };
    // The row's picture number is used only when the row names no first picture; with a name, even
    // of a missing file, it is -1. A missing second picture costs its frame but not the animation,
    // while a missing first one drops the second frame and the animation as well.
    const Case cases[] = {
        {"", "", {QString()}, 5, false},
        {"a.png", "", {file("a.png")}, -1, false},
        {"yok.png", "", {QString()}, -1, false},
        {"a.png", "b.png", {file("a.png"), file("b.png")}, -1, true},
        {"a.png", "yok.png", {file("a.png")}, -1, true},
        // Without its first picture the tile keeps its captions only.
        {"yok.png", "b.png", {QString()}, -1, false},
    };
    for (const Case &c : cases) {
        row.MENU_RESIM = QLatin1String(c.resim);
        row.MENU_RESIM2 = QLatin1String(c.resim2);
        const DesktopTile tile = shell::MenuBtnCreate2(row, pictures.path());
        QStringList files;
        for (const shell::TileFrame &frame : tile.frames)
            files << frame.pictureFile;
        EXPECT_EQ(files, c.frameFiles) << c.resim << " " << c.resim2;
        EXPECT_EQ(tile.frames.first().pictureNumber, c.pictureNumber) << c.resim << " " << c.resim2;
        EXPECT_EQ(tile.animation, c.animated ? shell::TileAnimation::ScrollLeft : shell::TileAnimation::None);
        EXPECT_EQ(tile.intervalMs, c.animated ? 1500 : 0);
    }

    row.MENU_RESIM = QStringLiteral("a.png");
    row.MENU_RESIM2 = QStringLiteral("b.png");
    const DesktopTile both = shell::MenuBtnCreate2(row, pictures.path());
    EXPECT_EQ(both.code, QStringLiteral("1801"));
    EXPECT_EQ(both.size, TileSize::ExtraLarge);
    EXPECT_EQ(both.frames.first().text1, QStringLiteral("Satış Teklifleri"));
    EXPECT_EQ(both.frames.first().text2, QString()) << "a blank second line is no line";
    EXPECT_EQ(both.frames.first().fontSize, 12);
    EXPECT_EQ(both.frames.last().text1, QStringLiteral("İkinci"));
    EXPECT_EQ(both.frames.last().text2, QStringLiteral("Satır"));
    EXPECT_EQ(both.frames.last().fontSize, 9);
    EXPECT_EQ((QList<framework::WindowsColor>{both.border, both.gradientStart, both.gradientEnd}),
              (QList<framework::WindowsColor>{1, 2, 3}));

    for (int size : {-1, 4, 9}) {
        row.MENU_EN = size;
        EXPECT_EQ(shell::MenuBtnCreate2(row, pictures.path()).size, TileSize::Regular) << size;
    }
    row.MENU_ANIMASYON = 8;
    row.MENU_INTERVAL = 0;
    const DesktopTile unknown = shell::MenuBtnCreate2(row, pictures.path());
    EXPECT_EQ(unknown.animation, shell::TileAnimation::None);
    EXPECT_EQ(unknown.intervalMs, 0);
}

TEST(TileDesktop, ATileOfTwoFramesShowsThemInTurnWhileItsAnimationRuns)
{
    // Frames take turns under both values: None leaves out the effect, not the change of frames.
    for (shell::TileAnimation animation : {shell::TileAnimation::None, shell::TileAnimation::RandomSegmentedFade}) {
        shell::TileDesktop desktop;
        DesktopTile turning = tileOf("1801", TileSize::Large);
        shell::TileFrame second;
        second.text1 = QStringLiteral("İkinci");
        turning.frames.append(second);
        turning.animation = animation;
        turning.intervalMs = 30;
        desktop.tiles().addTile(1, turning);
        desktop.tiles().addTile(1, tileOf("1802"));
        desktop.rebuild();
        desktop.show();

        EXPECT_EQ(desktop.shownFrame(QStringLiteral("1801")), 0);
        // These macros run the event loop while they wait, which lets the 30 ms turns happen; 5000
        // ms is only the upper limit.
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shownFrame(QStringLiteral("1801")), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shownFrame(QStringLiteral("1801")), 0, 5000);
        EXPECT_EQ(desktop.shownFrame(QStringLiteral("1802")), 0) << "one frame takes no turns";

        desktop.stopAnimation();
        const int stopped = desktop.shownFrame(QStringLiteral("1801"));
        // Room for six turns of 30 ms with the event loop running; the frame must still be the one
        // read after the stop.
        QTest::qWait(200);
        EXPECT_EQ(desktop.shownFrame(QStringLiteral("1801")), stopped);
        desktop.startAnimation();
        // Waits for the other frame, whichever one the stop caught: 1 - 0 is 1 and 1 - 1 is 0.
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shownFrame(QStringLiteral("1801")), 1 - stopped, 5000);
    }
}

} // namespace
