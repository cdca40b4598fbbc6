#pragma once

#include "documents/documentsparameters.h"

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters the quotations read (docs/conventions.md,
/// "Parameters"); the decimals of their amounts and prices are the core's,
/// which loads them into the session's formats.
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The zero-filled width of the running numbers of quotations and price
/// requests; 0 fills none.
inline const core::IntParameter QuotationNumberWidth{u"TEKEVRCHRSAY"_s};
inline const core::IntParameter PriceRequestNumberWidth{u"FTAEVRCHRSAY"_s};

/// "E": quotations go through the approval workflow; declared with the
/// approval state a new quotation starts in, which it decides.
inline const core::FlagParameter &ApprovalWorkflow = documents::parameters::QuotationApprovalWorkflow;

/// The captions of the five header discounts on the discounts page.
inline const std::array<core::TextParameter, 5> DiscountCaptions{
    core::TextParameter{u"TEKISKCAP1"_s, core::StoredText::Trimmed}, core::TextParameter{u"TEKISKCAP2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKISKCAP3"_s, core::StoredText::Trimmed}, core::TextParameter{u"TEKISKCAP4"_s, core::StoredText::Trimmed},
    core::TextParameter{u"TEKISKCAP5"_s, core::StoredText::Trimmed}};

/// What a quotation's output is named after (docs/quotation-outputs.md)
/// and whether the grouped PDF's name ends in the revision ("E").
inline const core::TextParameter OutputNameFormat{u"TEKDOCFMT"_s, core::StoredText::Trimmed};
inline const core::FlagParameter OutputNameRevision{u"TEKDOCFMTREV"_s};
/// The grouped PDF's group field ("TEKGRUP", else TEKGRUP1), group order
/// ("SIRANO", else by code), sub-groups ("E") and the logos' folder.
inline const core::TextParameter GroupedPdfGroup{u"TEKPDFGRP"_s, core::StoredText::Trimmed};
inline const core::TextParameter GroupedPdfOrder{u"TEKPDFSIRA"_s, core::StoredText::Trimmed};
inline const core::FlagParameter GroupedPdfSubGroups{u"TEKPDFALTGRP"_s};
inline const core::TextParameter GroupedPdfLogos{u"TEKPDFLOGO"_s, core::StoredText::Trimmed};
/// The form layout of "PDF Dökümü", in the template folder.
inline const core::TextParameter PdfLayout{u"TEKLIFPDFSABLON"_s, core::StoredText::Trimmed};

void declareQuotationsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
