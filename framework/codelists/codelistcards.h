#pragma once

#include "core/registry/module.h"

namespace vexa::framework {

/// The code-list and address-vocabulary cards and the payment types, made
/// known by their openers' names (`ozelkodAc`, `ulkeAc`, `sehirAc`,
/// `ilceAc`, `semtAc`, `odemesekliAc`) in core::FormOpeners, each called
/// with its argument struct (CodeListOpening, CodeCardOpening,
/// PaymentTypeOpening), and by the menu codes that open them.
class CodeListCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::framework
