#pragma once

#include "core/registry/module.h"

namespace vexa::invoicing {

/// Stock slips, invoices and waybills: the slip kinds, the one
/// document-totals engine every document with lines totals through, the
/// subtotal and withholding dialogs, and the invoices' menu codes,
/// documents and history.
class InvoicingModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::invoicing
