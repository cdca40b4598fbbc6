/*
 * Sends a list of messages through a gateway and records the outcome, without any window of its
 * own. The send walks the rows, gathers their numbers and texts, and flushes them whenever a batch
 * of rows is full or the list ends. A flush groups the gathered numbers by text, then for each
 * group checks the credit, calls the gateway and records the reply. The logging choice is read
 * once at the start of a send and shared with the recording step through a member.
 */
#include "messaging/sms/smsservice.h"

#include "messaging/activityrecord.h"
#include "messaging/messagingmessages.h"
#include "messaging/messagingparameters.h"
#include "messaging/sms/smslog.h"
#include "messaging/sms/smsnumbers.h"
#include "messaging/sms/smsstates.h"
#include "messaging/sms/smstemplate.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <memory>

namespace vexa::messaging {

namespace {

} // namespace

/// One number gathered for a request, with the row it came from.
struct SmsService::Pending
{
    SmsRecipient recipient;
    QString number;
    QString text;
};

SmsSendObserver::~SmsSendObserver() = default;

// Keeps one character per CR LF pair: "a\r\nb" leaves as "a b". A lone LF vanishes without a
// blank.
QString smsWireText(const QString &text)
{
    QString wire = text;
    wire.replace(QLatin1Char('\r'), QLatin1Char(' '));
    wire.remove(QLatin1Char('\n'));
    return wire;
}

SmsService::SmsService(core::Session &session, SmsGateway *gateway)
    : m_session(session)
    , m_gateway(gateway)
{
}

SmsService::~SmsService() = default;

// Without a gateway the result is a default credit and no message is shown. A failure is both
// shown here and returned, so callers need not show it again.
SmsCredit SmsService::checkCredit(const SmsCredentials &credentials)
{
    if (!m_gateway)
        return {};
    SmsCredit credit = m_gateway->credit(credentials);
    if (!credit.failure.isEmpty())
        core::UyariGoster(credit.failure);
    return credit;
}

SmsSendResult SmsService::send(const SmsSend &send, SmsSendObserver &observer)
{
    m_logging = parameters::SmsLogged.read(m_session) ? SmsLogging::Kept : SmsLogging::None;
    // Without a gateway the first row finds no credit.
    const int batch = m_gateway ? m_gateway->batchSize(m_logging) : 1;
    // Built once per send, because its constructor reads the layout and the dictionary; a layout
    // that does not fit throws here, before any row is handled.
    std::unique_ptr<SmsTemplateMerge> merge;
    if (send.merged)
        merge = std::make_unique<SmsTemplateMerge>(m_session);

    QList<Pending> pending;
    const int count = int(send.recipients.size());
    for (int position = 1; position <= count; ++position) {
        // Stopping at row 4 gives 3 handled rows. Rows gathered since the last flush are dropped
        // with the local list, though they count as handled.
        if (!observer.rowStarts(position, count))
            return {SmsSendResult::End::Cancelled, position - 1};
        const SmsRecipient &row = send.recipients.at(position - 1);
        // A row without a number is skipped but still counts towards the batch below.
        if (const QString number = normalisedNumber(row.CEPTEL); !number.isEmpty()) {
            // Personnel, typed rows and accounts with a blank code get the template as it stands,
            // since there is no account to merge.
            const bool ownText = merge && row.kind == RecipientKind::Account && !row.MUSKOD.trimmed().isEmpty();
            pending.append({row, number, smsWireText(ownText ? merge->merged(send.text, row.MUSKOD) : send.text)});
        }
        // The batch counts rows, not numbers: with a batch of 50 and 120 rows it flushes after 50,
        // 100 and 120. A batch of 0 or less leaves one flush at the last row, and the test for it
        // also avoids a division by zero.
        if ((position == count || (batch > 0 && position % batch == 0)) && !flush(send, pending, observer))
            return {SmsSendResult::End::NoCredit, position};
    }
    return {SmsSendResult::End::Completed, count};
}

bool SmsService::flush(const SmsSend &send, QList<Pending> &pending, SmsSendObserver &observer)
{
    QList<QList<Pending>> requests;
    for (const Pending &p : std::as_const(pending)) {
        // Each group starts with one element, so first() is valid, and groups keep the order in
        // which their texts first appear.
        auto same = std::find_if(requests.begin(), requests.end(),
                                 [&p](const QList<Pending> &request) { return request.first().text == p.text; });
        if (same == requests.end())
            requests.append({p});
        else
            same->append(p);
    }
    pending.clear();
    for (const QList<Pending> &numbers : std::as_const(requests)) {
        // Asked again for every group, since the previous one may have used up the credit.
        // Stopping here leaves earlier groups sent and recorded and drops this and the later ones.
        // The call through m_gateway below relies on the empty credit of a missing gateway not
        // counting as available.
        const SmsCredit credit = checkCredit(send.credentials);
        observer.creditChecked(credit);
        if (!credit.available()) {
            core::UyariGoster(messages::NoCreditLeft);
            return false;
        }
        SmsRequest request{send.originator, numbers.first().text, {}, send.schedule};
        for (const Pending &p : numbers)
            request.numbers << p.number;
        const SmsReply reply = m_gateway->send(send.credentials, request);
        if (!reply.message.isEmpty())
            core::UyariGoster(reply.message);
        record(send, numbers, reply);
    }
    return true;
}

void SmsService::record(const SmsSend &send, const QList<Pending> &numbers, const SmsReply &reply)
{
    // Activities need an accepted request and a code, while the log is also kept for refused
    // requests. When neither applies, no transaction is opened.
    const bool activities = reply.sent && !send.activity.trimmed().isEmpty();
    if (m_logging != SmsLogging::Kept && !activities)
        return;
    // A scheduled message is recorded under its delivery time, not the time of the call.
    const QDateTime time = send.schedule ? *send.schedule : platform::civilNow();
    const QString state = parameters::SmsActivityState.read(m_session).left(1);
    const QString channel = parameters::SmsActivityChannel.read(m_session).left(15);
    // Opened after the gateway has answered, so it is not held during the gateway's call. It
    // covers all numbers of the request, and SmsLogYaz joins it.
    platform::Transaction tx(m_session.DBConn);
    for (const Pending &p : numbers) {
        if (m_logging == SmsLogging::Kept)
            SmsLogYaz(m_session, {.SMSNO = reply.sent ? reply.identifier : QString(),
                                  .TARIH = time,
                                  .CEPTEL = p.number,
                                  .SMSTEXT = p.text,
                                  .DURUM = reply.sent ? QString() : QString::fromLatin1(RefusedState)});
        // An activity belongs to an account, so personnel and typed rows get none even when their
        // message was sent.
        if (activities && p.recipient.kind == RecipientKind::Account && !p.recipient.MUSKOD.trimmed().isEmpty())
            writeActivity(m_session, {.KODU = p.recipient.MUSKOD.left(20),
                                      .ISLAH = state,
                                      .AKTIVITE = send.activity.trimmed().left(15),
                                      .HANGI_YOLLA = channel,
                                      .ACIKLAMA = p.text.left(750),
                                      .TEKLIFNO = send.quotationNo,
                                      .SIPNO = send.orderNo,
                                      .PAZPRJMNO = send.projectNo});
    }
    tx.commit();
}

} // namespace vexa::messaging
