#pragma once

#include "framework/lists/nameddataset.h"

#include <QList>
#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// How a stored slip or waybill prints: its text design, its datasets under
/// the names the design's DOSYA gives them, and the kind its PDF form is
/// known by.
struct DocumentPrint
{
    QString design;
    QList<framework::NamedDataset> datasets;
    /// form2pdfAc's cFisTip: "F" a slip, "I" a waybill.
    QString pdfKind;
};

/// The text print (FormBasim) of `print.design`: the lines as detail, the
/// header as master, the account located by the header's KODU, the output
/// the user chooses.
void documentPrint(core::Session &session, StockDocument &document, const DocumentPrint &print, QWidget *sender);
/// The PDF form: form2pdfAc(`print.pdfKind`, FISNO).
void documentPdf(core::Session &session, const StockDocument &document, const DocumentPrint &print, QWidget *sender);
/// The design list of `print.design` (kind "F") on the same datasets and
/// account location.
void documentPrintDizayn(core::Session &session, StockDocument &document, const DocumentPrint &print, QWidget *sender);

/// A slip's print: the design of its object code (slipPrintDesign), the
/// datasets STKFIS, STOKHAR, KART and topluirs, PDF kind "F".
DocumentPrint slipPrint(StockDocument &document);

/// How a stored slip or waybill goes into Excel: its design, the chooser's
/// sender kind, the names its datasets go by in the design, the document
/// name offered and the code of the account it is mailed to.
struct DocumentExcel
{
    QString design;
    QString senderKind;
    QString headerName;
    QString linesName;
    QString documentName;
    QString mailAccount;
};

/// "Excel Dökümü": the stored document written into an Excel template
/// through `excel.design`, the account located, to be shown or mailed to
/// the EMAIL of `excel.mailAccount`.
void documentExcelDokum(core::Session &session, StockDocument &document, const DocumentExcel &excel, QWidget *sender);
/// The design list of `excel.design`, printing to Excel.
void documentExcelDizayn(core::Session &session, StockDocument &document, const DocumentExcel &excel, QWidget *sender);

/// "Excel Dökümü" of a slip: design "F_XLSFAT1", offered under the account
/// code and the document number, mailed to the account's address.
void slipExcelDokum(core::Session &session, StockDocument &document, QWidget *sender);
/// "Excel Dizayn": the design list of "F_XLSFAT1", printing to Excel.
void slipExcelDizayn(core::Session &session, StockDocument &document, QWidget *sender);

} // namespace vexa::invoicing
