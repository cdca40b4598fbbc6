#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters a quotation's line editing reads (docs/quotations.md,
/// "Line editing").
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// "E": a new stock code writes the stock's name into the line's ACIKLAMA;
/// otherwise the price lookup's description goes there.
inline const core::FlagParameter StockNameDescribesLine{u"TEKHARSTOKACIK0"_s, core::StoredText::Trimmed};
/// The stock columns whose texts a new stock code writes into the line's
/// STOKACIK, STOKACIK2 and STOKACIK3; blank: none.
inline const std::array<core::TextParameter, 3> StockTextColumns{
    core::TextParameter{u"TEKHARSTOKACIK"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKHARSTOKACIK2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKHARSTOKACIK3"_s, core::StoredText::Trimmed}};
/// The header field of the DTS discount and its percentage (a number, else 0).
inline const core::TextParameter DtsDiscountField{u"DTSISKFLD"_s, core::StoredText::Trimmed};
inline const core::TextParameter DtsDiscountPercent{u"DTSODEME"_s, core::StoredText::Trimmed};
/// The header field of the payment term's discount.
inline const core::TextParameter PaymentTermDiscountField{u"VADEISKFLD"_s, core::StoredText::Trimmed};

void declareLineParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
