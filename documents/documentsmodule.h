#pragma once

#include "core/registry/module.h"

namespace vexa::documents {

/// Documents copied and converted on the database side, and what the
/// record-history viewer shows of the documents' histories.
class DocumentsModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::documents
