/*
 * Adds one line to a quotation from values taken out of another record, writing the header fields
 * along with it on each call. The stock code goes in first, then unit and currency, then the
 * source's own figures, so that what the source says is written last. The line is then posted and
 * its amount computed.
 */
#include "quotations/document/satirekleteklif.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/totals/quotationdatasets.h"

#include "invoicing/addlines/sourcefill.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool SatirEkleTeklif(core::Session &session, QuotationDocument &document, const QuotationHeaderValues &h,
                     const QuotationLineValues &l)
{
    invoicing::sourcefill::HeaderWriter header(document.teklif);
    header.text("FISTURU", h.cFisturu);
    header.date("TARIH", h.dBelgeTarih);
    header.text("EVRAKNO", h.ceBelgeNo);
    header.text("KODU", h.cKodu);
    header.text("ADRESKOD", h.cAdresKod);
    header.number("GORUSNO", h.nGorusno);
    header.number("FTALEPNO", h.nFtalepno);
    header.text("SISNO", h.cSisno);
    header.text("YSKODU", h.cYsKodu);
    header.text("TEKACIK1", h.cTekAcik1);

    // A line being entered is posted first; the empty line a new quotation
    // opens on goes.
    platform::Dataset &lines = document.tekhar;
    lines.append();
    document.takeStockCode(l.cStokkod);
    const auto set = [&lines](const char *name, const QVariant &value) {
        lines.fieldByName(QLatin1String(name)).setValue(value);
    };
    // Unit and currency are written before the handlers are held back, so the columns can still
    // react; FIYAT below then replaces a price set that way. A blank one is skipped and leaves
    // what the line has.
    if (!invoicing::sourcefill::isBlank(l.cBirim))
        set("BIRIM", l.cBirim);
    if (!invoicing::sourcefill::isBlank(l.cDoviz))
        set("DOVKOD", l.cDoviz);
    {
        // The source's own figures, as the design writes them: no column
        // of these reacts.
        const invoicing::NoChangeScope quiet(document.NoChange);
        set("ACIKLAMA", l.cStokAdi.left(255));
        set("MIKTAR", l.nMiktar);
        set("FIYAT", l.nFiyat);
        set("BCARPAN", l.nBcarpan);
        set("SARTNAMENO", l.cSartnameNo);
        set("SVTGERILIM", l.cSvtGerilim);
    }
    lines.post();
    // The handlers are held back again, so that the values stokharu_satirhes writes do not set
    // them off.
    const invoicing::NoChangeScope quiet(document.NoChange);
    stokharu_satirhes(session, document.teklif, lines);
    return true;
}

} // namespace vexa::quotations
