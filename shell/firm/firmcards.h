#pragma once

#include "core/registry/module.h"

namespace vexa::shell {

/// The firm's own administration: the company record (form class
/// "Tffirma", menu "3301"), the accounting periods (opener "donem1Ac",
/// menu "3302") and the firm creation the login opens with Ctrl+F11
/// (shell::FirmCreation), over the system-definition file beside the
/// program.
class FirmCards final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::shell
