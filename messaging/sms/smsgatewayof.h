#pragma once

#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

class SmsGateway;

/// The gateway the firm's SMSSERVERTIP names ("MOBILUS", "CORVASS",
/// "POSTAGUVERCINI"), set up from the installation's endpoints and the
/// dealer code SMSBAYIKODU; nullptr for any other value, with which there
/// is no credit and nothing is sent. Throws UserError "Sms sunucusuna
/// bağlantı sağlanamadı" for POSTAGUVERCINI when no library is at hand.
std::unique_ptr<SmsGateway> smsGatewayOf(core::Session &session);

} // namespace vexa::messaging
