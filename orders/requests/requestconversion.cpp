/*
 * Turns ticked requests into the lines of a quotation, an order or a stock document. checkApproved
 * tests the rows as the list holds them, conversionLines reads their quantities again from TALEP,
 * and its result goes to one of the three fill functions, which total the document as their last
 * step. The lines are added by the SatirEkle calls of the target module, which take header values
 * along with the line. For orders and stock documents the current header is therefore read first
 * and handed back, with only the values to change replaced.
 */
#include "orders/requests/requestconversion.h"

#include "orders/requests/requestsmessages.h"
#include "orders/requests/requeststates.h"

#include "orders/documents/orderdocument.h"
#include "orders/documents/satireklesiparis.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/addlines/satirekle.h"
#include "invoicing/addlines/satirekleirsaliye.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "printing/office/outputnames.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/document/satirekleteklif.h"
#include "stock/checks/stockchecks.h"
#include "stock/stockparameters.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

// The values to bind for an IN condition on the request key, in list order and with duplicates
// kept.
QVariantList keysOf(const QList<RequestRow> &rows)
{
    QVariantList keys;
    for (const RequestRow &r : rows)
        keys << r.REFNO;
    return keys;
}

// A missing column and a null one both give an invalid date, so a caller may name a column the
// header does not have.
QDateTime headerDate(const platform::Dataset &header, const char *name)
{
    const platform::Field *f = header.findField(QLatin1String(name));
    return f && !f->isNull() ? f->asDateTime() : QDateTime();
}

// A missing column counts as 0 instead of failing.
double headerNumber(const platform::Dataset &header, const char *name)
{
    const platform::Field *f = header.findField(QLatin1String(name));
    return f ? f->asFloat() : 0;
}

/// The values a slip's or waybill's header has now, which the line call
/// compares and keeps, with the request's account and depot.
template<typename Header>
void currentHeader(Header &header, const platform::Dataset &h, const QString &account, const QString &depot)
{
    header.dfVade = headerDate(h, "FVADE");
    header.dSevkTar = headerDate(h, "SEVKTAR");
    header.ceBelgeNo = printing::rowText(h, u"EVRAKNO"_s);
    header.cSipNo = printing::rowText(h, u"SIPNO"_s);
    // Account and depot are the two values not read back from the header: the caller has decided
    // them, and reading them here would lose that choice.
    header.cKodu = account;
    header.cAdresKod = printing::rowText(h, u"ADRESKOD"_s);
    header.cSipVeren = printing::rowText(h, u"SIPVEREN"_s);
    header.cTakipRefNo = printing::rowText(h, u"TAKIPREFNO"_s);
    header.cAciklamam = printing::rowText(h, u"ACIKLAMA"_s);
    header.cSipalan = printing::rowText(h, u"PKODU"_s);
    header.cOdemeSekli = printing::rowText(h, u"ODEMESEKLI"_s);
    header.cDepokod = depot;
    // FISACIK and PLAKA are looked up before they are read, so a header without one of these
    // columns gives an empty text.
    header.fisAciklama = h.findField(u"FISACIK"_s) ? h.fieldByName(u"FISACIK"_s).asString() : QString();
    header.cxPlaka = h.findField(u"PLAKA"_s) ? h.fieldByName(u"PLAKA"_s).asString() : QString();
}

/// A slip's or waybill's line of a request: its stock, what is left, its
/// unit and that unit's factor, its key.
template<typename Line>
Line stockLine(core::Session &session, const ConversionLine &l)
{
    Line line;
    line.cStokkod = l.request.STOKKOD;
    line.nMiktar = l.quantity;
    line.cBirim = l.request.BIRIM;
    line.nTalepNo = l.request.REFNO;
    // The factor is looked up from the stock and its unit, not taken from the request's own
    // BCARPAN as fillQuotation does.
    line.nBcarpan = stock::unitFactorOf(session, l.request.STOKKOD, l.request.BIRIM);
    return line;
}

} // namespace

// Looks at the approval the list rows carry, without reading the database again. The first row
// that is not approved ends the loop, so the message appears once however many rows fail; an empty
// list passes.
bool checkApproved(const QList<RequestRow> &rows)
{
    for (const RequestRow &r : rows)
        if (r.TALEPONAY != messages::Approved) {
            core::MesajGoster(messages::ApprovedOnly, messages::Warning, core::MesajTipi::Tamam);
            return false;
        }
    return true;
}

// Reads the stored quantities in one query and then walks the rows again, so the result follows
// the list and not the database. The request values copied into each line are still those of the
// list; only the quantity is fresh.
QList<ConversionLine> conversionLines(core::Session &session, const QList<RequestRow> &rows, ConversionQuantity quantity)
{
    QList<ConversionLine> lines;
    // No rows means no keys for the IN condition, so the query is not run at all.
    if (rows.isEmpty())
        return lines;
    const platform::SqlCondition keys = platform::SqlCondition::in(u"REFNO"_s, keysOf(rows));
    platform::Query q(session.DBConn, u"SELECT REFNO, MIKTAR, COALESCE(KARSILANAN, 0) AS MET, COALESCE(IPTALEDILEN, 0) AS "
                                      "CANCELLED FROM TALEP"_s
                                          + keys.where());
    q.exec(keys.params());
    // The query has no ORDER BY, so its rows are collected by key and the loop below restores the
    // list order.
    QHash<double, std::array<double, 3>> stored;
    while (q.next())
        stored.insert(q.number(u"REFNO"_s), {q.number(u"MIKTAR"_s), q.number(u"MET"_s), q.number(u"CANCELLED"_s)});
    const int decimals = session.slot<core::Formats>().StkMikDec;
    for (const RequestRow &r : rows) {
        const auto it = stored.constFind(r.REFNO);
        // A request deleted since the list was loaded has no stored row and gives no line.
        if (it == stored.cend())
            continue;
        const auto [miktar, met, cancelled] = *it;
        // The whole quantity is taken even when part of it is met or cancelled, and a request with
        // nothing left still gets its line.
        if (quantity == ConversionQuantity::Requested) {
            lines << ConversionLine{r, miktar};
            continue;
        }
        const double left = remainingQuantity(miktar, met, cancelled, decimals);
        if (left > 0)
            lines << ConversionLine{r, left};
    }
    return lines;
}

// Joins order lines to their orders and requests by the request key the lines carry in TALEPNO,
// the column fillOrder writes. One text is built per matching order line, sorted by tracking
// number, stock and order.
QStringList requestsOnOpenOrders(core::Session &session, const QList<RequestRow> &rows)
{
    QStringList named;
    if (rows.isEmpty())
        return named;
    const platform::SqlCondition keys = platform::SqlCondition::in(u"H.TALEPNO"_s, keysOf(rows));
    // A null KAPALI or SIPIPTAL is read as "H", so only an explicit "E" takes a line or an order
    // out of the result.
    platform::Query q(session.DBConn,
                      u"SELECT T.TAKIPREFNO, T.STOKKOD, M.EVRAKNO, M.SIPNO FROM SIPH H JOIN SIPM M ON M.SIPNO = H.SIPNO "
                      "JOIN TALEP T ON T.REFNO = H.TALEPNO"_s
                          + keys.where()
                          + u" AND COALESCE(H.KAPALI, 'H') <> 'E' AND COALESCE(M.SIPIPTAL, 'H') <> 'E' "
                            "ORDER BY T.TAKIPREFNO, T.STOKKOD, M.SIPNO"_s);
    q.exec(keys.params());
    while (q.next()) {
        const QString order = q.text(u"EVRAKNO"_s).trimmed();
        // The order is named by its EVRAKNO, or by SIPNO when that is blank: tracking T1, stock A5
        // and order 1234567 give "T1 / A5 (1234567)". The 'f' format with no decimals matters,
        // since the default one would print 1.23457e+06.
        named << u"%1 / %2 (%3)"_s.arg(q.text(u"TAKIPREFNO"_s).trimmed(), q.text(u"STOKKOD"_s).trimmed(),
                                       order.isEmpty() ? QString::number(q.number(u"SIPNO"_s), 'f', 0) : order);
    }
    // Several lines of one order for the same request give the same text, which is shown once.
    named.removeDuplicates();
    return named;
}

// The header values are built anew for each line and carry that request's own account, so no first
// request has to be passed as in the other fills. The factor is the one the request row holds.
void fillQuotation(core::Session &session, quotations::QuotationDocument &document, const QList<ConversionLine> &lines)
{
    for (const ConversionLine &l : lines) {
        quotations::QuotationHeaderValues header;
        header.cFisturu = u"Alınan"_s;
        header.dBelgeTarih = platform::civilDateTime(session.Bugun);
        header.cKodu = l.request.KODU;
        quotations::QuotationLineValues line;
        line.cStokkod = l.request.STOKKOD;
        line.cStokAdi = l.request.ACIKLAMA;
        line.cBirim = l.request.BIRIM;
        line.nMiktar = l.quantity;
        line.nBcarpan = l.request.BCARPAN;
        quotations::SatirEkleTeklif(session, document, header, line);
    }
    document.retotal();
}

// Collects the header once, then adds the lines with it, so all lines pass the same header values
// and the account is the first request's even where a later request has another.
void fillOrder(core::Session &session, OrderDocument &document, const RequestRow &first, const QList<ConversionLine> &lines)
{
    platform::Dataset &h = document.sipm;
    OrderHeaderValues header;
    // The header as it stands but for the account and the date: the call
    // writes every header field that differs.
    header.cFisTip = printing::rowText(h, u"FISTURU"_s);
    header.ceBelgeNo = printing::rowText(h, u"EVRAKNO"_s);
    header.cTakipRefNo = printing::rowText(h, u"TAKIPREFNO"_s);
    header.cAdresKod = printing::rowText(h, u"ADRESKOD"_s);
    header.cSipAlan = printing::rowText(h, u"SIPALAN"_s);
    header.cOdemeSekli = printing::rowText(h, u"ODEMESEKLI"_s);
    header.cIsSipNot = printing::rowText(h, u"ISSIPNOT"_s);
    header.cAciklama = printing::rowText(h, u"ACIKLAMA"_s);
    header.cAciklama2 = printing::rowText(h, u"ACIKLAMA2"_s);
    header.cDovKod = printing::rowText(h, u"DOVKOD"_s);
    header.cSevkSekli = printing::rowText(h, u"SEVKSEKLI"_s);
    header.cAmbalaj = printing::rowText(h, u"AMBALAJ"_s);
    header.cSisno = printing::rowText(h, u"SISNO"_s);
    header.cSipAcik = printing::rowText(h, u"SIPACIK"_s);
    // The columns count from 1 and the array from 0: index 0 takes TEKACIK1, index 14 takes
    // TEKACIK15.
    for (int i = 0; i < 15; ++i)
        header.cTekAcik[std::size_t(i)] = printing::rowText(h, u"TEKACIK%1"_s.arg(i + 1));
    header.nFkdv = headerNumber(h, "FKDV");
    header.nKkdv = headerNumber(h, "KKDV");
    header.nFiskonto = headerNumber(h, "FISKONTO");
    header.nSiskonto = headerNumber(h, "SISKONTO");
    header.nFiskonto2 = headerNumber(h, "FISKONTO2");
    header.nFiskonto3 = headerNumber(h, "FISKONTO3");
    header.nFiskonto4 = headerNumber(h, "FISKONTO4");
    header.nFiskonto5 = headerNumber(h, "FISKONTO5");
    header.nGentopc = headerNumber(h, "GENTOPC");
    header.nGorusno = headerNumber(h, "GORUSNO");
    header.nxPrjno = headerNumber(h, "PRJNO");
    header.nTekRefno = headerNumber(h, "TEKREFNO");
    header.nIrsfisno = headerNumber(h, "IFISNO");
    header.dTarih = platform::civilDateTime(session.Bugun);
    header.cKodu = first.KODU;
    // Comparing first keeps a header that already has the account from being put into edit for
    // nothing.
    if (lines.isEmpty() && printing::rowText(h, u"KODU"_s) != first.KODU) {
        // No line is left: the header still takes the first request's account.
        if (!h.isEditing())
            h.edit();
        h.fieldByName(u"KODU"_s).setValue(first.KODU);
    }
    for (const ConversionLine &l : lines) {
        OrderLineValues line;
        line.cStokkod = l.request.STOKKOD;
        line.nMiktar = l.quantity;
        line.cBirim = l.request.BIRIM;
        line.chAciklama = l.request.ACIKLAMA;
        SatirEkleSiparis(session, document, header, line);
        // The request's key and wanted date go on the line just posted.
        platform::Dataset &siph = document.siph;
        // This relies on SatirEkleSiparis leaving siph on the line it has just added; moving the
        // cursor in between would put the request's key on another line.
        siph.edit();
        siph.fieldByName(u"TALEPNO"_s).setValue(l.request.REFNO);
        // A request without a wanted date stores null, not an invalid date value.
        siph.fieldByName(u"TERMINTAR"_s)
            .setValue(l.request.ISTENENTARIH.isValid() ? QVariant(l.request.ISTENENTARIH) : QVariant());
        siph.post();
    }
    document.sipHesapla();
}

// Works out depot, counter depot and account once from the first request, then takes one of two
// paths: the waybill has its own header and line types, while transfer and invoice share those of
// the slip. The direction is set after the lines and the totals come last.
void fillStockDocument(core::Session &session, invoicing::StockDocument &document, StockTarget target,
                       const RequestRow &first, const QList<ConversionLine> &lines)
{
    platform::Dataset &h = document.header;
    const QString depot = first.DEPOKOD.isEmpty() ? stock::parameters::DefaultDepot.read(session).trimmed() : first.DEPOKOD;
    // Empty for an invoice or a waybill, which makes headerOnly below leave DEPOKODK alone.
    const QString counterDepot = target == StockTarget::Transfer ? first.DEPOKODK : QString();
    // A transfer keeps the account its header already has, so the request's account does not reach
    // it.
    const QString account = target == StockTarget::Transfer ? printing::rowText(h, u"KODU"_s) : first.KODU;
    // Without a line the header still takes the first request's values.
    const auto headerOnly = [&](const char *column, const QString &value) {
        // Writes only when there is no line to carry the value, and skips an empty value so that
        // it cannot wipe what the header holds.
        if (!lines.isEmpty() || value.isEmpty() || printing::rowText(h, QLatin1String(column)) == value)
            return;
        if (!h.isEditing())
            h.edit();
        h.fieldByName(QLatin1String(column)).setValue(value);
    };
    headerOnly("DEPOKOD", depot);
    headerOnly("DEPOKODK", counterDepot);
    headerOnly("KODU", account);
    if (target == StockTarget::Waybill) {
        invoicing::WaybillHeaderValues header;
        header.cFisTip = printing::rowText(h, u"FISTURU"_s);
        // The waybill is dated with the working date, whereas the slip below passes the TARIH its
        // header already has.
        header.dBelgeTarih = platform::civilDateTime(session.Bugun);
        header.dSipTar = headerDate(h, "SIPTARIH");
        header.dFTarih = headerDate(h, "FTARIH");
        header.cFaturano = printing::rowText(h, u"FATURANO"_s);
        header.cSevkSekli = printing::rowText(h, u"SEVKSEKLI"_s);
        header.cTeslimSekli = printing::rowText(h, u"TESLIMSEKLI"_s);
        // Fills the fields both header types have under the same names; the ones set above exist
        // in this form only for the waybill.
        currentHeader(header, h, account, depot);
        for (const ConversionLine &l : lines)
            invoicing::SatirEkleIrsaliye(session, document, header, stockLine<invoicing::WaybillLineValues>(session, l));
    } else {
        invoicing::SlipHeaderValues header;
        header.cFisturu = printing::rowText(h, u"FISTURU"_s);
        header.cFisturu2 = printing::rowText(h, u"FISTURU2"_s);
        header.dBelgeTarih = headerDate(h, "TARIH");
        header.dSipTar = headerDate(h, "SIPTAR");
        header.dITarih = headerDate(h, "ITARIH");
        header.nxAfis = headerNumber(h, "AFIS");
        header.cKDepokod = counterDepot;
        currentHeader(header, h, account, depot);
        for (const ConversionLine &l : lines)
            invoicing::SatirEkleFatura(session, document, header, stockLine<invoicing::SlipLineValues>(session, l));
    }
    if (target != StockTarget::Transfer) {
        // A purchase: the goods come in.
        if (h.findField(u"GC"_s) && h.fieldByName(u"GC"_s).asString() != u"G") {
            if (!h.isEditing())
                h.edit();
            h.fieldByName(u"GC"_s).setValue(u"G"_s);
        }
    }
    document.retotal();
}

} // namespace vexa::orders::requests
