#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters a quotation's totals read (docs/quotations.md,
/// "Totals"); the default VAT rate KDV is the invoicing module's.
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// "E": FISKONTO2 … FISKONTO5 are each taken of the gross; otherwise each of
/// what the discounts before it left.
inline const core::FlagParameter CumulativeDiscounts{u"ISKKUMULATIF"_s};
/// The header discount field of a dealer's bulk discount, and its percentage
/// (0 when no number).
inline const core::TextParameter BulkDiscountField{u"TOPSIPISKFLD"_s, core::StoredText::Trimmed};
inline const core::TextParameter BulkDiscountPercent{u"TOPLUSIP"_s, core::StoredText::Trimmed};
/// The header field of the account's discount; beside it the form shows
/// the turnover band's discount of a customer.
inline const core::TextParameter CardDiscountField{u"KARTISKFLD"_s, core::StoredText::Trimmed};
/// The VAT rate a quotation computes at when neither its FKDV nor the
/// default rate KDV gives one.
inline const core::IntParameter LastVatRate{u"TEKSONKDV"_s};

void declareTotalsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
