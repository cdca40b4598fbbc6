#pragma once

#include "core/registry/module.h"

namespace vexa::service {

/// Technical service: service tickets, device cards, maintenance contracts
/// and schedules, and the service reports.
class ServiceModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::service
