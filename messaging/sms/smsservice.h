#pragma once

#include "messaging/sms/smsgateway.h"
#include "messaging/sms/smsrecipient.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// What one send of the SMS window carries.
struct SmsSend
{
    /// The rows of the recipient list, in order.
    QList<SmsRecipient> recipients;
    /// The text, or the template when `merged`.
    QString text;
    /// The text is a template merged with each account row's data.
    bool merged = false;
    /// The account, which is also the sender title.
    QString originator;
    SmsCredentials credentials;
    /// "İleri tarihte": when the gateway is to deliver.
    std::optional<QDateTime> schedule;
    /// The activity code the accounts' activities get; none when empty.
    QString activity;
    double quotationNo = 0;
    double projectNo = 0;
    double orderNo = 0;
};

/// What a send tells its window as it goes.
class SmsSendObserver
{
public:
    virtual ~SmsSendObserver();
    /// Row `position` (1-based) of `count` is next; false stops the send
    /// before it (the user cancelled).
    virtual bool rowStarts(int position, int count) = 0;
    /// The credit the gateway gave before a request.
    virtual void creditChecked(const SmsCredit &credit) = 0;
};

/// How a send ended, and after how many rows.
struct SmsSendResult
{
    enum class End {
        Completed,
        Cancelled, ///< stopped by the user before row `handled` + 1
        NoCredit,  ///< "Hesabınızda kredi kalmamıştır" after row `handled`
    };
    End end = End::Completed;
    int handled = 0;
};

/// Sending text messages, without a window: the rows of a send gathered
/// into the gateway's requests, one request per distinct text (a template
/// gives each account its own), the credit asked before every request,
/// and for each number the record of the firm (SMSH, when SMSLOGBILGI is
/// "E") and the activity of an account, in one transaction per request.
///
/// A refused or failed request is shown and recorded as such: its numbers'
/// SMSH rows carry no identifier and the state "X", and its accounts get no
/// activity. The numbers gathered belong to the one send: a stopped send
/// drops those not yet sent.
class SmsService
{
public:
    /// `gateway` may be null (SMSSERVERTIP names none): there is no credit
    /// and nothing leaves.
    SmsService(core::Session &session, SmsGateway *gateway);
    ~SmsService();

    /// Asks the gateway for the credit, showing a failure.
    SmsCredit checkCredit(const SmsCredentials &credentials);
    SmsSendResult send(const SmsSend &send, SmsSendObserver &observer);

private:
    struct Pending;
    /// Hands the gathered numbers over, a request per distinct text; false
    /// when a request found no credit.
    bool flush(const SmsSend &send, QList<Pending> &pending, SmsSendObserver &observer);
    void record(const SmsSend &send, const QList<Pending> &numbers, const SmsReply &reply);

    core::Session &m_session;
    SmsGateway *m_gateway;
    SmsLogging m_logging = SmsLogging::None;
};

/// The text as it leaves: each CR a blank, each LF dropped.
QString smsWireText(const QString &text);

} // namespace vexa::messaging
