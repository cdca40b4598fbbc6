/*
 * Calls the registration functions of the SMS windows, so that one call on the registry covers
 * them together.
 */
#include "messaging/sms/smsregistration.h"

#include "messaging/sms/tfsendsms.h"
#include "messaging/sms/tfsmshesap.h"
#include "messaging/sms/tfsmssor.h"

namespace vexa::messaging {

void registerSms(core::Registry &registry)
{
    registerSendSms(registry);
    registerSmsAccounts(registry);
    registerSmsDeliveryReport(registry);
}

} // namespace vexa::messaging
