/*
 * Checks the way from a user's skin name to the application's style sheet and the colours in the
 * session's Skin. Theme maps the name to a file and reads the colours from that file's first
 * comment; SelectSkin then applies both. The shipped themes are checked where they lie in the
 * source tree, while the SelectSkin cases write small sheets of their own into a temporary program
 * folder. The style sheet belongs to the whole application, so it is reset after every such test.
 */
#include "framework/skin/skin.h"
#include "shell/mainwindow/selectskin.h"
#include "shell/mainwindow/themes.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vexa;
using framework::WindowsColor;
using shell::Theme;

namespace {

/// The skin names the user card offers (the code list TEMAKOD).
const char *const SkinNames[] = {"Black",      "Blue",           "Caramel",    "Coffee",          "DarkSide",
                                 "DEDarkStyle", "DEStyle",       "Lilian",     "MetroBlack",      "MetropolisDark",
                                 "MetroWhite",  "Office2013White", "Valentine", "Darkroom",       "VisualStudio2013Light"};

QDir shippedThemes()
{
    return QDir(vexa::testing::testPath("sourceRoot", u"resources/themes"));
}

TEST(Themes, EverySkinOfTheUserCardHasAShippedThemeWithItsColours)
{
    // Collects the files that the skin names lead to, for the reverse check at the end: a shipped
    // sheet that no skin uses fails too.
    QStringList used;
    for (const char *skin : SkinNames) {
        const QString file = Theme::fileName(QLatin1String(skin));
        QFile sheet(shippedThemes().filePath(file));
        // Ends the test at the first sheet that cannot be opened, since parsing nothing would only
        // add misleading failures.
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << skin << ": " << qPrintable(sheet.fileName());
        const Theme theme = Theme::parse(QString::fromUtf8(sheet.readAll()));
        // Tests whether each colour is present, not its value: black, which is 0, still counts as
        // given.
        EXPECT_TRUE(theme.ContentTextColor && theme.ContentColor && theme.SelectionColor && theme.SpreadSheetContentColor)
            << qPrintable(file);
        EXPECT_NE(theme.ContentTextColor, theme.ContentColor) << qPrintable(file) << ": text must show on its content";
        used << file;
    }
    // The lookup ignores case, and an unknown or empty name leads to the default theme's file.
    EXPECT_EQ(Theme::fileName(QStringLiteral("visualstudio2013light")), QStringLiteral("VisualStudio2013Light.qss"));
    EXPECT_EQ(Theme::fileName(QStringLiteral("Bilinmeyen")), Theme::fileName(QLatin1String(Theme::DefaultName)));
    EXPECT_EQ(Theme::fileName(QString()), Theme::fileName(QLatin1String(Theme::DefaultName)));
    for (const QString &file : shippedThemes().entryList({QStringLiteral("*.qss")}, QDir::Files))
        EXPECT_TRUE(used.contains(file)) << qPrintable(file) << " is no skin's theme";
}

TEST(Themes, TheColoursComeFromTheSheetsFirstComment)
{
    const Theme theme = Theme::parse(QStringLiteral("/* A look.\n"
                                                    "   ContentTextColor: #102030\n"
                                                    "   ContentColor : #A0b0C0\n"
                                                    "   SelectionColor: red\n"
                                                    "*/\n"
                                                    "/* SpreadSheetContentColor: #ffffff */\n"
                                                    "QMdiArea { background: #ffffff; }\n"));
    EXPECT_EQ(theme.ContentTextColor, WindowsColor(0x302010)) << "red in the lowest byte";
    // Hex digits may be of either case and a blank may stand before the colon. The bytes are
    // reversed: A0 B0 C0 becomes 0xC0B0A0.
    EXPECT_EQ(theme.ContentColor, WindowsColor(0xC0B0A0));
    EXPECT_EQ(theme.SelectionColor, std::nullopt) << "only #rrggbb";
    EXPECT_EQ(theme.SpreadSheetContentColor, std::nullopt) << "only the first comment";
    // Without a leading comment there are no colours, even though the rule itself contains one.
    EXPECT_EQ(Theme::parse(QStringLiteral("QWidget { color: #000000; }")).ContentColor, std::nullopt);
}

class SelectSkinTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, TEMAKOD) VALUES ('7', 'Ayşe', 'black')"));
        // SelectSkin looks for the sheets in "themes" below this path, so the test decides which
        // themes exist.
        session().ExeYolu = m_program.path() + QLatin1Char('/');
        QDir(m_program.path()).mkdir(QStringLiteral("themes"));
    }
    void TearDown() override
    {
        // Without this the last case's sheet would stay on the application and colour the tests
        // that follow.
        qApp->setStyleSheet(QString());
        SessionTest::TearDown();
    }

    // Writes a sheet whose content colour stands in the comment and in a rule, so that it can be
    // recognised in the Skin and in the applied style sheet. The extra text goes before the end of
    // the comment, because colours are read from there.
    void writeTheme(const char *file, const char *content, const char *extra = "")
    {
        QFile sheet(QDir(m_program.path()).filePath(QStringLiteral("themes/") + QLatin1String(file)));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write(QByteArray("/*\n  ContentTextColor: #010203\n  ContentColor: ") + content
                    + "\n  SelectionColor: #0a0b0c\n" + extra + "*/\nQMdiArea { background: " + content + "; }\n");
    }
    void removeTheme(const char *file)
    {
        QFile::remove(QDir(m_program.path()).filePath(QStringLiteral("themes/") + QLatin1String(file)));
    }

private:
    QTemporaryDir m_program;
};

TEST_P(SelectSkinTest, TheUsersSkinFallsBackToTheDefaultAndWithoutThatNothingChanges)
{
    writeTheme("VisualStudio2013Light.qss", "#f0f0f0");
    writeTheme("Dark.qss", "#202020", "  SpreadSheetContentColor: #303030\n");
    // An untouched Skin, used to undo the previous case and to show which colours were left alone.
    const framework::Skin before;
    // The rows build on each other, since a removed file stays removed: the fifth takes away
    // Dark.qss and falls back to the default, the sixth takes away the default as well. A null
    // content means that nothing may change. With nSelect 0 the user's "black" is not used.
    const struct
    {
        const char *context;
        int nSelect;
        const char *TEMAKOD;
        const char *removed;
        const char *content;
    } cases[] = {
        {"the user's dark skin", 1, "black", nullptr, "#202020"},
        {"the login's default", 0, "black", nullptr, "#f0f0f0"},
        {"a skin no theme stands for", 1, "Bilinmeyen", nullptr, "#f0f0f0"},
        {"no skin", 1, "", nullptr, "#f0f0f0"},
        {"its theme missing", 1, "Black", "Dark.qss", "#f0f0f0"},
        {"no theme at all", 1, "Black", "VisualStudio2013Light.qss", nullptr},
    };
    for (const auto &c : cases) {
        db().exec(QStringLiteral("UPDATE KULLAN SET TEMAKOD = :T WHERE KNO = '7'"), {{QStringLiteral("T"), QLatin1String(c.TEMAKOD)}});
        if (c.removed)
            removeTheme(c.removed);
        // A marker: if it is still there after the call, no theme was applied.
        qApp->setStyleSheet(QStringLiteral("QWidget {}"));
        // A reference into the session, so the colours set by SelectSkin show up here directly.
        framework::Skin &skin = session().slot<framework::Skin>();
        skin = before;
        shell::SelectSkin(session(), c.nSelect);

        if (!c.content) {
            EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget {}")) << c.context;
            EXPECT_EQ(skin.IcerikRengi, before.IcerikRengi) << c.context;
            EXPECT_EQ(skin.YaziRengi, before.YaziRengi) << c.context;
            EXPECT_EQ(skin.EditRengi, before.EditRengi) << c.context;
            continue;
        }
        const bool dark = QLatin1String(c.content) == QLatin1String("#202020");
        EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String(c.content))) << c.context;
        // All three bytes are equal, so these values read the same in either byte order. The next
        // expectation does show the reversal: #010203 becomes 0x030201.
        const WindowsColor content = dark ? 0x202020 : 0xF0F0F0;
        EXPECT_EQ(skin.IcerikRengi, content) << c.context;
        EXPECT_EQ(skin.YaziRengi, WindowsColor(0x030201)) << c.context;
        EXPECT_EQ(skin.GridSecimRengi, WindowsColor(0x0C0B0A)) << c.context;
        EXPECT_EQ(skin.VurguRengi, WindowsColor(0x0C0B0A)) << c.context;
        // Only the dark sheet names a SpreadSheetContentColor, #303030. The other one leaves it
        // out, and the edit colour follows the content colour #f0f0f0.
        EXPECT_EQ(skin.EditRengi, dark ? WindowsColor(0x303030) : content) << c.context << ": else the content colour";
        // No theme colour feeds this one, so it keeps the value it had.
        EXPECT_EQ(skin.SaltOkunurRengi, before.SaltOkunurRengi) << c.context;
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

VEXA_INSTANTIATE_BACKENDS(SelectSkinTest);

} // namespace
