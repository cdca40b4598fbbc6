#pragma once

#include "core/registry/module.h"

namespace vexa::documents {

/// Documents copied and converted on the database side, what the
/// record-history viewer shows of the documents' histories, and, standing in
/// for the subsystems still to come, what those bring to the registry's
/// shared lists (registerSubsystemsToCome).
class DocumentsModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::documents
