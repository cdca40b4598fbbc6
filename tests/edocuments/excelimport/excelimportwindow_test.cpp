// The spreadsheet import's window offscreen, on both backends: a template
// saved, overwritten only when the user agrees, loaded over a paste and
// deleted; the column editor; an import from the window with its counts.
#include "edocuments/edocumentsmodule.h"
#include "edocuments/excelimport/importmessages.h"
#include "edocuments/excelimport/tfexcel2vexaakt.h"
#include "edocuments/excelimport/tfexcel2vexacoledit.h"
#include "core/messages/failuretelling.h"
#include "core/rights/rights.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/tacomboedit.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::Tfexcel2vexaakt;
namespace messages = edocuments::messages;
namespace answer = core::mesajSonucu;

namespace {

class ExcelImportWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        session().KullaniciKodu = core::AdministratorUser;
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('A', 'Merkez', 'X')"_s);
        window = std::make_unique<Tfexcel2vexaakt>(session());
    }

    void TearDown() override
    {
        window.reset();
        QApplication::clipboard()->clear();
        SessionTest::TearDown();
    }

    /// "Devam" on a new template of `table`.
    void newTemplate(const QString &table)
    {
        window->rbYeniSablon->setChecked(true);
        window->YeniSablon->setText(table);
        ASSERT_TRUE(run([&] { window->ToolButton3Click(); })) << qPrintable(messages.lastText());
    }

    /// "Devam" on the stored template `name`.
    void existingTemplate(const QString &name)
    {
        window->rbMevcutSablon->setChecked(true);
        window->MevcutSablon->setText(name);
        ASSERT_TRUE(run([&] { window->ToolButton3Click(); })) << qPrintable(messages.lastText());
    }

    void paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        ASSERT_TRUE(run([&] { window->tbYapistirClick(); })) << qPrintable(messages.lastText());
    }

    /// "Sütun Düzelt" on `column` (counted from 1, as the grid shows it),
    /// the editor answered with `field` and, when given, a new value.
    void editColumn(int column, const QString &field, const std::optional<QString> &value = std::nullopt)
    {
        window->sg1->setCurrentCell(1, column);
        QTimer::singleShot(0, [field, value] {
            auto *editor = dynamic_cast<edocuments::Tfexcel2vexaColEdit *>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            EXPECT_FALSE(editor->edtYeniDeger->isEnabled());
            editor->edtAlanAdi->setCurrentText(field);
            if (value) {
                editor->chkChangeValue->click();
                editor->edtYeniDeger->setText(*value);
            }
            editor->btnTamam->click();
        });
        ASSERT_TRUE(run([&] { window->tbSutunDuzeltClick(); }));
    }

    /// The grid as it shows: its field-name row, then its data rows, each
    /// without the indicator column and its cells joined by "|".
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < window->sg1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < window->sg1->columnCount(); ++c)
                cells << window->sg1->item(r, c)->text();
            out << cells.join(u'|');
        }
        return out;
    }

    QStringList stored()
    {
        return rows(u"SELECT M.BASLIK, M.DOSYA, D.SADI FROM EXIMPM M JOIN EXIMPD D ON D.MREFNO = M.MREFNO "
                    "ORDER BY M.MREFNO, D.REFNO"_s);
    }

    framework::ScriptedDialogs dialogs;
    std::unique_ptr<Tfexcel2vexaakt> window;
};

// Three columns named in the editor are saved as a template; loaded again
// they head a new paste in the same order, and the rows import.
TEST_P(ExcelImportWindow, ATemplateHeadsTheRowsPastedAfterItIsLoaded)
{
    newTemplate(u"DEPO"_s);
    paste(u"B\tŞube\tY\r\n\t\t\r\n"_s);
    editColumn(1, u"DEPOKOD"_s);
    editColumn(2, u"DEPOADI"_s);
    editColumn(3, u"YER"_s, u"Z"_s);
    EXPECT_EQ(shown(), QStringList({u"DEPOKOD|DEPOADI|YER"_s, u"B|Şube|Z"_s}));
    dialogs.answerInput(u"Depolar"_s);
    ASSERT_TRUE(run([&] { window->ToolButton7Click(); }));
    EXPECT_EQ(messages.lastText(), messages::TemplateSaved);
    EXPECT_EQ(stored(), QStringList({u"Depolar|DEPO|DEPOKOD"_s, u"Depolar|DEPO|DEPOADI"_s, u"Depolar|DEPO|YER"_s}));

    window->tbCikisClick();
    existingTemplate(u"Depolar"_s);
    EXPECT_EQ(window->cTblName, u"DEPO"_s);
    EXPECT_EQ(shown(), QStringList({u"DEPOKOD|DEPOADI|YER"_s, u"||"_s}));
    paste(u"C\tYeni\tZ\nA\tAna\tX\n"_s);
    EXPECT_EQ(shown(), QStringList({u"DEPOKOD|DEPOADI|YER"_s, u"C|Yeni|Z"_s, u"A|Ana|X"_s}));
    vexa::testing::saveScreenshot(*window, u"3420"_s);

    window->sg1->item(1, 2)->setText(u"Yeni Depo"_s);
    window->rbYenileri->setChecked(true);
    messages.clear();
    messages.answer(answer::Evet);
    ASSERT_TRUE(run([&] { window->tbAktarClick(); }));
    EXPECT_EQ(messages.shown().first().text,
              u"Kullanılacak Yöntem :\n   Yenileri Aktar\n\nAktarım işlemini başlatmak istediğinize emin misiniz?"_s);
    EXPECT_EQ(messages.lastText(), messages::ImportDone + u"\n\nToplam   : 2\nAktarılan : 1"_s);
    EXPECT_FALSE(window->pnlProgress->isVisible());
    EXPECT_EQ(rows(u"SELECT DEPOKOD, DEPOADI, YER FROM DEPO ORDER BY DEPOKOD"_s),
              QStringList({u"A|Merkez|X"_s, u"C|Yeni Depo|Z"_s}));
}

// A name taken is overwritten only on "Evet", in one piece; "Şablon Sil"
// deletes it with its fields and leads back to the first page.
TEST_P(ExcelImportWindow, ATemplateIsOverwrittenOnlyWhenTheUserAgrees)
{
    newTemplate(u"DEPO"_s);
    paste(u"B\tŞube\n"_s);
    editColumn(1, u"DEPOKOD"_s);
    editColumn(2, u"DEPOADI"_s);
    dialogs.answerInput(u"Depolar"_s);
    ASSERT_TRUE(run([&] { window->ToolButton7Click(); }));

    editColumn(2, u"YER"_s);
    messages.clear();
    dialogs.answerInput(u"Depolar"_s);
    messages.answer(answer::Hayir);
    EXPECT_FALSE(run([&] { window->ToolButton7Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList({messages::OverwriteTemplate, messages::TemplateNotSaved}));
    EXPECT_EQ(stored(), QStringList({u"Depolar|DEPO|DEPOKOD"_s, u"Depolar|DEPO|DEPOADI"_s}));

    dialogs.answerInput(u"Depolar"_s);
    messages.answer(answer::Evet);
    ASSERT_TRUE(run([&] { window->ToolButton7Click(); }));
    EXPECT_EQ(stored(), QStringList({u"Depolar|DEPO|DEPOKOD"_s, u"Depolar|DEPO|YER"_s}));

    dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(run([&] { window->ToolButton7Click(); }));
    EXPECT_EQ(messages.lastText(), messages::TemplateNotSaved);

    messages.answer(answer::Evet);
    ASSERT_TRUE(run([&] { window->ToolButton8Click(); }));
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM EXIMPM"_s), 0);
    EXPECT_FALSE(window->onImportPage());
    messages.answer(answer::Evet);
    EXPECT_FALSE(run([&] { window->ToolButton8Click(); }));
    EXPECT_EQ(messages.lastText(), messages::TemplateNotDeleted);
}

// A save the server refuses says so, and the template it would have
// replaced stays whole.
TEST_P(ExcelImportWindow, AFailedSaveKeepsTheTemplateItWouldReplace)
{
    newTemplate(u"DEPO"_s);
    paste(u"B\tŞube\n"_s);
    editColumn(1, u"DEPOKOD"_s);
    editColumn(2, u"DEPOADI"_s);
    dialogs.answerInput(u"Depolar"_s);
    ASSERT_TRUE(run([&] { window->ToolButton7Click(); }));
    db().exec(u"CREATE UNIQUE INDEX IX_TEST_EXIMPD_SADI ON EXIMPD (SADI)"_s);

    editColumn(2, u"DEPOKOD"_s);
    messages.clear();
    dialogs.answerInput(u"Depolar"_s);
    messages.answer(answer::Evet);
    EXPECT_FALSE(core::runTellingFailures([&] { window->ToolButton7Click(); }));
    EXPECT_FALSE(messages.takeTexts().contains(messages::TemplateSaved));
    EXPECT_EQ(stored(), QStringList({u"Depolar|DEPO|DEPOKOD"_s, u"Depolar|DEPO|DEPOADI"_s}));
}

TEST_P(ExcelImportWindow, NothingToContinueWithOrToPasteIsTold)
{
    vexa::testing::saveScreenshot(*window, u"3420-giris"_s);
    EXPECT_FALSE(run([&] { window->ToolButton3Click(); }));
    EXPECT_EQ(messages.lastText(), messages::NoTemplate);
    EXPECT_FALSE(window->onImportPage());
    newTemplate(u"DEPO"_s);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(run([&] { window->tbYapistirClick(); }));
    EXPECT_EQ(messages.lastText(), messages::EmptyClipboard);
    EXPECT_FALSE(run([&] { window->tbAktarClick(); }));
    EXPECT_EQ(messages.lastText(), messages::UnnamedColumn);
}

VEXA_INSTANTIATE_BACKENDS(ExcelImportWindow);

} // namespace
