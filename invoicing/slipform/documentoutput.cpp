/*
 * Turns a stored document into requests for the text print, the PDF form, the Excel output and the
 * design lists. DocumentPrint and DocumentExcel carry what differs between document kinds, and the
 * general functions combine them with the document's datasets, passed by address, so the document
 * must outlive their use. The slip functions at the end supply a slip's own values and go through
 * the same general functions.
 */
#include "invoicing/slipform/documentoutput.h"

#include "invoicing/documents/accountmail.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/kinds/slipkinds.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/lists/printlist.h"
#include "platform/data/field.h"
#include "printing/engine/formbasim.h"
#include "printing/excel/exceldokum.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

namespace {

// The names are those a design refers to, so they come from the caller's DocumentExcel except for
// the account card, which is "kart" for each kind of document.
QList<framework::NamedDataset> datasets(StockDocument &doc, const DocumentExcel &excel)
{
    return {{excel.headerName, &doc.header}, {excel.linesName, &doc.lines}, {u"kart"_s, &doc.kart}};
}

// Reads a header field as text, or gives an empty text when the header is closed or has no row, so
// that callers need no check of their own.
QString text(const platform::Dataset &header, const QString &field)
{
    return header.isActive() && !header.isEmpty() ? header.fieldByName(field).asString() : QString();
}

// The document's FISNO, or 0 when the header is closed or has no row.
double key(const platform::Dataset &header)
{
    return header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISNO"_s).asFloat() : 0;
}

// Builds a slip's Excel settings from its header. KODU "C10" and EVRAKNO "A5" give the document
// name "C10-A5"; the account code is also kept by itself for finding the mail address later.
DocumentExcel slipExcel(const StockDocument &doc)
{
    const QString account = text(doc.header, u"KODU"_s);
    return {.design = u"F_XLSFAT1"_s,
            .senderKind = u"Turetimhar"_s,
            .headerName = u"stkfis"_s,
            .linesName = u"stokharu"_s,
            .documentName = account + u'-' + text(doc.header, u"EVRAKNO"_s),
            .mailAccount = account};
}

} // namespace

// The locate fields name the card row the print needs: the one in kart whose KODU equals the
// header's.
void documentPrint(core::Session &session, StockDocument &doc, const DocumentPrint &print, QWidget *sender)
{
    printing::FormBasimRequest request;
    request.cRKodu = print.design;
    request.DSetDetail = &doc.lines;
    request.DSetMaster = &doc.header;
    request.LocateDataSet = &doc.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = text(doc.header, u"KODU"_s);
    request.datasets = print.datasets;
    request.sender = sender;
    printing::FormBasim(session, request);
}

// Passes on no dataset, just the kind and the key, so the opener has to find the document by
// FISNO; without a header row that key is 0.
void documentPdf(core::Session &session, const StockDocument &doc, const DocumentPrint &print, QWidget *sender)
{
    session.registry().part<core::FormOpeners>().open(
        u"form2pdfAc"_s, {.session = session,
                          .sender = sender,
                          .extras = {{u"cFisTip"_s, print.pdfKind}, {u"nFisno"_s, key(doc.header)}}});
}

// Fills the same design, datasets and account location as documentPrint, but hands them to the
// design list. A change to one of the two requests usually belongs in the other as well.
void documentPrintDizayn(core::Session &session, StockDocument &doc, const DocumentPrint &print, QWidget *sender)
{
    framework::PrintListRequest request;
    request.FRkodu = print.design;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &doc.lines;
    request.FDSetMaster = &doc.header;
    request.FLocateDataSetName = &doc.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = text(doc.header, u"KODU"_s);
    request.datasets = print.datasets;
    request.FSenderForm = sender;
    framework::RaporListesiAc(session, request);
}

// The datasets are held by address, so the result must not be used after the document is gone.
DocumentPrint slipPrint(StockDocument &doc)
{
    return {.design = slipPrintDesign(doc.objectCode()),
            .datasets = {{u"STKFIS"_s, &doc.header},
                         {u"STOKHAR"_s, &doc.lines},
                         {u"KART"_s, &doc.kart},
                         {u"topluirs"_s, &doc.topluirs}},
            .pdfKind = u"F"_s};
}

void documentExcelDokum(core::Session &session, StockDocument &doc, const DocumentExcel &excel, QWidget *sender)
{
    printing::ExcelDokumRequest request;
    request.cRKodu = excel.design;
    // The lines are given both as the detail dataset and in the named list, under the same
    // linesName, so the two must stay in step.
    request.data = {&doc.lines, excel.linesName, &doc.header, datasets(doc, excel)};
    request.LocateDataSet = &doc.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = text(doc.header, u"KODU"_s);
    request.cDefBelgeAdi = excel.documentName;
    request.nMasterFisNo = key(doc.header);
    request.senderKind = excel.senderKind;
    request.sender = sender;
    // The address is looked up here, at output time, from the account code; documentExcelDizayn
    // does no such lookup.
    request.cMailAdres = accountMailAddress(session, excel.mailAccount);
    printing::ExcelDokum(session, request);
}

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
    // This type turns the design list, which documentPrintDizayn also uses, to Excel; the document
    // name and master key below go with it.
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = excel.documentName;
    request.FnMasterFisNo = key(doc.header);
    framework::RaporListesiAc(session, request);
}

void slipExcelDokum(core::Session &session, StockDocument &doc, QWidget *sender)
{
    documentExcelDokum(session, doc, slipExcel(doc), sender);
}

void slipExcelDizayn(core::Session &session, StockDocument &doc, QWidget *sender)
{
    documentExcelDizayn(session, doc, slipExcel(doc), sender);
}

} // namespace vexa::invoicing
