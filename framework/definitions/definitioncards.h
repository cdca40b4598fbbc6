#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The framework's own definition cards: which card a missing code of each
/// of the framework's code tables opens (the code lists, the places, the
/// villages, the account addresses, the payment kinds; DefinitionCard), the
/// openers of the village and account-address cards with their menu codes
/// ("331716", "331710"), and what the new records of the district,
/// sub-district and account-address cards start from: the code and the
/// value their field's filter was made for. The subsystems register the
/// cards of their own tables.
class DefinitionCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
