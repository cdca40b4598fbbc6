#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The parameters of the lines' import from a workbook (docs/quotation-import.md).
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The sheet's columns: field names separated by ";", the first for
/// column A.
inline const core::TextParameter ImportLayout{u"TEKEAKTARPAR"_s, core::StoredText::Trimmed};
/// What a code without a stock card does to the import.
enum class MissingCards {
    /// The cards are left alone; the line's own stock-code check applies.
    Left,
    /// The sheet is refused and nothing is written.
    Refused,
    /// The card is opened.
    Opened,
};
/// "İşlemi İptal Et", "Stok Kartı Açılsın"; anything else leaves the cards.
inline const core::ChoiceParameter<MissingCards> ImportMissingCards{
    .key = u"TEKSTOKKAYIT"_s,
    .items = {{u"İşlemi İptal Et"_s, MissingCards::Refused},
              {u"Stok Kartı Açılsın"_s, MissingCards::Opened},
              {u"Yok"_s, MissingCards::Left}},
    .otherwise = MissingCards::Left,
    .text = core::StoredText::Trimmed};
/// "Evet": the existing cards take the sheet's stock-card columns.
inline const core::FlagParameter ImportUpdatesCards{.key = u"TEKSTOKUPD"_s, .text = core::StoredText::Trimmed,
                                                    .on = u"Evet"_s, .off = u"Hayır"_s};
/// "E": the workbook is stored among the quotation's documents.
inline const core::FlagParameter ImportStoresWorkbook{u"TEKEXIMPSAVE"_s, core::StoredText::Trimmed};

void declareImportParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
