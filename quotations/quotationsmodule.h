#pragma once

#include "core/registry/module.h"

namespace vexa::quotations {

/// Quotations and projects: sales and purchase quotations, their approval,
/// revisions and conversion, and projects. Registers where the documents
/// of quotations and their cost studies lie, the template chooser's kinds
/// of both, the quotations of the change-history list, and what the core
/// does for the quotation tables: their number widths, their decimals and
/// a revision's own note.
class QuotationsModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::quotations
