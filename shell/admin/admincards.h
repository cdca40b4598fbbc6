#pragma once

#include "core/registry/module.h"

namespace vexa::shell {

/// The administrator's windows: users and groups with their code lists,
/// the rights editor and the parameter editor.
class AdminCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::shell
