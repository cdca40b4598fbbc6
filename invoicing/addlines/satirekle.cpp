/*
 * Fills a slip from a source document, one source line per call. Each call first brings the header
 * up to the given values, then appends the line, so the header is settled before the line falls
 * back on its depot. Repeating the header is harmless as long as the caller passes the same values
 * each time.
 */
#include "invoicing/addlines/satirekle.h"

#include "invoicing/adjustments/totaladjustments.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"

#include "core/messages/refusal.h"
#include "platform/data/dataset.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

using sourcefill::isBlank;

} // namespace

// The match is exact and case-sensitive, so "nsfat" gives an empty kind.
QString kindOfTag(const QString &tag)
{
    static const struct
    {
        const char *tag;
        QString kind;
    } kinds[] = {{"NSFAT", u"Satış"_s},          {"NAFAT", u"Alış"_s},           {"ISFAT", u"İade verilen"_s},
                 {"IAFAT", u"İade alınan"_s},    {"KGFAT", u"Konsinye giriş"_s}, {"KCFAT", u"Konsinye çıkış"_s},
                 {"DTFAT", u"Depo Transfer"_s}};
    for (const auto &k : kinds)
        if (tag == QLatin1String(k.tag))
            return k.kind;
    return {};
}

bool SatirEkleFatura(core::Session &session, StockDocument &document, const SlipHeaderValues &h, const SlipLineValues &l)
{
    // Both fractions are checked before the first write, so a refusal leaves header and lines as
    // they were. 5/10 passes, 10/10 is refused.
    if (!withholdingAccepted(h.nTahKdvPay, h.nTahKdvPayda) || !withholdingAccepted(h.nTevKdvPay, h.nTevKdvPayda))
        core::refuse(session, messages::BadFraction);

    sourcefill::HeaderWriter header(document.header);
    // The source's own kind wins over the tag: a blank cFisturu with "KCFAT" gives "Konsinye
    // çıkış". If the tag is blank or unknown too, the kind is empty.
    header.text("FISTURU", isBlank(h.cFisturu) ? kindOfTag(h.cDesen) : h.cFisturu);
    header.text("FISTURU2", h.cFisturu2);
    header.date("TARIH", h.dBelgeTarih);
    header.date("SIPTAR", h.dSipTar);
    header.date("FVADE", h.dfVade);
    header.date("ITARIH", h.dITarih);
    header.date("SEVKTAR", h.dSevkTar);
    header.text("EVRAKNO", h.ceBelgeNo);
    header.text("SIPNO", h.cSipNo);
    header.text("KODU", h.cKodu);
    header.text("ADRESKOD", h.cAdresKod);
    header.text("SIPVEREN", h.cSipVeren);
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
    // These three are skipped when blank, so a source that names no depot or waybill leaves what
    // the slip already has.
    header.whenGiven("DEPOKOD", h.cDepokod);
    header.whenGiven("DEPOKODK", h.cKDepokod);
    header.whenGiven("IRSNO", h.cIrsno);
    header.number("AFIS", h.nxAfis);
    header.untrimmed("PLAKA", h.cxPlaka);
    // The slip's note alone: a source note replaced at once would change
    // the header on every call.
    header.untrimmed("FISACIK", h.fisAciklama);

    // With neither depot given the line keeps the header's.
    sourcefill::appendLine(document.lines, l, isBlank(l.cDepokodH) ? h.cDepokod : l.cDepokodH, l.cKDepokodH,
                           [&l](const sourcefill::LineSet &set) { set("ITHKODU", l.cIthKodu); });
    return true;
}

} // namespace vexa::invoicing
