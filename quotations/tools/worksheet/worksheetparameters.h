#pragma once

#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters of the pre-quotation worksheet
/// (docs/quotation-worksheet.md).
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The captions of the three price items of "Teklif Oluştur", which price
/// the quotation by SATFIYAT, SATFIYAT1 and SATFIYAT2.
inline const std::array<core::TextParameter, 3> WorksheetPriceCaptions{
    core::TextParameter{u"TEKAFIYAT1"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKAFIYAT2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKAFIYAT3"_s, core::StoredText::Trimmed}};

/// The workbook's columns: worksheet field names separated by ";", the
/// first for column A.
inline const core::TextParameter WorksheetImportLayout{u"TEKONEAKTAR"_s, core::StoredText::Trimmed};

void declareWorksheetParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
