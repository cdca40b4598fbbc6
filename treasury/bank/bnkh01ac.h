#pragma once

#include "treasury/bank/bankmovementlist.h"

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::treasury {

class Tfbnkh01;

/// Opens the bank movement card (`bnkh01Ac`) on its list page, on the
/// movements of bankMovementCondition.
Tfbnkh01 *bnkh01Ac(core::Session &session, const BankMovementOpening &opening);

/// Registers `bnkh01Ac` for the menu and the lists that open one movement.
void registerBankMovementForm(core::Registry &registry);

} // namespace vexa::treasury
