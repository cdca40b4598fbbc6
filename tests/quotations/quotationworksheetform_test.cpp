/*
 * Drives the quotation worksheet window the way a user does: it is opened by its menu code, its
 * actions are triggered, and the message and file dialogs get their answers from a script. Results
 * are then read from the window's controls, its line dataset, the database and the file that keeps
 * the last worksheet number. An answer has to be queued before the action that asks for it. The
 * temporary folder serves both as the session's system path and as the place of the customer's
 * workbook, so each test starts without a remembered number.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "quotations/tools/worksheet/quotationworksheet.h"
#include "quotations/tools/worksheet/tfteklif_hazirlik.h"
#include "quotations/tools/worksheet/worksheetmessages.h"

#include "core/settings/formats.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/xlsxbook.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "shell/dispatcher/menudispatcher.h"
#include "tests/core/sessiontest.h"
#include "tests/shell/menuwindowstub.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::TfTeklif_Hazirlik;

// Named: the unity build shares one file with the neighbours' helpers.
namespace quotationworksheetform {

/// The administrator on a firm with the pump and the valve, the pump's
/// equivalent C-3, the workbook layout of a customer's codes and
/// quantities, a caption of its own for the second price, and a customer's
/// list of two items.
class QuotationWorksheetForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Both the workbook and the remembered number are files in this folder, so nothing below
        // makes sense without it.
        ASSERT_TRUE(folder.isValid());
        session().KullaniciKodu = u"99"_s;
        session().SistemYolu = folder.path();
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDecTeklif = 2;
        setParameter(u"KDV"_s, u"20"_s);
        // Names the target fields of the workbook's columns from left to right: the first column
        // goes to RSTOKKOD1, the second to MIKTAR.
        setParameter(u"TEKONEAKTAR"_s, u"RSTOKKOD1;MIKTAR"_s);
        setParameter(u"TEKAFIYAT2"_s, u"Bayi Fiyatı"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, SATFIYAT, SATFIYAT1, SATFIYAT2, SATPCNS, BIRIM, KDV) VALUES "
                  "('POMPA', 'Pompa', 100, 90, 80, 'TL', 'ADET', 20), ('VANA', 'Vana', 10, 9, 8, 'TL', 'ADET', 20)"_s);
        // C-3 is no stock code of its own; only this row leads from it to POMPA.
        db().exec(u"INSERT INTO STOKR (REFNO, STOKKOD, KODU, RSTOKKOD, CINSI, SATFIYAT) VALUES "
                  "(1, 'POMPA', 'C', 'C-3', 'C pompası', 99)"_s);
        quotations::QuotationsModule().registerInto(session().registry());
        workbook = folder.filePath(u"liste.xlsx"_s);
        // Row 0 holds the headings and rows 1 and 2 the items, which is why the import is expected
        // to give two lines.
        framework::XlsxBook book(workbook);
        book.writeText(0, 0, u"Müşteri kodu"_s);
        book.writeText(0, 1, u"Adet"_s);
        book.writeText(1, 0, u"C-3"_s);
        book.writeNumber(1, 1, 4);
        book.writeText(2, 0, u"VANA"_s);
        book.writeNumber(2, 1, 2);
        book.save();
        // The service keeps pointing at a member of this fixture, so TearDown has to reset it
        // before the member is destroyed.
        framework::setDialogService(&dialogs);
    }

    void TearDown() override
    {
        // Windows left over, also after a failed assertion, go first: they still work with the
        // session and the dialogs that the next steps take away.
        vexa::testing::deleteWindows<TfTeklif_Hazirlik, quotations::Tfteklif>();
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    /// The worksheet as menu "1805" opens it.
    TfTeklif_Hazirlik *openFromMenu()
    {
        // The stub is needed only while the code is dispatched; the worksheet is a top-level
        // window that stays after it is gone.
        vexa::testing::MenuWindowStub main;
        shell::dispatchMenuCode(session(), main, u"1805"_s);
        return vexa::testing::shownWindow<TfTeklif_Hazirlik>();
    }

    static QString count(const TfTeklif_Hazirlik &form) { return form.lblKayitSayisi->text(); }

    QTemporaryDir folder;
    QString workbook;
    framework::ScriptedDialogs dialogs;
};

// Through its menu: an empty worksheet on the list design with the stock
// lookup on STOKKOD and the price items' captions; the customer's list read
// from the workbook; a save that wants a title and then stores the lines
// once; a quotation made by the second price; "Çıkış" remembering the number.
TEST_P(QuotationWorksheetForm, TheWorksheetFromItsMenuTakesAListSavesItAndMakesAQuotation)
{
    TfTeklif_Hazirlik *form = openFromMenu();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), quotations::messages::WorksheetCaption);
    EXPECT_EQ(form->PageControl1->tabText(0), u"Ürünler"_s);
    EXPECT_EQ(count(*form), u"Kayıt sayısı : 0"_s);
    // Only the second price has a caption parameter, so the first and the third show their default
    // texts.
    EXPECT_EQ(form->Fiyat11->text(), u"Fiyat 1"_s);
    EXPECT_EQ(form->Fiyat21->text(), u"Bayi Fiyatı"_s);
    EXPECT_EQ(form->Fiyat31->text(), u"Fiyat 3"_s);
    framework::GridLevel &level = form->level();
    EXPECT_EQ(level.column(0).fieldName, u"STOKKOD"_s);
    EXPECT_GE(level.findColumn(u"RSTOKKOD5"_s), 0);
    EXPECT_FALSE(level.options().allowInsert);

    dialogs.answerPath(workbook);
    form->btnExcelAl->trigger();
    EXPECT_EQ(dialogs.excelInstructions().size(), 1);
    EXPECT_EQ(count(*form), u"Kayıt sayısı : 2"_s);
    platform::MemoryDataset &lines = form->worksheet().lines();
    // After the import the dataset stands on the first line. The customer's C-3 has been resolved
    // to POMPA through the equivalents.
    EXPECT_EQ(lines.fieldByName(u"STOKKOD"_s).asString(), u"POMPA"_s);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"teklif-on-hazirlik"_s);

    // The "Evet" is used up by the save question, and the missing title then stops the save. The
    // second attempt therefore needs an answer of its own.
    messages.answer(core::mesajSonucu::Evet);
    form->btnpost->trigger();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{quotations::messages::WorksheetSaveQuestion, quotations::messages::WorksheetTitleMissing}));
    QTest::keyClicks(form->edtAciklama, u"Otel"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->btnpost->trigger();
    EXPECT_EQ(messages.takeTexts().last(), quotations::messages::WorksheetSaved);
    // Taken after the save, when the worksheet has its number, to be compared at the end with the
    // number in the file.
    const double fisno = form->worksheet().number();
    // Each line row carries the title, so two lines stored once give 2; a repeated insert would
    // give 4.
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM TEKLIFHH WHERE ACIKLAMA = 'Otel'"_s), u"2"_s);

    // The second price item reads SATFIYAT1, which is 90 for POMPA; SATFIYAT would give 100 and
    // SATFIYAT2 80.
    form->Fiyat21->trigger();
    auto *quotation = vexa::testing::shownWindow<quotations::Tfteklif>();
    ASSERT_TRUE(quotation);
    platform::Dataset &quoted = quotation->document().tekhar;
    ASSERT_EQ(quoted.recordCount(), 2);
    quoted.first();
    EXPECT_EQ(quoted.fieldByName(u"FIYAT"_s).asFloat(), 90);
    // The customer's own code travels along with the line, although the line was resolved to
    // another stock code.
    EXPECT_EQ(quoted.fieldByName(u"SARTNAMENO"_s).asString(), u"C-3"_s);
    // The quotation is only filled in, not posted: the user still has to save it.
    EXPECT_EQ(quotation->document().teklif.state(), platform::Dataset::State::Insert);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*quotation, u"teklif-on-hazirlik-teklif"_s);
    delete quotation;

    // The QPointer turns null once the window is destroyed. No event loop runs here, so the
    // deferred delete has to be delivered by hand before the check.
    QPointer<TfTeklif_Hazirlik> alive(form);
    form->btnCikis->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // The file name starts with the user code, 99 in this fixture, so each user has a remembered
    // number of their own.
    QFile file(QDir(folder.path()).filePath(u"99DefTekHaz.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed().toDouble(), fisno);
}

// A worksheet another session holds opens read-only: its lines and the
// holder show, the changing commands and the grid's cells are off.
TEST_P(QuotationWorksheetForm, AWorksheetHeldElsewhereOpensReadOnly)
{
    db().exec(u"INSERT INTO TEKLIFHH (FISNO, REFNO, SIRANO, ACIKLAMA, STOKKOD, MIKTAR, BCARPAN) VALUES "
              "(5, 1, 1, 'Beş', 'POMPA', 1, 1)"_s);
    // A second session under user code 8 opens worksheet 5 first and so becomes its holder. It
    // must stay alive while the form is checked, and the assertion makes sure that it really got
    // the worksheet for editing.
    std::unique_ptr<core::Session> elsewhere = newSession(u"8"_s);
    quotations::QuotationWorksheet held(*elsewhere);
    held.SorguAc(5);
    ASSERT_TRUE(held.editable());

    // No number is remembered in the fresh folder, yet the menu opens worksheet 5, the only one
    // stored.
    TfTeklif_Hazirlik *form = openFromMenu();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->worksheet().number(), 5);
    EXPECT_EQ(form->edtAciklama->text(), u"Beş"_s);
    EXPECT_TRUE(form->edtAciklama->isReadOnly());
    EXPECT_EQ(form->lblKilit->text(), quotations::messages::WorksheetHeldBy + u"8"_s);
    EXPECT_FALSE(form->btnpost->isEnabled());
    EXPECT_FALSE(form->btnExcelAl->isEnabled());
    EXPECT_FALSE(form->btnSatirIptal->isEnabled());
    EXPECT_FALSE(form->level().options().allowEdit);
    // Making a quotation stays possible, since read-only mode closes the commands that change the
    // worksheet itself.
    EXPECT_TRUE(form->btnTeklifOlustur->isEnabled());
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"teklif-on-hazirlik-kilitli"_s);
}

// "Satır iptal" asks first; "Yeni Kayıt" offers to save a worksheet with
// lines; closing a changed worksheet offers its save, and a "Hayır" closes
// it as it is.
TEST_P(QuotationWorksheetForm, TheQuestionsBeforeALineOrTheWorksheetGoes)
{
    TfTeklif_Hazirlik *form = openFromMenu();
    ASSERT_TRUE(form);
    dialogs.answerPath(workbook);
    form->btnExcelAl->trigger();
    // The same command is given twice, answered "Hayır" and then "Evet". The question appears both
    // times, but the count falls only from 2 to 1, so the refusal deleted nothing.
    messages.answer(core::mesajSonucu::Hayir);
    form->btnSatirIptal->click();
    messages.answer(core::mesajSonucu::Evet);
    form->btnSatirIptal->click();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{quotations::messages::WorksheetLineDeleteQuestion, quotations::messages::WorksheetLineDeleteQuestion}));
    EXPECT_EQ(count(*form), u"Kayıt sayısı : 1"_s);

    // "Hayır" declines the save, not the new worksheet: the remaining line is dropped and the
    // number is 0, the state of a worksheet not stored yet.
    messages.answer(core::mesajSonucu::Hayir);
    form->btnyeni->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::WorksheetSaveOffer});
    EXPECT_EQ(count(*form), u"Kayıt sayısı : 0"_s);
    EXPECT_EQ(form->worksheet().number(), 0);

    // The list is read again because the worksheet is now empty, and the offer on closing needs
    // unsaved lines.
    dialogs.answerPath(workbook);
    form->btnExcelAl->trigger();
    QPointer<TfTeklif_Hazirlik> alive(form);
    messages.answer(core::mesajSonucu::Hayir);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::WorksheetSaveOffer});
    EXPECT_TRUE(alive.isNull());
    // Both refusals left the table empty, and a worksheet that was never stored leaves no number
    // to remember.
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM TEKLIFHH"_s), u"0"_s);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"99DefTekHaz.txt"_s)));
}

VEXA_INSTANTIATE_BACKENDS(QuotationWorksheetForm);

} // namespace quotationworksheetform
