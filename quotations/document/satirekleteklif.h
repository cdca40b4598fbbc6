#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// What a source document gives the header of the quotation it fills. Every
/// call of SatirEkleTeklif repeats it; a field is written only where it
/// differs from the header's.
struct QuotationHeaderValues
{
    QString cFisturu = {};
    QDateTime dBelgeTarih = {};
    QString ceBelgeNo = {};
    QString cKodu = {};
    QString cAdresKod = {};
    double nGorusno = 0;
    double nFtalepno = 0;
    QString cSisno = {};
    QString cYsKodu = {};
    QString cTekAcik1 = {};
};

/// What a source document gives the one line a call appends.
struct QuotationLineValues
{
    QString cStokkod = {};
    /// The line's ACIKLAMA, its first 255 characters.
    QString cStokAdi = {};
    /// The unit and the currency, each when not blank.
    QString cBirim = {};
    QString cDoviz = {};
    QString cSartnameNo = {};
    QString cSvtGerilim = {};
    double nMiktar = 0;
    double nFiyat = 0;
    double nBcarpan = 1;
};

/// Brings the header of the new quotation in `document` to `header` and
/// appends one line of `line`, as another document (a service ticket, an
/// opportunity, a request) fills a quotation line by line; the caller
/// totals (faturaHesapla, QuotationDocument::retotal) and saves once every
/// line is in.
///
/// Header: FISTURU, TARIH, EVRAKNO, KODU, ADRESKOD, GORUSNO, FTALEPNO,
/// SISNO, YSKODU and TEKACIK1, each written only when it differs from the
/// header's (texts trimmed), the header put into edit before the first
/// write; a new account runs the account's change. Line: a new line with
/// its defaults, its stock code (the stock-code change runs, the price
/// lookup of the line editor does not), the unit (its price lookup runs)
/// and the currency when given, then the name, quantity, price, factor,
/// `SARTNAMENO` and `SVTGERILIM`, posted through the line's checks,
/// its amount computed. The name is written after the unit, whose price
/// lookup would otherwise replace it with the price's description.
/// Always true.
bool SatirEkleTeklif(core::Session &session, QuotationDocument &document, const QuotationHeaderValues &header,
                     const QuotationLineValues &line);

} // namespace vexa::quotations
