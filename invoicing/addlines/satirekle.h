#pragma once

#include "invoicing/addlines/sourcefill.h"

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// What a source document gives the header of the slip it fills. Every
/// call of SatirEkleFatura repeats it; a field is written only where it
/// differs from the header.
struct SlipHeaderValues
{
    /// The kind tag ("NSFAT", "KCFAT" …), used only when cFisturu is blank.
    QString cDesen;
    QString cFisturu;
    QString cFisturu2;
    QDateTime dBelgeTarih;
    QDateTime dSipTar;
    QDateTime dfVade;
    QDateTime dITarih;
    QDateTime dSevkTar;
    QString ceBelgeNo;
    QString cKodu;
    QString cAdresKod;
    QString cSipVeren;
    QString cTakipRefNo;
    QString cAciklamam;
    QString cSipalan;
    QString cOdemeSekli;
    double nFkdv = 0;
    double nKkdv = 0;
    double nFiskonto = 0;
    double nSiskonto = 0;
    double nFiskonto2 = 0;
    double nFiskonto3 = 0;
    double nFiskonto4 = 0;
    double nFiskonto5 = 0;
    int nTahKdvPay = 0;
    int nTahKdvPayda = 0;
    int nTevKdvPay = 0;
    int nTevKdvPayda = 0;
    /// The header's depot and counter depot when not blank; the line's
    /// depot when the line gives none.
    QString cDepokod;
    QString cKDepokod;
    /// The slip's long note (FISACIK), compared untrimmed.
    QString fisAciklama;
    /// The source order's document number.
    QString cSipNo;
    /// The waybill number, when not blank.
    QString cIrsno;
    QString cxPlaka;
    /// The service ticket.
    double nxAfis = 0;
};

/// What a source document gives the one line a call appends.
struct SlipLineValues : SourceLineValues
{
    /// The line's own depot and counter depot, when not blank.
    QString cDepokodH;
    QString cKDepokodH;
    QString cIthKodu;
};

/// The slip kind a tag names ("NSFAT" "Satış", "NAFAT" "Alış", "ISFAT"
/// "İade verilen", "IAFAT" "İade alınan", "KGFAT" "Konsinye giriş",
/// "KCFAT" "Konsinye çıkış", "DTFAT" "Depo Transfer"); empty for any other.
QString kindOfTag(const QString &tag);

/// Brings the document's header to `header` and appends one line of
/// `line`, as a source document (an order, a service ticket, the van stock,
/// a copy) fills a new slip line by line; the caller re-totals and saves.
/// The header is put into edit first where it is not; each field is written
/// only when it differs from the header's (texts trimmed, except PLAKA and
/// the final FISACIK), the depots and the waybill number whenever given,
/// and the header's handlers run on each write. The line takes the new
/// line's defaults, then its item (the item's handling runs), then every
/// line value, the code columns checked as typed, and is posted through
/// the line check. A withholding fraction other than 0/0, n/0 or
/// 0 < n < d is refused ("Hatalı oran girişi") before anything is written;
/// a refused code or line ends in the check's Abort, the slip left unsaved.
/// Always true.
bool SatirEkleFatura(core::Session &session, StockDocument &document, const SlipHeaderValues &header,
                     const SlipLineValues &line);

} // namespace vexa::invoicing
