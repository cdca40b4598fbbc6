/*
 * Exercises the preview window with lines rendered from a page, where the status bar must follow
 * the caret, and with lines set directly, which are edited and saved to disk. Path and message
 * answers are queued before each save, because the save uses them up while it runs. Saved files
 * are compared as bytes, so encoding and line ends count.
 */
#include "printing/dialogs/tfekryaz.h"
#include "printing/page/tformyazici.h"
#include "printing/printingmessages.h"

#include "framework/dialogs/scripteddialogs.h"
#include "tests/core/sessiontest.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using printing::Tfekryaz;

namespace {

class Preview : public vexa::testing::SessionTest
{
protected:
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(Preview, ShowsTheWholePageAndTheCaretPosition)
{
    printing::TFormYazici page;
    page.FSayfaBoyu = 66;
    page.Yaz(1, 3, QStringLiteral("ŞİŞLİ"));
    Tfekryaz preview(session());
    preview.setLines(page.EkranaGonder(printing::TrimRight::No));
    preview.show();

    EXPECT_EQ(preview.Memo1->document()->blockCount(), 66);
    EXPECT_EQ(preview.StatusBar1->text(), QStringLiteral("Satır 1 : Sütun 1"));
    preview.Memo1->moveCursor(QTextCursor::EndOfLine);
    EXPECT_EQ(preview.StatusBar1->text(), QStringLiteral("Satır 1 : Sütun 133"));
    preview.Memo1->moveCursor(QTextCursor::Down);
    EXPECT_EQ(preview.StatusBar1->text(), QStringLiteral("Satır 2 : Sütun 133"));
}

TEST_P(Preview, SavesTheEditedLinesAndAsksBeforeReplacingAFile)
{
    framework::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("onizleme.txt"));
    Tfekryaz preview(session());
    preview.setLines({QStringLiteral("Ölçü  "), QString(), QStringLiteral("ğış")});

    // The path is given without an extension, yet the result is read from onizleme.txt: the save
    // has to add it.
    dialogs.answerPath(dir.filePath(QStringLiteral("onizleme")));
    preview.KaydetClick();
    // Code page 1254 bytes: Ö is D6, ç E7, ü FC, ğ F0, ı FD, ş FE. Trailing blanks and the empty
    // line survive.
    EXPECT_EQ(read(path), QByteArray("\xd6l\xe7\xfc  \r\n\r\n\xf0\xfd\xfe\r\n"));
    EXPECT_TRUE(messages.shown().isEmpty());

    preview.Memo1->setPlainText(QStringLiteral("yeni"));
    dialogs.answerPath(path);
    messages.answer(core::mesajSonucu::Hayir);
    preview.KaydetClick();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, path + printing::messages::OverwriteFile);
    EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Kaydet"));
    // After the refusal the file still begins with the first save's text.
    EXPECT_EQ(read(path).left(2), QByteArray("\xd6l"));

    dialogs.answerPath(path);
    messages.answer(core::mesajSonucu::Evet);
    preview.KaydetClick();
    EXPECT_EQ(read(path), QByteArray("yeni\r\n"));
    EXPECT_EQ(dialogs.files().last().filter, QStringLiteral("Yazı Dosyası (*.txt)"));
}

VEXA_INSTANTIATE_BACKENDS(Preview);

} // namespace
