/*
 * Tests what an order form sends out: Excel, Word and PDF documents, mails, SMS texts, activities,
 * rate updates and the selective print. Each test works on seeded orders and temporary folders,
 * with the document chooser replaced by one that records what it was offered and then accepts it.
 * Questions, path dialogs and messages are answered from queues, so an answer must be set before
 * the click that needs it. Results are checked in the BELGE table, in the files of the store
 * folder, in the text of the printed pages and in the windows that open.
 */
#include "orders/activities/orderactivities.h"
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"
#include "orders/outputs/orderoutputnames.h"
#include "orders/outputs/orderoutputs.h"
#include "orders/selectiveprint/tfsiparis_secimli.h"

#include "accounts/accountsmessages.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentchooser.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "messaging/mailcomposedialog.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/printingmessages.h"
#include "tests/core/recordedopeners.h"
#include "tests/core/sessiontest.h"
#include "tests/platform/pdf_probe.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QDateTime>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiparis;

namespace {
namespace orderoutputs {

/// The received orders 1 ("S-15") and 2 ("S/16") of the account 120.01,
/// which has a first address only; order 1's lines: two pumps in TL, a
/// valve in USD at 30, a pump in EUR at 35. An activity of no order and one
/// of order 1. The store and the template folder under a temporary folder.
class OrderOutputsTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // A skip in the base set-up does not stop this function by itself, hence the check before
        // the session is used.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The three currency codes fill numbered slots, and the rate update addresses a currency
        // by its slot: USD is the second.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        for (const char *module : {"M_SIP_ESKI", "M_SIP_ESKIA"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The folders are the document store, the template folder, and one outside both for a
        // template picked from the wrong place.
        QDir(m_dir.path()).mkpath(u"belge"_s);
        QDir(m_dir.path()).mkpath(u"sablon"_s);
        QDir(m_dir.path()).mkpath(u"baska"_s);
        setParameter(u"DOCPATH"_s, m_dir.filePath(u"belge"_s));
        setParameter(u"DOCFOLDSIP"_s, u"Siparisler"_s);
        setParameter(u"SABLONPATH"_s, m_dir.filePath(u"sablon"_s));
        // Names the output from two header fields: account 120.01 and number S-15 give
        // "120.01S-15".
        setParameter(u"SIPDOCFMT"_s, u"KODU+EVRAKNO"_s);
        setParameter(u"MAILGIZLI"_s, u"H"_s);
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        // The document checks count rows in this table, so it starts empty.
        db().exec("DELETE FROM BELGE");
        // The second mail address is blank, so a mail to this account should carry the first one
        // alone.
        db().exec(u"INSERT INTO KART (KODU, FIRMA, SEHIR, EMAIL, EMAIL2, CEPTEL, CKP) VALUES "
                  "('120.01', 'Müşteri', 'Ankara', 'bir@example.com', '', '05321234567', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV) VALUES ('POMPA', 'Pompa', 'ADET', 20), "
                  "('VANA', 'Vana', 'ADET', 20)"_s);
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, EVRAKNO, KODU, KAPALI, SIPIPTAL, TARIH) VALUES "
                  "(1, 'Alınan', '', 'S-15', '120.01', 'H', 'H', '2024-03-01'), "
                  "(2, 'Alınan', '', 'S/16', '120.01', 'H', 'H', '2024-03-02')"_s);
        // In TL the lines come to 2 x 50 = 100, 10 x 1 x 30 = 300 and 5 x 35 = 175, the figures
        // the rate test starts from.
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, DOVKOD, "
                  "DOVKUR, KDV, KAPALI, REZERVE, DURUM) VALUES "
                  "(11, 1, 1, 'Alınan', 'POMPA', 2, 'ADET', 1, 50, 'TL', 1, 20, 'H', 'H', 'S'), "
                  "(12, 1, 2, 'Alınan', 'VANA', 10, 'ADET', 1, 1, 'USD', 30, 20, 'H', 'H', 'S'), "
                  "(13, 1, 3, 'Alınan', 'POMPA', 1, 'ADET', 1, 5, 'EUR', 35, 20, 'H', 'H', 'S')"_s);
        // Activity 1 has SIPNO 0, which makes it a trap for an order not yet stored: a filter on a
        // missing number would pick it up.
        db().exec(u"INSERT INTO GORUSMELER (GORUSNO, KODU, SIPNO, TARIH) VALUES (1, '120.01', 0, '2024-03-01'), "
                  "(2, '120.01', 1, '2024-03-02')"_s);
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The form is owned by this pointer, so it is released before the sweep over the remaining
        // order windows; otherwise the sweep would delete a window the pointer still holds.
        form.reset();
        vexa::testing::deleteWindows<orders::Tfsiparis_secimli>();
        vexa::testing::deleteWindows<Tfsiparis>();
        vexa::testing::deleteWindows<QDialog, messaging::Tfsendsms>();
        SessionTest::TearDown();
    }

    /// Opens stored order `sipno` (a new one for 0); the chooser takes the
    /// offered name and the template, as "Belge Seçim" does on Tamam.
    void open(double sipno)
    {
        // The previous form must go first, because the new one is found by searching the top-level
        // windows for a Tfsiparis.
        form.reset();
        core::OpenerCall call{.session = session(), .lyeni = sipno == 0};
        call.extras.insert(u"cFisTuru"_s, u"Alınan"_s);
        // A stored order is named by its number; a new one gets the account it should start with
        // instead.
        if (sipno > 0)
            call.extras.insert(u"nFisNo"_s, sipno);
        else
            call.extras.insert(u"cDefKodu"_s, u"120.01"_s);
        session().registry().part<core::FormOpeners>().open(u"siparisAc"_s, call);
        // The form is picked out of the application's windows, and from here on the fixture's
        // pointer owns it.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Tfsiparis *>(window))
                form.reset(f);
        ASSERT_TRUE(form);
        // Belongs to this form's outputs, so it is installed anew on each open(). It keeps the
        // offered name and the request for the checks, then lets the real DocumentChooser work out
        // the output name and the template path. The target is reserved without a BELGE row, so a
        // row counted later was written by the output itself.
        form->outputs().chooser = [this](core::Session &s, const framework::ChooserRequest &c, const QString &name, QWidget *) {
            offered = name;
            request = c;
            const framework::DocumentChooser chooser(s, c);
            const QString output = chooser.outputName(name);
            return std::optional<printing::TemplateTarget>(printing::TemplateTarget{
                chooser.registerOutput(output, framework::DocumentRow::NotInserted).storedPath, chooser.templatePath(),
                output});
        };
    }

    int documents() { return db().scalar(u"SELECT COUNT(*) FROM BELGE WHERE SIPNO IN (1, 2)"_s).toInt(); }
    QStringList storedFiles() const
    {
        // Hidden files and folders are listed too, so a leftover temporary file, or a folder made
        // from a "/" in an order number, would show up in the comparison.
        return QDir(m_dir.filePath(u"belge/Siparisler"_s)).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    static QString pdfText(const QString &path)
    {
        // Needs the pdftotext program on the path; "-" makes it write to standard output. If it
        // cannot start, the text is empty and the checks on it fail.
        QProcess process;
        process.start(u"pdftotext"_s, {path, u"-"_s});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    /// Runs `step`, which opens the compose window, then `check` on it;
    /// whether the window showed.
    static bool composed(const std::function<void()> &step,
                         const std::function<void(messaging::MailComposeDialog &)> &check)
    {
        bool seen = false;
        // A zero timer fires once an event loop runs, which here is the modal dialog's own, while
        // `step` is still blocked inside it. Rejecting the dialog afterwards lets `step` return,
        // and nothing is sent.
        QTimer::singleShot(0, [&] {
            auto *dialog = dynamic_cast<messaging::MailComposeDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            check(*dialog);
            dialog->reject();
        });
        step();
        return seen;
    }

    // Reads the dataset behind the form's activity grid, so it needs an open form.
    platform::Dataset &activityList() const { return form->cxGridAktivite->level()->dataset(); }

    std::unique_ptr<Tfsiparis> form;
    framework::ScriptedDialogs dialogs;
    QString offered;
    framework::ChooserRequest request;
    QTemporaryDir m_dir;
};

// Follows the name of an output from the parameter to the stored file. Excel and Word are offered
// the bare name, the PDF adds "_Siparis", and each PDF leaves one file and one BELGE row. Later
// parts change the parameters while the form is open or reopen it, and end with unsaved changes.
TEST_P(OrderOutputsTest, TheOutputsAreNamedBySipdocfmtAndStayInTheirFolder)
{
    open(1);
    form->outputs().ExcelDokum1Click();
    EXPECT_EQ(offered, u"120.01S-15"_s);
    EXPECT_EQ(request.senderKind, u"Tfsiparis"_s);
    EXPECT_EQ(request.nMasterFisNo.toDouble(), 1.0);
    form->outputs().WordDkm1Click();
    EXPECT_EQ(offered, u"120.01S-15"_s);
    // Drops what the Excel and Word runs reported, so the empty list expected after the PDF speaks
    // for the PDF alone.
    messages.takeTexts();

    // The shipped layout prints the order among its documents.
    dialogs.answerChoice(QString());
    // The choice queued above is not the "M" that leads to a mail, so the PDF is just stored.
    form->outputs().PdfDkm1Click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(offered, u"120.01S-15_Siparis"_s);
    EXPECT_EQ(request.cExt, u"fr3"_s);
    const QString path = m_dir.filePath(u"belge/Siparisler/120.01S-15_Siparis.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    const QString text = pdfText(path);
    for (const char *shown : {"Müşteri", "Ankara", "S-15", "POMPA", "Pompa", "VANA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << qPrintable(text);
    // One row although three outputs ran: the Excel and Word runs above left none.
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(vexa::testing::pdf::pdfaIdentification(path), QString());

    // A "/" in the number names no folder; with PDF2A "E" the PDF is a PDF/A.
    setParameter(u"PDF2A"_s, u"E"_s);
    open(2);
    dialogs.answerChoice(QString());
    form->outputs().PdfDkm1Click();
    // The slash of "S/16" has become a space, which keeps the file directly in the store folder.
    EXPECT_EQ(offered, u"120.01S 16_Siparis"_s);
    // The listing is sorted by name, and a space sorts before "-", so order 2's file comes first.
    EXPECT_EQ(storedFiles(), (QStringList{u"120.01S 16_Siparis.pdf"_s, u"120.01S-15_Siparis.pdf"_s}));
    EXPECT_EQ(vexa::testing::pdf::pdfaIdentification(m_dir.filePath(u"belge/Siparisler/120.01S 16_Siparis.pdf"_s)),
              u"1B"_s);
    EXPECT_EQ(documents(), 2);

    setParameter(u"SIPDOCFMT"_s, u"FIRMA+EVRAKNO"_s);
    form->outputs().ExcelDokum1Click();
    // The changed format applies without reopening the form. With FIRMA+EVRAKNO the name offered
    // is the account code alone, with neither the firm's name nor the order number in it.
    EXPECT_EQ(offered, u"120.01"_s);
    messages.takeTexts();

    // Changes not saved are saved first.
    form->document().sipm.edit();
    form->document().sipm.fieldByName(u"ACIKLAMA"_s).setValue(u"değişti"_s);
    form->outputs().PdfDkm1Click();
    form->outputs().SipariForm1Click();
    // Two equal messages, one for each click: with the header still in edit, both outputs warn.
    EXPECT_EQ(messages.takeTexts(), QStringList(2, u"Önce kaydetmelisiniz"_s));
}

// Goes from a PDF that is mailed to two layouts that cannot be used: one that does not parse,
// which throws, and one that does not exist, which only warns. Neither may add to the single file
// and row the first part left behind.
TEST_P(OrderOutputsTest, ThePdfIsMailedAtTheFilledAddressAndAFailedLayoutLeavesNothing)
{
    open(1);
    dialogs.answerChoice(u"M"_s);
    EXPECT_TRUE(composed([&] { form->outputs().PdfDkm1Click(); }, [](messaging::MailComposeDialog &dialog) {
        EXPECT_EQ(dialog.toEdit->text(), u"bir@example.com"_s);
        EXPECT_EQ(dialog.subjectEdit->text(), u"120.01-Sipariş"_s);
    }));
    // The compose window was rejected, yet the PDF stays stored and registered; the mail is a step
    // after it.
    EXPECT_EQ(documents(), 1);

    QFile bad(m_dir.filePath(u"sablon/bozuk.vfl"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The text line has "yanlis" where a valid layout has a word such as "literal", so reading the
    // layout fails.
    bad.write("page A4\nband title 10\ntext 0 0 10 5 yanlis X\n");
    bad.close();
    setParameter(u"SIPPDFFR3"_s, u"bozuk.vfl"_s);
    open(2);
    EXPECT_THROW(form->outputs().PdfDkm1Click(), platform::UserError);
    // Still order 1's row alone. The chooser had already named a target for order 2, so a failure
    // after that point must leave neither a row nor a file.
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(storedFiles(), QStringList{u"120.01S-15_Siparis.pdf"_s});

    setParameter(u"SIPPDFFR3"_s, u"yok.vfl"_s);
    form->outputs().PdfDkm1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{m_dir.filePath(u"sablon/yok.vfl"_s) + printing::messages::TemplateMissing});
}

// A file the user agreed to write over stays as it was when the new PDF's
// row cannot be stored, and no half-done file is left beside it.
TEST_P(OrderOutputsTest, AFailedRegistrationKeepsThePdfTheUserAgreedToWriteOver)
{
    open(1);
    QDir().mkpath(m_dir.filePath(u"belge/Siparisler"_s));
    // Put under the very name that order 1's PDF will get, so the output meets an existing file
    // and has to ask.
    QFile old(m_dir.filePath(u"belge/Siparisler/120.01S-15_Siparis.pdf"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    // The store's table goes once the chooser has named the new PDF.
    form->outputs().chooser = [this, choose = form->outputs().chooser](core::Session &s, const framework::ChooserRequest &c,
                                                                      const QString &name, QWidget *sender) {
        // The earlier chooser was copied into `choose` before being replaced, so it still does the
        // choosing. Renaming the table only afterwards lets the naming succeed and makes the later
        // insert of the row fail.
        const std::optional<printing::TemplateTarget> chosen = choose(s, c, name, sender);
        db().exec(u"ALTER TABLE BELGE RENAME TO BELGE_GITTI"_s);
        return chosen;
    };
    // Agrees to the overwrite question, which the check on the messages below shows was asked
    // exactly once.
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_ANY_THROW(form->outputs().PdfDkm1Click());
    // The table gets its name back before documents() counts its rows.
    db().exec(u"ALTER TABLE BELGE_GITTI RENAME TO BELGE"_s);
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content proves that the new PDF did not replace the file before its row was stored.
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    old.close();
    EXPECT_EQ(storedFiles(), QStringList{u"120.01S-15_Siparis.pdf"_s});
    EXPECT_EQ(documents(), 0);
}

// The Word document of a given order is mailed to the order-taker and the
// contact who gave it, the filled addresses only; a received order's to the
// order-taker alone.
TEST_P(OrderOutputsTest, TheWordDocumentIsMailedToTheTakerAndTheGivingContact)
{
    db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD, EMAIL1) VALUES ('P1', 'Alan Kişi', 'alan@example.com')"_s);
    db().exec(u"INSERT INTO KART (KODU, FIRMA, USTKODU, EMAIL) VALUES ('Y1', 'Yetkili', '120.01', 'yetkili@example.com')"_s);
    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, EVRAKNO, KODU, SIPALAN, SIPVEREN, KAPALI, SIPIPTAL) VALUES "
              "(3, 'Verilen', '', 'V-1', '120.01', 'P1', 'Y1', 'H', 'H'), "
              "(4, 'Verilen', '', 'V-2', '120.01', '', 'Y1', 'H', 'H'), "
              "(5, 'Alınan', '', 'A-5', '120.01', 'P1', 'Y1', 'H', 'H')"_s);
    platform::QueryDataset header(db());
    // Order 3 has both addresses, joined by ";" with the taker first. Order 4 has no taker, so the
    // contact stands alone without a separator. Order 5 has both people but is a received order,
    // so the contact is left out.
    for (const auto &[sipno, address] : {std::pair{3, u"alan@example.com;yetkili@example.com"_s},
                                         std::pair{4, u"yetkili@example.com"_s}, std::pair{5, u"alan@example.com"_s}}) {
        // The same dataset serves the three orders, so it is closed before it gets its next query.
        header.close();
        header.setSql(u"SELECT * FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
        header.open();
        EXPECT_EQ(orders::orderWordMailAddress(session(), header), address) << sipno;
    }
}

// "Sms" opens "SMS Gönder" for the account's mobile number with the coded
// text of the order, its note and its lines.
TEST_P(OrderOutputsTest, TheSmsWindowTakesTheCodedOrder)
{
    db().exec(u"DELETE FROM SERVIS"_s);
    // The firm's name is stored with spaces around it, and the text expected below has them
    // trimmed.
    db().exec(u"INSERT INTO SERVIS (URUNKODU, FIRMAADI) VALUES ('VEXA', ' Vexa Ltd ')"_s);
    // Written before the form opens, so the form loads the note with the order.
    db().exec(u"UPDATE SIPM SET ACIKLAMA = 'Acil' WHERE SIPNO = 1"_s);
    open(1);
    form->outputs().Sms1Click();
    messaging::Tfsendsms *sms = vexa::testing::shownWindow<messaging::Tfsendsms>();
    ASSERT_NE(sms, nullptr);
    // After the fixed word come the firm, the note and then code and quantity of each line in
    // order. The pump appears twice, with 2 and with 1: lines of the same item are not added
    // together.
    EXPECT_EQ(sms->edtMsg->toPlainText(), u"/SIPARIS/Vexa Ltd/Not:Acil/POMPA,2/VANA,10/POMPA,1"_s);
    platform::Dataset &recipients = sms->cxGrid1DBTableView1().dataset();
    ASSERT_EQ(recipients.recordCount(), 1);
    EXPECT_EQ(recipients.fieldByName(u"MUSKOD"_s).asString(), u"120.01"_s);
    // Compares the last ten digits, so the test does not depend on how the number is prefixed.
    EXPECT_EQ(recipients.fieldByName(u"CEPTEL"_s).asString().right(10), u"5321234567"_s);
    sms->close();
}

// An order not stored lists no activity and takes none; blank quick
// activity parameters warn and write nothing.
TEST_P(OrderOutputsTest, ActivitiesBelongToTheStoredOrderOnly)
{
    // Takes the place of the activity form's opener and records the calls, so pressing the button
    // opens no window.
    vexa::testing::RecordedOpeners openers(session().registry(), {"gorusmeler2Ac"});
    open(0);
    ASSERT_EQ(form->document().sipm.state(), platform::Dataset::State::Insert);
    form->Aktivite_Refresh();
    EXPECT_TRUE(activityList().isEmpty()) << "the activity of no order is not the new order's";
    // Pressed on an unsaved order, which has no number to attach an activity to; no opener may be
    // called.
    form->activities().sbAktiviteEkleClick();
    EXPECT_TRUE(openers.calls.empty());
    form.reset();

    open(1);
    form->Aktivite_Refresh();
    ASSERT_EQ(activityList().recordCount(), 1);
    EXPECT_DOUBLE_EQ(activityList().fieldByName(u"GORUSNO"_s).asFloat(), 2);
    form->activities().sbAktiviteEkleClick();
    ASSERT_EQ(openers.calls.size(), 1u);
    EXPECT_TRUE(openers.calls[0].lyeni);
    // The new activity is handed the order's number and its account, which is what ties it to this
    // order.
    EXPECT_EQ(openers.calls[0].extras.value(u"nSipNo"_s).toDouble(), 1.0);
    EXPECT_EQ(openers.calls[0].extras.value(u"cKodu"_s).toString(), u"120.01"_s);

    // One of the two parts is blank in each round, first the channel and then the state, and
    // either alone is enough for the warning. A single space counts as blank.
    for (const auto &[channel, state] : {std::pair{u" "_s, u"A"_s}, std::pair{u"TEL"_s, u""_s}}) {
        form->activities().YeniGorusme(channel, state);
        EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::CheckActivityParameters});
    }
    // Still the two seeded activities, so the refused calls wrote none.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM GORUSMELER"_s).toInt(), 2);
}

// "E-Mail" mails the current activity to the account: its account's data
// and the appointment's day and time in the fragments, about the order.
TEST_P(OrderOutputsTest, TheActivityMailCarriesTheActivityAndTheAppointment)
{
    // Day and time are kept in two fields: RTARIH holds the day at midnight, and RSAAT supplies
    // the time. The mail must join them into "08.03.2024 14:30".
    db().exec(u"UPDATE GORUSMELER SET ACIKLAMA = 'Fiyat sorusu', GORUSULEN = 'Ayşe', RTARIH = :D, RSAAT = :T "
              "WHERE GORUSNO = 2"_s,
              {{u"D"_s, QDateTime(QDate(2024, 3, 8), QTime(0, 0))}, {u"T"_s, QDateTime(QDate(2024, 3, 8), QTime(14, 30))}});
    open(1);
    // Lists the order's one activity, number 2, and so makes it the current one that the mail is
    // about.
    form->Aktivite_Refresh();
    EXPECT_TRUE(composed([&] { form->activities().sbEmailEkleClick(); }, [](messaging::MailComposeDialog &dialog) {
        EXPECT_EQ(dialog.toEdit->text(), u"bir@example.com"_s);
        EXPECT_EQ(dialog.subjectEdit->text(), u"Sipariş (120.01)"_s);
        const QString body = dialog.bodyEdit->toPlainText();
        // Looks for fragments and not for the whole body, so the wording between them may change
        // without breaking the test.
        for (const QString &shown : {u"Aktivite (Müşteri)"_s, u"(120.01) Müşteri"_s, u"Fiyat sorusu"_s,
                                     u"08.03.2024 14:30"_s, u"Ayşe"_s, u"Ankara"_s})
            EXPECT_TRUE(body.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(body);
    }));
}

// A rate of the second slot changes only that currency's lines, and the
// order is totalled again.
TEST_P(OrderOutputsTest, TheRateUpdateChangesOnlyItsCurrencysLines)
{
    open(1);
    orders::OrderDocument &doc = form->document();
    // The seeded order has no total yet, so it is worked out once at the old rates to give a
    // figure to compare with.
    doc.sipHesapla();
    const double before = doc.sipm.fieldByName(u"GENTOP"_s).asFloat();
    // The second argument is the slot of USD. The zeros leave their currencies alone: EUR keeps 35
    // and TL keeps 1, as the list of rates below shows.
    form->activities().KurGuncelle(0, 32.5, 0, 0);
    // The new total is left in the header as an unsaved edit, and although the update touches
    // several lines, the cursor is back on the first.
    EXPECT_TRUE(doc.sipm.isEditing());
    EXPECT_EQ(doc.siph.recNo(), 1);
    QStringList rates;
    // The line totals are expected to follow the rate: 10 x 32.5 = 325 for the valve, while the
    // pumps stay at 100 and 175.
    for (doc.siph.first(); !doc.siph.eof(); doc.siph.next())
        rates << u"%1 %2 %3"_s.arg(doc.siph.fieldByName(u"DOVKOD"_s).asString())
                     .arg(doc.siph.fieldByName(u"DOVKUR"_s).asFloat())
                     .arg(doc.siph.fieldByName(u"TUTARTL"_s).asFloat());
    EXPECT_EQ(rates, (QStringList{u"TL 1 100"_s, u"USD 32.5 325"_s, u"EUR 35 175"_s}));
    // The valve's 10 USD now 25 TL more, before VAT.
    EXPECT_NEAR(doc.sipm.fieldByName(u"GENTOP"_s).asFloat() - before, 25 * 1.2, 0.005);
}

/// The selective print of order 1.
class SelectivePrintTest : public OrderOutputsTest
{
protected:
    // The window is not owned by the test; the fixture's TearDown deletes it.
    orders::Tfsiparis_secimli *openPrint()
    {
        orders::Tfsiparis_secimli *window = orders::siparis_secimliAc(session(), {.cFisTip = u"S"_s, .nFisNo = 1});
        EXPECT_EQ(window->windowTitle(), u"Sipariş Kalemleri Seçimli Form Basımı"_s);
        return window;
    }

    QStringList previewed(orders::Tfsiparis_secimli &window)
    {
        // Shows the preview and takes it away again, so a test can call this repeatedly and read
        // the pages of the latest one.
        window.tbIzleClick();
        return vexa::testing::pageTexts(vexa::testing::takePreview());
    }
};

// Ticks lines in three ways and follows them into qrySec(), the set that prints: none, the valve
// alone, then the whole order. With nothing ticked the header still prints, without lines.
TEST_P(SelectivePrintTest, OnlyTheTickedLinesPrintUnderTheHeader)
{
    orders::Tfsiparis_secimli *window = openPrint();
    EXPECT_EQ(window->edFName->text(), u"sip_form.vfl"_s);
    platform::QueryDataset &lines = window->qry();
    ASSERT_EQ(lines.recordCount(), 3);

    const QStringList none = previewed(*window);
    EXPECT_TRUE(none.contains(u"Müşteri"_s)) << qPrintable(none.join(u'|'));
    EXPECT_TRUE(none.contains(u"S-15"_s));
    EXPECT_FALSE(none.contains(u"POMPA"_s));
    EXPECT_TRUE(window->qrySec().isEmpty());

    lines.setRecNo(2);
    // TmpSec() switches the tick of the current line, here the second one, the valve.
    window->TmpSec();
    const QStringList valve = previewed(*window);
    EXPECT_TRUE(valve.contains(u"VANA"_s));
    EXPECT_FALSE(valve.contains(u"POMPA"_s));
    EXPECT_EQ(window->qrySec().recordCount(), 1);

    // The second call on the same line removes its tick, so the three lines counted next come from
    // the button alone. SorguAc_Sec() reads the ticked set again, since no preview does it here.
    window->TmpSec();
    window->ToolButton2Click();
    window->SorguAc_Sec();
    EXPECT_EQ(window->qrySec().recordCount(), 3);
    window->ToolButton1Click();
    window->SorguAc_Sec();
    EXPECT_TRUE(window->qrySec().isEmpty());
}

// Covers the two settings a user can get wrong in this window: the list of extra stock columns,
// and a template picked outside the template folder.
TEST_P(SelectivePrintTest, StockColumnsAreCheckedAndATemplateElsewhereIsMissing)
{
    // Set before the window opens. A column may be written with the "K." prefix or without it.
    setParameter(u"SIPSTSQL"_s, u"K.CINSI, RAFKODU"_s);
    orders::Tfsiparis_secimli *window = openPrint();
    EXPECT_TRUE(window->qry().findField(u"CINSI"_s));
    // Sets the list on the window itself to mix a valid column with a part that is none. The error
    // must name "1=1" alone, and it is caught by hand so that its text can be compared.
    window->cStokSql = u"CINSI, 1=1"_s;
    try {
        window->SorguAc();
        ADD_FAILURE() << "a part that is no stock column is refused";
    } catch (const platform::UserError &error) {
        EXPECT_EQ(error.text(), u"SIPSTSQL parametresinde stok kartı alanı olmayan bir bölüm var: 1=1"_s);
    }

    QFile elsewhere(m_dir.filePath(u"baska/baska.vfl"_s));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    // A valid layout, so the failure expected below comes from where the file lies and not from
    // its content.
    elsewhere.write("page A4\nband title 10\ntext 0 0 50 5 literal \"X\"\n");
    elsewhere.close();
    dialogs.answerPath(elsewhere.fileName());
    window->SpeedButton1Click();
    // Just the file name is kept and the folder the user picked is lost, which is why the print
    // then looks for baska.vfl in the template folder.
    EXPECT_EQ(window->edFName->text(), u"baska.vfl"_s);
    // Takes out the refused column list, so the error caught next can only be about the template.
    window->cStokSql.clear();
    try {
        window->tbIzleClick();
        ADD_FAILURE() << "the template is looked for in the template folder";
    } catch (const platform::UserError &error) {
        EXPECT_EQ(error.text(), printing::messages::LayoutNotFound);
    }
}

VEXA_INSTANTIATE_BACKENDS(OrderOutputsTest);
// The derived fixture is a suite of its own and needs its own instantiation; the tests written for
// the base fixture are not repeated under it.
VEXA_INSTANTIATE_BACKENDS(SelectivePrintTest);

} // namespace orderoutputs
} // namespace
