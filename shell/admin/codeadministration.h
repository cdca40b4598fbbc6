#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::shell {

/// Makes the code administration known: the code groups window
/// "Tfyokodm", the rename list "Tfkodaktarm" and the virtual-field card's
/// opener "SanalAlanAc".
void registerCodeAdministration(core::Registry &registry);

} // namespace vexa::shell
