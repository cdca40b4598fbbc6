#pragma once

#include "messaging/sms/smsgateway.h"

#include "core/http/httplimits.h"

namespace vexa::messaging {

/// The CORVASS gateway: XML requests with the account's API key and secret
/// posted to its server's "/xml", XML answers (`code`, `PacketId`,
/// `Credit`, `Originators`); the delivery report asks once per packet.
class CorvassGateway final : public SmsGateway
{
public:
    CorvassGateway(QString server, core::HttpLimits limits);

    int batchSize(SmsLogging logging) const override;
    SmsCredit credit(const SmsCredentials &credentials) override;
    SmsReply send(const SmsCredentials &credentials, const SmsRequest &request) override;
    SmsDeliveryAnswer deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                     const QDate &from, const QDate &to) override;
    const SmsStateTable &states() const override;

private:
    /// Posts the declaration, the authentication and then `rest`; throws
    /// UserError (an address not allowed, HttpError).
    QString post(const SmsCredentials &credentials, const QString &rest) const;

    QString m_server;
    core::HttpLimits m_limits;
};

} // namespace vexa::messaging
