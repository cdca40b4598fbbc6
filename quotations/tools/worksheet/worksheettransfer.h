#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

class QuotationDocument;

/// The price items of "Teklif Oluştur", captioned by TEKAFIYAT1 … 3.
enum class WorksheetPrice { Fiyat1, Fiyat2, Fiyat3 };

/// The worksheet column a price item takes: SATFIYAT, SATFIYAT1, SATFIYAT2.
QString priceColumn(WorksheetPrice price);

/// Teklif_Aktar: every worksheet line of `lines` with a quantity above 0, in
/// order, appended to the new sales quotation in `document` through
/// SatirEkleTeklif (kind "Verilen", the working date, the line's stock
/// code, unit, RSTOKKOD1 as the terms number (SARTNAMENO), quantity, factor and
/// the price of `price`), then the totals. A line the quotation refuses
/// stops the transfer there: its message names the worksheet line, the
/// refused line goes and the lines added before it stay. The quotation is
/// left unsaved. Returns whether every line went over.
bool Teklif_Aktar(core::Session &session, const platform::Dataset &lines, WorksheetPrice price,
                  QuotationDocument &document);

} // namespace vexa::quotations
