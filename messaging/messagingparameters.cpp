/*
 * Declares the mail and SMS parameters in a single call; a parameter added to the header has to be
 * listed here as well.
 */
#include "messaging/messagingparameters.h"

namespace vexa::messaging::parameters {

void declareMessagingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(KeepsMailActivities, HiddenRecipients, RecipientsPerMessage, MailActivityState,
                         MailActivityChannel, StoredMailFolder, SmsServerKind, SmsDealerCode, SmsLogged,
                         SmsActivityState, SmsActivityChannel);
}

} // namespace vexa::messaging::parameters
