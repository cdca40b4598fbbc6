#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The framework's own definition cards: the definition-form dispatcher's
/// table (which card a missing code of each table opens), the openers of
/// the village and account-address cards, and what the new records of the
/// district, sub-district and account-address cards start from: the code
/// and the value their field's filter was made for.
class DefinitionCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
