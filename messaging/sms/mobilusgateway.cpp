/*
 * Builds XML requests, posts them and turns the plain-text answers into the gateway interface's
 * result structures. Each request carries the login() elements and goes out through post();
 * credit() and deliveryStates() cut the answer with replyLines(), while send() takes it as a
 * whole. The Action number in the body, not the address, tells the server what is wanted. A
 * UserError from the exchange is caught in these three methods and becomes text in the result, so
 * callers must look there for a failure.
 */
#include "messaging/sms/mobilusgateway.h"

#include "messaging/messagingmessages.h"
#include "messaging/sms/smsendpoints.h"
#include "messaging/sms/smsunits.h"

#include "core/http/xmlhttppost.h"
#include "platform/usererror.h"

#include <QHash>

namespace vexa::messaging {

namespace {

// Needs its leading slash, because gatewayUrl() strips trailing slashes from the server before
// joining the two.
const QString MobilusPath = QStringLiteral("/com.mobilus");

/// The answers that are not a message identifier.
const QHash<QString, QString> &refusals()
{
    // Built once, on the first call, and shared afterwards. send() looks up the whole trimmed
    // answer, so "01" is a refusal but "0123" is an identifier.
    static const QHash<QString, QString> texts{
        {QStringLiteral("-1"), QStringLiteral("Internet bağlantısında sorun var")},
        {QStringLiteral("01"), QStringLiteral("Hatalı kullanıcı adı, şifre, bayi kodu")},
        {QStringLiteral("02"), messages::NotEnoughCredit},
        {QStringLiteral("06"), QStringLiteral("Tanımsız Originator bilgisi")},
        {QStringLiteral("10"), messages::NotSent},
        {QStringLiteral("11"), messages::UnknownError},
    };
    return texts;
}

QString withReason(const QString &text, const platform::UserError &error)
{
    return text + QStringLiteral("\r\n") + error.text();
}

} // namespace

MobilusGateway::MobilusGateway(QString server, QString dealerCode, core::HttpLimits limits)
    : m_server(std::move(server))
    , m_dealerCode(std::move(dealerCode))
    , m_limits(limits)
{
}

int MobilusGateway::batchSize(SmsLogging) const
{
    return 0;
}

const SmsStateTable &MobilusGateway::states() const
{
    // Both outcome codes are also listed as final. SmsDeliveryReport::refresh() asks again only
    // about messages whose state is not final.
    static const SmsStateTable table{.delivered = {QStringLiteral("2")},
                                     .undelivered = {QStringLiteral("3")},
                                     .finalCodes = {QStringLiteral("2"), QStringLiteral("3")}};
    return table;
}

QString MobilusGateway::login(const SmsCredentials &credentials) const
{
    // User "ali" with dealer code " 55 " logs in as "ali-55". The joined name and the password are
    // escaped so that "&" or "<" in them cannot break the XML.
    const QString user = credentials.user + QLatin1Char('-') + m_dealerCode.trimmed();
    return QStringLiteral("  <UserName>") + user.toHtmlEscaped() + QStringLiteral("</UserName>") + QStringLiteral("  <PassWord>")
           + credentials.password.toHtmlEscaped() + QStringLiteral("</PassWord>");
}

QString MobilusGateway::post(const QString &body) const
{
    return core::XmlHttpPost(gatewayUrl(m_server, MobilusPath), body, m_limits);
}

SmsCredit MobilusGateway::credit(const SmsCredentials &credentials)
{
    SmsCredit credit;
    QString answer;
    try {
        answer = post(QStringLiteral("<MainReportRoot>") + login(credentials) + QStringLiteral("  <Action>4</Action>")
                      + QStringLiteral("</MainReportRoot>"));
    } catch (const platform::UserError &e) {
        credit.failure = withReason(messages::NoConnection, e);
        return credit;
    }
    const QStringList lines = replyLines(answer);
    // The credit is on the first line and the sender titles on the second. A shorter answer, such
    // as a lone "01", is reported as no connection, and lines.at(1) is never read out of range.
    if (lines.size() < 2) {
        credit.failure = messages::NoConnection;
        return credit;
    }
    credit.credit = lines.at(0).trimmed();
    credit.originators = lines.at(1).trimmed();
    return credit;
}

SmsReply MobilusGateway::send(const SmsCredentials &credentials, const SmsRequest &request)
{
    // The length is counted in UTF-16 units of the unescaped text. A text of exactly
    // SingleSmsLength units still goes out with action 0.
    const QString action = request.text.size() > SingleSmsLength ? QStringLiteral("40") : QStringLiteral("0");
    QString body = QStringLiteral("<MainmsgBody>") + login(credentials) + QStringLiteral("  <Action>") + action
                   + QStringLiteral("</Action>") + QStringLiteral("  <Mesgbody>") + request.text.toHtmlEscaped()
                   + QStringLiteral("</Mesgbody>") + QStringLiteral("  <Numbers>")
                   + request.numbers.join(QLatin1Char(',')).toHtmlEscaped() + QStringLiteral("  </Numbers>")
                   + QStringLiteral("  <Originator>") + request.originator.toHtmlEscaped() + QStringLiteral("</Originator>");
    // The element is left out for a message to be sent at once. 5 March 2024 14:30 is written as
    // "050320241430"; seconds are dropped.
    if (request.schedule)
        body += QStringLiteral("  <SDate>") + request.schedule->toString(QStringLiteral("ddMMyyyyHHmm"))
                + QStringLiteral("</SDate>");
    body += QStringLiteral("</MainmsgBody>");

    QString answer;
    try {
        answer = post(body);
    } catch (const platform::UserError &e) {
        return {.sent = false, .identifier = {}, .message = withReason(messages::SendFailed, e)};
    }
    // The answer must be stripped before the lookup below: "ID:12345" followed by a line break
    // becomes "12345", and "01" with a line break matches its refusal.
    if (answer.startsWith(QLatin1String("ID:")))
        answer = answer.mid(3);
    answer = answer.trimmed();
    // An empty answer carries no identifier and no acceptance.
    if (answer.isEmpty())
        return {.sent = false, .identifier = {}, .message = messages::SendFailed};
    if (const auto refused = refusals().constFind(answer); refused != refusals().constEnd())
        return {.sent = false, .identifier = {}, .message = refused.value()};
    // Whatever is neither empty nor a known refusal counts as the identifier. It is what
    // deliveryStates() later compares with SMSNO.
    return {.sent = true, .identifier = answer, .message = {}};
}

SmsDeliveryAnswer MobilusGateway::deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                                 const QDate &from, const QDate &to)
{
    SmsDeliveryAnswer result;
    QString answer;
    try {
        answer = post(QStringLiteral("<MainReportRoot>") + login(credentials) + QStringLiteral("  <Action>2</Action>")
                      + QStringLiteral("  <FDate>") + from.toString(QStringLiteral("yyyy-MM-dd"))
                      + QStringLiteral("</FDate>") + QStringLiteral("  <LDate>")
                      + to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("</LDate>")
                      + QStringLiteral("</MainReportRoot>"));
    } catch (const platform::UserError &e) {
        // The failure is returned rather than thrown, so refresh() shows it and still lets the
        // list open.
        result.failure = e.text();
        return result;
    }
    const QStringList lines = replyLines(answer);
    for (const SmsLogEntry &row : asked) {
        // One identifier covers all numbers of a send, so the number must match as well. Only its
        // last ten characters count: "905321234567" matches a CEPTEL of "5321234567". A row
        // without a matching line gets no update and keeps its stored state.
        for (const QString &line : lines) {
            // Identifier, number and, as the line's last character, the state.
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Skips blank or one-word lines, for which fields.at(1) would be out of range.
            if (fields.size() < 2)
                continue;
            if (fields.at(0).trimmed() == row.SMSNO && fields.at(1).trimmed().right(10) == row.CEPTEL) {
                // "12345 905321234567 2" gives state "2". The first matching line wins.
                result.updates.append({row.REFNO, line.right(1).trimmed()});
                break;
            }
        }
    }
    return result;
}

} // namespace vexa::messaging
