#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The parameters of the lines' import from a workbook (docs/quotation-import.md).
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The sheet's columns: field names separated by ";", the first for
/// column A.
inline const core::TextParameter ImportLayout{u"TEKEAKTARPAR"_s, core::StoredText::Trimmed};
/// A code without a stock card: "İşlemi İptal Et" refuses the sheet,
/// "Stok Kartı Açılsın" opens the card, anything else leaves the cards.
inline const core::TextParameter ImportMissingCards{u"TEKSTOKKAYIT"_s, core::StoredText::Trimmed};
/// "Evet": the existing cards take the sheet's stock-card columns.
inline const core::FlagParameter ImportUpdatesCards{.key = u"TEKSTOKUPD"_s, .text = core::StoredText::Trimmed,
                                                    .on = u"Evet"_s, .off = u"Hayır"_s};
/// "E": the workbook is stored among the quotation's documents.
inline const core::FlagParameter ImportStoresWorkbook{u"TEKEXIMPSAVE"_s, core::StoredText::Trimmed};

} // namespace vexa::quotations::parameters
