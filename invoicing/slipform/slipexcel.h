#pragma once

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// "Excel Dökümü": the stored slip written into an Excel template through
/// design "F_XLSFAT1", offered under the account code and the document
/// number, to be shown or mailed to the account's address.
void slipExcelDokum(core::Session &session, StockDocument &document, QWidget *sender);
/// "Excel Dizayn": the design list of "F_XLSFAT1", printing to Excel.
void slipExcelDizayn(core::Session &session, StockDocument &document, QWidget *sender);

} // namespace vexa::invoicing
