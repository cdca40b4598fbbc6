#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the printing reads (docs/conventions.md,
/// "Parameters").
namespace vexa::printing::parameters {

using namespace Qt::StringLiterals;

/// Printing an invoice or a waybill asks whether to change its address.
inline const core::FlagParameter AddressAskedOnPrint{u"FATADRSOR"_s, core::StoredText::Trimmed};
/// The Excel output copies a stock description's character formatting
/// line by line into its cell.
inline const core::FlagParameter ExcelKeepsDescriptionFormat{u"TEKSTOKACIKFRMT"_s, core::StoredText::Trimmed};

/// Written before the line numbers (DETSIRA) of a Word output's line tables
/// unless blank.
inline const core::TextParameter WordLineNumberPrefix{u"TEKDETSATIR"_s};

/// The form layouts of the invoice and waybill form print, and the stock
/// card columns their lines add.
inline const core::TextParameter InvoiceFormLayout{u"FATFRMSABLON"_s, core::StoredText::Trimmed};
inline const core::TextParameter WaybillFormLayout{u"IRSFRMSABLON"_s, core::StoredText::Trimmed};
inline const core::TextParameter InvoiceFormStockColumns{u"FATSTSQL"_s, core::StoredText::Trimmed};
inline const core::TextParameter WaybillFormStockColumns{u"IRSSTSQL"_s, core::StoredText::Trimmed};

/// The PDF outputs of the document stores (a quotation's and an order's
/// "PDF Dökümü") are PDF/A-1b; the layout PDFs keep their pictures'
/// transparency (docs/quotation-outputs.md, "The PDF switches").
inline const core::FlagParameter PdfA{u"PDF2A"_s, core::StoredText::Trimmed};
inline const core::FlagParameter PdfTransparency{u"PDFTP"_s, core::StoredText::Trimmed};

/// The folder the pivot window's layouts are saved in and loaded from.
inline const core::TextParameter ReportFolder{u"REPORT_PATH"_s, core::StoredText::Trimmed};

void declarePrintingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::printing::parameters
