/*
 * Tests what the dialog routines decide around a dialog, without showing one. ScriptedDialogs
 * hands out queued answers and records the requests it gets, and message boxes are recorded as
 * well. A test queues an answer, calls a routine and compares both the result and the recorded
 * request; an empty record proves that nothing was asked. The folder picker test also moves the
 * user's home to a temporary folder, because the default root depends on it.
 */
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/scripteddialogs.h"

#include "core/messages/scriptedmessages.h"

#include <QDir>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::framework;

namespace {

class DialogRoutines : public ::testing::Test
{
protected:
    // No set-up call is needed: constructing this object is enough for the routines to use it. A
    // new one is made for each test, so queued answers and records do not carry over.
    ScriptedDialogs dialogs;
    core::ScriptedMessages messages;
};

TEST_F(DialogRoutines, AnInputBoxWithoutCaptionOrPromptAsksNothing)
{
    const struct
    {
        const char *caption;
        const char *prompt;
    } cases[] = {{"", "Adı"}, {"Yeni Kayıt", ""}, {"  ", "Adı"}, {"Yeni Kayıt", " \t"}};
    // Captions and prompts of blanks or a tab count as missing, just like empty ones.
    for (const auto &c : cases) {
        QString value = QStringLiteral("eski");
        // An answer is queued although none should be used: if the box were asked after all,
        // "yeni" would come back and give it away.
        dialogs.answerInput(QStringLiteral("yeni"));
        // Without a question the routine returns the value it was given, unlike a cancel, which
        // returns an empty string.
        EXPECT_EQ(u4InputBox(QString::fromUtf8(c.caption), QString::fromUtf8(c.prompt), value),
                  QStringLiteral("eski"));
        EXPECT_EQ(value, QStringLiteral("eski"));
    }
    EXPECT_TRUE(dialogs.inputs().isEmpty());
}

TEST_F(DialogRoutines, AnInputBoxReturnsTheEntryAndACancelLeavesTheValue)
{
    QString value = QStringLiteral("eski");
    dialogs.answerInput(QStringLiteral("yeni"));
    EXPECT_EQ(u4InputBox(QStringLiteral("Kopya"), QStringLiteral("Yeni kod"), value, InputEditor::Memo,
                         InputEntry::Required),
              QStringLiteral("yeni"));
    EXPECT_EQ(value, QStringLiteral("yeni"));

    // No value stands for a cancel. The variable still holds "yeni" from the call before and must
    // keep it.
    dialogs.answerInput(std::nullopt);
    EXPECT_EQ(u4InputBox(QStringLiteral("Kopya"), QStringLiteral("Yeni kod"), value), QString());
    EXPECT_EQ(value, QStringLiteral("yeni"));

    dialogs.answerInput(QStringLiteral("120.01"));
    EXPECT_EQ(u4InputBoxLookup(QStringLiteral("Cari"), QStringLiteral("Cari kodu"), value, QStringLiteral("L"),
                               QStringLiteral("KART"), QStringLiteral("TIPI = 'A'"), QStringLiteral("KODU")),
              QStringLiteral("120.01"));

    ASSERT_EQ(dialogs.inputs().size(), 3);
    const InputBoxRequest &memo = dialogs.inputs()[0];
    EXPECT_EQ(memo.caption, QStringLiteral("Kopya"));
    EXPECT_EQ(memo.prompt, QStringLiteral("Yeni kod"));
    EXPECT_EQ(memo.value, QStringLiteral("eski"));
    // The editor kind travels as a letter: "M" for the memo, "E" when the caller names none, and
    // for a lookup the "L" the caller passes itself. An entry is not required unless asked for.
    EXPECT_EQ(memo.editKind, QStringLiteral("M"));
    EXPECT_TRUE(memo.required);
    EXPECT_EQ(dialogs.inputs()[1].editKind, QStringLiteral("E"));
    EXPECT_FALSE(dialogs.inputs()[1].required);
    const InputBoxRequest &lookup = dialogs.inputs()[2];
    EXPECT_EQ(lookup.editKind, QStringLiteral("L"));
    EXPECT_EQ(lookup.xlTable, QStringLiteral("KART"));
    EXPECT_EQ(lookup.xlFilter, QStringLiteral("TIPI = 'A'"));
    EXPECT_EQ(lookup.xlKey, QStringLiteral("KODU"));
}

TEST_F(DialogRoutines, AChoiceOfOneOrNoEntryAsksNothing)
{
    const QStringList program{QStringLiteral("vexa")};
    // With a single entry there is nothing to choose, so its value "P" is returned at once; with
    // no entries the result is empty.
    EXPECT_EQ(CokluSecenekSor(nullptr, QStringLiteral("Döküm Yolunu Seçiniz"), {QStringLiteral("Yazıcı")},
                              {QStringLiteral("P")}, {3}, 150, 250, program),
              QStringLiteral("P"));
    EXPECT_EQ(CokluSecenekSor(nullptr, QStringLiteral("Döküm Yolunu Seçiniz"), {}, {}, {}, 150, 250, program),
              QString());
    EXPECT_TRUE(dialogs.choices().isEmpty());
}

TEST_F(DialogRoutines, ListsOfUnequalLengthGiveNothingAndWarnOnlyTheAdministrator)
{
    // The switch is recognised with blanks around it and in either letter case. In the last row
    // "/ADMIN" follows another switch, and there it brings no warning.
    const struct
    {
        QStringList arguments;
        bool warns;
    } cases[] = {
        {{QStringLiteral("vexa")}, false},
        {{QStringLiteral("vexa"), QStringLiteral("/ADMIN")}, true},
        {{QStringLiteral("vexa"), QStringLiteral(" /admin ")}, true},
        {{QStringLiteral("vexa"), QStringLiteral("/BACKUP"), QStringLiteral("/ADMIN")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        messages.clear();
        dialogs.answerChoice(QStringLiteral("P"));
        // Two captions and two values meet a single glyph, so the lists do not match. The queued
        // "P" must not come back, with or without the warning.
        EXPECT_EQ(CokluSecenekSor(nullptr, QStringLiteral("Döküm"), {QStringLiteral("Yazıcı"), QStringLiteral("Ekran")},
                                  {QStringLiteral("P"), QStringLiteral("E")}, {3}, 150, 250, c.arguments),
                  QString());
        // An assertion, because reading the first message of an empty list below would be invalid.
        ASSERT_EQ(messages.shown().size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(messages.lastText(), QStringLiteral("Hatalı parametre girişi"));
            EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Uyarı"));
        }
    }
    EXPECT_TRUE(dialogs.choices().isEmpty());
}

TEST_F(DialogRoutines, EntriesWithABlankCaptionGetNoButton)
{
    QWidget sender;
    dialogs.answerChoice(QStringLiteral("X"));
    // The blank caption is in the middle on purpose: its value and glyph must be dropped with it.
    // Excel has to keep "X" and 20; if captions alone were filtered, it would slip to "E" and 4.
    EXPECT_EQ(CokluSecenekSor(&sender, QStringLiteral("Döküm Yolunu Seçiniz"),
                              {QStringLiteral("Yazıcı"), QStringLiteral("  "), QStringLiteral("Excel")},
                              {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("X")}, {3, 4, 20}, 200, 250,
                              {QStringLiteral("vexa")}),
              QStringLiteral("X"));
    ASSERT_EQ(dialogs.choices().size(), 1);
    const ChoiceRequest &asked = dialogs.choices().first();
    EXPECT_EQ(asked.sender, &sender);
    EXPECT_EQ(asked.caption, QStringLiteral("Döküm Yolunu Seçiniz"));
    EXPECT_EQ(asked.buttonWidth, 200);
    EXPECT_EQ(asked.formWidth, 250);
    ASSERT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.buttons[0].caption, QStringLiteral("Yazıcı"));
    EXPECT_EQ(asked.buttons[0].value, QStringLiteral("P"));
    EXPECT_EQ(asked.buttons[0].glyph, 3);
    EXPECT_EQ(asked.buttons[1].caption, QStringLiteral("Excel"));
    EXPECT_EQ(asked.buttons[1].value, QStringLiteral("X"));
    EXPECT_EQ(asked.buttons[1].glyph, 20);
}

TEST_F(DialogRoutines, AChoiceWhoseEveryCaptionIsBlankAsksNothing)
{
    // Two entries are enough to get past the shortcut for a single one, but none is left once
    // blank captions are dropped. The result is then empty, not the first value.
    EXPECT_EQ(CokluSecenekSor(nullptr, QStringLiteral("Döküm"), {QString(), QStringLiteral(" ")},
                              {QStringLiteral("P"), QStringLiteral("E")}, {3, 4}, 150, 250, {QStringLiteral("vexa")}),
              QString());
    EXPECT_TRUE(dialogs.choices().isEmpty());
}

/// The user's home in a folder of the test's own, with or without a desktop
/// folder.
class HomeFolder
{
public:
    // The old values are saved before the body changes them. The environment belongs to the whole
    // process, so tests that run later would otherwise see the temporary home.
    HomeFolder()
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        // A desktop folder set up in the user's own configuration could otherwise be found in
        // place of the one under the temporary home.
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_home);
        // An unset variable reads as empty, so an empty saved value means removing it again rather
        // than setting it to nothing.
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
};

TEST_F(DialogRoutines, TheFolderPickerStartsOnTheDesktopUnlessGivenARoot)
{
    HomeFolder home;
    // No answer is queued for this call, so the result is empty; what matters is the root it
    // records while no desktop folder exists.
    EXPECT_EQ(SelectDirOrFile(QString(), QString(), DirListItems::Folders), QString());
    // The folder is made between two calls in the same process, so the routine has to look for it
    // anew each time and may not remember the first outcome.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
    dialogs.answerPath(QStringLiteral("/tmp/a.xlsx"));
    // A root of one blank counts as not given and leads to the desktop.
    EXPECT_EQ(SelectDirOrFile(QStringLiteral("Şablon"), QStringLiteral(" "), DirListItems::FoldersAndFiles),
              QStringLiteral("/tmp/a.xlsx"));
    // A given root is passed on as it stands, and a blank caption is replaced by the default
    // title.
    SelectDirOrFile(QStringLiteral(" "), QStringLiteral("/srv/belgeler"), DirListItems::Folders);

    ASSERT_EQ(dialogs.dirLists().size(), 3);
    EXPECT_EQ(dialogs.dirLists()[0].caption, QStringLiteral("Dizi Listesi"));
    EXPECT_EQ(dialogs.dirLists()[0].root, home.path()) << "no desktop folder: the home folder";
    EXPECT_FALSE(dialogs.dirLists()[0].files);
    EXPECT_EQ(dialogs.dirLists()[1].caption, QStringLiteral("Şablon"));
    EXPECT_EQ(dialogs.dirLists()[1].root, home.path() + QStringLiteral("/Desktop"));
    EXPECT_TRUE(dialogs.dirLists()[1].files);
    EXPECT_EQ(dialogs.dirLists()[2].caption, QStringLiteral("Dizi Listesi"));
    EXPECT_EQ(dialogs.dirLists()[2].root, QStringLiteral("/srv/belgeler"));
}

} // namespace
