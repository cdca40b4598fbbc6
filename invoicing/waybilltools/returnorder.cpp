#include "invoicing/waybilltools/returnorder.h"

#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

#include <cmath>

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString text(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asString();
}

double number(const platform::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asFloat();
}

} // namespace

double linkedReturnOrder(core::Session &session, double waybillKey)
{
    platform::Query order(session.DBConn, u"SELECT MAX(SIPNO) FROM SIPM WHERE IFISNO = :IFISNO"_s);
    order.exec({{u"IFISNO"_s, waybillKey}});
    return order.next() ? std::trunc(order.value(0).toDouble()) : 0.0;
}

ReturnOrderHeader returnOrderHeader(core::Session &session, const platform::Dataset &w)
{
    ReturnOrderHeader h;
    h.cFisTuru = ReturnOrderKind;
    h.dTarih = session.Bugun;
    h.dSevkTar = session.Bugun;
    h.dfVade = w.fieldByName(u"FVADE"_s).asDateTime();
    h.cKodu = text(w, "KODU");
    h.cTakipRefNo = core::ZamanliAdAl(session, h.cKodu);
    h.cAciklama = text(w, "EVRAKNO");
    h.cDovKod = text(w, "DOVKOD");
    h.nFkdv = number(w, "FKDV");
    h.nKkdv = number(w, "KKDV");
    h.nFiskonto = number(w, "FISKONTO");
    h.nSiskonto = number(w, "SISKONTO");
    h.nFiskonto2 = number(w, "FISKONTO2");
    h.nFiskonto3 = number(w, "FISKONTO3");
    h.nFiskonto4 = number(w, "FISKONTO4");
    h.nFiskonto5 = number(w, "FISKONTO5");
    h.nGentopc = number(w, "GENTOPC");
    h.nPrjNo = number(w, "PRJNO");
    h.nIrsFisNo = number(w, "FISNO");
    return h;
}

ReturnOrderLine returnOrderLine(const ReturnOrderHeader &header, const platform::Dataset &l)
{
    ReturnOrderLine v;
    v.cStokkod = text(l, "STOKKOD");
    v.cRafKodu = text(l, "RAFKODU");
    v.cBarkod = text(l, "STBARKOD");
    v.cKullanici = header.cKodu;
    v.cBirim = text(l, "BIRIM");
    v.cDovKod = text(l, "DOVKOD");
    v.cKdvDah = text(l, "KDVDAH");
    v.nMiktar = number(l, "MIKTAR");
    v.nBcarpan = number(l, "BCARPAN");
    v.nFiyat = number(l, "FIYAT");
    v.nDovKur = number(l, "DOVKUR");
    v.nIskonto = number(l, "ISKONTO");
    v.nIskonto2 = number(l, "ISKONTO2");
    v.nIskonto3 = number(l, "ISKONTO3");
    v.nKdv = int(number(l, "KDV"));
    v.nPrjNo = header.nPrjNo;
    return v;
}

} // namespace vexa::invoicing
