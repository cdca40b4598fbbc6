#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
}

namespace vexa::orders {

/// The name of an order's Word, Excel and PDF outputs by `format`
/// (SIPDOCFMT): "EVRAKNO" the number, "KODU+EVRAKNO" the account code and
/// the number run together, anything else the account code; each part made
/// fit for a file name (printing::outputName).
QString orderOutputName(const QString &format, const platform::Dataset &header);
/// The same by the parameter SIPDOCFMT.
QString orderOutputName(core::Session &session, const platform::Dataset &header);

/// The order-taker's address: EMAIL1 of the staff member SIPALAN.
QString orderTakerAddress(core::Session &session, const platform::Dataset &header);

/// The addresses "Word Dökümü" mails to: the order-taker's and, for a
/// "Verilen" order, the EMAIL of the contact SIPVEREN; the filled ones
/// joined by ";".
QString orderWordMailAddress(core::Session &session, const platform::Dataset &header);

/// "Excel Dökümü (Kod Birleştir)": the lines in their order, a line of the
/// same STOKKOD, FIYAT, BIRIM and DOVKOD (as texts) as an earlier row adding
/// its MIKTAR, TUTAR and TUTARTL to that row and writing its other copied
/// columns over it; `merged` takes the lines' fields.
void mergeOrderLines(const platform::Dataset &lines, platform::MemoryDataset &merged);

/// The coded order SMS: "/SIPARIS", "/" and the firm's name `firm`
/// (trimmed), "/Not:" and the header's ACIKLAMA when it is not blank, then
/// "/" STOKKOD "," MIKTAR of every line.
QString orderSmsText(const QString &firm, const platform::Dataset &header, const platform::Dataset &lines);

} // namespace vexa::orders
