#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The framework's own definition cards: the district, sub-district and
/// account-address cards, whose new records start from the code and the
/// value their field's filter was made for.
class DefinitionCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
