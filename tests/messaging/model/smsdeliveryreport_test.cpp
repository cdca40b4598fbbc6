/*
 * Runs the SMS delivery report against three scripted gateways and checks which logged messages
 * are asked about, which states are stored and how the list words them. A test chooses a gateway,
 * logs rows with an identifier, number and state, then calls refresh and reads the rows back. The
 * state codes belong to the gateway: 2 is delivered for Mobilus, 0 for Corvass and 400 for
 * PostaGuvercini. A change of gateway or parameter takes effect at the next refresh or listing, as
 * both fetch the gateway again.
 */
#include "messaging/sms/smsdeliveryreport.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/smsgateway.h"
#include "messaging/sms/smsgatewayof.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "tests/messaging/smssessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::messaging;
using vexa::testing::LoopbackHttp;

namespace {

const QDate Day(2024, 3, 5);

class SmsDeliveryReporting : public vexa::testing::SmsSessionTest
{
protected:
    /// The refresh as the report window runs it, for the working day.
    bool refresh(SmsReportFilter filter = {Day, Day, {}, {}, {}})
    {
        // The report gets a bare pointer, so the member keeps the gateway alive while the report
        // works. It may be empty when the parameter selects no gateway.
        m_gateway = smsGatewayOf(session());
        return SmsDeliveryReport(session(), m_gateway.get()).refresh(filter);
    }

    /// The list's rows as "CEPTEL DURUMACIK" (or "CEPTEL" without a gateway).
    QStringList listed(const SmsReportFilter &filter)
    {
        m_gateway = smsGatewayOf(session());
        const SmsDeliveryReport::Statement statement = SmsDeliveryReport(session(), m_gateway.get()).listStatement(filter);
        platform::QueryDataset list(session().DBConn);
        list.setSql(statement.sql, statement.params);
        list.open();
        QStringList rows;
        // Looked up once after opening; the column is absent without a gateway, and the rows then
        // consist of the number alone.
        const platform::Field *readable = list.findField(QStringLiteral("DURUMACIK"));
        for (list.first(); !list.eof(); list.next())
            rows << list.fieldByName(QStringLiteral("CEPTEL")).asString()
                        + (readable ? QLatin1Char(' ') + readable->asString() : QString());
        return rows;
    }

private:
    std::unique_ptr<SmsGateway> m_gateway;
};

TEST_P(SmsDeliveryReporting, MobilusAsksOnlyRowsNotFinalAndMatchesIdentifierAndNumber)
{
    // Rows 1, 4 and 6 are not final. The reply below also names other states for rows 2 and 3, so
    // their unchanged states prove that final rows are left alone. Its numbers carry the prefix
    // 90, so 905321112233 has to match the logged 5321112233; identifier 123 occurs twice, and the
    // number decides between rows 1 and 2.
    addLogged(1, QStringLiteral("123"), QStringLiteral("5321112233"), QStringLiteral("1"));
    addLogged(2, QStringLiteral("123"), QStringLiteral("5442223344"), QStringLiteral("2"));
    addLogged(3, QStringLiteral("124"), QStringLiteral("5321112233"), QStringLiteral("3"));
    addLogged(4, QStringLiteral("125"), QStringLiteral("5550000000"), QString());
    addLogged(5, QString(), QStringLiteral("5556667788"), QStringLiteral("X"));
    addLogged(6, QStringLiteral("126"), QStringLiteral("5321112233"), QString(), QDateTime(QDate(2024, 3, 4), QTime(23, 59), Qt::UTC));
    LoopbackHttp server([](const LoopbackHttp::Request &) {
        return LoopbackHttp::ok("123 905321112233 2\r\n123 905442223344 3\r\n124 905321112233 2\r\n"
                                "125 905551111111 2\r\n126 905321112233 2\r\n");
    });
    useMobilus(server);

    // Mobilus is asked for a period, so a missing end date is refused with a message before any
    // request is made.
    EXPECT_FALSE(refresh({Day, QDate(), {}, {}, {}}));
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::NoDateRange});
    EXPECT_TRUE(server.requests().isEmpty());

    ASSERT_TRUE(refresh()) << messages.lastText().toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].body.contains("<FDate>2024-03-05</FDate>  <LDate>2024-03-05</LDate>"));
    EXPECT_EQ(stateOf(1), QStringLiteral("2")) << "a waiting message is asked";
    EXPECT_EQ(stateOf(2), QStringLiteral("2")) << "a delivered one is not asked again";
    EXPECT_EQ(stateOf(3), QStringLiteral("3"));
    EXPECT_EQ(stateOf(4), QString()) << "the identifier names another number";
    EXPECT_EQ(stateOf(5), QStringLiteral("X"));
    EXPECT_EQ(stateOf(6), QString()) << "outside the period";

    // Nothing left to ask: the gateway is not asked.
    db().exec(QStringLiteral("DELETE FROM SMSH WHERE REFNO IN (4, 6)"));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_P(SmsDeliveryReporting, CorvassAsksEachPacketAndItsLinesSetTheStates)
{
    // Both rows of P1 share one request. Row 1 is still open, so the packet is asked, and the
    // reply then sets row 2 as well.
    addLogged(1, QStringLiteral("P1"), QStringLiteral("5321112233"), QString());
    addLogged(2, QStringLiteral("P1"), QStringLiteral("5442223344"), QStringLiteral("2"));
    addLogged(3, QStringLiteral("P2"), QStringLiteral("5321112233"), QStringLiteral("0"));
    LoopbackHttp server([](const LoopbackHttp::Request &r) {
        EXPECT_FALSE(r.body.contains("<PacketId>P2</PacketId>")) << "a delivered packet is not asked";
        return LoopbackHttp::ok("<Response>\n<msisdn status=\"1\">905321112233</msisdn>\n"
                                "<msisdn status=\"0\">905442223344</msisdn>\n</Response>\n");
    });
    useCorvass(server);
    // The braces pass an empty filter and not the default argument. Corvass is asked by packet, so
    // it needs no dates.
    ASSERT_TRUE(refresh({}));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(stateOf(1), QStringLiteral("1"));
    EXPECT_EQ(stateOf(2), QStringLiteral("0"));
    EXPECT_EQ(listed({}), (QStringList{QStringLiteral("5321112233 İletilemedi"), QStringLiteral("5442223344 İletildi"),
                                       QStringLiteral("5321112233 İletildi")}));
}

TEST_P(SmsDeliveryReporting, PostaGuverciniStoresTheStateBeforeItsBar)
{
    vexa::testing::PostaGuverciniScript script;
    // The library answers with a state, a bar and further text; 400|x is to be stored as 400.
    script.states = {{QStringLiteral("PG1"), QStringLiteral("400|x")}, {QStringLiteral("PG2"), QStringLiteral("200|y")}};
    usePostaGuvercini(script);
    addLogged(1, QStringLiteral("PG1"), QStringLiteral("5321112233"), QString());
    addLogged(2, QStringLiteral("PG2"), QStringLiteral("5442223344"), QStringLiteral("110"));
    addLogged(3, QStringLiteral("PG3"), QStringLiteral("5553334455"), QStringLiteral("-"));
    addLogged(4, QStringLiteral("PG4"), QStringLiteral("5556667788"), QStringLiteral("-250"));
    ASSERT_TRUE(refresh());
    // The session is opened once, the three open rows are asked in order and the session is closed
    // again.
    EXPECT_EQ(script.calls, (QStringList{QStringLiteral("Start kasa"), QStringLiteral("SmsStatus PG1"),
                                         QStringLiteral("SmsStatus PG2"), QStringLiteral("SmsStatus PG3"),
                                         QStringLiteral("End")}))
        << "-250 is final";
    EXPECT_EQ(stateOf(1), QStringLiteral("400"));
    EXPECT_EQ(stateOf(2), QStringLiteral("200"));
    EXPECT_EQ(listed({Day, Day, {}, {}, {}}),
              (QStringList{QStringLiteral("5321112233 İletildi"), QStringLiteral("5442223344 Beklemede"),
                           QStringLiteral("5553334455 İletilemedi"), QStringLiteral("5556667788 Beklemede")}));

    // A failure of the library stops the report before its list.
    script.error = 4;
    // 200 reads as waiting, so all rows are open again and the library is sure to be called.
    db().exec(QStringLiteral("UPDATE SMSH SET DURUM = '200'"));
    EXPECT_FALSE(refresh());
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Hata : Yetkisiz kullanıcı")});
    // The failed call must not have replaced the stored state.
    EXPECT_EQ(stateOf(1), QStringLiteral("200"));

    // Without a factory there is no library to talk to, so the gateway cannot even be made.
    session().registry().part<PostaGuverciniLibrary>().setFactory({});
    EXPECT_THROW(smsGatewayOf(session()), platform::UserError);
}

TEST_P(SmsDeliveryReporting, TheListTakesTheFilterAndReadsEachStateAsTheGatewayDoes)
{
    LoopbackHttp server([](const LoopbackHttp::Request &) { return LoopbackHttp::ok(""); });
    useMobilus(server);
    addLogged(1, QStringLiteral("1"), QStringLiteral("5321112233"), QStringLiteral("1"));
    addLogged(2, QStringLiteral("2"), QStringLiteral("5442223344"), QStringLiteral("2"));
    addLogged(3, QStringLiteral("3"), QStringLiteral("5553334455"), QStringLiteral("3"), QDateTime(Day, QTime(11, 0), Qt::UTC),
              QStringLiteral("12"));
    addLogged(4, QString(), QStringLiteral("5556667788"), QStringLiteral("X"));
    // The last second of the day still has to fall within a period that ends on that day.
    addLogged(5, QStringLiteral("5"), QStringLiteral("5321119999"), QString(), QDateTime(Day, QTime(23, 59, 59), Qt::UTC));

    // Rows come by time, which puts the one logged at 11:00 after 5556667788. The two text filters
    // match anywhere: 2111 lies inside 5321112233, and 2 finds the row logged with 12. A percent
    // sign is taken literally and finds nothing. A period may lack its end.
    const struct
    {
        SmsReportFilter filter;
        QStringList rows;
    } cases[] = {
        {{Day, Day, {}, {}, {}},
         {QStringLiteral("5321112233 Beklemede"), QStringLiteral("5442223344 İletildi"),
          QStringLiteral("5556667788 İletilemedi"), QStringLiteral("5553334455 İletilemedi"),
          QStringLiteral("5321119999 Beklemede")}},
        {{Day, Day, {}, {}, DeliveryState::Waiting}, {QStringLiteral("5321112233 Beklemede"), QStringLiteral("5321119999 Beklemede")}},
        {{Day, Day, {}, {}, DeliveryState::Delivered}, {QStringLiteral("5442223344 İletildi")}},
        {{Day, Day, {}, {}, DeliveryState::Undelivered},
         {QStringLiteral("5556667788 İletilemedi"), QStringLiteral("5553334455 İletilemedi")}},
        {{Day, Day, QStringLiteral("2111"), {}, {}}, {QStringLiteral("5321112233 Beklemede"), QStringLiteral("5321119999 Beklemede")}},
        {{Day, Day, {}, QStringLiteral("2"), {}}, {QStringLiteral("5553334455 İletilemedi")}},
        {{Day.addDays(1), {}, {}, {}, {}}, {}},
        {{Day, Day, QStringLiteral("%"), {}, {}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(listed(c.filter), c.rows);
    }

    // Another gateway value: nothing is asked and the states are not read.
    setParameter(QStringLiteral("SMSSERVERTIP"), QString());
    EXPECT_TRUE(refresh());
    EXPECT_TRUE(server.requests().isEmpty());
    // Without a gateway no state can be read as delivered, so the state filter is left out and all
    // five rows appear.
    EXPECT_EQ(listed({Day, Day, {}, {}, DeliveryState::Delivered}).size(), 5);
    EXPECT_EQ(listed({Day, Day, {}, {}, {}}).first(), QStringLiteral("5321112233"));
}

VEXA_INSTANTIATE_BACKENDS(SmsDeliveryReporting);

} // namespace
