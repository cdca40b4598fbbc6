/*
 * Reads an existing slip or waybill into the value structures that SatirEkleFatura and
 * SatirEkleIrsaliye write into a new document. The header is read once from its dataset; the line
 * functions read whichever line is current, so they are meant to be called from within
 * forEachLine(). Nothing here writes a field. A value that is not copied keeps its structure's
 * default, which is how references to other documents are left behind.
 */
#include "invoicing/addlines/documentcopy.h"

#include "invoicing/addlines/satirekle.h"
#include "invoicing/addlines/satirekleirsaliye.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

QString text(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asString();
}

double number(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asFloat();
}

QDateTime date(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asDateTime();
}

/// The header values a slip's and a waybill's copy share (the two
/// structures name them alike); the tables name the order date apart, and
/// the copy's number is the source's followed by `numberEnd`.
template<typename Values>
void copySourceHeader(const platform::Dataset &h, Values &v, const char *orderDate, const QString &numberEnd)
{
    v.dBelgeTarih = date(h, "TARIH");
    v.dSipTar = date(h, orderDate);
    v.dfVade = date(h, "FVADE");
    v.dSevkTar = date(h, "SEVKTAR");
    // Trimmed first so that the ending follows the number directly: "A12 " with "-2" gives
    // "A12-2".
    v.ceBelgeNo = text(h, "EVRAKNO").trimmed() + numberEnd;
    v.cKodu = text(h, "KODU");
    v.cAdresKod = text(h, "ADRESKOD");
    v.cSipVeren = text(h, "SIPVEREN");
    v.cAciklamam = text(h, "ACIKLAMA");
    v.cSipalan = text(h, "PKODU");
    v.cOdemeSekli = text(h, "ODEMESEKLI");
    v.fisAciklama = text(h, "FISACIK");
    v.nFkdv = number(h, "FKDV");
    v.nKkdv = number(h, "KKDV");
    v.nFiskonto = number(h, "FISKONTO");
    v.nSiskonto = number(h, "SISKONTO");
    v.nFiskonto2 = number(h, "FISKONTO2");
    v.nFiskonto3 = number(h, "FISKONTO3");
    v.nFiskonto4 = number(h, "FISKONTO4");
    v.nFiskonto5 = number(h, "FISKONTO5");
    // The fraction's two parts are whole numbers in the structures, so the conversion drops any
    // decimals of the field.
    v.nTahKdvPay = int(number(h, "TAHKDVPAY"));
    v.nTahKdvPayda = int(number(h, "TAHKDVPAYDA"));
    v.nTevKdvPay = int(number(h, "TEVKDVPAY"));
    v.nTevKdvPayda = int(number(h, "TEVKDVPAYDA"));
    v.cDepokod = text(h, "DEPOKOD");
    v.cxPlaka = text(h, "PLAKA");
}

/// The values every copied line gives, a slip's or a waybill's.
void copySourceLine(const platform::Dataset &l, SourceLineValues &v)
{
    v.cStokkod = text(l, "STOKKOD");
    v.cRafKodu = text(l, "RAFKODU");
    v.cBarkod = text(l, "STBARKOD");
    v.cLotno = text(l, "LOTNO");
    v.cBirim = text(l, "BIRIM");
    v.cDovKod = text(l, "DOVKOD");
    v.nBcarpan = number(l, "BCARPAN");
    v.nMiktar = number(l, "MIKTAR");
    v.nFiyat = number(l, "FIYAT");
    v.nDovKur = number(l, "DOVKUR");
    v.nKdv = int(number(l, "KDV"));
    v.nIskonto = number(l, "ISKONTO");
    v.nIskonto2 = number(l, "ISKONTO2");
    v.nIskonto3 = number(l, "ISKONTO3");
    v.cAciklamah = text(l, "ACIKLAMA");
    v.cKdvDah = text(l, "KDVDAH");
    v.cOzelKod = text(l, "OZELKOD");
    v.cKullanici = text(l, "KULLANICI");
    v.nxPrjNo = number(l, "PRJNO");
    v.cSeriNo = text(l, "SERINO");
    v.cGaranti = text(l, "GARANTI");
    v.cStokAcik = text(l, "STOKACIK");
    v.cAdresKodh = text(l, "ADRESKOD");
}

} // namespace

// cSipNo, cIrsno, cTakipRefNo and cDesen stay blank here. With no tag to fall back on, a source
// without a FISTURU gives a blank kind.
SlipHeaderValues copiedHeader(const platform::Dataset &h)
{
    SlipHeaderValues v;
    copySourceHeader(h, v, "SIPTAR", u"-"_s);
    v.cFisturu = text(h, "FISTURU");
    v.cFisturu2 = text(h, "FISTURU2");
    v.dITarih = date(h, "ITARIH");
    v.cKDepokod = text(h, "DEPOKODK");
    v.nxAfis = number(h, "AFIS");
    return v;
}

SlipLineValues copiedLine(const platform::Dataset &l)
{
    SlipLineValues v;
    copySourceLine(l, v);
    v.cDepokodH = text(l, "DEPOKOD");
    v.cKDepokodH = text(l, "DEPOKODK");
    v.cIthKodu = text(l, "ITHKODU");
    // Taken for a slip's line only; copiedWaybillLine() leaves cSisno at its default.
    v.cSisno = text(l, "SISNO");
    return v;
}

// The kind comes from the caller, not from the source's FISTURU. Unlike a slip's copy this one
// keeps SIPNO, while nGorusNo stays 0 and cTakipRefNo blank.
WaybillHeaderValues copiedWaybillHeader(const platform::Dataset &h, const QString &kind)
{
    WaybillHeaderValues v;
    copySourceHeader(h, v, "SIPTARIH", u"-2"_s);
    v.cFisTip = kind;
    v.dFTarih = date(h, "FTARIH");
    v.cDepokod2 = text(h, "DEPOKODK");
    v.cSipNo = text(h, "SIPNO");
    v.cFaturano = text(h, "FATURANO");
    v.cSevkSekli = text(h, "SEVKSEKLI");
    v.cTeslimSekli = text(h, "TESLIMSEKLI");
    return v;
}

WaybillLineValues copiedWaybillLine(const platform::Dataset &l)
{
    WaybillLineValues v;
    copySourceLine(l, v);
    v.cDepokodH = text(l, "DEPOKOD");
    v.cDepokod2H = text(l, "DEPOKODK");
    v.cModel = text(l, "MODEL");
    v.cUrun = text(l, "URUN");
    v.cBatarya = text(l, "BATARYA");
    v.cAkuguc = text(l, "AKUGUC");
    v.nAkuAdet = number(l, "AKUADET");
    return v;
}

void forEachLine(platform::Dataset &lines, const std::function<void()> &add)
{
    // The destructor puts the first line back, so it also runs when `add` throws. It leaves a
    // dataset alone that `add` has closed or emptied.
    const struct First
    {
        platform::Dataset &lines;
        ~First()
        {
            if (lines.isActive() && !lines.isEmpty())
                lines.first();
        }
    } first{lines};
    // Record numbers start at 1. Each turn sets its line by number instead of stepping on from the
    // current one, so `add` may move within `lines` without making the walk skip or repeat a line.
    // The count is read again before each turn.
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        lines.setRecNo(recNo);
        add();
    }
}

} // namespace vexa::invoicing
