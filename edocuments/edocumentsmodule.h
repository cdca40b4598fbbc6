#pragma once

#include "core/registry/module.h"

namespace vexa::edocuments {

/// E-documents: the e-invoice, e-archive and e-waybill sent to the
/// integrator, their event log (KAYITONAYEF), the code mappings of units and
/// item codes, and the checks against the published UBL-TR schemas
/// (docs/edocuments.md).
class EDocumentsModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

/// The name app/CMakeLists.txt makes of the folder's.
using EdocumentsModule = EDocumentsModule;

} // namespace vexa::edocuments
