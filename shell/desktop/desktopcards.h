#pragma once

#include "core/registry/module.h"

namespace vexa::shell {

/// The user's tile desktop: the start-up step "kisayolmenuAc" opens it in
/// the main window.
class DesktopCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::shell
