/*
 * Runs whole sends through the SMS service against a test database, with a loopback Mobilus server
 * or a scripted Posta Guvercini library at the far end. A send normalises the recipients' numbers,
 * gathers them into requests, asks for the credit before each request, hands the request over and
 * then records the outcome. The tests check each of these ends: request bodies, SMSH rows,
 * GORUSMELER activities, messages shown to the user and what the observer saw. Gateway settings
 * must be in place before a send starts, because the gateway is built from them at that moment.
 */
#include "messaging/sms/smsgateway.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/smsgatewayof.h"
#include "messaging/sms/smsservice.h"
#include "tests/messaging/loopbacksmtp.h"
#include "tests/messaging/smssessiontest.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::messaging;
using vexa::testing::LoopbackHttp;
using vexa::testing::ScriptedSendObserver;

namespace {

// The tests are parameterised, so each one runs once for every database backend named at the end
// of the file.
class SmsSending : public vexa::testing::SmsSessionTest
{
protected:
    // The default text contains a line break, which lets the tests see it arrive as one blank both
    // on the wire and in the activity. The three document numbers differ, so values written to the
    // wrong column are noticed.
    SmsSend sendTo(QList<SmsRecipient> recipients, const QString &text = QStringLiteral("Kampanya\r\nbaşladı"))
    {
        return SmsSend{.recipients = std::move(recipients),
                       .text = text,
                       .merged = false,
                       .originator = QStringLiteral("VEXA"),
                       .credentials = {QStringLiteral("kasa"), Password},
                       .schedule = std::nullopt,
                       .activity = QStringLiteral("TEL"),
                       .quotationNo = 41,
                       .projectNo = 42,
                       .orderNo = 43};
    }

    /// Sends through the gateway the firm's settings name.
    SmsSendResult run(const SmsSend &send, ScriptedSendObserver &observer)
    {
        // A new gateway is made for every run, so a test can change server or parameters between
        // two sends. The service gets only a raw pointer, and the local owner keeps the gateway
        // alive until the send returns.
        const std::unique_ptr<SmsGateway> gateway = smsGatewayOf(session());
        return SmsService(session(), gateway.get()).send(send, observer);
    }

    // Code and number are read as Latin-1, so these arguments should stay plain ASCII.
    static SmsRecipient account(const char *code, const char *number)
    {
        return {QLatin1String(code), QStringLiteral("Hesap"), QLatin1String(number), RecipientKind::Account};
    }

    int activities() { return count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER")); }
};

TEST_P(SmsSending, AnIdentifierIsLoggedForEachNumberAndEachAccountGetsItsActivity)
{
    LoopbackHttp server(mobilus("ID:123"));
    useMobilus(server);
    // Four kinds of row: an account with a spaced number, a number without a code, a person, and
    // an account without a number. The last adds nothing to the request but still counts as
    // handled, hence 4 handled rows for 3 numbers.
    SmsSend send = sendTo({account("C1", "0532 111 22 33"),
                           account("", "5442223344"),
                           {QStringLiteral("P1"), QStringLiteral("Kişi"), QStringLiteral("5553334455"), RecipientKind::Personnel},
                           account("C2", "")});
    send.schedule = QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC);
    ScriptedSendObserver observer;
    const SmsSendResult result = run(send, observer);
    EXPECT_EQ(result.end, SmsSendResult::End::Completed);
    EXPECT_EQ(result.handled, 4);

    const QByteArrayList bodies = sends(server);
    ASSERT_EQ(bodies.size(), 1) << "one request carries every number";
    // 0532 111 22 33 has lost its blanks and its leading zero, and the two blanks after the last
    // number are part of the expected format.
    EXPECT_TRUE(bodies[0].contains("<Numbers>5321112233,5442223344,5553334455  </Numbers>")) << bodies[0].constData();
    EXPECT_TRUE(bodies[0].contains("<Mesgbody>Kampanya başladı</Mesgbody>"));
    EXPECT_TRUE(bodies[0].contains("<UserName>kasa-12</UserName>"));
    EXPECT_EQ(observer.credits, QStringList{QStringLiteral("1500")}) << "the credit is asked once before the request";

    // Each entry is number, identifier and state. The state is still empty after a successful
    // send, which leaves the trailing blank.
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("5321112233 123 "), QStringLiteral("5442223344 123 "),
                                     QStringLiteral("5553334455 123 ")}));
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(KNO) FROM SMSH")), QStringLiteral("7"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SMSH WHERE TARIH = :TARIH"),
                          {{QStringLiteral("TARIH"), *send.schedule}})
                  .toInt(),
              3)
        << "a scheduled message is recorded at its time";

    // Only the account with a code: no activity for the person nor the number without a code.
    ASSERT_EQ(activities(), 1);
    platform::Query activity(db(), QStringLiteral("SELECT KODU, ISLAH, AKTIVITE, HANGI_YOLLA, GORUSEN, ACIKLAMA, TEKLIFNO, "
                                                  "PAZPRJMNO, SIPNO FROM GORUSMELER"));
    activity.exec();
    ASSERT_TRUE(activity.next());
    EXPECT_EQ(activity.text(QStringLiteral("KODU")), QStringLiteral("C1"));
    EXPECT_EQ(activity.text(QStringLiteral("ISLAH")), QStringLiteral("T"));
    EXPECT_EQ(activity.text(QStringLiteral("AKTIVITE")), QStringLiteral("TEL"));
    EXPECT_EQ(activity.text(QStringLiteral("HANGI_YOLLA")), QStringLiteral("SMS"));
    EXPECT_EQ(activity.text(QStringLiteral("GORUSEN")), QStringLiteral("P7"));
    // The activity keeps the text as it was sent, with the line break already turned into a blank.
    EXPECT_EQ(activity.text(QStringLiteral("ACIKLAMA")), QStringLiteral("Kampanya başladı"));
    EXPECT_EQ(activity.number(QStringLiteral("TEKLIFNO")), 41);
    EXPECT_EQ(activity.number(QStringLiteral("PAZPRJMNO")), 42);
    EXPECT_EQ(activity.number(QStringLiteral("SIPNO")), 43);
    // Inserting the activity must also leave one insert entry in its log table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER_LOG WHERE LOGTIP = 'I'")), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

TEST_P(SmsSending, ARefusedOrFailedRequestIsLoggedAsRefusedWithoutActivities)
{
    LoopbackHttp refusing(mobilus("02"));
    // This server answers the credit query, recognised by its action 4, and stays silent on
    // everything else. The send therefore passes the credit check and fails only at the request
    // itself.
    LoopbackHttp silent([](const LoopbackHttp::Request &r) {
        return r.body.contains("<Action>4</Action>") ? LoopbackHttp::ok("1500\r\nVEXA") : QByteArray();
    });
    const vexa::testing::TestCertificate &certificate = vexa::testing::TestCertificate::instance();
    LoopbackHttp untrusted(mobilus("ID:1"), LoopbackHttp::Tls{certificate.certificateFile, certificate.keyFile});
    // A low limit keeps the silent case from holding up the test.
    setting(QStringLiteral("Sms/TotalTimeout"), 1);

    // Both servers report credit, and the sends then fail in different ways: one by a refusal
    // code, one by no answer at all.
    const std::pair<const LoopbackHttp *, QString> cases[] = {
        {&refusing, messaging::messages::NotEnoughCredit},
        {&silent, messaging::messages::SendFailed},
    };
    for (const auto &[server, shown] : cases) {
        SCOPED_TRACE(server->server().toStdString());
        // The record is emptied so that each case compares only its own rows. The activities need
        // no clearing, since neither case may create one.
        db().exec(QStringLiteral("DELETE FROM SMSH"));
        messages.clear();
        useMobilus(*server);
        vexa::testing::LogCapture log;
        ScriptedSendObserver observer;
        run(sendTo({account("C1", "5321112233"), account("C2", "5442223344")}), observer);
        // The two blanks enclose an empty identifier, and X is the state given to a message that
        // was not accepted. Every number of the failed request gets its row.
        EXPECT_EQ(logged(), (QStringList{QStringLiteral("5321112233  X"), QStringLiteral("5442223344  X")}));
        EXPECT_EQ(activities(), 0);
        // The user sees one message for the request, not one for each number in it.
        ASSERT_EQ(messages.shown().size(), 1);
        // Only the start is compared, because a failed send may add its reason after the fixed
        // text.
        EXPECT_TRUE(messages.lastText().startsWith(shown)) << messages.lastText().toStdString();
        for (const auto &entry : log.entries()) {
            EXPECT_FALSE(entry.text.contains(Password)) << entry.text.toStdString();
            // The root of the request body must not reach the log either, since that body carries
            // the credentials and the text.
            EXPECT_FALSE(entry.text.contains(QLatin1String("MainmsgBody"))) << entry.text.toStdString();
        }
    }

    // Over TLS the certificate is refused before anything, the credit included, is asked.
    db().exec(QStringLiteral("DELETE FROM SMSH"));
    messages.clear();
    useMobilus(untrusted);
    ScriptedSendObserver observer;
    const SmsSendResult result = run(sendTo({account("C1", "5321112233")}), observer);
    // The credit query itself fails here, so the send ends before any request and no refused rows
    // are written, unlike in the two cases above.
    EXPECT_EQ(result.end, SmsSendResult::End::NoCredit);
    EXPECT_TRUE(logged().isEmpty());
    // Only the last text is checked, as the reason for the failed credit query may be shown before
    // it.
    EXPECT_EQ(messages.takeTexts().last(), messaging::messages::NoCreditLeft);
}

TEST_P(SmsSending, ATemplateSendsEachAccountItsOwnTextOneRequestPerText)
{
    // C1 and C3 have the same firm name on purpose: their merged texts come out equal and must
    // share one request.
    addAccount(QStringLiteral("C1"), QStringLiteral("Ak Ltd"));
    addAccount(QStringLiteral("C2"), QStringLiteral("Bey & Oğul"));
    addAccount(QStringLiteral("C3"), QStringLiteral("Ak Ltd"));
    LoopbackHttp server(mobilus("ID:7"));
    useMobilus(server);
    SmsSend send = sendTo({account("C1", "5321112233"), account("C2", "5442223344"), account("C3", "5553334455"),
                           {QStringLiteral("P1"), QStringLiteral("Kişi"), QStringLiteral("5556667788"), RecipientKind::Personnel}},
                          QStringLiteral("Sayın <FIRMA>,\r\nindirim sizi bekliyor"));
    // Merging is what replaces <FIRMA> by the account's name, and it is off in the default send.
    send.merged = true;
    ScriptedSendObserver observer;
    run(send, observer);

    const QByteArrayList bodies = sends(server);
    // Four recipients make three different texts and so three requests, in the order in which each
    // text first appears: Ak Ltd for C1 and C3, Bey & Oğul for C2, and the unmerged text for the
    // person.
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_TRUE(bodies[0].contains("<Mesgbody>Sayın Ak Ltd, indirim sizi bekliyor</Mesgbody>")) << bodies[0].constData();
    EXPECT_TRUE(bodies[0].contains("<Numbers>5321112233,5553334455  </Numbers>"));
    EXPECT_TRUE(bodies[1].contains("<Mesgbody>Sayın Bey &amp; Oğul, indirim sizi bekliyor</Mesgbody>"));
    EXPECT_TRUE(bodies[1].contains("<Numbers>5442223344  </Numbers>"));
    EXPECT_TRUE(bodies[2].contains("<Mesgbody>Sayın &lt;FIRMA&gt;, indirim sizi bekliyor</Mesgbody>"))
        << "a person is no account to merge";
    EXPECT_EQ(observer.credits.size(), 3) << "the credit is asked before each request";
    // The record holds the plain ampersand. Escaping belongs to the request body and must not leak
    // into the stored text.
    EXPECT_EQ(text(QStringLiteral("SELECT SMSTEXT FROM SMSH WHERE CEPTEL = '5442223344'")),
              QStringLiteral("Sayın Bey & Oğul, indirim sizi bekliyor"));
    // C3 shared its request with C1 but still gets an activity of its own with the merged text.
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM GORUSMELER WHERE KODU = 'C3'")),
              QStringLiteral("Sayın Ak Ltd, indirim sizi bekliyor"));
}

TEST_P(SmsSending, WithoutCreditOrGatewayNothingLeaves)
{
    // The second argument is the answer to the credit query, here a credit of 0 on its first line.
    LoopbackHttp server(mobilus("ID:1", "0\r\nVEXA\r\n"));
    useMobilus(server);
    ScriptedSendObserver observer;
    EXPECT_EQ(run(sendTo({account("C1", "5321112233"), account("C2", "5442223344")}), observer).end,
              SmsSendResult::End::NoCredit);
    // Only send requests are looked at, since the credit query itself does reach the server.
    EXPECT_TRUE(sends(server).isEmpty());
    // Taking the texts also empties the list, so the next comparison sees only the second send's
    // message.
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::NoCreditLeft});

    // A server type that names no known gateway must end like a send without credit.
    setParameter(QStringLiteral("SMSSERVERTIP"), QStringLiteral("BASKA"));
    const SmsSendResult result = run(sendTo({account("C1", "5321112233"), account("C2", "5442223344")}), observer);
    EXPECT_EQ(result.end, SmsSendResult::End::NoCredit);
    EXPECT_EQ(result.handled, 1) << "the first row finds no credit";
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::NoCreditLeft});
    EXPECT_TRUE(logged().isEmpty());
}

TEST_P(SmsSending, AStoppedSendDropsTheNumbersItGathered)
{
    LoopbackHttp server(mobilus("ID:1"));
    useMobilus(server);
    ScriptedSendObserver observer;
    // The observer stops the send before its third row, when two numbers are gathered but not yet
    // handed over.
    observer.stopBefore = 3;
    const SmsSendResult result =
        run(sendTo({account("C1", "5321112233"), account("C2", "5442223344"), account("C3", "5553334455")}), observer);
    EXPECT_EQ(result.end, SmsSendResult::End::Cancelled);
    EXPECT_EQ(result.handled, 2);
    // Not even the credit was asked, because that happens only when a gathered request is about to
    // leave.
    EXPECT_TRUE(server.requests().isEmpty());

    // The next send starts with a list of its own.
    observer.stopBefore = 0;
    run(sendTo({account("C4", "5556667788")}), observer);
    ASSERT_EQ(sends(server).size(), 1);
    EXPECT_TRUE(sends(server)[0].contains("<Numbers>5556667788  </Numbers>"));
}

TEST_P(SmsSending, PostaGuverciniHandsOverEvery800NumbersWithoutTheRecordAndEachWithIt)
{
    vexa::testing::PostaGuverciniScript script;
    usePostaGuvercini(script);
    // H switches the record of sent messages off, which lets the service gather large batches. E,
    // set further down, switches it on.
    setParameter(QStringLiteral("SMSLOGBILGI"), QStringLiteral("H"));
    QList<SmsRecipient> many;
    // Each index is padded to eight digits behind 53, giving distinct ten-digit numbers: 1699
    // becomes 5300001699, the last one sent.
    for (int i = 0; i < 1700; ++i)
        many.append({QStringLiteral("C%1").arg(i), QString(), QStringLiteral("53%1").arg(i, 8, 10, QLatin1Char('0')),
                     RecipientKind::Account});
    SmsSend bulk = sendTo(many);
    // Without an activity code the accounts get no activities. The count of 2 further down relies
    // on this bulk send having added none.
    bulk.activity.clear();
    ScriptedSendObserver observer;
    EXPECT_EQ(run(bulk, observer).end, SmsSendResult::End::Completed);
    // 1700 numbers are split into 800, 800 and 100, and the credit is asked before each of the
    // three batches.
    ASSERT_EQ(script.sessions.size(), 3);
    EXPECT_EQ(script.sessions[0].size(), 800);
    EXPECT_EQ(script.sessions[1].size(), 800);
    EXPECT_EQ(script.sessions[2].size(), 100);
    EXPECT_EQ(script.sessions[2].last(), QStringLiteral("5300001699"));
    EXPECT_EQ(script.calls.count(QStringLiteral("CreditBalance")), 3);
    EXPECT_TRUE(logged().isEmpty()) << "nothing is recorded";

    // The script is reset in place, so the library keeps using the same object and the identifiers
    // start again at PG1.
    script = {};
    setParameter(QStringLiteral("SMSLOGBILGI"), QStringLiteral("E"));
    run(sendTo({account("C1", "5321112233"), account("C2", "5442223344")}), observer);
    // With the record on, every number goes in a session of its own, so each row can be stored
    // with its own identifier.
    EXPECT_EQ(script.sessions, (QList<QStringList>{{QStringLiteral("5321112233")}, {QStringLiteral("5442223344")}}));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("5321112233 PG1 "), QStringLiteral("5442223344 PG2 ")}));
    EXPECT_EQ(activities(), 2);

    script.error = 3;
    db().exec(QStringLiteral("DELETE FROM SMSH"));
    messages.clear();
    run(sendTo({account("C1", "5321112233")}), observer);
    EXPECT_TRUE(logged().isEmpty()) << "the credit's session failed: nothing was handed over";
    // The library's own error is shown first, followed by the message that no credit is left.
    EXPECT_EQ(messages.takeTexts(), (QStringList{QStringLiteral("Hata : Yetkisiz kullanıcı"),
                                                 messaging::messages::NoCreditLeft}));
}

// Parameterised tests run only once they are instantiated, so without this line none of the tests
// above would be executed.
VEXA_INSTANTIATE_BACKENDS(SmsSending);

} // namespace
