/*
 * Sends a stored document to Excel, either straight through a design or by way of the design list.
 * A DocumentExcel describes the document, here with the mail address already resolved, and the
 * general functions add the datasets, the account location and the key. The slip functions build
 * that description from the header and pass it on.
 */
#include "invoicing/slipform/slipexcel.h"

#include "invoicing/documents/stockdocument.h"

#include "core/dictionary/valuelookup.h"
#include "framework/lists/printlist.h"
#include "platform/data/field.h"
#include "printing/excel/exceldokum.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Puts the document's datasets under the names the design uses; the entries hold addresses, so the
// document must outlive the list.
QList<framework::NamedDataset> datasets(StockDocument &doc, const DocumentExcel &excel)
{
    return {{excel.headerName, &doc.header}, {excel.linesName, &doc.lines}, {u"kart"_s, &doc.kart}};
}

// Gives an empty text when the header is closed or has no row, so a field is read just when a
// current row exists.
QString text(const platform::Dataset &header, const QString &field)
{
    return header.isActive() && !header.isEmpty() ? header.fieldByName(field).asString() : QString();
}

// Follows the same rule as text(), with 0 standing for no stored document.
double key(const platform::Dataset &header)
{
    return header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISNO"_s).asFloat() : 0;
}

// Describes a slip from its header, and needs the session because it reads the mail address at
// once. KODU "C10" and EVRAKNO "A5" are offered as "C10-A5".
DocumentExcel slipExcel(core::Session &session, const StockDocument &doc)
{
    const QString account = text(doc.header, u"KODU"_s);
    return {.design = u"F_XLSFAT1"_s,
            .senderKind = u"Turetimhar"_s,
            .headerName = u"stkfis"_s,
            .linesName = u"stokharu"_s,
            .documentName = account + u'-' + text(doc.header, u"EVRAKNO"_s),
            .mailAddress = account.trimmed().isEmpty()
                               ? QString()
                               : core::DegerAl(session, u"KART"_s, u"EMAIL"_s,
                                               platform::SqlCondition::equals(u"KODU"_s, account))};
}

} // namespace

void documentExcelDokum(core::Session &session, StockDocument &doc, const DocumentExcel &excel, QWidget *sender)
{
    printing::ExcelDokumRequest request;
    request.cRKodu = excel.design;
    request.data = {&doc.lines, excel.linesName, &doc.header, datasets(doc, excel)};
    request.LocateDataSet = &doc.kart;
    // These three settings pick the document's account in kart, by the header's KODU.
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = text(doc.header, u"KODU"_s);
    request.cDefBelgeAdi = excel.documentName;
    request.nMasterFisNo = key(doc.header);
    request.senderKind = excel.senderKind;
    request.sender = sender;
    request.cMailAdres = excel.mailAddress;
    printing::ExcelDokum(session, request);
}

// Carries the same design, datasets, account and key as documentExcelDokum in the design list's
// own request; keep the two in step when a field is added.
void documentExcelDizayn(core::Session &session, StockDocument &doc, const DocumentExcel &excel, QWidget *sender)
{
    framework::PrintListRequest request;
    request.FRkodu = excel.design;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &doc.lines;
    request.FDSetMaster = &doc.header;
    request.FLocateDataSetName = &doc.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = text(doc.header, u"KODU"_s);
    request.datasets = datasets(doc, excel);
    request.FSenderForm = sender;
    request.FSenderKind = excel.senderKind;
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = excel.documentName;
    request.FnMasterFisNo = key(doc.header);
    framework::RaporListesiAc(session, request);
}

void slipExcelDokum(core::Session &session, StockDocument &doc, QWidget *sender)
{
    documentExcelDokum(session, doc, slipExcel(session, doc), sender);
}

void slipExcelDizayn(core::Session &session, StockDocument &doc, QWidget *sender)
{
    documentExcelDizayn(session, doc, slipExcel(session, doc), sender);
}

} // namespace vexa::invoicing
