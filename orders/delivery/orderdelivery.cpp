/*
 * Turns a stored order into a waybill or an invoice. check() must succeed first: it takes the lock
 * if asked, has read() load the stored header and lines into Private, and refuses an order that
 * may not be delivered. fill() then works from those rows and not from the screen, mapping header
 * and lines to the target's values and appending the lines one by one. A lock taken in check()
 * stays in Private until release(), a later refusal or the end of the object.
 */
#include "orders/delivery/orderdelivery.h"

#include "orders/delivery/deliverydepots.h"
#include "orders/delivery/deliverymessages.h"
#include "orders/documents/orderdocument.h"
#include "orders/kinds/orderkinds.h"
#include "orders/ordersmessages.h"

#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "documents/documentsmessages.h"
#include "invoicing/documents/bulklinefill.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "stock/checks/stockchecks.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

QDateTime dayOf(const QDate &day)
{
    return platform::civilDateTime(day);
}

/// The order line's fields both targets take under the same names.
void sourceLine(invoicing::SourceLineValues &v, const SiphRow &line)
{
    v.cStokkod = line.STOKKOD;
    v.cRafKodu = line.RAFKODU;
    v.cBarkod = line.STBARKOD;
    v.cLotno = line.LOTNO;
    v.cBirim = line.BIRIM;
    v.cDovKod = line.DOVKOD;
    v.nBcarpan = line.BCARPAN;
    // What is to be delivered now, not what was ordered: a line of 10 with VERILEN 4 hands over 4.
    // read() leaves out the lines where it is 0.
    v.nMiktar = line.VERILEN;
    v.nFiyat = line.FIYAT;
    v.nDovKur = line.DOVKUR;
    v.nKdv = int(line.KDV);
    v.nIskonto = line.ISKONTO;
    v.nIskonto2 = line.ISKONTO2;
    v.nIskonto3 = line.ISKONTO3;
    v.cAciklamah = line.ACIKLAMA;
    v.cKdvDah = line.KDVDAH;
    v.cOzelKod = line.OZELKOD;
    v.cKullanici = line.KULLANICI;
    v.nTalepNo = line.TALEPNO;
    v.nxPrjNo = line.PRJNO;
    v.cSeriNo = line.SERINO;
    v.cGaranti = line.GARANTI;
    v.cStokAcik = line.STOKACIK;
    v.cSipSatirNo = QString::number(line.SIPHNO, 'f', 0);
    v.cAdresKodh = line.ADRESKOD;
}

/// The order header's fields both targets take under the same names.
template<class Header>
void sourceHeader(Header &v, const SipmRow &order, const QDate &today)
{
    // The new document is dated the working date; the order's own date goes into dSipTar.
    v.dBelgeTarih = dayOf(today);
    v.dSipTar = order.TARIH;
    v.dfVade = order.FVADE;
    v.dSevkTar = order.SEVKTAR;
    v.cKodu = order.KODU;
    v.cAdresKod = order.ADRESKOD;
    v.cSipVeren = order.SIPVEREN;
    v.cTakipRefNo = order.TAKIPREFNO;
    v.cAciklamam = order.ACIKLAMA;
    v.cSipalan = order.SIPALAN;
    v.cOdemeSekli = order.ODEMESEKLI;
    v.nFkdv = order.FKDV;
    v.nKkdv = order.KKDV;
    v.nFiskonto = order.FISKONTO;
    v.nSiskonto = order.SISKONTO;
    v.nFiskonto2 = order.FISKONTO2;
    v.nFiskonto3 = order.FISKONTO3;
    v.nFiskonto4 = order.FISKONTO4;
    v.nFiskonto5 = order.FISKONTO5;
    v.nTahKdvPay = int(order.TAHKDVPAY);
    v.nTahKdvPayda = int(order.TAHKDVPAYDA);
    v.nTevKdvPay = int(order.TEVKDVPAY);
    v.nTevKdvPayda = int(order.TEVKDVPAYDA);
    v.fisAciklama = order.SIPACIK;
    // The order's document number goes over here, not its key SIPNO.
    v.cSipNo = order.EVRAKNO;
}

} // namespace

invoicing::WaybillHeaderValues waybillHeaderValues(const SipmRow &order, const QString &kind, const QDate &today,
                                                   const QString &depot)
{
    invoicing::WaybillHeaderValues v;
    sourceHeader(v, order, today);
    v.cFisTip = kind;
    v.dFTarih = dayOf(today);
    // A waybill number the order already carries is taken over; with an empty one the number is
    // left to proposeNumber, which deliverIntoNewDocument calls after fill().
    v.ceBelgeNo = order.SEVKNO;
    v.cDepokod = depot;
    v.cSevkSekli = order.SEVKSEKLI;
    return v;
}

invoicing::WaybillLineValues waybillLineValues(const SiphRow &line)
{
    invoicing::WaybillLineValues v;
    sourceLine(v, line);
    v.cModel = line.MODEL;
    v.cUrun = line.URUN;
    v.cBatarya = line.BATARYA;
    v.cAkuguc = line.AKUGUC;
    v.nAkuAdet = line.AKUADET;
    return v;
}

invoicing::SlipHeaderValues slipHeaderValues(const SipmRow &order, const QString &designTag, const QString &importMark,
                                             const QDate &today, const QString &depot)
{
    invoicing::SlipHeaderValues v;
    sourceHeader(v, order, today);
    v.cDesen = designTag;
    v.cFisturu2 = importMark;
    v.dITarih = dayOf(today);
    // FATNO plays the part here that SEVKNO plays for a waybill.
    v.ceBelgeNo = order.FATNO;
    v.cDepokod = depot;
    return v;
}

invoicing::SlipLineValues slipLineValues(const SiphRow &line)
{
    invoicing::SlipLineValues v;
    sourceLine(v, line);
    v.cIthKodu = line.ITHKODU;
    v.cSisno = line.SISNO;
    return v;
}

// What check() gathers for fill(): the lock, the stored order, its deliverable lines and its kind.
// While kind is null, waybillKind(), slipCode() and designTag() give an empty text.
struct OrderDelivery::Private
{
    Private(core::Session &s, OrderDocument &doc, DeliveryTarget t)
        : session(s)
        , document(doc)
        , target(t)
    {
    }

    core::Session &session;
    OrderDocument &document;
    DeliveryTarget target;
    std::unique_ptr<core::RecordKeyLock> lock;
    SipmRow order;
    QList<SiphRow> lines;
    const OrderKind *kind = nullptr;

    /// The stored header and the lines with something to deliver, in the
    /// order's line order; the document's lines read again with them.
    void read(double sipno)
    {
        platform::Query header(session.DBConn, u"SELECT "_s + SipmRow::columnList() + u" FROM SIPM WHERE SIPNO = :SIPNO"_s);
        header.exec({{u"SIPNO"_s, sipno}});
        if (header.next())
            order = SipmRow::fromQuery(header);
        header.finish();
        // SIPHNO settles the order of lines that share a SIRANO, so the target's lines come out in
        // the same sequence at each run.
        platform::Query given(session.DBConn, u"SELECT "_s + SiphRow::columnList()
                                                  + u" FROM SIPH WHERE SIPNO = :SIPNO AND VERILEN > 0 ORDER BY SIRANO, SIPHNO"_s);
        given.exec({{u"SIPNO"_s, sipno}});
        // Emptied first, so that a second check() does not add the same lines again.
        lines.clear();
        while (given.next())
            lines << SiphRow::fromQuery(given);
        given.finish();
        // RezerveKontrol is given the document's lines and not the list above, so both must show
        // the same stored state before check() goes on.
        document.loadLines();
        // The main type comes from the stored row, the second from how the form was opened. A null
        // kind is refused at the end of check().
        kind = orderKindOf(order.FISTURU, document.opening().fisTuru2);
    }

    bool refused(const QString &text)
    {
        // Returns false so that check() can return the call itself. When the lock is the window's,
        // lock is empty and the reset does nothing.
        core::UyariGoster(text);
        lock.reset();
        return false;
    }
};

OrderDelivery::OrderDelivery(core::Session &session, OrderDocument &document, DeliveryTarget target)
    : d(std::make_unique<Private>(session, document, target))
{
}

OrderDelivery::~OrderDelivery() = default;

bool OrderDelivery::check(bool unsavedChanges, OrderLock lock)
{
    OrderDocument &doc = d->document;
    platform::Dataset &header = doc.sipm;
    if (!header.isActive() || header.isEmpty())
        return false;
    // The conversion reads the order from the database, so changes still on the screen would be
    // missing from the delivery.
    if (unsavedChanges || header.state() == platform::Dataset::State::Insert) {
        core::UyariGoster(messages::SaveFirst);
        return false;
    }
    const double sipno = header.fieldByName(u"SIPNO"_s).asFloat();
    if (lock == OrderLock::Take) {
        // Taken before the rows are read, so that no other session working under this lock changes
        // the order between the checks and fill().
        d->lock = std::make_unique<core::RecordKeyLock>(d->session, u"SIPM"_s, u"SIPNO"_s, sipno);
        if (!d->lock->held()) {
            d->lock.reset();
            return false;
        }
    }
    d->read(sipno);
    const SipmRow &order = d->order;
    if (order.SIPNO <= 0)
        return d->refused(messages::SaveFirst);
    if (order.SIPIPTAL == u"E"_s)
        return d->refused(messages::Cancelled);
    if (order.SIPONAY != messages::Shippable)
        return d->refused(messages::NotApproved);
    // A null date and the zero date 30.12.1899 both count as no shipping date.
    if (!order.SEVKTAR.isValid() || order.SEVKTAR.date() <= QDate(1899, 12, 30))
        return d->refused(delivery::messages::NoShippingDate);
    // RezerveKontrol tells its own refusal, so only the lock is given back here.
    if (!stock::RezerveKontrol(d->session, doc.siph)) {
        d->lock.reset();
        return false;
    }
    if (d->lines.isEmpty())
        return d->refused(delivery::messages::NothingToDeliver);
    // As stored now: what another session delivered meanwhile counts.
    const int decimals = d->session.slot<core::Formats>().StkMikDec;
    // Both sides are rounded to the quantity decimals before they are compared. At two decimals, 7
    // delivered and 3 to deliver out of 10 pass, while 3.01 is refused; 0.1 and 0.2 out of 0.3
    // pass as well, though their unrounded sum lies just above 0.3.
    for (const SiphRow &line : std::as_const(d->lines))
        if (core::Yuvarla(decimals, line.TESLIMEDILEN + line.VERILEN) > core::Yuvarla(decimals, line.MIKTAR))
            return d->refused(documents::messages::overDelivered(order.EVRAKNO, order.SIPNO, line.STOKKOD));
    // Asked only if the discount is still above 0 after rounding: at two decimals 0.001 raises no
    // question. An answer other than yes ends the conversion and gives the lock back.
    if (core::roundedSign(d->session.slot<core::Formats>().CarDec, order.SISKONTO) > 0
        && core::MesajGoster(delivery::messages::FixedDiscount, delivery::messages::Attention, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet) {
        d->lock.reset();
        return false;
    }
    if (!d->kind)
        return d->refused(messages::WrongKind);
    return true;
}

QString OrderDelivery::waybillKind() const
{
    return d->kind ? d->kind->waybillKind : QString();
}

QString OrderDelivery::slipCode() const
{
    return d->kind ? d->kind->slipCode : QString();
}

QString OrderDelivery::designTag() const
{
    return d->kind ? d->kind->slipDesign : QString();
}

void OrderDelivery::fill(invoicing::StockDocument &target) const
{
    core::Session &s = d->session;
    QStringList items;
    QStringList lineDepots;
    for (const SiphRow &line : d->lines) {
        items << line.STOKKOD;
        lineDepots << line.DEPOKOD;
    }
    // Settled once, before the first line, since the header's depot may come from a later line.
    // With a fixed depot the lines get an empty one and follow the header; otherwise lines "" and
    // "02" give the header 02 and keep their own values.
    const DeliveryDepots depots = deliveryDepots(s, lineDepots);
    // Kept in a named variable so that it lasts until the last line is appended, on the waybill's
    // path as on the invoice's.
    const invoicing::BulkLineFill bulk(target, items);
    if (d->target == DeliveryTarget::Waybill) {
        const invoicing::WaybillHeaderValues header = waybillHeaderValues(d->order, waybillKind(), s.Bugun, depots.header);
        for (const SiphRow &line : d->lines) {
            invoicing::WaybillLineValues values = waybillLineValues(line);
            values.cDepokodH = depots.line(line.DEPOKOD);
            // The header values go along with each line; no separate step here writes the header.
            invoicing::SatirEkleIrsaliye(s, target, header, values);
        }
        return;
    }
    const invoicing::SlipHeaderValues header =
        slipHeaderValues(d->order, designTag(), d->document.opening().fisTuru2, s.Bugun, depots.header);
    for (const SiphRow &line : d->lines) {
        invoicing::SlipLineValues values = slipLineValues(line);
        values.cDepokodH = depots.line(line.DEPOKOD);
        invoicing::SatirEkleFatura(s, target, header, values);
    }
}

bool OrderDelivery::holdsLock() const
{
    // Tells only of the lock check() took itself: false as well when the window holds the order's
    // lock.
    return d->lock && d->lock->held();
}


void OrderDelivery::release()
{
    d->lock.reset();
}

} // namespace vexa::orders
