/*
 * Builds a firm's login policy from its parameters, each number passing one filter that falls back
 * to the default.
 */
#include "shell/login/loginpolicy.h"

#include "shell/shellparameters.h"

namespace vexa::shell {

namespace {

int setting(platform::Database &firm, const core::IntParameter &parameter, int fallback)
{
    // A missing number, 0 or a negative one gives the fallback: with a fallback of 5, 0 becomes 5
    // and 1 stays 1.
    const std::optional<int> value = parameter.number(firm);
    return value && *value >= 1 ? *value : fallback;
}

} // namespace

LoginPolicy LoginPolicy::read(platform::Database &firm)
{
    const LoginPolicy defaults;
    LoginPolicy policy;
    policy.allowedFailures = setting(firm, parameters::AllowedLoginFailures, defaults.allowedFailures);
    policy.lockTime = std::chrono::minutes(setting(firm, parameters::LoginLockMinutes, int(defaults.lockTime.count())));
    policy.longestPause =
        std::chrono::seconds(setting(firm, parameters::LongestLoginPauseSeconds, int(defaults.longestPause.count())));
    policy.minimumPasswordLength = setting(firm, parameters::MinimumPasswordLength, defaults.minimumPasswordLength);
    return policy;
}

} // namespace vexa::shell
