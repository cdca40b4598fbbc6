/*
 * Tests the skin's derived colours and the loading of its two icon sets. The colour cases set one
 * base colour on a Skin, run RenkleriAyarla and compare the fields it fills. The icon cases share
 * a fixture that writes numbered one-pixel PNGs into a temporary folder, lets a loader read them
 * into the session's Skin and decodes the pixels back to file numbers, so a list position can be
 * compared with the file that landed there.
 */
#include "core/session/session.h"
#include "framework/skin/skin.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::framework;

namespace {

TEST(SkinColours, RenkleriAyarlaDerivesFromTheContentColourWithCarries)
{
    Skin skin;
    // The offset is added to the whole integer, not to the single colour bytes: 0xFE + 5 is 0x103,
    // so 0x0102FE becomes 0x010303.
    const struct { WindowsColor content; WindowsColor minus5; WindowsColor plus5; WindowsColor plus15; } cases[] = {
        {16772071, 16772066, 16772076, 16772086},
        {0x0102FE, 0x0102F9, 0x010303, 0x01030D}, // a carry from red into green
        {0x010302, 0x0102FD, 0x010307, 0x010311}, // a borrow from green
    };
    // One Skin serves the three cases, so RenkleriAyarla has to overwrite what the previous case
    // derived.
    for (const auto &c : cases) {
        skin.IcerikRengi = c.content;
        RenkleriAyarla(skin);
        EXPECT_EQ(skin.GridSabitRengi, c.content);
        EXPECT_EQ(skin.ToolbarRengi1, c.minus5);
        EXPECT_EQ(skin.Toolbar2Rengi1, c.minus5);
        EXPECT_EQ(skin.Toolbar2Rengi2, c.plus5);
        EXPECT_EQ(skin.ToolbarRengi2, c.plus15);
    }
    EXPECT_EQ(RenkListesiDoldur(skin), (QList<WindowsColor>{0x9CCA82, 0xD7BBFF, 0xD893CE, 0x3B3FC5, 0x4F6073, 0x5850A3,
                                                         0xE5FFE5, 0xFFC6C3}));
    EXPECT_EQ(toQColor(0x3B3FC5), QColor(0xC5, 0x3F, 0x3B)) << "red is the lowest byte";
}

// A session that has not run the start-up yet (a tool window, a test) still
// shows a grid's titles: its fixed cells are the content colour, not black
// under the black text.
TEST(SkinColours, ANewSkinHasItsDerivedColoursAlready)
{
    const Skin fresh;
    // Copied before RenkleriAyarla runs, so a difference between the two would mean that
    // construction had left a derived colour unset.
    Skin derived = fresh;
    RenkleriAyarla(derived);
    EXPECT_EQ(fresh.GridSabitRengi, fresh.IcerikRengi);
    EXPECT_NE(toQColor(fresh.GridSabitRengi), toQColor(fresh.YaziRengi));
    EXPECT_EQ((QList<WindowsColor>{fresh.ToolbarRengi1, fresh.ToolbarRengi2, fresh.Toolbar2Rengi1, fresh.Toolbar2Rengi2}),
              (QList<WindowsColor>{derived.ToolbarRengi1, derived.ToolbarRengi2, derived.Toolbar2Rengi1,
                                   derived.Toolbar2Rengi2}));
    EXPECT_EQ(RenkListesiDoldur(fresh), RenkListesiDoldur(derived));
}

class IconSets : public ::testing::Test
{
protected:
    /// Tiny PNGs "n.png" whose one pixel encodes n, except the numbers left out.
    QString folderWithout(const QList<int> &leftOut, int count = 204)
    {
        // Files from an earlier call stay in the folder, so a second call in one test could add
        // images but not take any away.
        for (int n = 0; n < count; ++n) {
            if (leftOut.contains(n))
                continue;
            QImage image(1, 1, QImage::Format_RGB32);
            // Red holds n % 256 and green n / 256: 203 is stored as (203, 0) and 300 would be (44,
            // 1). numberOf reverses this, which works because PNG is lossless.
            image.setPixel(0, 0, qRgb(n % 256, n / 256, 7));
            image.save(m_dir.filePath(QString::number(n) + QLatin1String(".png")));
        }
        return m_dir.path();
    }
    static int numberOf(const QImage &image)
    {
        const QRgb p = image.pixel(0, 0);
        return qRed(p) + 256 * qGreen(p);
    }
    static QList<int> numbers(const QList<QImage> &images)
    {
        QList<int> result;
        for (const QImage &image : images)
            result << numberOf(image);
        return result;
    }

    // The loaders are given the same session, so this reference shows what they have just stored.
    Skin &skin() { return m_session.slot<Skin>(); }

    // Declared before m_session, whose initialiser takes a path from it; members are built in this
    // order and destroyed in reverse.
    QTemporaryDir m_dir;
    vexa::core::Session m_session{m_dir.filePath(QStringLiteral("unused.ini"))};
};

TEST_F(IconSets, AMissingImageIsSkippedAndTheLaterOnesMoveDown)
{
    IkonSeti24Yukle(m_session, folderWithout({5, 38}));
    ASSERT_EQ(skin().pngResim24.size(), 202);
    // Positions 0 to 4 hold their own numbers. Past the gap at 5 they are one behind, past the gap
    // at 38 two behind, so position 201 holds file 203.
    EXPECT_EQ(numberOf(skin().pngResim24[4]), 4);
    EXPECT_EQ(numberOf(skin().pngResim24[5]), 6);
    EXPECT_EQ(numberOf(skin().pngResim24[201]), 203);
    // These are file numbers, not positions: with 5 and 38 absent, file 37 stands at position 36
    // of the full list and file 39 at 37.
    EXPECT_EQ(numbers(skin().pngResim24_2), (QList<int>{37, 39, 40, 41, 0, 1, 85, 87, 86, 10, 11, 43, 13}));
    EXPECT_EQ(numbers(skin().pngResim24_2N), numbers(skin().pngResim24_2));

    // The folder still holds numbers up to 203, but this loader stops after 83: 84 numbers less
    // the two gaps make 82.
    IkonSeti16Yukle(m_session, m_dir.path());
    ASSERT_EQ(skin().imgResim16.size(), 82) << "0 to 83 without 5 and 38";
    EXPECT_EQ(numberOf(skin().imgResim16[5]), 6);
}

TEST_F(IconSets, AFolderWithoutTheFirstImageChangesNothing)
{
    const QImage builtIn(2, 2, QImage::Format_RGB32);
    skin().pngResim24 = {builtIn};
    skin().imgResim16 = {builtIn, builtIn};
    // Files 1 to 203 do exist. A loader that merely skipped the missing 0 would replace the
    // built-in images, and the sizes 1 and 2 would change.
    const QString folder = folderWithout({0});
    IkonSeti24Yukle(m_session, folder);
    IkonSeti16Yukle(m_session, folder);
    EXPECT_EQ(skin().pngResim24.size(), 1);
    EXPECT_TRUE(skin().pngResim24_2.isEmpty());
    EXPECT_EQ(skin().imgResim16.size(), 2);
}

/// An environment variable set for the guard's lifetime.
class ScopedEnvironment
{
public:
    // The old state is read in the initialisers, before the body overwrites the variable. The name
    // is kept as a pointer, so its text has to outlive the guard, as a literal does.
    ScopedEnvironment(const char *name, const QString &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnvironment()
    {
        // An unset variable is removed again instead of being set to an empty text, which other
        // code could tell apart.
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

TEST_F(IconSets, AnEmptyFolderNameMeansTheSetBesideTheProgramElseInADataFolderNeverTheWorkingFolder)
{
    // Qt builds the AppDataLocation list from these two variables, the user's folder first. One
    // folder in each gives the two entries that are indexed below.
    const ScopedEnvironment userData("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")));
    const ScopedEnvironment installedData("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("installed")));
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    ASSERT_EQ(dataFolders.size(), 2);
    m_session.ExeYolu = m_dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
    const auto placeSet = [](const QString &folder, int images) {
        const QDir dir(QDir(folder).filePath(QStringLiteral("iconset16")));
        // Making the path "." creates the folder itself together with its missing parents.
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        QImage image(1, 1, QImage::Format_RGB32);
        for (int n = 0; n < images; ++n)
            ASSERT_TRUE(image.save(dir.filePath(QString::number(n) + QLatin1String(".png"))));
    };

    const QString previous = QDir::currentPath();
    placeSet(m_dir.filePath(QStringLiteral("work")), 5);
    // Its five images match no other place's count, so a set taken from here would show in the
    // size.
    QDir::setCurrent(m_dir.filePath(QStringLiteral("work")));
    // Each place holds a set of its own size and takes precedence over the ones before it.
    const struct { const char *where; QString folder; int images; } places[] = {
        {"installed data folder", dataFolders[1], 2},
        {"user's data folder", dataFolders[0], 3},
        {"beside the program", m_session.ExeYolu, 4},
    };
    IkonSeti16Yukle(m_session, QString());
    EXPECT_TRUE(skin().imgResim16.isEmpty()) << "the working folder's set was loaded";
    // The sets stay in place from pass to pass. In the last one all three exist besides the
    // working folder's, and the one beside the program has to win with 4.
    for (const auto &place : places) {
        placeSet(place.folder, place.images);
        // A name of blanks counts as empty too.
        IkonSeti16Yukle(m_session, QStringLiteral("  "));
        EXPECT_EQ(skin().imgResim16.size(), place.images) << place.where;
    }
    // The working folder belongs to the whole process, and the temporary one disappears with the
    // fixture.
    QDir::setCurrent(previous);
}


} // namespace
