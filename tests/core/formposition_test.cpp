/*
 * Checks how window positions are brought back onto the screens, and how they are kept in FORMPOS
 * for each user, form and condition. The clipping tests need no database and pass the screens in
 * as rectangles. The storage tests write and read through small helpers that use the single
 * screen, then look at the table to tell an updated row from a new one. Positions are listed as
 * top, left, width, height throughout.
 */
#include "core/windows/formposition.h"

#include "tests/core/sessiontest.h"

using namespace vexa::core;

namespace {

// One 1920x1080 screen, and the same with a second screen to its left and
// one to its right.
const QList<QRect> OneScreen{QRect(0, 0, 1920, 1080)};
// The left screen covers -1280 to -1 and is only 1024 high; the right one covers 1920 to 4479 and
// is 1440 high. The differing heights make a position's validity depend on the screen it lies on.
const QList<QRect> ThreeScreens{QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024), QRect(1920, 0, 2560, 1440)};

TEST(FormPositionClipping, BringsBackOnlyWhatLiesOffEveryScreen)
{
    struct Case
    {
        const char *what;
        QList<QRect> screens;
        FormPosition stored;
        FormPosition applied;
    };
    // An edge past the far side is moved to 200 before it: 1920 - 200 = 1720 for left and 1080 -
    // 200 = 880 for top. One before the near side becomes 0. Each edge is corrected by itself, and
    // the size is never changed. At top 1050 and left -500 only left becomes 0, because 1050 is a
    // valid row of the first screen but lies below the 1024 rows of the left one. With no screens
    // there is nothing to clip against, so the position passes unchanged.
    const Case cases[] = {
        {"on the screen", OneScreen, {100, 200, 640, 480}, {100, 200, 640, 480}},
        {"left past the width", OneScreen, {100, 3000, 640, 480}, {100, 1720, 640, 480}},
        {"top above the screen", OneScreen, {-40, 200, 640, 480}, {0, 200, 640, 480}},
        {"left before the screen", OneScreen, {100, -15, 640, 480}, {100, 0, 640, 480}},
        {"top past the height", OneScreen, {5000, 200, 640, 480}, {880, 200, 640, 480}},
        {"top on the first row below the screen", OneScreen, {1080, 200, 640, 480}, {880, 200, 640, 480}},
        {"both off, size kept even when larger", OneScreen, {-5, 9000, 4000, 3000}, {0, 1720, 4000, 3000}},
        {"on the screen to the left", ThreeScreens, {100, -500, 640, 480}, {100, -500, 640, 480}},
        {"on the screen to the right", ThreeScreens, {1300, 3000, 640, 480}, {1300, 3000, 640, 480}},
        {"below the short screen to the left", ThreeScreens, {1050, -500, 640, 480}, {1050, 0, 640, 480}},
        {"past every screen", ThreeScreens, {100, 5000, 640, 480}, {100, 1720, 640, 480}},
        {"no screens known", {}, {-40, 9000, 640, 480}, {-40, 9000, 640, 480}},
    };
    for (const Case &c : cases) {
        // Names the table row in the output, since the four comparisons below are the same for
        // every case.
        SCOPED_TRACE(c.what);
        const FormPosition clipped = clipFormPosition(c.stored, c.screens);
        EXPECT_EQ(clipped.top, c.applied.top);
        EXPECT_EQ(clipped.left, c.applied.left);
        EXPECT_EQ(clipped.width, c.applied.width);
        EXPECT_EQ(clipped.height, c.applied.height);
    }
}

TEST(FormPositionClipping, InstancesOfAFormShareOneName)
{
    EXPECT_EQ(formPositionName(QStringLiteral("fStokKart_2")), QStringLiteral("fStokKart"));
    // Numbered parts are removed inside the name as well as at its end, so both _1 and _5 go here.
    EXPECT_EQ(formPositionName(QStringLiteral("fStok_1Kart_5")), QStringLiteral("fStokKart"));
    // The suffix _6 lies outside the recognised numbers and stays part of the name.
    EXPECT_EQ(formPositionName(QStringLiteral("fStokKart_6")), QStringLiteral("fStokKart_6"));
}

class FormPositions : public vexa::testing::SessionTest
{
protected:
    // An empty result means that no row is stored, which is different from a stored position of
    // zeros.
    std::optional<FormPosition> read(const QString &form, const QString &kosul = QString())
    {
        return readFormPosition(session(), form, kosul, OneScreen);
    }

    void write(const QString &form, const QString &kosul, const FormPosition &position)
    {
        writeFormPosition(session(), form, kosul, position, OneScreen);
    }

    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMPOS")).toInt(); }
};

TEST_P(FormPositions, NumberedInstancesAndUsersKeepTheirOwnRows)
{
    EXPECT_FALSE(read(QStringLiteral("fCari")));

    write(QStringLiteral("fCari"), QString(), {10, 20, 300, 400});
    // The second instance of the form updates the first one's row.
    write(QStringLiteral("fCari_2"), QString(), {11, 21, 301, 401});
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(read(QStringLiteral("fCari")), (FormPosition{11, 21, 301, 401}));
    // The third instance never wrote a position; it reads the shared row that the second one
    // updated.
    EXPECT_EQ(read(QStringLiteral("fCari_3")), (FormPosition{11, 21, 301, 401}));

    // Another user has a row of their own.
    session().KullaniciKodu = QStringLiteral("8");
    // The row stored before must not show through for user 8, who has none yet.
    EXPECT_FALSE(read(QStringLiteral("fCari")));
    write(QStringLiteral("fCari"), QString(), {50, 60, 70, 80});
    EXPECT_EQ(rows(), 2);
    // Going back to the first user shows that the write of user 8 left the earlier row alone.
    session().KullaniciKodu = QStringLiteral("7");
    EXPECT_EQ(read(QStringLiteral("fCari")), (FormPosition{11, 21, 301, 401}));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT REFNO) FROM FORMPOS")).toInt(), 2);
}

TEST_P(FormPositions, PositionsAreClippedWhenStoredAndWhenRead)
{
    // Both edges are off the screen, so the row itself must hold 1720 and 0. Reading the columns
    // directly proves that clipping happened on the way in and not just on reading.
    write(QStringLiteral("fStok"), QString(), {-40, 3000, 640, 480});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NLEFT FROM FORMPOS")).toInt(), 1720);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NTOP FROM FORMPOS")).toInt(), 0);

    // A row written while another screen was attached.
    db().exec(QStringLiteral("UPDATE FORMPOS SET NLEFT = 2500, NTOP = 100"));
    // The same row gives left 1720 on one screen and 2500 on three. The first read therefore clips
    // its result only and does not write it back to the table.
    EXPECT_EQ(read(QStringLiteral("fStok")), (FormPosition{100, 1720, 640, 480}));
    EXPECT_EQ(readFormPosition(session(), QStringLiteral("fStok"), QString(), ThreeScreens),
              (FormPosition{100, 2500, 640, 480}));
}

TEST_P(FormPositions, AConditionSeparatesRowsAndABlankOneTakesTheFirst)
{
    write(QStringLiteral("fRapor"), QStringLiteral("A"), {1, 1, 100, 100});
    write(QStringLiteral("fRapor"), QStringLiteral("B"), {2, 2, 200, 200});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(read(QStringLiteral("fRapor"), QStringLiteral("B")), (FormPosition{2, 2, 200, 200}));
    // A condition that has no row gives nothing; it does not fall back to another condition's row.
    EXPECT_FALSE(read(QStringLiteral("fRapor"), QStringLiteral("C")));

    // Without a condition the first row of the user and form is read and
    // updated, whatever its condition.
    EXPECT_EQ(read(QStringLiteral("fRapor"), QStringLiteral("  ")), (FormPosition{1, 1, 100, 100}));
    // The blank write lands in the row of condition A, which was stored first. The count stays at
    // 2 and the row can still be found under A, so its condition was not blanked.
    write(QStringLiteral("fRapor"), QString(), {3, 3, 300, 300});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(read(QStringLiteral("fRapor"), QStringLiteral("A")), (FormPosition{3, 3, 300, 300}));
    EXPECT_EQ(read(QStringLiteral("fRapor"), QStringLiteral("B")), (FormPosition{2, 2, 200, 200}));
}

VEXA_INSTANTIATE_BACKENDS(FormPositions);

} // namespace
