#pragma once

#include "messaging/sms/smsgateway.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// One SMS row: a gateway account, its password as stored (sealed).
struct SmsAccount
{
    QString SMSACCOUNT;
    QString SMSUSER;
    QString SMSPASS;
};

/// The account a window starts with: the first by name; none when the
/// firm has none.
std::optional<SmsAccount> firstSmsAccount(core::Session &session);
/// The account of that name; none when there is none.
std::optional<SmsAccount> smsAccount(core::Session &session, const QString &name);

/// The login of `account`, its password opened with the installation's
/// key; none when the user name or the password is blank ("Kullanıcı kodu
/// ve şifre giriniz"). Throws UserError for a sealed password the
/// installation cannot open.
std::optional<SmsCredentials> credentialsOf(const core::Session &session, const SmsAccount &account);

} // namespace vexa::messaging
