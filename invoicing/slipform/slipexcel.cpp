#include "invoicing/slipform/slipexcel.h"

#include "invoicing/documents/stockdocument.h"

#include "core/dictionary/valuelookup.h"
#include "framework/lists/printlist.h"
#include "platform/data/field.h"
#include "printing/excel/exceldokum.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString Design = u"F_XLSFAT1"_s;
const QString SenderKind = u"Turetimhar"_s;

QList<framework::NamedDataset> datasets(StockDocument &doc)
{
    return {{u"stkfis"_s, &doc.header}, {u"stokharu"_s, &doc.lines}, {u"kart"_s, &doc.kart}};
}

QString text(const platform::Dataset &header, const QString &field)
{
    return header.isActive() && !header.isEmpty() ? header.fieldByName(field).asString() : QString();
}

} // namespace

void slipExcelDokum(core::Session &session, StockDocument &doc, QWidget *sender)
{
    const QString account = text(doc.header, u"KODU"_s);
    printing::ExcelDokumRequest request;
    request.cRKodu = Design;
    request.data = {&doc.lines, u"stokharu"_s, &doc.header, datasets(doc)};
    request.LocateDataSet = &doc.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = account;
    request.cDefBelgeAdi = account + u'-' + text(doc.header, u"EVRAKNO"_s);
    request.nMasterFisNo = doc.header.isEmpty() ? 0 : doc.header.fieldByName(u"FISNO"_s).asFloat();
    request.senderKind = SenderKind;
    request.sender = sender;
    request.cMailAdres = account.trimmed().isEmpty()
                             ? QString()
                             : core::DegerAl(session, u"KART"_s, u"EMAIL"_s,
                                             platform::SqlCondition::equals(u"KODU"_s, account));
    printing::ExcelDokum(session, request);
}

void slipExcelDizayn(core::Session &session, StockDocument &doc, QWidget *sender)
{
    const QString account = text(doc.header, u"KODU"_s);
    framework::PrintListRequest request;
    request.FRkodu = Design;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &doc.lines;
    request.FDSetMaster = &doc.header;
    request.FLocateDataSetName = &doc.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    request.FLocateDataSetKeyValue = account;
    request.datasets = datasets(doc);
    request.FSenderForm = sender;
    request.FSenderKind = SenderKind;
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FcDefBelgeAdi = account + u'-' + text(doc.header, u"EVRAKNO"_s);
    request.FnMasterFisNo = doc.header.isEmpty() ? 0 : doc.header.fieldByName(u"FISNO"_s).asFloat();
    framework::RaporListesiAc(session, request);
}

} // namespace vexa::invoicing
