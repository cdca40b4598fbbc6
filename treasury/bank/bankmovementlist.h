#pragma once

#include "platform/db/sqlcondition.h"

namespace vexa::core {
struct OpenerCall;
class Session;
}

namespace vexa::treasury {

/// How the bank movement card is opened: `lKK` the credit-card mode, on
/// the movements of `csorgu` ("BREFNO = " a key for one movement).
struct BankMovementOpening
{
    bool lKK = false;
    platform::SqlCondition csorgu{};

    static BankMovementOpening fromCall(const core::OpenerCall &call);
};

/// The card's list condition: `csorgu`, the user's authorisation and
/// cash-desk filters, and the mode's kinds (the credit-card kinds, or in
/// the bank mode every other kind).
platform::SqlCondition bankMovementCondition(core::Session &session, const BankMovementOpening &opening);

} // namespace vexa::treasury
