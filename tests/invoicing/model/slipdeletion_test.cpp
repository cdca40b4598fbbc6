/*
 * Runs the deletion of a sales invoice against a seeded database and compares the tables before
 * and after. SetUp() writes the rows of invoice 700 and of its neighbours straight into the
 * tables; the account, cash and bank rows come from post(), which runs the real posting. Each
 * deletion test therefore builds the header with invoice(), posts it, calls remove() and counts
 * rows. The header itself lives only in memory, and the posting writes its keys back into it, so
 * the same object has to go through both steps. The last test covers the checks made before a
 * deletion, which talk to the user through the message service.
 */
#include "invoicing/slips/slipdeletion.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/postings/accountposting.h"

#include "core/messages/messageservice.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/invoicing/model/slipfixture.h"

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::checkSlipDeletion;
using invoicing::removeSlipRows;

namespace {

/// Sales invoice 700 of customer 120 made from waybill 101 ("Satış") and
/// waybill 102 ("Konsinye çıkış"): its own line 1 (delivering order line 11)
/// with the counter line 2, the waybills' lines 3 and 4, serials on 1, 2 and
/// 3; a service ticket, a payment plan of two lines and an approval row of
/// its own; it closed slip 650. Invoice 800 of the same account has a line,
/// a serial, a plan and an approval row that no deletion of 700 may touch.
class SlipDeletionTest : public vexa::testing::SlipFixture
{
protected:
    void SetUp() override
    {
        SlipFixture::SetUp();
        // A skip raised in the base set-up only ends that function, so without this return the
        // inserts below would run with no database behind them.
        if (IsSkipped())
            return;
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Vida', 'ADET')");
        exec("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, IFISNO, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, BCARPAN, SIPHNO) VALUES "
             "(1, 0, 700, 0, 'Satış', 'C', 'VIDA', 4, 'ADET', 1, 11), "
             "(2, 1, 700, NULL, 'Satış', 'G', 'VIDA', 4, 'ADET', 1, 0), "
             "(3, 0, 700, 101, 'Satış', 'C', 'VIDA', 1, 'ADET', 1, 0), "
             "(4, 0, 700, 102, 'Satış', 'C', 'VIDA', 1, 'ADET', 1, 0), "
             "(9, 0, 800, 0, 'Satış', 'C', 'VIDA', 1, 'ADET', 1, 0)");
        exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (1, 'S1'), (2, 'S2'), (3, 'S3'), (9, 'S9')");
        exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, FATFISNO) VALUES (101, 'Satış', '120', 700), "
             "(102, 'Konsinye çıkış', '120', 700), (103, 'Satış', '120', 800)");
        exec("INSERT INTO SIPM (SIPNO, FISTURU, KAPALI) VALUES (1, 'Alınan', 'K')");
        exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, BIRIM, BCARPAN, TESLIMEDILEN, KAPALI) VALUES "
             "(11, 1, 'VIDA', 10, 'ADET', 1, 4, 'K')");
        exec("INSERT INTO ARZ (AFIS, FATREFNO) VALUES (1, 700), (2, 800)");
        exec("INSERT INTO ODEMEPLNM (ODMFISNO, FATNO) VALUES (1, 700), (2, 800)");
        exec("INSERT INTO ODEMEPLNH (ODMFISNO) VALUES (1), (1), (2)");
        // Row 3 has the number 700 too, but under another DOSYA: a deletion that matched on FISNO
        // alone would take it by mistake.
        exec("INSERT INTO KAYITONAYEF (REFNO, DOSYA, FISNO) VALUES (1, 'STKFIS', 700), (2, 'STKFIS', 800), (3, 'IRSM', 700)");
        // Both slips are closed, but only 650 is named in the invoice's OFISNO. Slip 651 shows
        // that nothing else is reopened.
        exec("INSERT INTO STKFIS (FISNO, FISTURU, KAPALI) VALUES (650, 'Satış', 'E'), (651, 'Satış', 'E')");
        // Posted through the real code, so that invoice 800 has an account row on the same
        // customer, which a deletion by account instead of by slip would hit.
        other = slip(800, "Satış", "C", "120", 50);
        post(*other);
    }

    void post(platform::Dataset &header)
    {
        // The posting does not commit by itself here; without the commit the rows would be gone
        // when the transaction ends.
        platform::Transaction tx(session().DBConn);
        invoicing::cariharupd(session(), header);
        tx.commit();
    }

    // When removeSlipRows() throws, commit() is never reached and the transaction ends
    // uncommitted. The test of a failing deletion relies on that.
    void remove(const platform::Dataset &header)
    {
        platform::Transaction tx(session().DBConn);
        removeSlipRows(session(), header);
        tx.commit();
    }

    std::unique_ptr<platform::MemoryDataset> invoice()
    {
        auto h = slip(700, "Satış", "C", "120", 1180);
        set(*h, "OFISNO", 650);
        return h;
    }

    /// What belongs to invoice 800 and slip 651 is all there.
    void expectOthersKept()
    {
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE REFNO = 9 AND FISNO = 800"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO WHERE STHARREFNO = 9"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FISNO = 103 AND FATFISNO = 800"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE FISNO = 800"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ARZ WHERE AFIS = 2 AND FATREFNO = 800"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ODEMEPLNM WHERE FATNO = 800"), 1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = 2"), 1);
        // Two rows are expected: the approval of slip 800, and the 'IRSM' one that merely shares
        // the number 700.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM KAYITONAYEF WHERE FISNO = 800 OR DOSYA = 'IRSM'"), 2);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 651 AND KAPALI = 'E'"), 1);
    }

    // Stays null when the set-up was skipped, as it is filled at the end of SetUp().
    std::unique_ptr<platform::MemoryDataset> other;
};

TEST_P(SlipDeletionTest, DeletingAnInvoiceRemovesWhatItWroteAndGivesTheWaybillsTheirLinesBack)
{
    const auto h = invoice();
    set(*h, "KAPALIFAT", QStringLiteral("E"));
    post(*h);
    // Closed without a bank code, the invoice is paid in cash. Checking for the cash line first
    // gives the later count of 0 a meaning.
    ASSERT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);

    remove(*h);

    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE REFNO IN (1, 2)"), 0) << "its own and derived lines go";
    platform::Query back(db(), QStringLiteral("SELECT REFNO, FISNO, FISTURU FROM STOKHAR WHERE IFISNO > 0 ORDER BY REFNO"));
    back.exec();
    ASSERT_TRUE(back.next());
    EXPECT_EQ(back.number("FISNO"), 0);
    EXPECT_EQ(back.text("FISTURU"), QStringLiteral("Satış"));
    ASSERT_TRUE(back.next());
    EXPECT_EQ(back.number("REFNO"), 4);
    EXPECT_EQ(back.number("FISNO"), 0);
    EXPECT_EQ(back.text("FISTURU"), QStringLiteral("Konsinye çıkış")) << "the kind of the line's own waybill";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO = 700"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FISNO IN (101, 102) AND FATFISNO = 0"), 2);

    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO WHERE STHARREFNO IN (1, 2)"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO WHERE STHARREFNO = 3"), 1) << "a waybill's line keeps its serials";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SIPH WHERE SIPHNO = 11 AND TESLIMEDILEN = 0 AND KAPALI = 'H'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE FISNO = 700"), 0);
    // The whole table can be expected empty because invoice 800 is open and so wrote no cash line.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 0);
    // The service ticket outlives the invoice: its link is set to 0 and the row stays.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARZ WHERE AFIS = 1 AND FATREFNO = 0"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ODEMEPLNM WHERE FATNO = 700"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = 1"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KAYITONAYEF WHERE DOSYA = 'STKFIS' AND FISNO = 700"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 650 AND KAPALI = 'H'"), 1) << "the slip it closed reopens";
    // One deletion leaves exactly one log event, however many tables it touched; the second next()
    // proves it.
    platform::Query event(db(), QStringLiteral("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"));
    event.exec();
    ASSERT_TRUE(event.next());
    EXPECT_EQ(event.text("DOSYA"), QStringLiteral("SERFATURA"));
    EXPECT_EQ(event.text("TIP"), QStringLiteral("D"));
    EXPECT_EQ(event.text("XWHERE"), QStringLiteral("OLDFISNO=700"));
    EXPECT_EQ(event.text("BILGI"), QStringLiteral("STKFIS FişTür: Satış,Tarih: 10.03.2025,Müş.K: 120"));
    EXPECT_FALSE(event.next());
    expectOthersKept();
}

// A bank code on a closed invoice moves the payment from the cash box to the bank: a BANKAH
// movement and a second account row with KA 'B'. Both must go along with the invoice's own account
// row.
TEST_P(SlipDeletionTest, DeletingAClosedInvoicePaidByBankRemovesTheBankMovementAndItsRow)
{
    const auto h = invoice();
    set(*h, "KAPALIFAT", QStringLiteral("E"));
    set(*h, "BKODU", QStringLiteral("B1"));
    post(*h);
    // Posting has put the movement's key into the header in memory, and the deletion gets that
    // same header.
    ASSERT_GT(number(*h, "KAPBREFNO"), 0);
    ASSERT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE KA = 'B'"), 1);

    remove(*h);

    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE KA = 'B' OR FISNO = 700"), 0);
    expectOthersKept();
}

// Makes the deletion stop on the account row and checks that work on the other tables is undone
// with it.
TEST_P(SlipDeletionTest, ADeletionThatFailsLeavesTheSlipAsItWas)
{
    const auto h = invoice();
    post(*h);
    // A posted account row may not go while the ledger stops changes.
    setParameter(QStringLiteral("MUH_ENT_KONT"), QStringLiteral("İşlemi durdur"));
    exec("INSERT INTO MHFISM (FISNO) VALUES (77)");
    // Set after posting, because the account row has to exist before it can be tied to ledger slip
    // 77.
    exec("UPDATE CARIHAR SET MHFISNO = 77 WHERE FISNO = 700");

    EXPECT_THROW(remove(*h), platform::UserError);

    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 700"), 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STOKHAR_SNO"), 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IRSM WHERE FATFISNO = 700"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARZ WHERE FATREFNO = 700"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SIPH WHERE TESLIMEDILEN = 4"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 650 AND KAPALI = 'E'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LOGBILGI"), 0);
}

// Each refusal must give one message and stop. A slip that is both closed and posted shows the
// order, as only the message for the closed one may appear.
TEST_P(SlipDeletionTest, TheChecksRefuseInOrderAndTheWaybillQuestionMayCancel)
{
    exec("INSERT INTO MHFISM (FISNO) VALUES (77)");
    setParameter(QStringLiteral("MUH_ENT_KONT"), QStringLiteral("İşlemi durdur"));
    const struct
    {
        const char *name;
        // The lambdas capture nothing, which works because the fixture's set() and day() are
        // static.
        std::function<void(platform::Dataset &)> change;
        QString message;
    } cases[] = {
        {"closed", [](platform::Dataset &h) { set(h, "KAPALI", QStringLiteral("E")); }, invoicing::messages::SlipClosed},
        {"outside the period", [](platform::Dataset &h) { set(h, "TARIH", day(2024, 12, 31)); },
         QStringLiteral("Dönem dışı, işlem yapamazsınız")},
        {"no key", [](platform::Dataset &h) { set(h, "FISNO", 0); },
         QStringLiteral("Referans numarası problemi var.Kayıt iptali yapılamaz.")},
        {"posted", [](platform::Dataset &h) { set(h, "MHFISNO", 77); }, QStringLiteral("Muhasebe fiş kaydı vardır")},
        {"closed and posted", [](platform::Dataset &h) {
             set(h, "KAPALI", QStringLiteral("E"));
             set(h, "MHFISNO", 77);
         },
         invoicing::messages::SlipClosed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Slip 900 has no waybills, so the waybill question cannot mix with the refusal under
        // test.
        const auto h = slip(900, "Satış", "C", "120", 10);
        c.change(*h);
        // Dropped before each run, since the texts are compared as a whole list.
        messages.clear();
        EXPECT_FALSE(run([&] { checkSlipDeletion(session(), *h); }));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
    }

    const auto h = invoice();
    // The answer has to be queued before the call, as the question is asked inside it. "No" counts
    // as a refusal, "Yes" lets the check pass.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { checkSlipDeletion(session(), *h); }));
    // Two waybills point to invoice 700, 101 and 102, but the question names just the first.
    EXPECT_EQ(messages.lastText(), invoicing::messages::InvoiceHasWaybill + QStringLiteral("\n\nİrs.Ref.No: 101"));
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(run([&] { checkSlipDeletion(session(), *h); }));
    const auto plain = slip(900, "Satış", "C", "120", 10);
    messages.clear();
    EXPECT_TRUE(run([&] { checkSlipDeletion(session(), *plain); }));
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(SlipDeletionTest);

} // namespace
