#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Registers the balance lists: the form class "Tfsorcbakiye" (menu code
/// "201305") and the openers "sorcbakiyelstAc" ("201304") and
/// "caricirosiraAc" ("111404").
void registerBalanceLists(core::Registry &registry);

} // namespace vexa::accounts
