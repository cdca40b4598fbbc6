/*
 * Checks the rules of SMS sending that need neither a server nor a database: cleaning recipients'
 * numbers, counting the messages a text costs, flattening line breaks, reading delivery codes and
 * accepting gateway addresses. Most tests walk a table of inputs placed at the edges of a rule.
 * The gateways built here are only asked for their state tables and batch sizes, so empty
 * addresses and a null library are enough.
 */
#include "messaging/mailrequest.h"
#include "messaging/sms/corvassgateway.h"
#include "messaging/sms/mobilusgateway.h"
#include "messaging/sms/postaguvercinigateway.h"
#include "messaging/sms/smsendpoints.h"
#include "messaging/sms/smsnumbers.h"
#include "messaging/sms/smsservice.h"
#include "messaging/sms/smsunits.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

using namespace vexa::messaging;

namespace {

TEST(SmsNumbers, ACallersNumbersAreNormalisedTenDigitsEachOnce)
{
    EXPECT_EQ(normalisedNumber(QStringLiteral(" 0532 111 22 33 ")), QStringLiteral("5321112233"));
    EXPECT_EQ(normalisedNumber(QStringLiteral("00532")), QStringLiteral("0532")) << "one leading zero only";

    AliciListesi list;
    // The first two entries are the same number in two spellings and must end as one recipient.
    // Nine digits, eleven digits without a leading zero, and blanks alone are each dropped.
    list.add(QStringLiteral("C1"), QStringLiteral("Ayşe"), QStringLiteral("0532 111 22 33"));
    list.add(QStringLiteral("C1"), QStringLiteral("Ayşe"), QStringLiteral("5321112233"));
    list.add(QStringLiteral("C2"), QStringLiteral("Dokuz"), QStringLiteral("532111223"));
    list.add(QStringLiteral("C3"), QStringLiteral("Onbir"), QStringLiteral("53211122334"));
    list.add(QStringLiteral("C4"), QStringLiteral("Boş"), QStringLiteral("  "));
    list.add(QString(), QStringLiteral("Kişi"), QStringLiteral("0 544 222 33 44"));
    // The list keeps codes, names and numbers side by side, so this leaves the codes one longer
    // than the others. Reading must not run past the shorter lists.
    list.aKodlar << QStringLiteral("C5"); // a code without name or number

    const QList<SmsRecipient> recipients = callerRecipients(list, RecipientKind::Account);
    ASSERT_EQ(recipients.size(), 2);
    EXPECT_EQ(recipients[0].MUSKOD, QStringLiteral("C1"));
    EXPECT_EQ(recipients[0].RECIPIENTNAME, QStringLiteral("Ayşe"));
    EXPECT_EQ(recipients[0].CEPTEL, QStringLiteral("5321112233"));
    EXPECT_EQ(recipients[0].kind, RecipientKind::Account);
    // A number without a code is still a recipient, since only the number decides whether an entry
    // is kept.
    EXPECT_EQ(recipients[1].MUSKOD, QString());
    EXPECT_EQ(recipients[1].CEPTEL, QStringLiteral("5442223344"));
}

TEST(SmsUnits, EachLengthCostsItsUnitsUpToItsLimit)
{
    // Each pair of rows straddles a limit: 155 characters cost one message and 156 cost two, then
    // the steps follow at 292 and 439. From 440 on the text costs four messages with a limit of
    // 500, and an empty text still counts as one.
    const struct
    {
        int length;
        int units;
        int limit;
    } cases[] = {{0, 1, 155}, {155, 1, 155}, {156, 2, 292}, {292, 2, 292}, {293, 3, 439},
                 {439, 3, 439}, {440, 4, 500}, {459, 4, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(smsUnits(c.length).units, c.units);
        EXPECT_EQ(smsUnits(c.length).limit, c.limit);
    }
    EXPECT_EQ(smsUnitsText(440), QStringLiteral("440 / 500 (4 mesaj)"));
    EXPECT_EQ(smsUnitsText(155), QStringLiteral("155 / 155 (1 mesaj)"));
}

TEST(SmsText, ALineBreakLeavesAsOneBlank)
{
    // The carriage return becomes the blank and the line feed is dropped. So \r\n gives exactly
    // one blank, a lone \r gives one too, and a lone \n joins the words around it.
    EXPECT_EQ(smsWireText(QStringLiteral("Sayın\r\nmüşterimiz\nhoş\rgeldiniz")),
              QStringLiteral("Sayın müşterimizhoş geldiniz"));
}

TEST(SmsStates, EachGatewaysCodesReadAndEndAsItsTableSays)
{
    const MobilusGateway mobilus(QString(), QString(), {});
    const CorvassGateway corvass(QString(), {});
    const PostaGuverciniGateway posta(nullptr);
    const struct
    {
        // A reference to the base class lets one table hold all three gateways, which must
        // therefore be declared before it.
        const SmsGateway &gateway;
        const char *code;
        DeliveryState state;
        // Being final is separate from the state: for Posta Guvercini -20 reads as waiting yet is
        // final, and 4001 reads as delivered yet is not.
        bool final;
    } cases[] = {
        {mobilus, "", DeliveryState::Waiting, false},     {mobilus, "1", DeliveryState::Waiting, false},
        {mobilus, "7", DeliveryState::Waiting, false},    {mobilus, "2", DeliveryState::Delivered, true},
        {mobilus, "3", DeliveryState::Undelivered, true}, {mobilus, "X", DeliveryState::Undelivered, true},
        {corvass, "2", DeliveryState::Waiting, false},    {corvass, "0", DeliveryState::Delivered, true},
        {corvass, "1", DeliveryState::Undelivered, true}, {corvass, "X", DeliveryState::Undelivered, true},
        {posta, "110", DeliveryState::Waiting, false},    {posta, "400", DeliveryState::Delivered, true},
        {posta, "4001", DeliveryState::Delivered, false}, {posta, "410", DeliveryState::Undelivered, true},
        {posta, "-", DeliveryState::Undelivered, false},  {posta, "-20", DeliveryState::Waiting, true},
        {posta, "-2015", DeliveryState::Waiting, true},   {posta, "-299", DeliveryState::Waiting, true},
        {posta, "-3", DeliveryState::Waiting, false},     {posta, "X", DeliveryState::Undelivered, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.gateway.states().stateOf(QLatin1String(c.code)), c.state);
        EXPECT_EQ(c.gateway.states().isFinal(QLatin1String(c.code)), c.final);
    }
    // Posta Guvercini takes one number at a time while a record is kept and 800 without one.
    // Mobilus returns 0 and sends all numbers of a text in one request.
    EXPECT_EQ(mobilus.batchSize(SmsLogging::Kept), 0);
    EXPECT_EQ(posta.batchSize(SmsLogging::Kept), 1);
    EXPECT_EQ(posta.batchSize(SmsLogging::None), 800);
}

TEST(SmsEndpoints, CredentialsTravelOnlyOverTlsOrToThisMachine)
{
    // Plain HTTP is taken only for the local machine, by name or by IPv4 or IPv6 loopback address.
    // A port is kept, and a slash at the end of the server must not be doubled before the path.
    const std::pair<const char *, const char *> taken[] = {
        {"https://sms.example.com", "https://sms.example.com/com.mobilus"},
        {"https://sms.example.com:8443/", "https://sms.example.com:8443/com.mobilus"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/com.mobilus"},
        {"http://localhost", "http://localhost/com.mobilus"},
        {"http://[::1]:81", "http://[::1]:81/com.mobilus"},
    };
    for (const auto &[server, url] : taken)
        EXPECT_EQ(gatewayUrl(QLatin1String(server), QStringLiteral("/com.mobilus")), QLatin1String(url));
    // Refused are an empty server, plain HTTP to another host, a host name that merely begins like
    // the loopback address, another scheme, credentials inside the address and a missing scheme.
    for (const char *server : {"", "http://sms.example.com", "http://127.0.0.1.example.com", "ftp://127.0.0.1",
                               "https://user:pw@sms.example.com", "sms.example.com"}) {
        SCOPED_TRACE(server);
        EXPECT_THROW(gatewayUrl(QLatin1String(server), QStringLiteral("/xml")), vexa::platform::UserError);
    }
}

} // namespace
