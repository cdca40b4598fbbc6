#pragma once

#include "core/registry/module.h"

namespace vexa::messaging {

/// The mail layer as the application sees it: the mail-account editor's
/// opener `mailaccountAc` for the user card, the SMS windows, the template
/// of the activity form's documents, and the activities, cargo records and
/// messages of the change-history list.
class MessagingModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::messaging
