#pragma once

#include "messaging/sms/smsstates.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::messaging {

/// An account's login at its gateway, the password opened: MOBILUS and
/// POSTAGUVERCINI take a user name and password, CORVASS an API key and
/// secret. Never shown, logged or kept beyond a request.
struct SmsCredentials
{
    QString user;
    QString password;
};

/// Whether the firm records every number sent (SMSLOGBILGI "E").
enum class SmsLogging { Kept, None };

/// One request: one text to some numbers (already normalised), from the
/// account's sender title, at once or at the scheduled time.
struct SmsRequest
{
    QString originator;
    QString text;
    QStringList numbers;
    std::optional<QDateTime> schedule;
};

/// The gateway's answer to a request. A refused request (an error code,
/// no answer at all) carries the text to show; an accepted one may carry
/// one too (a gateway's notice) and the identifier the delivery report
/// asks by, which may be empty.
struct SmsReply
{
    bool sent = false;
    QString identifier;
    QString message;
};

/// What the gateway says of the account: the credit left, its sender titles
/// (MOBILUS, CORVASS) or its identity (POSTAGUVERCINI). `failure` is the
/// text to show when it could not be asked, and sending is then refused.
struct SmsCredit
{
    QString credit;
    QString originators;
    QString identity;
    QString failure;

    /// There is credit to send with: neither empty nor "0".
    bool available() const { return !credit.trimmed().isEmpty() && credit.trimmed() != QLatin1String("0"); }
};

/// A recorded message the delivery report asks about.
struct SmsLogEntry
{
    double REFNO = 0;
    QString SMSNO;
    QString CEPTEL;
};

/// A delivery state to store for the message of REFNO.
struct SmsStateUpdate
{
    double REFNO = 0;
    QString DURUM;

    bool operator==(const SmsStateUpdate &) const = default;
};

/// The states the gateway gave, and the text of a failure that left some
/// messages unasked (shown; the states found are stored all the same).
struct SmsDeliveryAnswer
{
    QList<SmsStateUpdate> updates;
    QString failure;
};

/// One SMS gateway: how the firm's messages leave, what the account has
/// left, and what became of the messages sent. Chosen by SMSSERVERTIP;
/// requests go out on the calling thread and block it for at most the
/// installation's time-outs.
class SmsGateway
{
public:
    virtual ~SmsGateway();

    /// After how many rows of a send the numbers gathered so far leave:
    /// 0 only after the last row.
    virtual int batchSize(SmsLogging logging) const = 0;
    /// Asks for the credit; a failure is told in SmsCredit::failure.
    virtual SmsCredit credit(const SmsCredentials &credentials) = 0;
    /// Sends one request; a refusal or a failure of the exchange is an
    /// SmsReply that was not sent, never an exception.
    virtual SmsReply send(const SmsCredentials &credentials, const SmsRequest &request) = 0;
    /// Asks what became of `asked` (sent from `from` to `to`, both valid
    /// when dateRangeRequired()). A failure that must stop the report
    /// throws UserError.
    virtual SmsDeliveryAnswer deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                             const QDate &from, const QDate &to) = 0;
    /// Whether the delivery report needs both dates.
    virtual bool dateRangeRequired() const { return false; }
    /// How its delivery codes read.
    virtual const SmsStateTable &states() const = 0;
};

/// The lines of a gateway's plain-text answer as a line list reads them:
/// CR LF, LF or CR end a line, and a final line break starts no line.
QStringList replyLines(const QString &answer);

} // namespace vexa::messaging
