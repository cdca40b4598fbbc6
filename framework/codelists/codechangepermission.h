#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The firm's permission to change the code lists and the countries, cities,
/// districts and neighbourhoods: with parameter "OKODCHNGE" "H" it warns "Bu
/// bilgiler üzerinde işlem yapamazsınız" and aborts the save or delete; any
/// other value lets it go on.
void requireCodeChangeAllowed(core::Session &session);

} // namespace vexa::framework
