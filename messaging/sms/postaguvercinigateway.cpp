/*
 * Drives the client library's object through sessions: Start, one or more calls, End, then the
 * error check, and only then the results. The object keeps the outcome of a session between calls,
 * so this order matters and two operations must not be interleaved on one gateway. credit() and
 * send() return a failure as text, while deliveryStates() throws it.
 */
#include "messaging/sms/postaguvercinigateway.h"

#include "messaging/sms/postaguvercinigate.h"

#include "platform/usererror.h"

#include <QLocale>

namespace vexa::messaging {

PostaGuverciniGate::~PostaGuverciniGate() = default;

// Takes ownership of the library object. It must not be null, since the methods use it without a
// test; PostaGuverciniLibrary::create() can return null, so check before constructing.
PostaGuverciniGateway::PostaGuverciniGateway(std::unique_ptr<PostaGuverciniGate> gate)
    : m_gate(std::move(gate))
{
}

PostaGuverciniGateway::~PostaGuverciniGateway() = default;

int PostaGuverciniGateway::batchSize(SmsLogging logging) const
{
    // send() returns only one identifier, so a firm that records its messages needs one number per
    // request to have an identifier for each.
    return logging == SmsLogging::Kept ? 1 : Batch;
}

const SmsStateTable &PostaGuverciniGateway::states() const
{
    // 400, 402, 410 and 420 stand both under an outcome and under finalCodes; keep the lists in
    // step when changing a code.
    static const SmsStateTable table{.prefixLength = 3,
                                     .delivered = {QStringLiteral("400")},
                                     .undelivered = {QStringLiteral("402"), QStringLiteral("410"), QStringLiteral("420")},
                                     .undeliveredCodes = {QStringLiteral("-")},
                                     .finalCodes = {QStringLiteral("400"), QStringLiteral("402"), QStringLiteral("410"),
                                                    QStringLiteral("420"), QStringLiteral("-20"), QStringLiteral("-201"),
                                                    QStringLiteral("-250")},
                                     .finalFrom = QStringLiteral("-201"),
                                     .finalTo = QStringLiteral("-299")};
    return table;
}

QString PostaGuverciniGateway::sessionError()
{
    const int error = m_gate->ErrorOccurred();
    // The prefix keeps the result non-empty even if the library has no text for the error, so
    // callers can test isEmpty() alone.
    return error == 0 ? QString() : QStringLiteral("Hata : ") + m_gate->ErrorString(error);
}

SmsCredit PostaGuverciniGateway::credit(const SmsCredentials &credentials)
{
    SmsCredit credit;
    m_gate->Start(credentials.user, credentials.password);
    m_gate->CreditBalance();
    m_gate->End();
    if (credit.failure = sessionError(); !credit.failure.isEmpty())
        return credit;
    // The shortest form writes 12.5 as "12.5" and zero as "0", the text SmsCredit::available()
    // takes as no credit.
    credit.credit = QString::number(m_gate->ResultOfBalance(), 'f', QLocale::FloatingPointShortest);
    // The identity needs a session of its own, so the balance is read first. If this session
    // fails, the result holds both the credit and a failure, and available() alone does not show
    // the failure.
    m_gate->Start(credentials.user, credentials.password);
    m_gate->IdentityCheck();
    m_gate->End();
    if (credit.failure = sessionError(); !credit.failure.isEmpty())
        return credit;
    credit.identity = m_gate->ResultOfIdentity();
    return credit;
}

SmsReply PostaGuverciniGateway::send(const SmsCredentials &credentials, const SmsRequest &request)
{
    const QVariant sendTime = request.schedule ? QVariant(*request.schedule) : QVariant(0);
    m_gate->Start(credentials.user, credentials.password);
    for (const QString &number : request.numbers)
        m_gate->SMSInsert(number, request.text, sendTime);
    m_gate->End();
    if (const QString failure = sessionError(); !failure.isEmpty())
        return {.sent = false, .identifier = {}, .message = failure};
    // Only the first number's identifier is returned, even when the session carried many.
    return {.sent = true, .identifier = m_gate->ResultOfInsert(0).trimmed(), .message = {}};
}

SmsDeliveryAnswer PostaGuverciniGateway::deliveryStates(const SmsCredentials &credentials,
                                                        const QList<SmsLogEntry> &asked, const QDate &, const QDate &)
{
    m_gate->Start(credentials.user, credentials.password);
    for (const SmsLogEntry &row : asked) {
        m_gate->SmsStatus(row.SMSNO);
        // A throw here discards the whole answer, so refresh() stores no state at all.
        if (const QString failure = sessionError(); !failure.isEmpty())
            throw platform::UserError(failure);
    }
    m_gate->End();
    if (const QString failure = sessionError(); !failure.isEmpty())
        throw platform::UserError(failure);
    SmsDeliveryAnswer result;
    const int count = m_gate->ResultOfStatusCount();
    for (int i = 0; i < count; ++i) {
        const auto [identifier, state] = m_gate->ResultOfStatus(i);
        // Keeps the code before the first bar: "400|text" becomes "400". A state without a bar is
        // taken whole.
        const QString durum = state.section(QLatin1Char('|'), 0, 0).trimmed();
        // There is no break, so rows that share an identifier each get the state.
        for (const SmsLogEntry &row : asked) {
            if (row.SMSNO == identifier)
                result.updates.append({row.REFNO, durum});
        }
    }
    return result;
}

} // namespace vexa::messaging
