#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The code-list and address-vocabulary cards and the payment types, made
/// known by their openers' names (`ozelkodAc`, `ulkeAc`, `sehirAc`,
/// `ilceAc`, `semtAc`, `odemesekliAc`) in core::FormOpeners. Each takes
/// from the call what its opener takes: the filter dialog, the new record,
/// the fixed condition, the page and the extras named after the card's
/// fields, "DefDeger" (the default code), "fistipi" (the code group) and
/// "cMarvekMarkaDef" (a default brand).
class CodeListCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
