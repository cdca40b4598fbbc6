#pragma once

#include "messaging/sms/smsrecipient.h"

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// The account of `code` as a recipient: FIRMA and CEPTEL as stored;
/// none for an unknown code.
std::optional<SmsRecipient> accountRecipient(core::Session &session, const QString &code);
/// The person of `code` as a recipient: the name and mobile number the
/// personnel register gives (PersonnelContacts); none for an unknown code.
std::optional<SmsRecipient> personnelRecipient(core::Session &session, const QString &code);

} // namespace vexa::messaging
