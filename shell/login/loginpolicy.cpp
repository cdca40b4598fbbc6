#include "shell/login/loginpolicy.h"

#include "core/parameters/parameters.h"

namespace vexa::shell {

namespace {

int setting(platform::Database &firm, const char *key, int fallback)
{
    bool ok = false;
    const int value = core::parameterText(core::ParlOku(firm, QLatin1String(key))).trimmed().toInt(&ok);
    return ok && value >= 1 ? value : fallback;
}

} // namespace

LoginPolicy LoginPolicy::read(platform::Database &firm)
{
    const LoginPolicy defaults;
    LoginPolicy policy;
    policy.allowedFailures = setting(firm, "LOGINHATA", defaults.allowedFailures);
    policy.lockTime = std::chrono::minutes(setting(firm, "LOGINKILIT", int(defaults.lockTime.count())));
    policy.longestPause = std::chrono::seconds(setting(firm, "LOGINBEKLE", int(defaults.longestPause.count())));
    policy.minimumPasswordLength = setting(firm, "SIFREUZUNLUK", defaults.minimumPasswordLength);
    return policy;
}

} // namespace vexa::shell
