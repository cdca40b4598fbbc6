#pragma once

#include "core/registry/module.h"

namespace vexa::quality {

/// Quality management and personnel: surveys, quality documents, calibration,
/// corrective actions and the personnel records.
class QualityModule final : public core::Module
{
public:
    /// Nothing yet: what the subsystem brings so far comes with its
    /// system-definition file.
    void registerInto(core::Registry &) override {}
};

} // namespace vexa::quality
