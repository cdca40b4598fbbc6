#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// "Excel'den Data Alım": with TEKEXIMPSAVE "E" a new quotation is told
/// "Önce kaydetmelisiniz"; else the workbook chosen in "Dosya Seç" is read
/// into new lines (importQuotationLines) and, with TEKEXIMPSAVE "E", stored
/// among the quotation's documents in its kind folder. True when the
/// documents panel is to be read again.
bool ExceldenVeriAktar(core::Session &session, QuotationDocument &document);

} // namespace vexa::quotations
