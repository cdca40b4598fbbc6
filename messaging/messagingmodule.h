#pragma once

#include "core/registry/module.h"

namespace vexa::messaging {

/// The mail layer as the application sees it: the mail-account editor's
/// opener `mailaccountAc` for the user card.
class MessagingModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::messaging
