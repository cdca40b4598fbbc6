// The incoming e-invoice and e-waybill window offscreen, on both backends,
// at the fake integrator: its two lists with the keys of the stored
// documents, a document viewed into the draft, its save, the read receipt
// and the answers to a waiting invoice, each with what it logs.
#include "core/messages/messageservice.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/incoming/tfefgelen.h"
#include "edocuments/sendform/tfefatura.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/sendfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ReceivedKind;
using edocuments::TfEFGelen;

namespace {

// The row the invoice tests select. The view test expects one drafted line containing "=" and this
// value, so it has to agree with the UUID inside the invoice fixture, letter case included.
const QString Uuid = u"3F2C1A5E-7B4D-4E21-9C8A-1D2E3F4A5B6C"_s;

/// The integrator's list answer of `operation` holding `uuids`.
QByteArray uuidList(const QByteArray &operation, const QStringList &uuids)
{
    // The UUIDs go in unescaped, so a test value may hold quotes but no "<" or "&". For the
    // operation GetX and U-1, U-2 the answer is
    // <GetXResult><string>U-1</string><string>U-2</string></GetXResult>; no UUIDs give an element
    // without children.
    QByteArray items;
    for (const QString &uuid : uuids)
        items += "<string>" + uuid.toUtf8() + "</string>";
    return "<" + operation + "Result>" + items + "</" + operation + "Result>";
}

// Runs the window against a scripted integrator and scripted dialogs. A test puts the integrator's
// answer and the replies to the questions in place first, then calls the window's method, then
// compares the texts shown, the requests sent and the log rows.
class IncomingForm : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first because session() and folder() are used below. A skip raised
        // inside it only leaves the base's own SetUp, so it has to be asked for again here before
        // anything touches the session.
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serve(session().installation());
        // The folder handed to the windows for the XML copies. Storing a copy does not create a
        // missing folder but fails, so it has to exist before a save.
        QDir(folder()).mkpath(u"gelen"_s);
    }

    void TearDown() override
    {
        // The windows work on the session, so they go before the base class takes down its part.
        // gtest calls this after a skipped SetUp too, when there is no window to delete.
        vexa::testing::deleteWindows<TfEFGelen, edocuments::Tfefatura, invoicing::Tfirsaliye>();
        SendFixture::TearDown();
    }

    // Both kinds open the same window class through their own function. Opening fetches nothing; a
    // test that needs rows goes through listed() or waiting().
    TfEFGelen *open(ReceivedKind kind)
    {
        const edocuments::IncomingOpening opening{.cXMLPathG = QDir(folder()).filePath(u"gelen"_s)};
        return kind == ReceivedKind::Invoice ? edocuments::EFGelenAc(session(), opening)
                                             : edocuments::EIGelenAc(session(), opening);
    }

    /// The window with `uuids` fetched as its unread list.
    TfEFGelen *listed(ReceivedKind kind, const QStringList &uuids)
    {
        // The name serves twice, as the request to be answered and as the stem of the result
        // element, so it must be the one the window of this kind sends.
        const QByteArray operation =
            kind == ReceivedKind::Invoice ? "GetUnReadInvoiceUUIdList" : "GetUnReadDespatchUUIdList";
        // Has to be set before the fetch two lines down, which sends the request at once.
        integrator.answer(operation, uuidList(operation, uuids));
        TfEFGelen *form = open(kind);
        // False keeps the fetch from reporting that it has finished, so no such text mixes with
        // those a test compares. The second argument is the key the cursor should go to; with 0 it
        // ends on row 1.
        form->Okunmayan_Faturalar(false, 0);
        return form;
    }

    /// The window with `uuids` fetched as its waiting list.
    TfEFGelen *waiting(ReceivedKind kind, const QStringList &uuids)
    {
        // The waiting list has operations of its own, so a test can give the two lists of one
        // window different rows.
        const QByteArray operation =
            kind == ReceivedKind::Invoice ? "GetWaitApproveInvoiceUUIdList" : "GetWaitApproveDespatchUUIdList";
        integrator.answer(operation, uuidList(operation, uuids));
        TfEFGelen *form = open(kind);
        form->Onay_Bekleyenler(false, 0);
        return form;
    }

    void storeInvoice(double fisno, const QString &uuid)
    {
        // Account and date are fixed because the expected rows spell them out: key 501 with U-2
        // shows as "U-2|501|120|2024-03-04" in the unread list.
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, EFATUUID) VALUES (:FISNO, 'Alış', :TARIH, '120', :UUID)"_s,
                  {{u"FISNO"_s, fisno}, {u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 4))}, {u"UUID"_s, uuid}});
    }

    void storeWaybill(double fisno, const QString &uuid)
    {
        // Account and date differ from those of storeInvoice(), so a row filled from the wrong
        // table would show in the comparison.
        db().exec(u"INSERT INTO IRSM (FISNO, FISTURU, TARIH, KODU, EIRSUUID) VALUES (:FISNO, 'Alış', :TARIH, 'IHR', :UUID)"_s,
                  {{u"FISNO"_s, fisno}, {u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 2))}, {u"UUID"_s, uuid}});
    }

    // Turns a list into one text per row, its columns joined by "|", so that a whole list compares
    // in one step and an empty column stays visible.
    static QStringList listRows(platform::MemoryDataset &list)
    {
        QStringList out;
        // The unread list has a date as its fourth column and the waiting list has none, so column
        // 3 may be read only when the field exists. A row without a stored document gives "U-3|||"
        // in the first and "U-3||" in the second.
        const bool dated = list.findField(u"TARIH"_s) != nullptr;
        // Records count from 1, columns from 0.
        for (int r = 1; r <= list.recordCount(); ++r) {
            QString row = list.valueAt(r, 0).toString() + u'|' + list.valueAt(r, 1).toString() + u'|'
                          + list.valueAt(r, 2).toString();
            if (dated)
                row += u'|' + list.valueAt(r, 3).toDate().toString(Qt::ISODate);
            out << row;
        }
        return out;
    }

    // Moves the cursor as a user's click on the row would; the window's actions work on the row
    // under it.
    static void select(platform::MemoryDataset &list, const QString &uuid)
    {
        for (int r = 1; r <= list.recordCount(); ++r)
            if (list.valueAt(r, 0).toString() == uuid) {
                list.setRecNo(r);
                return;
            }
        // Does not end the test: the cursor stays where it was, and the steps after it then act on
        // another row. The first failure reported is the one to read.
        ADD_FAILURE() << "not listed: " << qPrintable(uuid);
    }

    QStringList logRows()
    {
        // Each row comes back as one text, for example "STKFIS|210|OKUNDU ONAYI GÖNDERİLDİ|501":
        // table, code, words and document key. Ordering by REFNO keeps the comparison independent
        // of the backend's own row order.
        return rows(u"SELECT DOSYA, ONAYKOD, ACIKLAMA, FISNO FROM KAYITONAYEF ORDER BY REFNO"_s);
    }

    /// A received document of the tests, as the content operation answers
    /// it: its document element inside the result.
    static QByteArray received(const QString &file, const QByteArray &root, const QByteArray &operation)
    {
        QFile source(vexa::testing::testPath("testSourceDir") + file);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << qPrintable(source.fileName());
        QByteArray xml = source.readAll();
        // Drops what stands before the document element. An XML declaration is allowed only at the
        // very start of a text, so it may not go along inside the result element.
        xml = xml.mid(xml.indexOf(QByteArray("<" + root)));
        return "<" + operation + "Result>" + xml + "</" + operation + "Result>";
    }
    static QByteArray receivedInvoice()
    {
        return received(u"/fixtures/temelfatura.xml"_s, "Invoice", "ReceiveInvoiceContent");
    }
    static QByteArray receivedWaybill()
    {
        return received(u"/incoming/golden/gelenirsaliye.xml"_s, "DespatchAdvice", "ReceiveDespatchContent");
    }

    // This and the dialogs are destroyed only after TearDown has deleted the windows, so no window
    // outlives what it talks to.
    vexa::testing::FakeIntegrator integrator;
    framework::ScriptedDialogs dialogs;
};

// Each listed UUID shows the key, account and date of the document stored
// with it in its window's table, the others nothing; a UUID that would
// break out of its statement is only a value. The cursor goes to the key
// asked for, or to the last row when none has it.
TEST_P(IncomingForm, TheListsShowTheKeysOfTheStoredDocumentsBesideTheirUuids)
{
    // U-2 exists only as an invoice and U-3 only as a waybill. Each window must therefore fill one
    // of the two rows and leave the other blank, which shows that it looks in its own table.
    storeInvoice(501, u"U-2"_s);
    storeWaybill(601, u"U-3"_s);
    // Pasted between quotes this would read 'U-1' OR '1'='1' and match whatever is stored, giving
    // the first row a key. As a value it matches no document, so the row stays blank behind its
    // UUID.
    const QString hostile = u"U-1' OR '1'='1"_s;
    const QStringList uuids{hostile, u"U-2"_s, u"U-3"_s};
    const struct
    {
        ReceivedKind kind;
        QStringList unread;
        QStringList waiting;
        double key;
    } cases[] = {
        {ReceivedKind::Invoice,
         {hostile + u"|||"_s, u"U-2|501|120|2024-03-04"_s, u"U-3|||"_s},
         {hostile + u"||"_s, u"U-2|501|120"_s, u"U-3||"_s},
         501},
        {ReceivedKind::Waybill,
         {hostile + u"|||"_s, u"U-2|||"_s, u"U-3|601|IHR|2024-03-02"_s},
         {hostile + u"||"_s, u"U-2||"_s, u"U-3|601|IHR"_s},
         601},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind == ReceivedKind::Invoice ? "invoices" : "waybills");
        TfEFGelen *form = listed(c.kind, uuids);
        EXPECT_EQ(listRows(form->dxFt()), c.unread);
        // listed() asks for key 0, and the cursor is on the first row.
        EXPECT_EQ(form->dxFt().recNo(), 1);
        messages.clear();
        form->Okunmayan_Faturalar(true, c.key);
        // The comparison adds 0 or 1: invoices expect row 2, where U-2 has key 501, and waybills
        // row 3, where U-3 has key 601.
        EXPECT_EQ(form->dxFt().recNo(), 2 + (c.kind == ReceivedKind::Waybill));
        // True as the first argument makes the fetch report its end; the calls with false in this
        // test leave no text behind.
        EXPECT_EQ(messages.takeTexts(), QStringList{u"Listeleme işlemi tamamlandı."_s});
        form->Okunmayan_Faturalar(false, 999);
        EXPECT_EQ(form->dxFt().recNo(), 3) << "no row of the key: the last";

        const QByteArray operation =
            c.kind == ReceivedKind::Invoice ? "GetWaitApproveInvoiceUUIdList" : "GetWaitApproveDespatchUUIdList";
        // The window is still open with its unread rows; the second list is filled beside them by
        // its own request.
        integrator.answer(operation, uuidList(operation, uuids));
        form->Onay_Bekleyenler(false, c.key);
        EXPECT_EQ(listRows(form->dxOnay()), c.waiting);
        EXPECT_EQ(form->dxOnay().recNo(), 2 + (c.kind == ReceivedKind::Waybill));
        EXPECT_TRUE(messages.takeTexts().isEmpty());
        form->close();
    }
}

// The list answer is ready, yet the login fails first: one message is shown, the list stays empty
// and the request for the UUIDs is never sent.
TEST_P(IncomingForm, ARefusedLoginLeavesTheListEmptyAndSaysSo)
{
    integrator.refuseLogins(true);
    TfEFGelen *form = listed(ReceivedKind::Invoice, {u"U-1"_s});
    EXPECT_TRUE(form->dxFt().isEmpty());
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Bağlantı yapılamadı"_s});
    EXPECT_TRUE(integrator.bodies("GetUnReadInvoiceUUIdList").isEmpty());
}

// The two windows are one design; these are the points where they differ.
TEST_P(IncomingForm, EachWindowHasItsWordingKindsAndAnswers)
{
    // The texts are compared to the character, the two blanks at the end of the titles included.
    // The last member says whether the accept and reject buttons are shown.
    const struct
    {
        ReceivedKind kind;
        QString title;
        QStringList pages;
        QStringList kinds;
        QString note;
        bool answers;
    } cases[] = {
        {ReceivedKind::Invoice,
         u"Gelen Fatura İşlemleri (Alış Faturaları)  "_s,
         {u"Okunmayan Faturalar"_s, u"Onay Bekleyen Faturalar"_s},
         {u"Alış"_s, u"İade alınan"_s, u"Gider Faturası"_s},
         u"ÖNEMLİ NOT: Gelen faturaları \"Kaydet\" işlemi yapıldıktan sonra"_s,
         true},
        {ReceivedKind::Waybill,
         u"Gelen İrsaliye İşlemleri (Alış İrsaliyeleri)  "_s,
         {u"Okunmayan İrsaliyeler"_s, u"Onay Bekleyen İrsaliyeler"_s},
         {u"Alış"_s, u"İade alınan"_s},
         u"ÖNEMLİ NOT: Gelen irsaliyeleriı \"Kaydet\" işlemi yapıldıktan sonra"_s,
         false},
    };
    // Set before the windows open, because the depot box is expected to hold this value straight
    // after opening.
    setParameter(u"STK_DEPO"_s, u"D1"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TfEFGelen *form = open(c.kind);
        EXPECT_EQ(form->windowTitle(), c.title);
        EXPECT_EQ((QStringList{form->cxPg()->tabText(0), form->cxPg()->tabText(1)}), c.pages);
        EXPECT_EQ(form->cxPg()->currentIndex(), 0);
        QStringList kinds;
        for (int i = 0; i < form->edTur()->count(); ++i)
            kinds << form->edTur()->itemText(i);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(form->edTur()->currentText(), u"Alış"_s);
        EXPECT_EQ(form->edDepo()->text(), u"D1"_s);
        EXPECT_FALSE(form->edVno()->isEnabled());
        EXPECT_TRUE(form->Memo2()->toPlainText().startsWith(c.note));
        EXPECT_EQ(form->tbOnay->isVisible(), c.answers);
        EXPECT_EQ(form->tbRed->isVisible(), c.answers);
        // Holds for both windows only because nothing earlier in this test fetches; the part that
        // needs a list therefore comes after the loop.
        EXPECT_TRUE(integrator.requests().isEmpty()) << "nothing fetched on opening";
        form->close();
    }

    // Even called, the waybill window answers nothing.
    storeWaybill(601, u"U-3"_s);
    // The waybill is stored and a "Yes" is waiting, so neither a missing key nor a refused
    // question can be the reason that nothing is sent. Only the kind of the window is left, and it
    // stops before asking.
    TfEFGelen *form = waiting(ReceivedKind::Waybill, {u"U-3"_s});
    messages.answer(core::mesajSonucu::Evet);
    form->Fatura_Onay();
    form->Fatura_Red();
    EXPECT_TRUE(integrator.bodies("SetInvoiceResponse").isEmpty());
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

// The receipt asks first; a saved document's receipt is logged (210) and
// the list fetched again on its key; an unsaved one's, after the question
// "kaydedilmemiştir", is sent but logged nowhere.
TEST_P(IncomingForm, AReadReceiptIsLoggedForASavedDocumentOnly)
{
    // Follows the UUID in the question, hence the line break at its start.
    const QString second = u"\r\nReferans numaralı fatura için okundu onayı gönderilecektir. Devam?"_s;
    const QByteArray done = "<ReceiveInvoiceContentDoneResult>true</ReceiveInvoiceContentDoneResult>";
    const QByteArray notDone = "<ReceiveInvoiceContentDoneResult>false</ReceiveInvoiceContentDoneResult>";
    const QByteArray unreadable = "<ReceiveInvoiceContentDoneResult>evet</ReceiveInvoiceContentDoneResult>";
    // The answers stand in the order of the questions. For an unsaved invoice the first "Yes"
    // passes "kaydedilmemiştir" and the second sends the receipt; a single "No" there ends it
    // before the second question. The receipts count requests sent, so it is 1 even when the
    // integrator refuses or its answer cannot be read, while the log stays empty.
    const struct
    {
        const char *name;
        QString uuid;
        QList<int> answers;
        QByteArray result;
        QStringList texts;
        int receipts;
        QStringList log;
    } cases[] = {
        {"a saved invoice", u"U-2"_s, {core::mesajSonucu::Evet}, done,
         {u"U-2"_s + second, u"Okundu onayı gönderildi"_s}, 1, {u"STKFIS|210|OKUNDU ONAYI GÖNDERİLDİ|501"_s}},
        {"an unsaved one", u"U-1"_s, {core::mesajSonucu::Evet, core::mesajSonucu::Evet}, done,
         {u"Fatura kaydedilmemiştir. Devam?"_s, u"U-1"_s + second, u"Okundu onayı gönderildi"_s}, 1, {}},
        {"an unsaved one not to go", u"U-1"_s, {core::mesajSonucu::Hayir}, done,
         {u"Fatura kaydedilmemiştir. Devam?"_s}, 0, {}},
        {"a saved one not to go", u"U-2"_s, {core::mesajSonucu::Hayir}, done, {u"U-2"_s + second}, 0, {}},
        {"a receipt refused", u"U-2"_s, {core::mesajSonucu::Evet}, notDone,
         {u"U-2"_s + second, u"Okundu onayı gönderilemedi"_s}, 1, {}},
        {"an answer that does not read", u"U-2"_s, {core::mesajSonucu::Evet}, unreadable,
         {u"U-2"_s + second, u"Fatura okundu onayı işleminde hata oluştu."_s
                                 + edocuments::services::messages::UnreadableAnswer
                                 + u"ReceiveInvoiceContentDoneResult"_s},
         1, {}},
    };
    // U-1 is left out on purpose: it is the unsaved invoice of the cases.
    storeInvoice(501, u"U-2"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and each compares the whole log.
        db().exec(u"DELETE FROM KAYITONAYEF"_s);
        TfEFGelen *form = listed(ReceivedKind::Invoice, {u"U-1"_s, u"U-2"_s});
        select(form->dxFt(), c.uuid);
        integrator.answer("ReceiveInvoiceContentDone", c.result);
        // The integrator keeps the requests of the earlier cases, so this case is measured from
        // the counts before its click.
        const qsizetype sent = integrator.bodies("ReceiveInvoiceContentDone").size();
        const qsizetype fetched = integrator.bodies("GetUnReadInvoiceUUIdList").size();
        messages.clear();
        for (int answer : c.answers)
            messages.answer(answer);
        form->cxButton3Click();
        EXPECT_EQ(messages.takeTexts(), c.texts);
        // Leaves only the requests sent by this click.
        const QByteArrayList receipts = integrator.bodies("ReceiveInvoiceContentDone").mid(sent);
        ASSERT_EQ(receipts.size(), c.receipts);
        if (!receipts.isEmpty()) {
            EXPECT_TRUE(receipts[0].contains(QByteArray("<UUID>" + c.uuid.toUtf8() + "</UUID>"))) << receipts[0].constData();
        }
        EXPECT_EQ(logRows(), c.log);
        // Only a receipt that went through fetches the list again. The flag then counts as 1 in
        // the sum, so a refusal, a "No" or an unreadable answer must leave the count as it was.
        const bool again = c.texts.last() == u"Okundu onayı gönderildi"_s;
        EXPECT_EQ(integrator.bodies("GetUnReadInvoiceUUIdList").size(), fetched + again);
        if (again) {
            // A saved invoice is found again by its key. U-1 has no key to look for, and the
            // cursor ends on the first row, which is U-1 itself.
            EXPECT_EQ(form->dxFt().fieldByName(u"GUID"_s).asString(), c.uuid == u"U-2"_s ? u"U-2"_s : u"U-1"_s);
        }
        form->close();
    }
}

// The waybill window sends its own operation, and the log row names IRSM with key 601. The list
// has a single row, so no row needs to be selected first.
TEST_P(IncomingForm, AWaybillsReceiptIsLoggedOnTheWaybill)
{
    storeWaybill(601, u"U-3"_s);
    integrator.answer("ReceiveDespatchContentDone", "<ReceiveDespatchContentDoneResult>true</ReceiveDespatchContentDoneResult>");
    TfEFGelen *form = listed(ReceivedKind::Waybill, {u"U-3"_s});
    messages.answer(core::mesajSonucu::Evet);
    form->cxButton3Click();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{u"U-3\r\nReferans numaralı irsaliye için okundu onayı gönderilecektir. Devam?"_s,
                           u"Okundu onayı gönderildi"_s}));
    EXPECT_EQ(integrator.bodies("ReceiveDespatchContentDone").size(), 1);
    EXPECT_EQ(logRows(), QStringList{u"IRSM|210|OKUNDU ONAYI GÖNDERİLDİ|601"_s});
}

// Accepting sends an empty note and logs 220, rejecting sends the reason
// with "Rejectted" and logs 230; an unsaved invoice, a "No", a cancelled or
// blank reason send nothing.
TEST_P(IncomingForm, AWaitingInvoiceIsAnsweredOnlyWhenSavedAndWithAReasonToReject)
{
    // The integrator can answer the request and still report that the operation was not completed;
    // such an answer leads to a failure text, no log row and no new fetch.
    const QByteArray completed = "<SetInvoiceResponseResult><OperationResult><OperationCompleted>true</OperationCompleted>"
                                 "<Code>0</Code></OperationResult></SetInvoiceResponseResult>";
    const QByteArray refused = "<SetInvoiceResponseResult><OperationResult><OperationCompleted>false</OperationCompleted>"
                               "<Code>-1</Code></OperationResult></SetInvoiceResponseResult>";
    const QString accept = u"U-2\r\nSeçili olan fatura için onay gönderilecektir. Devam?"_s;
    const QString reject = u"U-2\r\nSeçili olan fatura için red cevabı gönderilecektir. Devam?"_s;
    const struct
    {
        const char *name;
        bool rejecting;
        QString uuid;
        int answer;
        // No value means the input box was cancelled, which ends the action silently; a value of
        // blanks is told "Açıklama giriniz". The leading blank of " Fiyat hatalı" is expected in
        // the request, so the reason goes out as typed.
        std::optional<QString> reason;
        QByteArray result;
        QStringList texts;
        // A piece the request must contain, not the whole of it; empty means that no request may
        // go out.
        QByteArray sent;
        QStringList log;
    } cases[] = {
        {"accepted", false, u"U-2"_s, core::mesajSonucu::Evet, {}, completed,
         {accept, u"Fatura onayı gönderildi"_s},
         "<InvoiceUUID>U-2</InvoiceUUID><InvoiceResponseCode>Accepted</InvoiceResponseCode><InvoiceResponseNote/>"
         "<IsDirectSend>true</IsDirectSend>",
         {u"STKFIS|220|FATURA ONAYI GÖNDERİLDİ|501"_s}},
        {"rejected", true, u"U-2"_s, core::mesajSonucu::Evet, u" Fiyat hatalı"_s, completed,
         {reject, u"Fatura red cevabı gönderildi"_s},
         "<InvoiceUUID>U-2</InvoiceUUID><InvoiceResponseCode>Rejectted</InvoiceResponseCode>"
         "<InvoiceResponseNote> Fiyat hatalı</InvoiceResponseNote><IsDirectSend>true</IsDirectSend>",
         {u"STKFIS|230|FATURA RED CEVABI GÖNDERİLDİ|501"_s}},
        {"acceptance not completed", false, u"U-2"_s, core::mesajSonucu::Evet, {}, refused,
         {accept, u"Onay işlemi başarılı olmadı"_s}, "<InvoiceResponseCode>Accepted</InvoiceResponseCode>", {}},
        {"rejection not completed", true, u"U-2"_s, core::mesajSonucu::Evet, u"Geç"_s, refused,
         {reject, u"Red işlemi başarılı olmadı"_s}, "<InvoiceResponseCode>Rejectted</InvoiceResponseCode>", {}},
        {"accepting unsaved", false, u"U-1"_s, core::mesajSonucu::Evet, {}, completed, {u"Fatura kaydedilmemiş"_s}, {}, {}},
        {"rejecting unsaved", true, u"U-1"_s, core::mesajSonucu::Evet, u"Geç"_s, completed,
         {u"Fatura kaydedilmemiş"_s}, {}, {}},
        {"not accepted", false, u"U-2"_s, core::mesajSonucu::Hayir, {}, completed, {accept}, {}, {}},
        {"a blank reason", true, u"U-2"_s, core::mesajSonucu::Evet, u"   "_s, completed,
         {reject, u"Açıklama giriniz"_s}, {}, {}},
        {"the reason cancelled", true, u"U-2"_s, core::mesajSonucu::Evet, std::nullopt, completed, {reject}, {}, {}},
    };
    storeInvoice(501, u"U-2"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(u"DELETE FROM KAYITONAYEF"_s);
        TfEFGelen *form = waiting(ReceivedKind::Invoice, {u"U-1"_s, u"U-2"_s});
        select(form->dxOnay(), c.uuid);
        integrator.answer("SetInvoiceResponse", c.result);
        const qsizetype sent = integrator.bodies("SetInvoiceResponse").size();
        const qsizetype fetched = integrator.bodies("GetWaitApproveInvoiceUUIdList").size();
        // The dialogs, like the integrator, remember the earlier cases, so the boxes opened are
        // counted from here.
        const qsizetype asked = dialogs.inputs().size();
        messages.clear();
        messages.answer(c.answer);
        // The reason is asked for only after the invoice proved to be saved and the question was
        // answered with "Yes". For U-1 the box must not open, so no reply is prepared and the
        // count below must not move.
        const bool asks = c.rejecting && c.uuid == u"U-2"_s && c.answer == core::mesajSonucu::Evet;
        if (asks)
            dialogs.answerInput(c.reason);
        if (c.rejecting) {
            form->Fatura_Red();
        } else {
            form->Fatura_Onay();
        }
        EXPECT_EQ(messages.takeTexts(), c.texts);
        const QByteArrayList answers = integrator.bodies("SetInvoiceResponse").mid(sent);
        ASSERT_EQ(answers.size(), c.sent.isEmpty() ? 0 : 1);
        if (!answers.isEmpty()) {
            EXPECT_TRUE(answers[0].contains(c.sent)) << answers[0].constData();
        }
        EXPECT_EQ(logRows(), c.log);
        // Fatal, because the lines after it read the last box, which would otherwise be missing or
        // belong to an earlier case.
        ASSERT_EQ(dialogs.inputs().size(), asked + asks);
        if (asks) {
            EXPECT_EQ(dialogs.inputs().last().caption, u"Fatura Red"_s);
            EXPECT_EQ(dialogs.inputs().last().prompt, u"Açıklama giriniz"_s);
            EXPECT_TRUE(dialogs.inputs().last().value.isEmpty()) << "the reason starts empty";
        }
        // A log row and a new fetch go together: an answer that was not sent or not completed
        // changes neither.
        const bool again = !c.log.isEmpty();
        EXPECT_EQ(integrator.bodies("GetWaitApproveInvoiceUUIdList").size(), fetched + again);
        if (again) {
            EXPECT_EQ(form->dxOnay().fieldByName(u"FISNO"_s).asFloat(), 501) << "the cursor on the answered invoice";
        }
        form->close();
    }
}

// Five actions, five equal texts: view, save and receipt work on the unread list, accept and
// reject on the waiting one. Both lists are fetched empty first, and each action must stop before
// it asks or sends anything.
TEST_P(IncomingForm, TheActionsOnARowSayWhenTheListIsEmpty)
{
    integrator.answer("GetWaitApproveInvoiceUUIdList", "<GetWaitApproveInvoiceUUIdListResult/>");
    TfEFGelen *form = listed(ReceivedKind::Invoice, {});
    form->Onay_Bekleyenler(false, 0);
    messages.clear();
    form->cxButton2Click();
    form->cxButton1Click();
    form->cxButton3Click();
    form->Fatura_Onay();
    form->Fatura_Red();
    EXPECT_EQ(messages.takeTexts(), QStringList(5, u"Listede kayıt yok"_s));
    EXPECT_TRUE(integrator.bodies("ReceiveInvoiceContent").isEmpty());
}

// Viewing reads the row's document into the draft: its lines in Memo1, the
// header and lines in the two grids, the supplier's tax number; a document
// declaring a DTD is refused with the window's words before the reason.
TEST_P(IncomingForm, AViewFillsTheDocumentLinesAndTheDraftGrids)
{
    integrator.answer("ReceiveInvoiceContent", receivedInvoice());
    // U-0 stands before the wanted row, so a view that took the first row instead of the selected
    // one would ask for the wrong UUID.
    TfEFGelen *form = listed(ReceivedKind::Invoice, {u"U-0"_s, Uuid});
    select(form->dxFt(), Uuid);
    messages.clear();
    form->cxButton2Click();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(form->lblUuid()->text(), Uuid);
    const QByteArrayList asked = integrator.bodies("ReceiveInvoiceContent");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QByteArray("<UUID>" + Uuid.toUtf8() + "</UUID>")));
    const QStringList lines = form->Memo1()->toPlainText().split(u'\n');
    EXPECT_EQ(lines, form->draft().documentLines);
    EXPECT_GT(lines.size(), 20);
    // Rebuilds the bare document from the wrapped answer to work out the expected lines. The
    // search for "<Invoice" passes over "<ReceiveInvoiceContentResult>", where the bracket is
    // followed by another word, and the closing tag is cut off by its length.
    QByteArray document = receivedInvoice();
    document = document.mid(document.indexOf("<Invoice"));
    document.chop(int(qstrlen("</ReceiveInvoiceContentResult>")));
    EXPECT_EQ(lines, edocuments::receivedDocumentLines(ReceivedKind::Invoice, document));
    EXPECT_EQ(lines.filter(u"=" + Uuid).size(), 1) << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(form->edVno()->text(), u"1234567890"_s);
    EXPECT_FALSE(form->lblYeni()->text().isEmpty());
    EXPECT_EQ(form->edKodu()->text(), form->draft().accountCode);
    ASSERT_TRUE(form->cxGrid2()->level());
    EXPECT_EQ(form->cxGrid2()->level()->dataset().recordCount(), 1);
    ASSERT_TRUE(form->cxGrid3()->level());
    EXPECT_EQ(form->cxGrid3()->level()->dataset().recordCount(), 1);
    EXPECT_GE(form->cxGrid3()->level()->findColumn(u"STOKKOD"_s), 0) << "the lines' design";
    EXPECT_GE(form->cxGrid2()->level()->findColumn(u"EVRAKNO"_s), 0) << "the header's design";
    EXPECT_TRUE(integrator.bodies("ReceiveInvoiceContentDone").isEmpty()) << "viewing marks nothing read";

    QByteArray withDtd = receivedInvoice();
    // The blank after the name limits the replacement to an element called exactly Invoice; names
    // that merely begin so, such as InvoiceLine, stay as they are.
    withDtd.replace("<Invoice ", "<!DOCTYPE Invoice [<!ENTITY x \"y\">]><Invoice ");
    integrator.answer("ReceiveInvoiceContent", withDtd);
    // The same window still holds the draft of the first view, so the empty text and grids below
    // show that a failed view also clears the one before.
    form->cxButton2Click();
    const QStringList texts = messages.takeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(u"Fatura inceleme işleminde hata oluştu."_s)) << qPrintable(texts[0]);
    EXPECT_GT(texts[0].size(), u"Fatura inceleme işleminde hata oluştu."_s.size()) << "the reason follows";
    EXPECT_TRUE(form->Memo1()->toPlainText().isEmpty());
    EXPECT_EQ(form->cxGrid2()->level()->dataset().recordCount(), 0) << "no draft of the document before";
    EXPECT_EQ(form->cxGrid3()->level()->dataset().recordCount(), 0);
}

// Saving stores the draft with the row's UUID, fetches the list again with
// the cursor on the new key, keeps a copy named by the UUID and tells the
// document's number; a copy that cannot be written is told as such, and
// the document stays reported as created.
TEST_P(IncomingForm, ASaveStoresTheDocumentAndTheListRowShowsItsKey)
{
    const struct
    {
        const char *name;
        bool copied;
    } cases[] = {{"the copy kept", true}, {"no folder for the copy", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases save the same UUID. With the first case's header still stored, the second
        // would be refused as already saved.
        db().exec(u"DELETE FROM STOKHAR"_s);
        db().exec(u"DELETE FROM STKFIS"_s);
        db().exec(u"DELETE FROM KAYITONAYEF"_s);
        integrator.answer("ReceiveInvoiceContent", receivedInvoice());
        TfEFGelen *form = listed(ReceivedKind::Invoice, {u"U-0"_s, Uuid});
        if (!c.copied) {
            // A file where the folder should be: no copy can go there.
            form->cXMLPathG = QDir(folder()).filePath(u"dosya"_s);
            QFile blocker(form->cXMLPathG);
            // Opening for writing creates the file, and it stays on disk after the object is gone,
            // so the path is taken when the save tries to put its copy there.
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        select(form->dxFt(), Uuid);
        // Has to come before the save, which refuses a draft whose UUID is not that of the
        // selected row.
        form->cxButton2Click();
        // Typed after the view, which fills the account box itself. The stored row is later
        // compared with 120 and D1, so it must take what the boxes hold at saving.
        form->edKodu()->setText(u"120"_s);
        form->edDepo()->setText(u"D1"_s);
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        form->cxButton1Click();
        const QStringList texts = messages.takeTexts();
        // The question and the closing notice come in both cases; the failed copy adds its own
        // text between them, which makes three.
        ASSERT_EQ(texts.size(), c.copied ? 2 : 3) << qPrintable(texts.join(u'\n'));
        EXPECT_EQ(texts[0], u"3F2C1A5E-7B4D-4E21-9C8A-1D2E3F4A5B6C\nReferans numaralı fatura <Alış> olarak kaydedilecektir. Devam?"_s);
        EXPECT_EQ(texts.last(), u"Oluşan faturayı kaydediniz. Evrak No: VXA2024000000001"_s);

        const QStringList stored = rows(u"SELECT FISNO, KODU, DEPOKOD FROM STKFIS WHERE EFATUUID = :UUID"_s, {{u"UUID"_s, Uuid}});
        ASSERT_EQ(stored.size(), 1);
        // A stored row reads key|120|D1: the part before the first bar is the new key, the rest
        // the values typed above.
        const QString key = stored[0].section(u'|', 0, 0);
        EXPECT_EQ(stored[0].section(u'|', 1), u"120|D1"_s);
        EXPECT_EQ(form->dxFt().fieldByName(u"GUID"_s).asString(), Uuid) << "the cursor on the saved row";
        EXPECT_EQ(form->dxFt().fieldByName(u"FISNO"_s).asString(), key);
        EXPECT_EQ(form->dxFt().fieldByName(u"KODU"_s).asString(), u"120"_s);
        EXPECT_EQ(logRows(), QStringList{u"STKFIS|200|FATURA ALINDI|"_s + key});
        EXPECT_TRUE(integrator.bodies("ReceiveInvoiceContentDone").isEmpty()) << "saving sends no receipt";
        // Also shows that the failed case leaves no copy in the usual folder, which depends on the
        // removal of the first case's file two lines down.
        EXPECT_EQ(QFile::exists(QDir(folder()).filePath(u"gelen/"_s + Uuid + u".xml"_s)), c.copied);
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(u"gelen/VXA2024000000001.xml"_s)));
        QFile::remove(QDir(folder()).filePath(u"gelen/"_s + Uuid + u".xml"_s));

        EXPECT_TRUE(vexa::testing::windowsOf<invoicing::Tfirsaliye>().isEmpty()) << "an invoice opens no form";

        messages.clear();
        // The row now carries the key of the stored invoice, so the save stops before its question
        // and needs no prepared answer.
        form->cxButton1Click();
        EXPECT_EQ(messages.takeTexts(), QStringList{u"Fatura daha önce kaydedilmiş"_s});
        form->close();
    }
}

// A saved waybill is stored with its lines on the new header and opens in
// the waybill form on its key, for the user to save it there.
TEST_P(IncomingForm, ASavedWaybillOpensInTheWaybillForm)
{
    const QString uuid = u"0B1C2D3E-4F50-4172-8394-A5B6C7D8E9F0"_s;
    grant(u"M_IRSALIYE"_s, {u"UPD"_s});
    integrator.answer("ReceiveDespatchContent", receivedWaybill());
    TfEFGelen *form = listed(ReceivedKind::Waybill, {uuid});
    form->cxButton2Click();
    // The save depends on a draft that was read, so the test ends here if the view failed and
    // prints the window's last message as the reason.
    ASSERT_TRUE(form->draft().isRead()) << qPrintable(messages.lastText());
    form->edKodu()->setText(u"120"_s);
    form->edDepo()->setText(u"D1"_s);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    form->cxButton1Click();
    const QStringList texts = messages.takeTexts();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join(u'\n'));
    EXPECT_EQ(texts[0], uuid + u"\nReferans numaralı irsaliye <Alış> olarak kaydedilecektir. Devam?"_s);
    EXPECT_EQ(texts[1], u"Oluşan irsaliyeyi kaydediniz. Evrak No: NKL2025000000042"_s);
    const QStringList stored = rows(u"SELECT FISNO FROM IRSM WHERE EIRSUUID = :UUID"_s, {{u"UUID"_s, uuid}});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(form->dxFt().fieldByName(u"FISNO"_s).asString(), stored[0]);
    EXPECT_EQ(logRows(), QStringList{u"IRSM|200|İRSALİYE ALINDI|"_s + stored[0]});
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"gelen/"_s + uuid + u".xml"_s)));
    auto *waybill = vexa::testing::shownWindow<invoicing::Tfirsaliye>();
    ASSERT_NE(waybill, nullptr);
    EXPECT_EQ(waybill->cFisTuru, u"Alış"_s);
    // Written out without decimals to compare with the key as text; the default format keeps six
    // digits and would turn 1234567 into 1.23457e+06.
    EXPECT_EQ(QString::number(waybill->document().header.fieldByName(u"FISNO"_s).asFloat(), 'f', 0), stored[0]);
}

// Follows the button from the send form: one window opens, it is the invoice one, and its copy
// folder is "gelen" below the session's folder, worked out by the form and not passed in by the
// test.
TEST_P(IncomingForm, TheSendFormsIncomingButtonOpensTheInvoiceWindowOnItsFolder)
{
    edocuments::Tfefatura *sendForm = edocuments::efaturaAc(session(), {.cVergiNo = u"X"_s});
    ASSERT_TRUE(sendForm) << qPrintable(messages.lastText());
    sendForm->tbGelen->trigger();
    const QList<TfEFGelen *> opened = vexa::testing::windowsOf<TfEFGelen>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->kind(), ReceivedKind::Invoice);
    // Compared as QDir and not as text, so a different spelling of the same folder, such as a
    // slash at the end, does not count.
    EXPECT_EQ(QDir(opened[0]->cXMLPathG), QDir(QDir(folder()).filePath(u"gelen"_s)));

    // The window as the user finds it with a received invoice read.
    integrator.answer("GetUnReadInvoiceUUIdList", uuidList("GetUnReadInvoiceUUIdList", {u"U-0"_s, Uuid}));
    integrator.answer("ReceiveInvoiceContent", receivedInvoice());
    opened[0]->Okunmayan_Faturalar(false, 0);
    select(opened[0]->dxFt(), Uuid);
    opened[0]->cxButton2Click();
    EXPECT_FALSE(opened[0]->Memo1()->toPlainText().isEmpty()) << qPrintable(messages.lastText());
    opened[0]->resize(1400, 760);
    // Lets the pending resize and layout events run, so that the picture shows the window at its
    // new size.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*opened[0], u"efatura-2201-gelen"_s);
}

// Tests written with TEST_P run only for the parameters given here; a new one in this class is
// covered on both backends without further steps.
VEXA_INSTANTIATE_BACKENDS(IncomingForm);

} // namespace
