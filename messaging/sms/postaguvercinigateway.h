#pragma once

#include "messaging/sms/postaguvercinigate.h"
#include "messaging/sms/smsgateway.h"

#include <memory>

namespace vexa::messaging {

/// The POSTAGUVERCINI gateway over its library's object: with the firm's
/// record kept, one number a request (each with its identifier); without,
/// up to 800 numbers a session of the library. After each session the
/// library's error, when there is one, is the failure "Hata : " + its text.
class PostaGuverciniGateway final : public SmsGateway
{
public:
    static constexpr int Batch = 800;

    explicit PostaGuverciniGateway(std::unique_ptr<PostaGuverciniGate> gate);
    ~PostaGuverciniGateway() override;

    int batchSize(SmsLogging logging) const override;
    SmsCredit credit(const SmsCredentials &credentials) override;
    SmsReply send(const SmsCredentials &credentials, const SmsRequest &request) override;
    /// Throws UserError "Hata : " + the library's text when a session fails.
    SmsDeliveryAnswer deliveryStates(const SmsCredentials &credentials, const QList<SmsLogEntry> &asked,
                                     const QDate &from, const QDate &to) override;
    const SmsStateTable &states() const override;

private:
    /// "Hata : " + the library's text of the last session's error; empty
    /// when there was none.
    QString sessionError();

    std::unique_ptr<PostaGuverciniGate> m_gate;
};

} // namespace vexa::messaging
