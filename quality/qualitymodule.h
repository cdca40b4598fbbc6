#pragma once

#include "core/registry/module.h"

namespace vexa::quality {

/// Quality management and personnel: surveys, quality documents, calibration,
/// corrective actions and the personnel records. Registers the personnel
/// card's opener `persAc`, which the menu and the definition-form dispatcher
/// call (a missing personnel code opens a new card of that code).
class QualityModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::quality
