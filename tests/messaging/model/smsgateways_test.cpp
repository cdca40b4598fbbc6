/*
 * Checks how three SMS gateways turn calls into requests and answers into results. The Mobilus and
 * Corvass tests start a loopback HTTP server with a canned answer, call the gateway, then compare
 * the parsed reply or the recorded request bodies with golden files. The Posta Guvercini tests
 * replace the vendor library with a scripted one that records its calls. Requests and calls are
 * recorded in the order they were made, so positions in those lists follow the order of calls in a
 * test. The three gateways share the test credentials and, for sending, the same scheduled
 * request.
 */
#include "messaging/sms/corvassgateway.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/mobilusgateway.h"
#include "messaging/sms/postaguvercinigateway.h"
#include "platform/usererror.h"
#include "tests/messaging/golden.h"
#include "tests/messaging/loopbacksmtp.h"
#include "tests/messaging/scriptedpostaguvercini.h"
#include "tests/support/loopbackhttp.h"

#include <gtest/gtest.h>

using namespace vexa::messaging;
using namespace std::chrono_literals;
using vexa::testing::LoopbackHttp;
using vexa::testing::expectGolden;

namespace {

// Low limits, so the test whose server never answers ends soon instead of waiting out a normal
// time-out.
const vexa::core::HttpLimits Short{1000ms, 1500ms};
// Both values hold characters that XML must escape, and the password also a Turkish letter, so a
// value written raw changes the golden comparison. The time-out test also searches for this
// password in failure messages.
const SmsCredentials Login{QStringLiteral("kul<1>"), QStringLiteral("şi&fre")};

/// 05.03.2025 09:07, a day, month and hour below ten.
const QDateTime Scheduled(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC);

SmsRequest scheduledRequest()
{
    // Originator and text carry an ampersand and angle brackets for the same escaping check. The
    // two numbers show how a gateway lists several recipients in one send.
    return {QStringLiteral("ÖZ&CO"), QStringLiteral("Fiyat & <indirim> 5%"),
            {QStringLiteral("5321112233"), QStringLiteral("5442223344")}, Scheduled};
}

/// A gateway server answering every request with `answer`.
LoopbackHttp::Responder always(const QByteArray &answer)
{
    // The lambda captures the answer by value, because the reference usually points at a temporary
    // made from a literal that is gone when the server calls back.
    return [answer](const LoopbackHttp::Request &) { return LoopbackHttp::ok(answer); };
}

TEST(MobilusGateway, RequestsEqualTheirGoldensEveryValueEscaped)
{
    // One answer serves all five calls. Only the first call's result is checked, because the rest
    // of the test looks at what was sent.
    LoopbackHttp server(always("ID:1"));
    // The second argument has a blank on each side, so the golden files also fix how such a value
    // is written.
    MobilusGateway gateway(server.server(), QStringLiteral(" 12 "), Short);
    EXPECT_TRUE(gateway.send(Login, scheduledRequest()).sent);
    gateway.credit(Login);
    gateway.deliveryStates(Login, {{1, QStringLiteral("1"), QStringLiteral("5321112233")}}, QDate(2025, 3, 5),
                           QDate(2025, 3, 6));
    // 156 characters is one more than a single message holds. The empty last member leaves out the
    // schedule, which is why the body must have no SDate.
    SmsRequest longText{QStringLiteral("VEXA"), QString(156, QLatin1Char('a')), {QStringLiteral("5321112233")}, {}};
    gateway.send(Login, longText);
    // Dropping one character leaves 155, the longest text that still goes as one message, so both
    // sides of the limit are covered.
    longText.text.chop(1);
    gateway.send(Login, longText);

    const QList<LoopbackHttp::Request> requests = server.requests();
    // An assertion that ends the test, since the indexes below would run past the list if a
    // request were missing.
    ASSERT_EQ(requests.size(), 5);
    for (const LoopbackHttp::Request &r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/com.mobilus");
    }
    expectGolden(QStringLiteral("mobilus-send.xml"), requests[0].body);
    expectGolden(QStringLiteral("mobilus-credit.xml"), requests[1].body);
    expectGolden(QStringLiteral("mobilus-report.xml"), requests[2].body);
    EXPECT_TRUE(requests[3].body.contains("  <Action>40</Action>")) << "156 characters are two messages";
    EXPECT_FALSE(requests[3].body.contains("SDate")) << "a send at once has no date";
    EXPECT_TRUE(requests[4].body.contains("  <Action>0</Action>")) << "155 characters are one";
}

// Each answer is fed to a fresh server and gateway. Text after "ID:" is trimmed, so "ID: 124 \r\n"
// gives 124, and a bare 98765 is an identifier too. The short codes in the table are refusals with
// a message of their own, while an empty answer or an "ID:" with nothing behind it counts as a
// failed send.
TEST(MobilusGateway, AnAnswerIsAnIdentifierOrARefusal)
{
    const struct
    {
        QByteArray answer;
        bool sent;
        QString text; ///< the identifier, or the message of a refusal
    } cases[] = {
        {"ID:123", true, "123"},
        {"ID: 124 \r\n", true, "124"},
        {"98765", true, "98765"},
        {"-1", false, "Internet bağlantısında sorun var"},
        {"01", false, "Hatalı kullanıcı adı, şifre, bayi kodu"},
        {"02", false, vexa::messaging::messages::NotEnoughCredit},
        {"06", false, "Tanımsız Originator bilgisi"},
        {"10", false, vexa::messaging::messages::NotSent},
        {"11", false, vexa::messaging::messages::UnknownError},
        {"", false, vexa::messaging::messages::SendFailed},
        {"ID:", false, vexa::messaging::messages::SendFailed},
    };
    for (const auto &c : cases) {
        // All cases share the checks below, so the trace names the answer that failed.
        SCOPED_TRACE(c.answer.toStdString());
        LoopbackHttp server(always(c.answer));
        const SmsReply reply = MobilusGateway(server.server(), QString(), Short).send(Login, scheduledRequest());
        EXPECT_EQ(reply.sent, c.sent);
        // The field to compare is picked by the expected outcome, not the actual one, so a reply
        // with the wrong flag also fails here.
        EXPECT_EQ(c.sent ? reply.identifier : reply.message, c.text);
        // A refusal must leave the identifier empty, so a code such as 02 is never kept as a
        // message identifier.
        if (!c.sent) {
            EXPECT_EQ(reply.identifier, QString());
        }
    }
}

TEST(MobilusGateway, TheCreditIsTheFirstLineAndTheSendersTheSecond)
{
    // The blank before the line break must be trimmed: "1500 " is read as 1500.
    LoopbackHttp two(always("1500 \r\nVEXA,OZCO\r\n"));
    const SmsCredit credit = MobilusGateway(two.server(), QString(), Short).credit(Login);
    EXPECT_EQ(credit.credit, QStringLiteral("1500"));
    EXPECT_EQ(credit.originators, QStringLiteral("VEXA,OZCO"));
    EXPECT_TRUE(credit.failure.isEmpty());
    EXPECT_TRUE(credit.available());

    // A first line of 01 is the refusal code, not a credit of one, so the result carries a failure
    // and is not available.
    LoopbackHttp one(always("01\r\n"));
    const SmsCredit refused = MobilusGateway(one.server(), QString(), Short).credit(Login);
    EXPECT_EQ(refused.failure, vexa::messaging::messages::NoConnection);
    EXPECT_FALSE(refused.available());
}

// A line holds an identifier, a number and a state, and a row is updated only when both identifier
// and number match. The number matches with or without the 90 prefix: 905321112233 finds row 1,
// and 5442223344 finds row 2.
TEST(MobilusGateway, AReportLineSetsTheStateOfTheRowWithItsIdentifierAndNumber)
{
    // The first 124 line names a number no row has, so it must be passed over and the next 124
    // line must still set row 3 to state 3.
    LoopbackHttp server(always("123 905321112233 2\r\n"
                               "124 905449999999 2\r\n"
                               "124 905321112233 3\r\n"
                               "125 905551111111 2\r\n"
                               "123 5442223344 1\r\n"));
    const SmsDeliveryAnswer answer =
        MobilusGateway(server.server(), QString(), Short)
            .deliveryStates(Login,
                            {{1, QStringLiteral("123"), QStringLiteral("5321112233")},
                             {2, QStringLiteral("123"), QStringLiteral("5442223344")},
                             {3, QStringLiteral("124"), QStringLiteral("5321112233")},
                             {4, QStringLiteral("125"), QStringLiteral("5550000000")}},
                            QDate(2025, 3, 5), QDate(2025, 3, 5));
    // The updates follow the rows that were asked, not the lines of the answer: row 2 comes second
    // although its line is last.
    const QList<SmsStateUpdate> expected{{1, QStringLiteral("2")}, {2, QStringLiteral("1")}, {3, QStringLiteral("3")}};
    EXPECT_EQ(answer.updates, expected) << "125 names another number: its row stays";
    EXPECT_TRUE(answer.failure.isEmpty());
}

TEST(CorvassGateway, RequestsEqualTheirGoldensEveryValueEscaped)
{
    LoopbackHttp server(always("<Response><code>0</code><PacketId>P-77</PacketId></Response>"));
    CorvassGateway gateway(server.server(), Short);
    gateway.send(Login, scheduledRequest());
    gateway.credit(Login);
    // The Corvass report is asked with null dates here, and its rows are looked up by packet
    // identifier.
    gateway.deliveryStates(Login, {{1, QStringLiteral("P-77"), QStringLiteral("5321112233")}}, {}, {});
    const QList<LoopbackHttp::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    for (const LoopbackHttp::Request &r : requests)
        EXPECT_EQ(r.target, "/xml");
    expectGolden(QStringLiteral("corvass-send.xml"), requests[0].body);
    expectGolden(QStringLiteral("corvass-credit.xml"), requests[1].body);
    expectGolden(QStringLiteral("corvass-report.xml"), requests[2].body);
}

// Codes 0 and 3 both count as sent, and so does an answer without a code, which then has an empty
// identifier. Blanks around the code and the packet identifier are trimmed. XML that breaks off
// after the code is a failed send, even though the code read so far is 0.
TEST(CorvassGateway, AnAnswersCodeTellsARefusal)
{
    const struct
    {
        QByteArray answer;
        bool sent;
        QString text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><code> 0 </code><PacketId> P-77 </PacketId></Response>",
         true, "P-77"},
        {"<Response><code>3</code><PacketId>P-78</PacketId></Response>", true, "P-78"},
        {"<Response><status>ok</status></Response>", true, ""},
        {"<Response><code>1</code></Response>", false, vexa::messaging::messages::UnknownError},
        {"<Response><code>5</code></Response>", false, vexa::messaging::messages::NotEnoughCredit},
        {"<Response><code>6</code></Response>", false, vexa::messaging::messages::NotSent},
        {"<Response><code>0", false, vexa::messaging::messages::SendFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        LoopbackHttp server(always(c.answer));
        const SmsReply reply = CorvassGateway(server.server(), Short).send(Login, scheduledRequest());
        EXPECT_EQ(reply.sent, c.sent);
        EXPECT_EQ(c.sent ? reply.identifier : reply.message, c.text);
    }
}

TEST(CorvassGateway, TheCreditAndTheFirstSenderComeFromTheAnswer)
{
    // Two senders are offered and only the first, VEXA, is kept.
    LoopbackHttp server(always("<Response><code>0</code><Credit>250</Credit><Originators><originator>VEXA</originator>"
                               "<originator>İKİNCİ</originator></Originators></Response>"));
    const SmsCredit credit = CorvassGateway(server.server(), Short).credit(Login);
    EXPECT_EQ(credit.credit, QStringLiteral("250"));
    EXPECT_EQ(credit.originators, QStringLiteral("VEXA"));

    // The code decides before the credit does: 9 is a refusal even though the answer also names a
    // credit of 250.
    LoopbackHttp refused(always("<Response><code>9</code><Credit>250</Credit></Response>"));
    EXPECT_EQ(CorvassGateway(refused.server(), Short).credit(Login).failure,
              vexa::messaging::messages::NoConnection);
    // An answer that cannot be parsed gets a message different from a refusal's, so the two causes
    // stay apart.
    LoopbackHttp broken(always("<Response"));
    EXPECT_EQ(CorvassGateway(broken.server(), Short).credit(Login).failure, vexa::messaging::messages::CreditCheckFailed);
}

TEST(CorvassGateway, EachPacketsLinesSetTheStatesOfItsNumbers)
{
    // The responder looks into the body to see which packet is asked: P1 gets two status lines,
    // any other packet a server error.
    LoopbackHttp server([](const LoopbackHttp::Request &r) {
        if (r.body.contains("<PacketId>P1</PacketId>"))
            return LoopbackHttp::ok("<Response>\n<msisdn status=\"0\">905321112233</msisdn>\n"
                                    "<msisdn status=\"1\">905442223344</msisdn>\n</Response>\n");
        return LoopbackHttp::answer("500 Internal Server Error", "hata");
    });
    // Rows 1, 2 and 4 share P1 and must cause a single request. Row 4 has a number that P1's
    // answer does not list, so it gets no update, and row 3 depends on the failing P2.
    const SmsDeliveryAnswer answer = CorvassGateway(server.server(), Short)
                                         .deliveryStates(Login,
                                                         {{1, QStringLiteral("P1"), QStringLiteral("5321112233")},
                                                          {2, QStringLiteral("P1"), QStringLiteral("5442223344")},
                                                          {3, QStringLiteral("P2"), QStringLiteral("5321112233")},
                                                          {4, QStringLiteral("P1"), QStringLiteral("5551112233")}},
                                                         {}, {});
    // The states read from P1 are kept although P2 fails. The failure is told beside them and does
    // not discard them.
    const QList<SmsStateUpdate> expected{{1, QStringLiteral("0")}, {2, QStringLiteral("1")}};
    EXPECT_EQ(answer.updates, expected);
    EXPECT_FALSE(answer.failure.isEmpty()) << "the packet that could not be asked is told";
    EXPECT_EQ(server.requests().size(), 2) << "one request per packet";
}

TEST(HttpGateways, ATimeOutAndAnUntrustedCertificateFailAlike)
{
    // An empty byte array makes the server send no answer, so the client runs into its limit.
    LoopbackHttp silent([](const LoopbackHttp::Request &) { return QByteArray(); });
    const vexa::testing::TestCertificate &certificate = vexa::testing::TestCertificate::instance();
    LoopbackHttp untrusted(always("ID:1"), LoopbackHttp::Tls{certificate.certificateFile, certificate.keyFile});
    // Without this guard a server that fell back to plain HTTP could fail for another reason and
    // the certificate case would prove nothing.
    ASSERT_TRUE(untrusted.server().startsWith(QLatin1String("https://")));
    // Each server is paired with the Turkish reason its failure message must contain: no answer in
    // time, or no secure connection.
    const std::pair<QString, QString> servers[] = {{silent.server(), QStringLiteral("zamanında yanıt vermedi")},
                                                   {untrusted.server(), QStringLiteral("güvenli bağlantı kurulamadı")}};
    for (const auto &[server, reason] : servers) {
        SCOPED_TRACE(server.toStdString());
        MobilusGateway mobilus(server, QString(), Short);
        CorvassGateway corvass(server, Short);
        // The list type is spelled out because two pointers to different derived classes give no
        // common type to deduce.
        for (SmsGateway *gateway : std::initializer_list<SmsGateway *>{&mobilus, &corvass}) {
            const SmsReply reply = gateway->send(Login, scheduledRequest());
            EXPECT_FALSE(reply.sent);
            EXPECT_TRUE(reply.message.startsWith(QStringLiteral("Sms gönderim hata oluştu.\r\n"))) << qPrintable(reply.message);
            EXPECT_TRUE(reply.message.contains(reason)) << qPrintable(reply.message);
            // The message is meant for display, so the password sent with the request must not
            // turn up in it.
            EXPECT_FALSE(reply.message.contains(Login.password));
            EXPECT_FALSE(gateway->credit(Login).failure.isEmpty());
        }
    }
}

TEST(PostaGuverciniGateway, DrivesTheLibrarysSessionsAndTellsTheirErrors)
{
    // The script stays in the test's hands while the gateway owns the library object built on it,
    // so later changes to the script reach the gateway. It is declared first and therefore
    // outlives the gateway.
    vexa::testing::PostaGuverciniScript script;
    PostaGuverciniGateway gateway(std::make_unique<vexa::testing::ScriptedPostaGuvercini>(script));

    // A credit query opens two sessions one after the other, one for the balance and one for the
    // identity, and each is closed before the next starts.
    const SmsCredit credit = gateway.credit(Login);
    EXPECT_EQ(credit.credit, QStringLiteral("1500"));
    EXPECT_EQ(credit.identity, QStringLiteral("VEXA TİCARET"));
    EXPECT_EQ(script.calls, (QStringList{QStringLiteral("Start kul<1>"), QStringLiteral("CreditBalance"),
                                         QStringLiteral("End"), QStringLiteral("Start kul<1>"),
                                         QStringLiteral("IdentityCheck"), QStringLiteral("End")}));

    // Clearing the record leaves only the calls of the send for the comparison below.
    script.calls.clear();
    SmsRequest now = scheduledRequest();
    now.schedule.reset();
    const SmsReply reply = gateway.send(Login, now);
    EXPECT_TRUE(reply.sent);
    EXPECT_EQ(reply.identifier, QStringLiteral("PG1"));
    // Both numbers are inserted within one session, one call per number, and the reply carries a
    // single identifier.
    EXPECT_EQ(script.calls, (QStringList{QStringLiteral("Start kul<1>"), QStringLiteral("SMSInsert 5321112233 0"),
                                         QStringLiteral("SMSInsert 5442223344 0"), QStringLiteral("End")}));
    EXPECT_EQ(script.texts.first(), QStringLiteral("Fiyat & <indirim> 5%")) << "the library takes the text as it is";

    // From here on every session fails. A send and a credit query report the error in their
    // result, whereas a state query throws, so its callers have to catch UserError.
    script.error = 7;
    EXPECT_EQ(gateway.send(Login, now).message, QStringLiteral("Hata : Yetkisiz kullanıcı"));
    EXPECT_FALSE(gateway.send(Login, now).sent);
    EXPECT_EQ(gateway.credit(Login).failure, QStringLiteral("Hata : Yetkisiz kullanıcı"));
    EXPECT_THROW(gateway.deliveryStates(Login, {{1, QStringLiteral("PG1"), QString()}}, {}, {}),
                 vexa::platform::UserError);
}

TEST(PostaGuverciniGateway, AStateIsTheTextBeforeItsBarForEveryRowOfTheIdentifier)
{
    vexa::testing::PostaGuverciniScript script;
    // The first state has blanks around its code: " 400 |Teslim edildi" must give 400. PG9 belongs
    // to no row that is asked and must not appear in the result.
    script.states = {{QStringLiteral("PG1"), QStringLiteral(" 400 |Teslim edildi")},
                     {QStringLiteral("PG2"), QStringLiteral("410|x")},
                     {QStringLiteral("PG9"), QStringLiteral("400|x")}};
    PostaGuverciniGateway gateway(std::make_unique<vexa::testing::ScriptedPostaGuvercini>(script));
    const SmsDeliveryAnswer answer = gateway.deliveryStates(Login,
                                                            {{1, QStringLiteral("PG1"), QStringLiteral("5321112233")},
                                                             {2, QStringLiteral("PG2"), QStringLiteral("5321112233")},
                                                             {3, QStringLiteral("PG1"), QStringLiteral("5442223344")}},
                                                            {}, {});
    // Updates are grouped by identifier, so both PG1 rows come before the PG2 row. Asking for PG1
    // twice does not repeat them.
    const QList<SmsStateUpdate> expected{{1, QStringLiteral("400")}, {3, QStringLiteral("400")}, {2, QStringLiteral("410")}};
    EXPECT_EQ(answer.updates, expected);
    // One session covers all rows, with one status call per row, even when two rows share an
    // identifier.
    EXPECT_EQ(script.calls, (QStringList{QStringLiteral("Start kul<1>"), QStringLiteral("SmsStatus PG1"),
                                         QStringLiteral("SmsStatus PG2"), QStringLiteral("SmsStatus PG1"),
                                         QStringLiteral("End")}));
}

} // namespace
