#pragma once

#include "core/registry/module.h"

namespace vexa::quotations {

/// Quotations and projects: sales and purchase quotations, their approval,
/// revisions and conversion, and projects.
class QuotationsModule final : public core::Module
{
public:
    /// Nothing yet: what the subsystem brings so far comes with its
    /// system-definition file.
    void registerInto(core::Registry &) override {}
};

} // namespace vexa::quotations
