#pragma once

#include "core/registry/module.h"

namespace vexa::shell {

/// The administrator's windows: users and groups with their code lists,
/// the rights editor, the parameter editor, the scheduled backups (and the
/// "/BACKUP" batch), the change-history list and the card index, with the
/// menu codes of the shell's own windows.
class AdminCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::shell
