#pragma once

#include "messaging/sms/smsgateway.h"

#include "core/http/httplimits.h"

namespace vexa::messaging {

/// The MOBILUS gateway: XML requests posted to its server's "/com.mobilus"
/// (send, credit "Action 4", delivery report "Action 2"), plain-text
/// answers. The user name it takes is the account's user, "-" and the
/// firm's dealer code (SMSBAYIKODU). One request carries every number of a
/// send; its identifier stands for each of them.
class MobilusGateway final : public SmsGateway
{
public:
    MobilusGateway(QString server, QString dealerCode, core::HttpLimits limits);

    int batchSize(SmsLogging logging) const override;
    SmsCredit credit(const SmsCredentials &credentials) override;
    SmsReply send(const SmsCredentials &credentials, const SmsRequest &request) override;
    SmsDeliveryAnswer deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                     const QDate &from, const QDate &to) override;
    bool dateRangeRequired() const override { return true; }
    const SmsStateTable &states() const override;

private:
    /// The login part every request begins with.
    QString login(const SmsCredentials &credentials) const;
    /// Posts `body`; throws UserError (an address not allowed, HttpError).
    QString post(const QString &body) const;

    QString m_server;
    QString m_dealerCode;
    core::HttpLimits m_limits;
};

} // namespace vexa::messaging
