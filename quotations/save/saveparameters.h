#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters a quotation's new record, save and deletion read
/// (docs/quotations.md, "The save"); the duplicate number's question is
/// the copier's TEKEVRTEKRAR, the team and state of a sales quotation the
/// documents module's TEK2SATIS and TEK2YENIKOD.
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The team number a new purchase quotation takes (a positive whole number,
/// else none).
inline const core::TextParameter PurchaseQuotationTeam{u"TEK2SATINALMA"_s, core::StoredText::Trimmed};
/// The header field a new quotation writes the preparer's discount into.
inline const core::TextParameter PersonnelDiscountField{u"PERSISKFLD"_s, core::StoredText::Trimmed};
/// The highest header discount in percent a save accepts; 0 none (and none
/// with the approval workflow on, whose approvals bound it).
inline const core::IntParameter MaxDiscount{u"MAXISKONTO"_s};
/// "E": a document number is also tested among the saved revisions.
inline const core::FlagParameter NumberAmongRevisions{u"TEKEVRTEKRARREV"_s};
/// "E": every line must carry a stock code.
inline const core::FlagParameter LinesNeedStockCode{u"TEKSTKODNOTNULL"_s};
/// "E": a line's purchase price is read from the stock card at the save
/// unless it was typed for the same stock.
inline const core::FlagParameter PurchasePriceFromStock{u"TEKGIRFIYAT"_s};

void declareSaveParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
