/*
 * Translates one RequestPrint into the request structure of each output: text form, Excel, Word
 * and the design list. All four pass the same header, lines and account datasets and name the
 * account row by KODU, then hand over to the printing or list framework. The datasets travel as
 * raw pointers owned by the caller, who must keep them alive during the call.
 */
#include "orders/requests/requestoutputs.h"

#include "core/session/session.h"
#include "framework/lists/printlist.h"
#include "invoicing/documents/accountmail.h"
#include "printing/engine/formbasim.h"
#include "printing/excel/exceldokum.h"
#include "printing/word/worddokum.h"

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

// These codes are shared by the prints and requestDesigns, so the designs listed are those the
// prints ask for.
const QString TextDesign = u"F_TALEP"_s;
const QString ExcelDesign = u"F_TALEPXLS"_s;

// Serves the text print and the design list with upper-case names; the Excel and Word outputs
// register the same three datasets in lower case.
QList<framework::NamedDataset> datasetsOf(const RequestPrint &p)
{
    return {{u"TALEPM"_s, p.header}, {u"TALEP"_s, p.lines}, {u"KART"_s, p.kart}};
}

} // namespace

// Unlike the Excel and Word outputs, it passes no document name, sender kind or mail address.
void printRequests(core::Session &session, const RequestPrint &p)
{
    printing::FormBasimRequest request;
    request.cRKodu = TextDesign;
    request.DSetDetail = p.lines;
    request.DSetMaster = p.header;
    request.LocateDataSet = p.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = p.account;
    request.datasets = datasetsOf(p);
    request.sender = p.sender;
    printing::FormBasim(session, request);
}

// The lines go in twice, as the detail named "talep" and in the dataset list under the same name;
// keep the two names equal.
void excelRequests(core::Session &session, const RequestPrint &p)
{
    printing::ExcelDokumRequest request;
    request.cRKodu = ExcelDesign;
    request.data.master = p.header;
    request.data.detail = p.lines;
    request.data.detailName = u"talep"_s;
    request.data.datasets = {{u"talepm"_s, p.header}, {u"talep"_s, p.lines}, {u"kart"_s, p.kart}};
    request.LocateDataSet = p.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = p.account;
    request.cDefBelgeAdi = p.documentName;
    request.senderKind = p.senderKind;
    request.sender = p.sender;
    // Looked up from the account code on each call, so the address follows `p.account`, not the
    // row `p.kart` stands on.
    request.cMailAdres = invoicing::accountMailAddress(session, p.account);
    printing::ExcelDokum(session, request);
}

// No design code is set here, in contrast to the text and Excel outputs.
void wordRequests(core::Session &session, const RequestPrint &p)
{
    printing::WordDokumRequest request;
    request.DSetMaster = p.header;
    request.datasets = {{u"talepm"_s, p.header}, {u"talep"_s, p.lines}, {u"kart"_s, p.kart}};
    request.LocateDataSet = p.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = p.account;
    request.cDefBelgeAdi = p.documentName;
    request.sender = p.sender;
    request.senderKind = p.senderKind;
    request.cMailAdres = invoicing::accountMailAddress(session, p.account);
    printing::WordDokum(session, request);
}

// `excel` switches the design code and the document type together; changing one alone would list
// designs under the wrong type.
void requestDesigns(core::Session &session, const RequestPrint &p, bool excel)
{
    framework::PrintListRequest request;
    request.FRkodu = excel ? ExcelDesign : TextDesign;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = p.lines;
    request.FDSetMaster = p.header;
    request.FLocateDataSetName = p.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = p.account;
    request.datasets = datasetsOf(p);
    request.FSenderForm = p.sender;
    request.FSenderKind = p.senderKind;
    request.FDokumTipi = excel ? framework::TDokumTipleri::dtExcel : framework::TDokumTipleri::dtForm;
    request.FcDefBelgeAdi = p.documentName;
    framework::RaporListesiAc(session, request);
}

} // namespace vexa::orders::requests
