/*
 * Finds the order already made from a waybill, or drafts a new one from the waybill's header and
 * lines. The two functions depend on the same link: the draft puts the waybill's FISNO into
 * IFISNO, and the lookup searches SIPM by that column. The draft is only returned, so no order
 * exists for the lookup until the order form has saved it.
 */
#include "invoicing/waybilltools/returnorder.h"

#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

double linkedReturnOrder(core::Session &session, double waybillKey)
{
    // MAX yields one row even when nothing matches; its null value then reads as 0. With several
    // orders for one waybill, the highest SIPNO wins.
    platform::Query order(session.DBConn, u"SELECT MAX(SIPNO) FROM SIPM WHERE IFISNO = :IFISNO"_s);
    order.exec({{u"IFISNO"_s, waybillKey}});
    return order.next() ? std::trunc(order.value(0).toDouble()) : 0.0;
}

documents::OrderDraft returnOrderDraft(core::Session &session, const platform::Dataset &w, const platform::Dataset &lines)
{
    const auto value = [&w](const char *name) { return w.fieldByName(QLatin1String(name)).value(); };
    const QString account = w.fieldByName(u"KODU"_s).asString();
    const QDateTime today(session.Bugun, QTime(0, 0));
    documents::OrderDraft draft;
    draft.header = {{u"FISTURU"_s, ReturnOrderKind},
                    {u"TARIH"_s, today},
                    {u"SEVKTAR"_s, today},
                    {u"FVADE"_s, value("FVADE")},
                    {u"TAKIPREFNO"_s, core::ZamanliAdAl(session, account)},
                    {u"KODU"_s, account},
                    {u"ACIKLAMA"_s, value("EVRAKNO")},
                    {u"IFISNO"_s, value("FISNO")}};
    // These columns go into the order under the same name they have in the waybill, so one list
    // serves both sides.
    for (const char *name : {"DOVKOD", "FKDV", "KKDV", "FISKONTO", "SISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4",
                             "FISKONTO5", "GENTOPC", "PRJNO"})
        draft.header.insert(QLatin1String(name), value(name));
    // The index is looked up once, and the rows are then read by record number, which counts from
    // 1.
    const int quantity = lines.fieldByName(u"MIKTAR"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        // Quantities of 5, 0 and -2 give a draft with one line.
        if (lines.floatAt(recNo, quantity) <= 0)
            continue;
        QVariantMap line{{u"KULLANICI"_s, account}, {u"PRJNO"_s, value("PRJNO")}};
        for (const char *name : {"STOKKOD", "RAFKODU", "STBARKOD", "BIRIM", "DOVKOD", "KDVDAH", "MIKTAR", "BCARPAN", "FIYAT",
                                 "DOVKUR", "ISKONTO", "ISKONTO2", "ISKONTO3", "KDV"})
            line.insert(QLatin1String(name), lines.valueAt(recNo, lines.fieldByName(QLatin1String(name)).index()));
        draft.lines << line;
    }
    return draft;
}

} // namespace vexa::invoicing
