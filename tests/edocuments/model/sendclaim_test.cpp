// The claim of an invoice's send: taken before the transfer and refused to a
// second send while it holds, dropped by a failed or recorded send, kept when
// the integrator has the invoice but the record failed, free once expired;
// and two workstations sending one invoice at once hand it over once.
#include "edocuments/sendform/sendclaim.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/invoicesend.h"
#include "edocuments/sendform/sendchecks.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/edocuments/support/sendfixture.h"

#include <gtest/gtest.h>

#include <variant>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ListedInvoice;
using edocuments::SendClaim;
using edocuments::services::TransferOutcome;
using vexa::testing::FakeInvoiceSender;
namespace messages = edocuments::messages;

namespace {

const QString ClaimedNumber = u"ABC2024000000042"_s;

class InvoiceSendClaim : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        addInvoice(7, QDate(2024, 3, 1), u"120"_s, u"kilo"_s, ClaimedNumber);
    }

    edocuments::SendNotes send()
    {
        auto folders = edocuments::prepareSendFolders(session(), invoices());
        EXPECT_TRUE(std::holds_alternative<edocuments::SendFolders>(folders));
        edocuments::InvoiceSend run(session(), invoices(), sender, std::get<edocuments::SendFolders>(folders));
        edocuments::SendNotes notes;
        run.send(ListedInvoice{7, QDate(2024, 3, 1), false, ClaimedNumber}, notes);
        return notes;
    }

    static QStringList warnings(const edocuments::SendNotes &notes)
    {
        QStringList texts;
        for (const auto &w : notes.warnings)
            texts << w.text;
        return texts;
    }

    int claims() { return count(u"SELECT COUNT(*) FROM EFGONDERIM"_s); }

    /// Moves the invoice's claim `seconds` into the past.
    void ageClaim(qint64 seconds)
    {
        const QDateTime claimed = platform::Query::toDateTime(db().scalar(u"SELECT TARIH FROM EFGONDERIM WHERE FISNO = 7"_s));
        db().exec(u"UPDATE EFGONDERIM SET TARIH = :TARIH WHERE FISNO = 7"_s,
                  {{u"TARIH"_s, platform::civilDateTime(claimed.addSecs(-seconds).date(), claimed.addSecs(-seconds).time())}});
    }

    FakeInvoiceSender sender;
};

// While one send holds the invoice, another is refused before it builds
// anything; once the claim is older than its lifetime it is free.
TEST_P(InvoiceSendClaim, AClaimHoldsUntilItExpires)
{
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, false), SendClaim::Taken);
    EXPECT_EQ(rows(u"SELECT DOSYA, FISNO, KNO FROM EFGONDERIM"_s), QStringList{u"STKFIS|7|"_s + session().KullaniciKodu});
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, false), SendClaim::Sending);
    EXPECT_EQ(warnings(send()), QStringList{u"7"_s + messages::BeingSent});
    EXPECT_EQ(sender.built, QList<double>());

    const qint64 lifetime = edocuments::claimLifetime(session().installation()).count();
    EXPECT_EQ(lifetime, 2 * 120 + 5 * 60) << "the transfer's default limits";
    ageClaim(lifetime - 30);
    EXPECT_EQ(warnings(send()), QStringList{u"7"_s + messages::BeingSent});
    ageClaim(60);
    EXPECT_EQ(send().messages, QStringList{u"7"_s + messages::InvoiceSent});
    EXPECT_EQ(sender.packages.size(), 1);
    EXPECT_EQ(claims(), 0) << "the recorded send drops its claim";
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, false), SendClaim::SentBefore);
    EXPECT_EQ(claims(), 0);
}

// A send that ends before the integrator has the invoice drops its claim,
// whichever way it ends; one the integrator has keeps it when its record
// fails.
TEST_P(InvoiceSendClaim, ASendThatEndsEarlyDropsItsClaim)
{
    const struct
    {
        const char *failure;
        std::function<void()> change;
    } cases[] = {
        {"a refused check", [this] { db().exec(u"UPDATE SERVIS SET SEMT = ' '"_s); }},
        {"a refused login", [this] { sender.answer = FakeInvoiceSender::answerOf(TransferOutcome::Result::LoginRefused, 0); }},
        {"a transfer not completed",
         [this] { sender.answer = FakeInvoiceSender::answerOf(TransferOutcome::Result::NotCompleted, -2); }},
        {"a fault", [this] { sender.failure = [] { throw platform::UserError(u"Oturum geçersiz"_s); }; }},
    };
    for (const auto &c : cases) {
        db().exec(u"UPDATE SERVIS SET SEMT = 'Kadıköy'"_s);
        sender.answer = FakeInvoiceSender::answerOf(TransferOutcome::Result::Completed, 1000);
        sender.failure = nullptr;
        c.change();
        messages.clear();
        EXPECT_EQ(send().messages, QStringList()) << c.failure;
        EXPECT_EQ(claims(), 0) << c.failure;
    }

    sender.answer = FakeInvoiceSender::answerOf(TransferOutcome::Result::Completed, 1000);
    sender.failure = [this] { db().exec(u"DROP VIEW KONAYEFSD_VIEW"_s); db().exec(u"DROP TABLE KAYITONAYEF"_s); };
    ASSERT_EQ(warnings(send()).size(), 1);
    EXPECT_EQ(claims(), 1) << "the integrator has it: no other send until the claim expires";
}

// A rejected invoice the user sends again is claimed like a new one; a
// second workstation that was asked too finds it sent.
TEST_P(InvoiceSendClaim, ARejectedInvoiceIsClaimedOnce)
{
    db().exec(u"UPDATE STKFIS SET EFATUUID = 'U-1' WHERE FISNO = 7"_s);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, messages::LoggedSent, 7);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1310, u"Red"_s, 7, {}, {}, messages::Rejected);
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, false), SendClaim::SentBefore);
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, true), SendClaim::Taken);
    edocuments::releaseSend(session(), invoices(), 7);
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_EQ(send().messages, QStringList{u"7"_s + messages::InvoiceSent});
    EXPECT_EQ(edocuments::claimSend(session(), invoices(), 7, true), SendClaim::SentBefore);
}

// Two workstations sending the same invoice at once, round after round: the
// integrator gets it once, and the other workstation is told why not.
TEST_P(InvoiceSendClaim, TwoWorkstationsSendingOneInvoiceHandItOverOnce)
{
    vexa::testing::WorkstationRounds workstations(vexa::testing::testPath("sendWorker"), firm().settings(), u"sends"_s, 7,
                                                  {u"1"_s, u"2"_s});
    ASSERT_TRUE(workstations.ready());
    for (int round = 1; round <= 3; ++round) {
        db().exec(u"DELETE FROM KAYITONAYEF"_s);
        db().exec(u"UPDATE STKFIS SET EFATUUID = NULL"_s);
        const QList<QStringList> results = workstations.round();
        ASSERT_EQ(results.size(), 2);
        const QStringList all = results[0] + results[1];
        EXPECT_EQ(all.count(u"transferred"_s), 1) << qPrintable(all.join(u'\n'));
        EXPECT_EQ(all.count(u"7"_s + messages::InvoiceSent), 1) << qPrintable(all.join(u'\n'));
        EXPECT_EQ(all.count(u"7"_s + messages::BeingSent) + all.count(u"7"_s + messages::SentBefore), 1)
            << qPrintable(all.join(u'\n'));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF WHERE FISNO = 7"_s), 1);
        EXPECT_EQ(claims(), 0);
    }
}

VEXA_INSTANTIATE_BACKENDS(InvoiceSendClaim);

} // namespace
