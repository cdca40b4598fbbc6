/*
 * Fills a waybill from a source document, one source line per call: the fractions are checked, the
 * header is brought up to the given values, and the line is appended last. The field names and the
 * handling of blank values differ from the slip's in places, so a change to one of the two
 * functions does not simply carry over to the other.
 */
#include "invoicing/addlines/satirekleirsaliye.h"

#include "invoicing/adjustments/totaladjustments.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"

#include "core/messages/refusal.h"
#include "platform/data/dataset.h"

namespace vexa::invoicing {

using sourcefill::isBlank;

bool SatirEkleIrsaliye(core::Session &session, StockDocument &document, const WaybillHeaderValues &h,
                       const WaybillLineValues &l)
{
    // Comes before the writer exists, so a refused fraction changes nothing on the waybill.
    if (!withholdingAccepted(h.nTahKdvPay, h.nTahKdvPayda) || !withholdingAccepted(h.nTevKdvPay, h.nTevKdvPayda))
        core::refuse(session, messages::BadFraction);

    sourcefill::HeaderWriter header(document.header);
    header.number("GORUSNO", h.nGorusNo);
    // A blank kind or depot would clear the waybill's own.
    header.textWhenGiven("FISTURU", h.cFisTip);
    header.date("TARIH", h.dBelgeTarih);
    header.date("SIPTARIH", h.dSipTar);
    // Written before KODU, whose handler fills an empty due date; a given one is already in place
    // by then and stands.
    header.date("FVADE", h.dfVade);
    header.date("FTARIH", h.dFTarih);
    header.date("SEVKTAR", h.dSevkTar);
    header.text("EVRAKNO", h.ceBelgeNo);
    header.text("SIPNO", h.cSipNo);
    header.text("KODU", h.cKodu);
    header.text("ADRESKOD", h.cAdresKod);
    header.text("SIPVEREN", h.cSipVeren);
    // A waybill's copy leaves this blank and GORUSNO 0, so the new waybill takes over neither
    // reference.
    header.text("TAKIPREFNO", h.cTakipRefNo);
    header.text("ACIKLAMA", h.cAciklamam);
    header.text("PKODU", h.cSipalan);
    header.text("ODEMESEKLI", h.cOdemeSekli);
    header.number("FKDV", h.nFkdv);
    header.number("KKDV", h.nKkdv);
    header.number("FISKONTO", h.nFiskonto);
    header.number("SISKONTO", h.nSiskonto);
    header.number("FISKONTO2", h.nFiskonto2);
    header.number("FISKONTO3", h.nFiskonto3);
    header.number("FISKONTO4", h.nFiskonto4);
    header.number("FISKONTO5", h.nFiskonto5);
    header.number("TAHKDVPAY", h.nTahKdvPay);
    header.number("TAHKDVPAYDA", h.nTahKdvPayda);
    header.number("TEVKDVPAY", h.nTevKdvPay);
    header.number("TEVKDVPAYDA", h.nTevKdvPayda);
    header.textWhenGiven("DEPOKOD", h.cDepokod);
    header.textWhenGiven("DEPOKODK", h.cDepokod2);
    // The waybill's note alone: a source note replaced at once would
    // change the header on every call.
    header.untrimmed("FISACIK", h.fisAciklama);
    header.text("FATURANO", h.cFaturano);
    header.text("SEVKSEKLI", h.cSevkSekli);
    header.text("TESLIMSEKLI", h.cTeslimSekli);
    header.untrimmed("PLAKA", h.cxPlaka);

    // Both depots fall back on the header values of this call, each by itself: a line giving only
    // its own depot "01" still gets the target depot from cDepokod2. The callback adds the columns
    // that only a waybill's line has values for.
    sourcefill::appendLine(document.lines, l, isBlank(l.cDepokodH) ? h.cDepokod : l.cDepokodH,
                           isBlank(l.cDepokod2H) ? h.cDepokod2 : l.cDepokod2H, [&l](const sourcefill::LineSet &set) {
                               set("MODEL", l.cModel);
                               set("URUN", l.cUrun);
                               set("BATARYA", l.cBatarya);
                               set("AKUGUC", l.cAkuguc);
                               set("AKUADET", l.nAkuAdet);
                           });
    return true;
}

} // namespace vexa::invoicing
