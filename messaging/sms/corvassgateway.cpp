/*
 * Talks to the CORVASS service by posting XML and reading its answers. The credit query, the
 * sending and the delivery report all go through post, which puts the authentication in front of
 * the part each of them adds. Credit and send parse the answer as a document, while the delivery
 * report searches it line by line. A UserError thrown by post is caught in each of them and
 * returned as text in the result.
 */
#include "messaging/sms/corvassgateway.h"

#include "messaging/messagingmessages.h"
#include "messaging/sms/smsendpoints.h"

#include "core/http/xmlhttppost.h"
#include "platform/usererror.h"

#include <pugixml.hpp>

namespace vexa::messaging {

namespace {

const QString CorvassPath = QStringLiteral("/xml");

/// The answer as a document; false when it is no XML. The answer was
/// decoded by the charset its exchange named, so its bytes are read as the
/// UTF-8 they are now, whatever its declaration says.
bool parse(const QString &answer, pugi::xml_document &document)
{
    const QByteArray bytes = answer.toUtf8();
    // load_buffer works on a copy of its own, so the document stays valid after the local bytes
    // are gone.
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8));
}

QString text(const pugi::xml_node &node)
{
    // pugixml gives an empty string for a missing node, so callers can chain child() calls without
    // testing each step.
    return QString::fromUtf8(node.text().get()).trimmed();
}

} // namespace

CorvassGateway::CorvassGateway(QString server, core::HttpLimits limits)
    : m_server(std::move(server))
    , m_limits(limits)
{
}

int CorvassGateway::batchSize(SmsLogging) const
{
    return 0;
}

const SmsStateTable &CorvassGateway::states() const
{
    // The two final codes are exactly the delivered and the undelivered one; a state outside this
    // table, such as the empty one, counts as neither.
    static const SmsStateTable table{.delivered = {QStringLiteral("0")},
                                     .undelivered = {QStringLiteral("1")},
                                     .finalCodes = {QStringLiteral("0"), QStringLiteral("1")}};
    return table;
}

QString CorvassGateway::post(const SmsCredentials &credentials, const QString &rest) const
{
    // The user name and the password carry the API key and secret, escaped here. `rest` goes in as
    // it is, so callers must escape the values they put into it; an unescaped "&" or "<" would
    // break the request.
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                         + QStringLiteral("<Request><Authentication>  <apikey>") + credentials.user.toHtmlEscaped()
                         + QStringLiteral("</apikey>") + QStringLiteral("  <apisecret>") + credentials.password.toHtmlEscaped()
                         + QStringLiteral("</apisecret>") + QStringLiteral("</Authentication>") + rest
                         + QStringLiteral("</Request>");
    return core::XmlHttpPost(gatewayUrl(m_server, CorvassPath), body, m_limits);
}

SmsCredit CorvassGateway::credit(const SmsCredentials &credentials)
{
    SmsCredit credit;
    pugi::xml_document document;
    try {
        // An empty rest makes a request of nothing but the authentication.
        if (!parse(post(credentials, QString()), document)) {
            credit.failure = messages::CreditCheckFailed;
            return credit;
        }
    } catch (const platform::UserError &e) {
        // The exception's text goes on a line of its own below the general message; an answer that
        // is no XML gets the general message alone.
        credit.failure = messages::CreditCheckFailed + QStringLiteral("\r\n") + e.text();
        return credit;
    }
    const pugi::xml_node root = document.document_element();
    QString code = QStringLiteral("0");
    if (root.child("Credit"))
        code = text(root.child("code"));
    if (code != QLatin1String("0")) {
        credit.failure = messages::NoConnection;
        return credit;
    }
    credit.credit = text(root.child("Credit"));
    credit.originators = text(root.child("Originators").child("originator"));
    return credit;
}

SmsReply CorvassGateway::send(const SmsCredentials &credentials, const SmsRequest &request)
{
    // The numbers are joined with commas into one element, so a single request serves them all
    // with the same text and originator.
    QString rest = QStringLiteral("  <message>") + request.text.toHtmlEscaped() + QStringLiteral("</message>")
                   + QStringLiteral("  <msisdnArray>") + request.numbers.join(QLatin1Char(',')).toHtmlEscaped()
                   + QStringLiteral("  </msisdnArray>") + QStringLiteral("  <Originator>") + request.originator.toHtmlEscaped()
                   + QStringLiteral("</Originator>");
    // Without a schedule the senddate element is left out entirely. The format stops at minutes,
    // so seconds are dropped.
    if (request.schedule)
        rest += QStringLiteral("  <senddate>") + request.schedule->toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                + QStringLiteral("</senddate>");

    pugi::xml_document document;
    try {
        if (!parse(post(credentials, rest), document))
            return {.sent = false, .identifier = {}, .message = messages::SendFailed};
    } catch (const platform::UserError &e) {
        return {.sent = false, .identifier = {}, .message = messages::SendFailed + QStringLiteral("\r\n") + e.text()};
    }
    const pugi::xml_node root = document.document_element();
    QString code = QStringLiteral("0");
    QString identifier;
    if (root.child("code")) {
        code = text(root.child("code"));
        // Taken from the answer for the caller to keep: a delivery report can be asked only by
        // packet.
        identifier = text(root.child("PacketId"));
    }
    // The refusals with a message of their own: 1, 5 and 6. They return no identifier, even if the
    // answer held one.
    if (code == QLatin1String("1"))
        return {.sent = false, .identifier = {}, .message = messages::UnknownError};
    if (code == QLatin1String("5"))
        return {.sent = false, .identifier = {}, .message = messages::NotEnoughCredit};
    if (code == QLatin1String("6"))
        return {.sent = false, .identifier = {}, .message = messages::NotSent};
    return {.sent = true, .identifier = identifier, .message = {}};
}

// Collects the distinct packet numbers of the asked rows, posts one request per packet and matches
// the numbers in each answer back to the rows. The two dates are not used: the packets alone
// decide what is asked.
SmsDeliveryAnswer CorvassGateway::deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                                 const QDate &, const QDate &)
{
    SmsDeliveryAnswer result;
    QStringList packets;
    for (const SmsLogEntry &row : asked) {
        // Rows without a packet number cannot be asked about and get no update. Rows sharing a
        // packet cause one request, in order of first appearance.
        if (!row.SMSNO.isEmpty() && !packets.contains(row.SMSNO))
            packets << row.SMSNO;
    }
    for (const QString &packet : std::as_const(packets)) {
        QString answer;
        try {
            answer = post(credentials, QStringLiteral("<PacketId>") + packet.toHtmlEscaped() + QStringLiteral("</PacketId>"));
        } catch (const platform::UserError &e) {
            // One packet that cannot be asked leaves the others to ask.
            result.failure = e.text();
            // The updates already gathered stay in the result, so failure and updates can both be
            // filled; after several failures the last text stands.
            continue;
        }
        for (const QString &line : replyLines(answer)) {
            // Only lines holding a mobile number with the country code 90 in front, directly after
            // a tag's end, are looked at.
            const qsizetype number = line.indexOf(QLatin1String(">905"));
            if (number < 0)
                continue;
            // The number after ">90"; the state two places after the first "=".
            const QString ceptel = line.mid(number + 3, 10);
            // The first "=" is followed by a quote and then the state: in a line like
            // a="0">905321234567 the state is "0" and the number 5321234567. A line without "="
            // gives an empty state.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            const QString state = equals < 0 ? QString() : line.mid(equals + 2, 1);
            // Both packet and number must match, since one number may occur in several packets.
            // There is no break, so each matching row gets its own update under its REFNO.
            for (const SmsLogEntry &row : asked) {
                if (row.SMSNO == packet && row.CEPTEL == ceptel)
                    result.updates.append({row.REFNO, state});
            }
        }
    }
    return result;
}

} // namespace vexa::messaging
