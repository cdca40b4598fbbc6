#pragma once

#include "invoicing/addlines/sourcefill.h"

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// What a source document (an order, the order follow-up, a service
/// ticket, a meeting, a waybill's copy) gives the header of the waybill it
/// fills. Every call of SatirEkleIrsaliye repeats it; a field is written
/// only where it differs from the header.
struct WaybillHeaderValues
{
    QString cFisTip;
    /// The meeting.
    double nGorusNo = 0;
    QDateTime dBelgeTarih;
    QDateTime dSipTar;
    QDateTime dfVade;
    /// The invoice's date.
    QDateTime dFTarih;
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
    /// The header's depot and target depot when not blank; the line's
    /// when the line gives none.
    QString cDepokod;
    QString cDepokod2;
    /// The waybill's long note (FISACIK), compared untrimmed.
    QString fisAciklama;
    /// The customer's order number.
    QString cSipNo;
    /// The invoice's number.
    QString cFaturano;
    QString cSevkSekli;
    QString cTeslimSekli;
    QString cxPlaka;
};

/// What a source document gives the one waybill line a call appends.
struct WaybillLineValues : SourceLineValues
{
    /// The line's own depot and target depot, when not blank after
    /// trimming; the header's keep the given ones.
    QString cDepokodH;
    QString cDepokod2H;
    QString cModel;
    QString cUrun;
    QString cBatarya;
    QString cAkuguc;
    double nAkuAdet = 0;
};

/// Brings the waybill's header to `header` and appends one line of `line`,
/// as SatirEkleFatura fills a slip: the caller opens a new waybill
/// (irsaliyeAc), calls this once per source line, re-totals (type "99")
/// and saves it with the waybill's save. Each header field is written only
/// when it differs (texts trimmed, except PLAKA and FISACIK; a blank kind
/// or depot leaves the header's), the header's handlers running on each
/// write (a kind
/// sets GC, an account an empty due date, a number ending in "-" is
/// completed). The line takes the new line's defaults, its item, every
/// value (a project only above 0), and is posted through the line check,
/// which takes BCARPAN from the unit. A withholding fraction other than
/// 0/0, n/0 or 0 < n < d is refused ("Hatalı oran girişi") before anything
/// is written; a refused code or line ends in the check's Abort, the
/// waybill left unsaved. Always true.
bool SatirEkleIrsaliye(core::Session &session, StockDocument &document, const WaybillHeaderValues &header,
                       const WaybillLineValues &line);

} // namespace vexa::invoicing
