#pragma once

#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// How a stored slip or waybill goes into Excel: its design, the chooser's
/// sender kind, the names its datasets go by in the design, the document
/// name offered and the address it is mailed to.
struct DocumentExcel
{
    QString design;
    QString senderKind;
    QString headerName;
    QString linesName;
    QString documentName;
    QString mailAddress;
};

/// "Excel Dökümü": the stored document written into an Excel template
/// through `excel.design`, the account located, to be shown or mailed.
void documentExcelDokum(core::Session &session, StockDocument &document, const DocumentExcel &excel, QWidget *sender);
/// The design list of `excel.design`, printing to Excel.
void documentExcelDizayn(core::Session &session, StockDocument &document, const DocumentExcel &excel, QWidget *sender);

/// "Excel Dökümü" of a slip: design "F_XLSFAT1", offered under the account
/// code and the document number, mailed to the account's address.
void slipExcelDokum(core::Session &session, StockDocument &document, QWidget *sender);
/// "Excel Dizayn": the design list of "F_XLSFAT1", printing to Excel.
void slipExcelDizayn(core::Session &session, StockDocument &document, QWidget *sender);

} // namespace vexa::invoicing
