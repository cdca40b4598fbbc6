#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/richtextbar.h"
#include "framework/widgets/richtextcodec.h"

#include "platform/data/memorydataset.h"
#include "tests/support/qtprinters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace vexa;
using framework::DbRichEdit;
using framework::RichTextBar;
using platform::Dataset;
using platform::FieldType;

namespace {

/// Rich text stored as Markdown: "**" marks bold.
class MarkdownCodec : public framework::RichTextCodec
{
public:
    void read(const QString &stored, QTextDocument &document) const override { document.setMarkdown(stored); }
    QString write(const QTextDocument &document) const override { return document.toMarkdown(); }
};

class NoteDataset : public platform::MemoryDataset
{
public:
    bool canModify() const override { return !locked; }
    bool locked = false;
};

/// Two rows whose notes are stored in a form the codec would not write.
class DbRichEditTest : public ::testing::Test
{
protected:
    DbRichEditTest()
    {
        dataset.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
        dataset.open();
        for (const char *note : {"**Ankara** notu", "Bursa notu"}) {
            dataset.append();
            dataset.fieldByName(QStringLiteral("NOTLAR")).setValue(QString::fromUtf8(note));
            dataset.post();
        }
        dataset.first();
    }

    void bind() { edit.link().bind(&dataset, QStringLiteral("NOTLAR")); }
    QString stored() { return dataset.fieldByName(QStringLiteral("NOTLAR")).asString(); }
    void leave()
    {
        QFocusEvent event(QEvent::FocusOut);
        QApplication::sendEvent(&edit, &event);
    }
    QAction *action(const char *name) { return bar.findChild<QAction *>(QLatin1String(name)); }
    void select(int from, int to)
    {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }

    NoteDataset dataset;
    MarkdownCodec codec;
    QWidget parent;
    DbRichEdit edit{codec, &parent};
    RichTextBar bar{edit, &parent};
};

TEST_F(DbRichEditTest, AShownTextIsStoredAgainAsItWas)
{
    bind();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ankara notu"));
    EXPECT_EQ(edit.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    select(0, 3);
    leave();
    dataset.edit();
    dataset.post();
    EXPECT_EQ(stored(), QStringLiteral("**Ankara** notu")) << "a text only looked at is not rewritten";
    dataset.next();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Bursa notu"));
}

// Typing and formatting are written on leaving the edit and before a post;
// after its own write the edit keeps its cursor, and a cancel or Esc shows
// the field's text again.
TEST_F(DbRichEditTest, EditsAreWrittenOnLeavingAndBeforeAPost)
{
    bind();
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral(" yeni"));
    EXPECT_EQ(stored(), QStringLiteral("**Ankara** notu")) << "written only on leaving";
    EXPECT_TRUE(edit.hasPendingEdit());
    select(7, 11);
    leave();
    EXPECT_EQ(dataset.state(), Dataset::State::Edit);
    EXPECT_EQ(stored(), QStringLiteral("**Ankara** notu yeni\n\n"));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("notu")) << "the field's new value is the edit's own";
    dataset.cancel();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ankara notu"));

    // Esc takes back what is not written yet.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Ankara notu"));
    EXPECT_FALSE(edit.hasPendingEdit());

    // A change of format alone is an edit; the bar acts on the selection.
    select(7, 11);
    action("actBold")->trigger();
    EXPECT_TRUE(action("actBold")->isChecked());
    dataset.edit();
    dataset.post();
    EXPECT_EQ(stored(), QStringLiteral("**Ankara** **notu**\n\n"));
    EXPECT_FALSE(edit.hasPendingEdit());
}

TEST_F(DbRichEditTest, TheBarFollowsTheCursorAndSetsTheSize)
{
    bind();
    auto *size = bar.findChild<QComboBox *>(QStringLiteral("cmbSize"));
    ASSERT_TRUE(size);
    select(0, 2);
    EXPECT_TRUE(action("actBold")->isChecked());
    select(8, 10);
    EXPECT_FALSE(action("actBold")->isChecked());
    const int index = size->findText(QStringLiteral("18"));
    ASSERT_GE(index, 0);
    size->setCurrentIndex(index);
    Q_EMIT size->activated(index);
    EXPECT_EQ(edit.textCursor().charFormat().fontPointSize(), 18);
    EXPECT_TRUE(edit.hasPendingEdit());
}

// Read-only while the record cannot change, the bar with it, and painted so
// under the program's style sheet too, whose polish would keep the viewport
// in the colour it first had.
TEST_F(DbRichEditTest, ARecordThatCannotChangeIsReadOnlyWithItsBar)
{
    qApp->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 5px; }"));
    const framework::EditorColors colors{QColor(0xFF, 0xFF, 0xFF), QColor(0xBD, 0xC1, 0xC4), QColor(), QColor()};
    edit.link().setColors(colors);
    dataset.locked = true;
    bind();
    parent.show();
    QApplication::processEvents();
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_FALSE(bar.isEnabled());
    for (const char *name : {"actBold", "actItalic", "actUnderline", "actColor"})
        EXPECT_FALSE(action(name)->isEnabled()) << name << ": its key would format a read-only text";
    dataset.locked = false;
    edit.link().refresh();
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_TRUE(bar.isEnabled());
    EXPECT_TRUE(action("actBold")->isEnabled());
    EXPECT_EQ(edit.viewport()->palette().color(QPalette::Base), colors.edit);
    qApp->setStyleSheet(QString());
}

} // namespace
