/*
 * Clicks the delete button of the invoice form over a posted, cash-paid sale and counts rows to
 * see what went and what stayed. SetUp seeds the tables and runs the real posting code,
 * openInvoice brings the form up on slip 700, and the tests queue dialog answers ahead of the
 * click, which asks its questions while it runs. One test carries a deletion through; the other
 * halts it, first at the waybill question and then at a voucher check, and compares the tables
 * with the seeded state.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/postings/accountposting.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "platform/db/transaction.h"
#include "tests/invoicing/model/slipfixture.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::Turetimhar;

namespace {

/// Sales invoice 700 of customer 120, closed and paid in cash, with its own
/// line 1 (a serial S1) and line 2 of waybill 101 ("Konsinye çıkış"),
/// entered in the sales invoices' form.
class SlipFormDeletion : public vexa::testing::SlipFixture
{
protected:
    void SetUp() override
    {
        SlipFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it is tested for
        // here before the session is used.
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_FAT_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        invoicing::InvoicingModule().registerInto(session().registry());
        exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'K1')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Vida', 'ADET')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        exec("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, IFISNO, SIRANO, FISTURU, GC, STOKKOD, MIKTAR, BIRIM) VALUES "
             "(1, 0, 700, 0, 1, 'Satış', 'C', 'VIDA', 2, 'ADET'), (2, 0, 700, 101, 2, 'Satış', 'C', 'VIDA', 1, 'ADET')");
        exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (1, 'S1')");
        exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, FATFISNO) VALUES (101, 'Konsinye çıkış', '120', 700)");
        const auto h = slip(700, "Satış", "C", "120", 1180);
        set(*h, "KAPALIFAT", QStringLiteral("E"));
        set(*h, "EVRAKNO", QStringLiteral("S700"));
        // Posting comes before the header row is stored, because KAPCREFNO is read from the
        // in-memory slip after cariharupd has run and goes into the INSERT below. Keep that order
        // so that header and postings agree.
        platform::Transaction tx(session().DBConn);
        invoicing::cariharupd(session(), *h);
        tx.commit();
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, KAPALI, KAPALIFAT, "
                                 "KASAKOD, KAPCREFNO, KAPBREFNO, GENTOP, GENTOPC, DOVKOD) VALUES (700, 'Satış', 'C', '120', "
                                 "'S700', :TARIH, 'H', 'E', 'K1', :KAPCREFNO, 0, 1180, 1180, 'TL')"),
                  {{QStringLiteral("TARIH"), day(2025, 3, 10)}, {QStringLiteral("KAPCREFNO"), number(*h, "KAPCREFNO")}});
        ASSERT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);
    }

    void TearDown() override
    {
        // Deleting a window also deletes its Qt children, which may be in this list too. Their
        // QPointers turn null then, so the loop passes over what is already gone.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SlipFixture::TearDown();
    }

    std::unique_ptr<Turetimhar> openInvoice()
    {
        // Fatal gtest assertions need a void function, so a wrong position is reported with
        // ADD_FAILURE and the form is returned all the same. A null form is left for the caller to
        // catch.
        invoicing::SlipFormOpening opening;
        opening.cno = QStringLiteral("04");
        opening.cObjKod = QStringLiteral("0050");
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        if (!form || !form->qry().locate(QStringLiteral("FISNO"), 700) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "invoice 700 is not entered";
        return form;
    }

    /// Everything the invoice wrote is stored as before.
    void expectInvoiceWhole()
    {
        // The counts are those SetUp leaves. LOGBILGI must be empty, since a completed deletion
        // writes a row there and one found here would record a deletion that never happened.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 700"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 700"), 2);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE FISNO = 700"), 2);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO = 700"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM LOGBILGI"), 0);
    }
};

TEST_P(SlipFormDeletion, TheFormsDeleteRemovesTheInvoiceWithWhatItPostedInOneGo)
{
    const auto form = openInvoice();
    ASSERT_TRUE(form);
    messages.answer(core::mesajSonucu::Evet); // "Bu kaydı silmek istediğinizden emin misiniz?"
    messages.answer(core::mesajSonucu::Evet); // the waybill question
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());

    EXPECT_EQ(rows("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 700"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 700"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE REFNO = 2 AND FISNO = 0 AND FISTURU = 'Konsinye çıkış'"), 1)
        << "the waybill keeps its line, of its own kind";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO = 0"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'SERFATURA'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM YKILIT"), 0);
}

TEST_P(SlipFormDeletion, ARefusalOrAFailureLeavesTheInvoiceWholeAndUnlocked)
{
    {
        const auto form = openInvoice();
        ASSERT_TRUE(form);
        messages.answer(core::mesajSonucu::Evet);
        messages.answer(core::mesajSonucu::Hayir); // the waybill question
        EXPECT_FALSE(run([&] { form->btniptalClick(); }));
        EXPECT_TRUE(messages.lastText().startsWith(invoicing::messages::InvoiceHasWaybill));
        expectInvoiceWhole();
        form->close();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM YKILIT"), 0);
    }

    // The cash row went to a voucher that stops changes: the deletion fails
    // inside its transaction and tells so once it has rolled back.
    setParameter(QStringLiteral("MUH_ENT_KONT"), QStringLiteral("İşlemi durdur"));
    exec("INSERT INTO MHFISM (FISNO) VALUES (77)");
    // MHFISNO ties the posting to voucher 77. With the parameter set above, the deletion now fails
    // although both questions are answered with yes.
    exec("UPDATE CARIHAR SET MHFISNO = 77 WHERE ICINSI = 'N'");
    const auto form = openInvoice();
    ASSERT_TRUE(form);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Evet);
    run([&] { form->btniptalClick(); });
    EXPECT_EQ(messages.lastText(), QStringLiteral("İptal işlemi tamamlanamadı\r\n\r\nMuhasebe fiş kaydı vardır"));
    expectInvoiceWhole();
}

VEXA_INSTANTIATE_BACKENDS(SlipFormDeletion);

} // namespace
