#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <array>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

class OrderDocument;

/// What a source document gives the header of the order it fills. Every
/// call of SatirEkleSiparis repeats it; a field is written only where it
/// differs from the header's.
struct OrderHeaderValues
{
    QString cFisTip = {};
    QDateTime dTarih = {};
    /// Written only when valid: an invalid date keeps the header's.
    QDateTime dSevkTar = {};
    QDateTime dTeslimTar = {};
    QDateTime dfVade = {};
    QString ceBelgeNo = {};
    QString cTakipRefNo = {};
    QString cKodu = {};
    QString cAdresKod = {};
    QString cSipAlan = {};
    QString cOdemeSekli = {};
    QString cIsSipNot = {};
    QString cAciklama = {};
    QString cAciklama2 = {};
    QString cDovKod = {};
    QString cSevkSekli = {};
    QString cAmbalaj = {};
    QString cSisno = {};
    QString cSipAcik = {};
    std::array<QString, 15> cTekAcik = {};
    double nFkdv = 0;
    double nKkdv = 0;
    double nFiskonto = 0;
    double nSiskonto = 0;
    double nFiskonto2 = 0;
    double nFiskonto3 = 0;
    double nFiskonto4 = 0;
    double nFiskonto5 = 0;
    double nGentopc = 0;
    double nGorusno = 0;
    double nxPrjno = 0;
    double nTekRefno = 0;
    double nIrsfisno = 0;

    /// The values a draft gives by SIPM column names (FISTURU, TARIH …);
    /// a name that is none of these is a program fault (LogicError).
    static OrderHeaderValues fromColumns(const QVariantMap &columns);
};

/// What a source document gives the one line a call appends.
struct OrderLineValues
{
    QString cStokkod = {};
    QString cRafKodu = {};
    QString cBarkod = {};
    QString cKullanici = {};
    QString cBirim = {};
    QString cbDovKod = {};
    QString cKdvDah = {};
    QString chAciklama = {};
    QString chAdresKod = {};
    QString chModel = {};
    QString chUrun = {};
    QString chBatarya = {};
    QString chAkuGuc = {};
    double chAkuAdet = 0;
    QString chSerino = {};
    QString chStokAcik = {};
    QString chStokAcik2 = {};
    QString chStokAcik3 = {};
    double nMiktar = 0;
    double nbCarpan = 1;
    double nFiyat = 0;
    double nbDovKur = 0;
    double nbIskonto = 0;
    double nbIskonto2 = 0;
    double nbISkonto3 = 0;
    double nKSipHno = 0;
    double nxPrjNoH = 0;
    int nKdv = 0;

    /// The values a draft gives by SIPH column names (STOKKOD, MIKTAR …);
    /// a name that is none of these is a program fault (LogicError).
    static OrderLineValues fromColumns(const QVariantMap &columns);
};

/// Brings the header of the order in `document` to `header` and appends one
/// line of `line`, as another document (a quotation, a service ticket, a
/// returned waybill) fills an order line by line; the caller totals
/// (OrderDocument::sipHesapla) and saves once every line is in.
///
/// Header, in the design's order: FISTURU, TARIH, SEVKTAR, TESLIMTAR and
/// FVADE (these three only when given), EVRAKNO, TAKIPREFNO, KODU,
/// ADRESKOD, SIPALAN, ODEMESEKLI, ISSIPNOT, GORUSNO, ACIKLAMA, ACIKLAMA2,
/// DOVKOD, SEVKSEKLI, AMBALAJ, SISNO, SIPACIK, TEKACIK1 … TEKACIK15, then
/// TEKREFNO, FKDV, KKDV, FISKONTO, SISKONTO, FISKONTO2 … FISKONTO5,
/// GENTOPC, PRJNO, IFISNO: each written only when it differs from the
/// header's (texts against the trimmed value, so an empty text empties a
/// field), the header put into edit before the first write; a new account
/// and a new currency run their reactions. Line: a new line with its
/// defaults, then STOKKOD, STBARKOD, RAFKODU, BIRIM, DOVKOD, MIKTAR,
/// BCARPAN, FIYAT, DOVKUR, KDV, ISKONTO … ISKONTO3, KSIPHNO, KULLANICI,
/// ACIKLAMA, KDVDAH, ADRESKOD, MODEL, URUN, BATARYA, AKUGUC, AKUADET,
/// SERINO, STOKACIK … STOKACIK3 and PRJNO, each as given and each running
/// its column's reaction (the stock's price and texts, the unit's price),
/// which the values written after it replace; then the post through the
/// line's check (BCARPAN from STOKBIRIM). A refused reaction or line check
/// reaches the caller as its platform::Abort, the line left in entry.
/// Always true.
bool SatirEkleSiparis(core::Session &session, OrderDocument &document, const OrderHeaderValues &header,
                      const OrderLineValues &line);

} // namespace vexa::orders
