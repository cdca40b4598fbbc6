// The import file windows as a user drives them, offscreen, on both
// backends: the file card's pages, code completion and delete guard, an
// expense saved through its card and refused while the file's distribution
// is in force, the distribution from the card's menu, the invoice's
// expense window, the cargo card's defaults and the import order list.

#include "core/messages/messageservice.h"
#include "core/openers/plainopening.h"
#include "core/settings/formats.h"
#include "framework/screens/conditionpage.h"
#include "orders/imports/importcardopening.h"
#include "orders/imports/importdistribution.h"
#include "orders/imports/importsmessages.h"
#include "orders/imports/tfithdosya.h"
#include "orders/imports/tfithfatmasraf.h"
#include "orders/imports/tfithmasraf.h"
#include "orders/imports/tfithsiptoplam.h"
#include "orders/imports/tfkargo.h"
#include "orders/ordersmessages.h"
#include "orders/ordersmodule.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "framework/forms/recordeditor.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using core::mesajSonucu::Evet;
using orders::ImportFileDetail;

namespace {

// Fixture with the orders module registered, rights on four modules and one account, G1, which
// expenses, cargo and orders refer to. Import files and invoices are not stored here; each test
// adds those it needs.
class ImportWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        orders::OrdersModule().registerInto(session().registry());
        core::Formats &formats = session().slot<core::Formats>();
        formats.CarDec = 2;
        formats.StkMikDec = 2;
        // TL is the home currency: an expense in it counts at its own amount, while one in USD is
        // multiplied by its rate. The name in DovAd1 is what the invoice window prints after its
        // total.
        formats.DovKod1 = u"TL"_s;
        formats.DovAd1 = u"Türk Lirası"_s;
        for (const QString &module : {u"M_ITHDOSYA"_s, u"M_ITHMS"_s, u"M_ITHMO"_s, u"M_KARGO"_s})
            grant(module, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('G1', 'Gümrük Müşavirliği')"_s);
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<orders::Tfithdosya, orders::Tfithmasraf, orders::TfithOdmPln, orders::TfKargo,
                                     orders::Tfithsiptoplam, orders::Tfithfatmasraf>();
        SessionTest::TearDown();
    }

    // The file starts with MKATSAYI 0, the value it has again after a distribution is cancelled.
    // Its order total of 1000 TL enters the factor checked in the distribution test.
    void storeFile(const QString &code)
    {
        db().exec(u"INSERT INTO ITHM (ITHKODU, ITHADI, AKTIF, MKATSAYI, ITHSIPTUTAR, DOVKOD, DOVKUR) "
                  "VALUES (:K, 'Vida ithalatı', 'E', 0, 1000, 'TL', 1)"_s,
                  {{u"K"_s, code}});
    }

    /// An invoice of the file with a purchase line and a sales line.
    void storeInvoice(const QString &code)
    {
        // The numbers are fixed (FISNO 1, REFNO 1 and 2), so this is called at most once per test.
        // The purchase line is REFNO 1, the one the tests read for its share of the expenses.
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, KAPALI) VALUES (1, 'Alış', 'H')"_s);
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, ITHKODU, FISTURU, STOKKOD, NETTUTAR) VALUES "
                  "(1, 1, :K, 'Alış', 'VIDA', 2000), (2, 1, :K, 'Satış', 'VIDA', 500)"_s,
                  {{u"K"_s, code}});
    }

    // Opens a new expense card with the file's code as its default and fills it in, but does not
    // save it; the caller presses the save button and judges the outcome. The currency goes in
    // before rate and amount, because changing it alone does not recompute TUTARTL.
    orders::Tfithmasraf *newExpense(const QString &code, double amount, const QString &currency, double rate)
    {
        orders::ImportCardOpening opening;
        opening.lyeni = true;
        opening.cActivePage = u"1"_s;
        opening.cDefDeger = code;
        orders::Tfithmasraf *card = orders::ithmasrafAc(session(), opening);
        card->dSet.fieldByName(u"KODU"_s).setValue(u"G1"_s);
        card->dSet.fieldByName(u"DOVKOD"_s).setValue(currency);
        card->dSet.fieldByName(u"DOVKUR"_s).setValue(rate);
        card->dSet.fieldByName(u"TUTAR"_s).setValue(amount);
        return card;
    }

    // A NULL converts to 0 here, so a check for 0 also holds for an empty field.
    double scalar(const QString &sql) { return db().scalar(sql).toDouble(); }
};

// A prefix typed into a new file's code is numbered; the pages list the
// file's purchase lines only and its expenses with their account's name; a
// file with only a payment plan row is not deleted.
TEST_P(ImportWindows, TheFileCardNumbersListsAndGuardsTheFile)
{
    storeFile(u"A-7"_s);
    storeFile(u"B-12"_s);
    storeInvoice(u"B-12"_s);
    db().exec(u"INSERT INTO ITHMS (REFNO, ITHKODU, KODU, TUTAR, TUTARTL) VALUES (1, 'B-12', 'G1', 50, 50)"_s);
    orders::Tfithdosya *card = orders::ithdosyaAc(session(), {});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->windowTitle(), u"İthalat Dosya Takibi"_s);
    card->btnyeniClick();
    EXPECT_EQ(card->dSet.fieldByName(u"AKTIF"_s).asString(), u"E"_s);
    card->dSet.fieldByName(u"ITHKODU"_s).setText(u"C-"_s);
    // The number goes on from B-12, 12 + 1 = 13, although no file with the prefix C- exists: the
    // count runs across prefixes.
    EXPECT_EQ(card->dSet.fieldByName(u"ITHKODU"_s).asString(), u"C-13"_s);
    // Cancelling the half-filled new file asks first, so the answer must be waiting.
    messages.answer(Evet);
    card->btncancelClick();
    card->PageControl1->setCurrentWidget(card->TabSheet2);

    // locate() moves the list to the file, and the change to TabSheet1 then loads that row into
    // dSet together with its detail pages.
    ASSERT_TRUE(card->qry().locate({u"ITHKODU"_s}, {u"B-12"_s}));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    EXPECT_EQ(card->dSet.fieldByName(u"ITHKODU"_s).asString(), u"B-12"_s);
    // Invoice 1 has two lines for this file; the sales line of 500 is left out. In the expenses,
    // XFIRMA is joined from the account G1, as the ITHMS row itself holds just the code.
    EXPECT_EQ(card->detail(ImportFileDetail::Fatura).recordCount(), 1);
    ASSERT_EQ(card->detail(ImportFileDetail::Masraflar).recordCount(), 1);
    EXPECT_EQ(card->detail(ImportFileDetail::Masraflar).fieldByName(u"XFIRMA"_s).asString(), u"Gümrük Müşavirliği"_s);
    vexa::testing::saveScreenshot(*card, u"ithalat_dosya_takibi"_s);

    card->btnCikisClick();
    // A-7 has neither invoice lines nor expenses, so this row is the sole reason for a refusal.
    // The card is closed and opened again so that it reads the file afresh.
    db().exec(u"INSERT INTO ITHMO (REFNO, ITHKODU) VALUES (1, 'A-7')"_s);
    card = orders::ithdosyaAc(session(), {});
    ASSERT_TRUE(card->qry().locate({u"ITHKODU"_s}, {u"A-7"_s}));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    messages.clear();
    messages.answer(Evet);
    // The delete question is answered with yes, so a false result comes from the guard and not
    // from the user backing out.
    EXPECT_FALSE(run([&] { card->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), orders::messages::FileHasPaymentPlan);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ITHM WHERE ITHKODU = 'A-7'"_s), 1);
}

// An expense of 100 at 38.5 stores 3,850; once the card has applied the
// distribution a new expense is refused, and saved after the cancel.
TEST_P(ImportWindows, AnExpenseOfADistributedFileWaitsForTheCancel)
{
    storeFile(u"F1"_s);
    storeInvoice(u"F1"_s);
    orders::Tfithmasraf *expense = newExpense(u"F1"_s, 100, u"USD"_s, 38.5);
    EXPECT_EQ(expense->dSet.fieldByName(u"TUTARTL"_s).asFloat(), 3850);
    ASSERT_TRUE(run([&] { expense->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(scalar(u"SELECT TUTARTL FROM ITHMS"_s), 3850);
    // The currency alone recomputes nothing until the save.
    expense->btneditClick();
    // The amount in TL is still 100 x 38.5 = 3850 at this point; the save recomputes it, and in
    // the home currency it becomes 100. Back in USD, the next save gives 3850 again without the
    // rate being typed a second time.
    expense->dSet.fieldByName(u"DOVKOD"_s).setValue(u"TL"_s);
    EXPECT_EQ(expense->dSet.fieldByName(u"TUTARTL"_s).asFloat(), 3850);
    ASSERT_TRUE(run([&] { expense->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(scalar(u"SELECT TUTARTL FROM ITHMS"_s), 100);
    expense->btneditClick();
    expense->dSet.fieldByName(u"DOVKOD"_s).setValue(u"USD"_s);
    ASSERT_TRUE(run([&] { expense->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(scalar(u"SELECT TUTARTL FROM ITHMS"_s), 3850);
    expense->btnCikisClick();

    orders::Tfithdosya *card = orders::ithdosyaAc(session(), {});
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    EXPECT_EQ(card->detail(ImportFileDetail::Masraflar).recordCount(), 1);
    messages.clear();
    messages.answer(Evet);
    card->Masraf1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{orders::messages::ApplyDistributionQuestion, orders::messages::Done}));
    // The file has a single purchase line, so it takes the whole 3850; the sales line gets no part
    // in that.
    EXPECT_EQ(scalar(u"SELECT MASRAFNETTUTAR FROM STOKHAR WHERE REFNO = 1"_s), 3850);
    // 4.85 equals 1 + 3850 / 1000, with the file's order total as the divisor. Against the
    // purchase line's 2000 it would be 2.925.
    EXPECT_EQ(card->dSet.fieldByName(u"MKATSAYI"_s).asFloat(), 4.85);
    // The open card must show the new share without being reopened, and it must be back in editing
    // so that its user can go on.
    EXPECT_EQ(card->detail(ImportFileDetail::Fatura).fieldByName(u"MASRAFNETTUTAR"_s).asFloat(), 3850);
    EXPECT_EQ(card->dSet.state(), platform::Dataset::State::Edit);

    // A new expense can be opened and filled in while the distribution is in force; the refusal
    // comes at the save. This same card stays open and is saved at the end, once the distribution
    // is cancelled.
    expense = newExpense(u"F1"_s, 10, u"TL"_s, 1);
    messages.clear();
    EXPECT_FALSE(run([&] { expense->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), orders::messages::ExpensesDistributed);

    // A change typed on the card first asks for its save.
    card->dSet.fieldByName(u"ITHADI"_s).setValue(u"Değişti"_s);
    // With an unsaved change the menu shows SaveFirst and nothing else, not even its question, so
    // the distribution stays in force. The change is then dropped, and the page opened again,
    // before the second try.
    messages.clear();
    card->MasrafDatmptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{orders::messages::SaveFirst});
    messages.answer(Evet);
    card->btncancelClick();
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    messages.clear();
    messages.answer(Evet);
    card->MasrafDatmptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{orders::messages::CancelDistributionQuestion, orders::messages::Done}));
    EXPECT_EQ(scalar(u"SELECT MKATSAYI FROM ITHM"_s), 0);
    EXPECT_TRUE(run([&] { expense->btnpostClick(); })) << qPrintable(messages.lastText());
    // The two rows are the expense of 100 USD and the one of 10 TL that was refused earlier.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ITHMS"_s), 2);
}

// An expense saved while another workstation distributes the file's
// expenses waits for the distribution and is refused; a distribution that
// starts while an expense is being saved waits for it and shares it out.
TEST_P(ImportWindows, AnExpenseSavedDuringADistributionIsRefusedOrShared)
{
    storeFile(u"F1"_s);
    storeInvoice(u"F1"_s);
    db().exec(u"INSERT INTO ITHMS (REFNO, ITHKODU, KODU, TUTAR, TUTARTL) VALUES (1, 'F1', 'G1', 100, 100)"_s);
    // Kept as a value of its own, so the other workstation can open its connection from another
    // thread without touching this session.
    const platform::ConnectionSettings settings = firm().settings();
    // A new session does not have the formats set in SetUp(), so the other workstation gets the
    // same decimals and home currency, and a user code of its own.
    const auto distributor = [](core::Session &s) {
        s.KullaniciKodu = u"8"_s;
        s.slot<core::Formats>().CarDec = 2;
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
    };
    {
        vexa::testing::HoldingWorkstation other(
            settings,
            [&](core::Session &s) {
                distributor(s);
                orders::applyExpenseDistribution(s, u"F1"_s);
            },
            std::chrono::milliseconds(600));
        orders::Tfithmasraf *expense = newExpense(u"F1"_s, 10, u"TL"_s, 1);
        messages.clear();
        EXPECT_FALSE(run([&] { expense->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), orders::messages::ExpensesDistributed);
        // The results are read after the other workstation has finished. The share is 100 and not
        // 110, because the refused expense of 10 was neither stored nor counted.
        other.join();
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ITHMS"_s), 1);
        EXPECT_EQ(scalar(u"SELECT MASRAFNETTUTAR FROM STOKHAR WHERE REFNO = 1"_s), 100);
        messages.answer(Evet);
        expense->btncancelClick();
    }

    // Sets the lines' shares back to 0, so that no distribution is in force on them and the next
    // expense can be saved.
    db().exec(u"UPDATE STOKHAR SET MASRAFNETTUTAR = 0"_s);
    orders::Tfithmasraf *expense = newExpense(u"F1"_s, 50, u"TL"_s, 1);
    // Declared outside the hook on purpose: the destructor of a future from std::async waits for
    // its thread. Inside the hook it would wait for a distribution that is itself waiting for this
    // save, and neither would end.
    std::future<QString> distribution;
    // Runs within the save, once the expense is written but before the save is over, which is the
    // moment when the other workstation has to start.
    expense->editor().afterWrite = [&] {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        // Another workstation, with a connection of its own on its thread.
        distribution = std::async(std::launch::async, [&, ready = std::move(ready)]() mutable {
            QTemporaryDir config;
            core::Session s(config.filePath(u"ws.ini"_s));
            try {
                s.DBConn.open(settings);
                distributor(s);
                // Signalled after the connection is open and just before the distribution, so the
                // hook's wait covers the slow start. The 500 ms that follow give the distribution
                // time to run into the unfinished save.
                ready.set_value();
                orders::applyExpenseDistribution(s, u"F1"_s);
                return QString();
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            }
        });
        started.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    EXPECT_TRUE(run([&] { expense->btnpostClick(); })) << qPrintable(messages.lastText());
    // An invalid future would mean the hook did not run, and get() must not be called on one. An
    // empty text from get() means the thread ended without an exception.
    ASSERT_TRUE(distribution.valid());
    EXPECT_EQ(distribution.get(), QString());
    // 100 + 50 = 150; a distribution that had not waited for the save would have shared out just
    // 100.
    EXPECT_EQ(scalar(u"SELECT MASRAFNETTUTAR FROM STOKHAR WHERE REFNO = 1"_s), 150) << "the expense is shared out";
}

TEST_P(ImportWindows, TheInvoiceWindowShowsItsDistributedExpenses)
{
    storeInvoice(u"F1"_s);
    db().exec(u"UPDATE STOKHAR SET MASRAFNETTUTAR = 1234.5"_s);
    orders::Tfithfatmasraf *window = orders::ithfatmasrafAc(session(), {.nFisNo = 1});
    EXPECT_EQ(window->windowTitle(), u"İthalat Masraf Bilgileri"_s);
    EXPECT_EQ(window->lblMasraf->text(), u"2.469,00 Türk Lirası"_s);
    window->close();
    // No invoice 7 exists, so there is nothing to add up; the window must still open and show a
    // zero amount instead of an empty label.
    window = orders::ithfatmasrafAc(session(), {.nFisNo = 7});
    EXPECT_EQ(window->lblMasraf->text(), u"0,00 Türk Lirası"_s);
}

TEST_P(ImportWindows, ANewCargoStartsSentPaidInAdvanceOpenAndUnpaid)
{
    orders::TfKargo *cargo = orders::kargoAc(session(), {});
    ASSERT_TRUE(cargo);
    EXPECT_EQ(cargo->windowTitle(), u"Kargo Takibi"_s);
    cargo->btnyeniClick();
    // A reference to the card's live dataset, so the checks read the row as the new record filled
    // it. REFNO is already given at this point, before any save.
    const platform::Dataset &row = cargo->dSet;
    EXPECT_GT(row.fieldByName(u"REFNO"_s).asFloat(), 0);
    EXPECT_EQ(row.fieldByName(u"TARIH"_s).asDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(row.fieldByName(u"FISTURU"_s).asString(), u"Gönderilen Kargo"_s);
    EXPECT_EQ(row.fieldByName(u"ODEME"_s).asString(), u"Peşin Ödeme"_s);
    EXPECT_EQ(row.fieldByName(u"KAPALI"_s).asString(), u"H"_s);
    EXPECT_EQ(row.fieldByName(u"ODENDIMI"_s).asString(), u"H"_s);
    // The account is the one field typed in; the defaults checked above are enough for the rest of
    // the save.
    cargo->dSet.fieldByName(u"KODU"_s).setValue(u"G1"_s);
    ASSERT_TRUE(run([&] { cargo->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM KARGO WHERE ODEME = 'Peşin Ödeme'"_s), 1);
}

TEST_P(ImportWindows, TheImportOrderListCountsItsRows)
{
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VIDA', 'Vida')"_s);
    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, KODU) VALUES (1, 'Verilen', 'T', 'G1')"_s);
    // The same item stands in one order in two units, ADET and KOLI. The list keeps them as
    // separate rows, hence the count of 2.
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, BIRIM, MIKTAR) VALUES (1, 1, 'VIDA', 'ADET', 4), "
              "(2, 1, 'VIDA', 'KOLI', 1)"_s);
    orders::Tfithsiptoplam *list = orders::ithsiptoplamAc(session());
    EXPECT_EQ(list->windowTitle(), u"İthalat Sipariş Listesi"_s);
    // The report button stays disabled until the list has been read, as there is nothing to print
    // before that; the same button is checked again after listClick().
    EXPECT_FALSE(list->button(u"tbRapor"_s)->isEnabled());
    list->listClick();
    EXPECT_EQ(list->query().recordCount(), 2);
    EXPECT_EQ(list->lblKayitSay->text(), u"Kayıt Sayısı : 2"_s);
    EXPECT_TRUE(list->button(u"tbRapor"_s)->isEnabled());
    EXPECT_EQ(list->button(u"tbCikis"_s)->text(), u"Geri"_s);
}

// Every test above runs once per backend, so its SQL has to be valid on each of them.
VEXA_INSTANTIATE_BACKENDS(ImportWindows);

} // namespace
