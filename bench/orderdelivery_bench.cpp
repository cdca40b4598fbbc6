// "İrsaliye Geçiş" of a stored received order of 500 lines (--size scales
// them, at least 100), every line giving 1 of its 4 and every tenth partly
// delivered before, on SQLite and on PostgreSQL as user "99", against the
// statements it runs, bare on the same connection. Each run removes the
// previous run's waybill and gives the lines their quantity to deliver
// again (untimed).
//
// - …/Conversion: the checks under the order's lock (the order and its
//   lines read again), a new waybill filled by 500 SatirEkleIrsaliye calls,
//   totalled and saved (its checks, the completion of the lines, the number
//   and invoice tests, the lines (a new waybill has no serials to replace),
//   the counter lines, the delivery guard: the order's delivery lock, its
//   recomputation with the quantities to deliver cleared, the over-delivery
//   test; the requests, the header and its "I" history row), the lock given
//   back and the order read again (detail_refresh).
// - …/BareStatements: the same statements on the raw driver from plain
//   values: the lock, the order's header and lines to deliver, the new
//   waybill's header lookups, its key and 500 line keys, the items and
//   units, the save's checks, then in one transaction the invoice test, the
//   stored lines read, the 500 INSERTs of the lines, the counter lines'
//   DELETEs, the delivery guard (the orders delivered, each recomputed
//   under its lock, the over-delivery test), the requests, the INSERT of
//   the header and its history row; the lock released, the recomputation
//   and the lines and items read again.

#include "bench/rawlines.h"
#include "bench/rawsteps.h"
#include "bench/benchmain.h"
#include "bench/storedorder.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/save/waybillsave.h"
#include "orders/delivery/orderdelivery.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/locks/workstationsession.h"
#include "core/dictionary/tabledictionary.h"
#include "core/history/recordhistory.h"
#include "documents/deliveries/deliveryguard.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::StoredOrder;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParams;

namespace {

int lineCount()
{
    bool ok = false;
    const double size = qEnvironmentVariable("VEXA_BENCH_SIZE").toDouble(&ok);
    return ok && size > 0 && size < 1 ? std::max(100, int(std::lround(500 * size))) : 500;
}

void createItems(Database &db)
{
    bench::createOrderItems(db);
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"_s);
    db.exec(u"UPDATE PARL SET PARDATA = 'D1' WHERE PARKOD = 'STK_DEPO'"_s);
    tx.commit();
}

/// The stored order, shippable, as its form shows it.
struct ShippableOrder : StoredOrder
{
    explicit ShippableOrder(core::Session &s)
        : StoredOrder(s, lineCount())
    {
        s.DBConn.exec(u"UPDATE SIPM SET SIPONAY = 'Sevkedilebilir', SEVKTAR = :D WHERE SIPNO = :N"_s,
                      {{u"D"_s, platform::civilDateTime(s.Bugun)}, {u"N"_s, key()}});
    }

    /// The previous run's waybill gone, every line given 1 again.
    void again(core::Session &s)
    {
        Database &db = s.DBConn;
        platform::Transaction tx(db);
        db.exec(u"DELETE FROM STOKHAR WHERE COALESCE(IFISNO, 0) > 0"_s);
        db.exec(u"DELETE FROM IRSM"_s);
        documents::recomputeOrderDeliveries(s, key(), documents::GivenQuantities::Kept);
        db.exec(u"UPDATE SIPH SET VERILEN = 1 WHERE SIPNO = :N"_s, {{u"N"_s, key()}});
        tx.commit();
    }
};

/// A new waybill as the waybill form holds it.
struct NewWaybill
{
    NewWaybill(core::Session &s, const QString &kind)
        : document(s, invoicing::SlipOpening::waybill(kind))
        , editor(s, document, std::make_unique<invoicing::WaybillSave>(s, document))
    {
        document.header.open();
        document.lines.open();
        document.serials.open();
    }

    invoicing::StockDocument document;
    invoicing::SlipEditor editor;
};

void conversion(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    ShippableOrder order(s);
    for (auto _ : state) {
        bench::pauseTiming(state);
        order.again(s);
        auto waybill = std::make_unique<NewWaybill>(s, u"Satış"_s);
        bench::resumeTiming(state);
        orders::OrderDelivery delivery(s, order.document, orders::DeliveryTarget::Waybill);
        if (!delivery.check(false, orders::OrderLock::Take)) {
            state.SkipWithError(("not checked: " + w.messages->lastText().toStdString()).c_str());
            return;
        }
        try {
            waybill->document.header.append();
            delivery.fill(waybill->document);
            waybill->document.retotal();
            waybill->editor.save();
        } catch (const platform::Abort &) {
            state.SkipWithError(("not saved: " + w.messages->lastText().toStdString()).c_str());
            return;
        }
        delivery.release();
        order.document.detail_refresh();
        bench::pauseTiming(state);
        waybill.reset();
        bench::resumeTiming(state);
    }
    if (s.DBConn.scalar(u"SELECT COUNT(*) FROM STOKHAR WHERE COALESCE(IFISNO, 0) > 0"_s).toInt() != lineCount())
        state.SkipWithError("the waybill's lines were not written");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    ShippableOrder order(s);
    const double sipNo = order.key();
    const QStringList items = order.items();

    // One waybill converted once, untimed, gives the rows the bare runs write.
    order.again(s);
    QList<QVariantList> rows;
    SqlParams header;
    QStringList lineNames, headerNames, written;
    const core::TableDictionary lineTable = core::TableDictionary::read(db, u"STOKHAR"_s);
    const core::TableDictionary headerTable = core::TableDictionary::read(db, u"IRSM"_s);
    for (const core::TableDictionary::Column &column : lineTable.columns())
        lineNames << column.name;
    {
        NewWaybill waybill(s, u"Satış"_s);
        orders::OrderDelivery delivery(s, order.document, orders::DeliveryTarget::Waybill);
        if (!delivery.check(false, orders::OrderLock::Take)) {
            state.SkipWithError("not checked");
            return;
        }
        waybill.document.header.append();
        delivery.fill(waybill.document);
        waybill.document.retotal();
        const platform::Dataset &lines = waybill.document.lines;
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
            QVariantList row;
            for (const QString &column : std::as_const(lineNames)) {
                const platform::Field *field = lines.findField(column);
                row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
            }
            rows << row;
        }
        // The header's INSERT names the fields that hold a value, as the waybill's insert does.
        const platform::Dataset &h = waybill.document.header;
        for (int f = 0; f < h.fieldCount(); ++f)
            if (!h.field(f).isNull() && headerTable.column(h.field(f).name())) {
                headerNames << h.field(f).name();
                written << u":"_s + h.field(f).name();
                header.append({h.field(f).name(), h.field(f).value()});
            }
        waybill.document.header.cancel();
    }
    const qsizetype refno = lineNames.indexOf(u"REFNO"_s), ifisno = lineNames.indexOf(u"IFISNO"_s);
    const QString headerInsert = u"INSERT INTO IRSM (%1) VALUES (%2)"_s.arg(headerNames.join(u", "_s), written.join(u", "_s));
    const auto setKey = [&header](double key) {
        for (platform::SqlParam &p : header)
            if (p.name == u"FISNO"_s)
                p.value = key;
    };
    bench::RawConnection raw(db);
    bench::RawLines orderLines(raw, u"SIPH"_s, u"SIPNO"_s, sipNo, order.document.siph);
    bench::RawRecordLock lock(raw, u"SIPM"_s, QString::number(sipNo), s.KullaniciKodu, s.Bugun, core::workstationSessionId(s));
    bench::RawHistory history(raw, u"IRSM"_s, s.KullaniciKodu);
    const QString lineInsert = core::UpdateSQLOlusturConn(u"STOKHAR"_s, db).insertSql;
    const platform::SqlCondition ofItems = platform::SqlCondition::in(u"STOKKOD"_s, QVariantList(items.begin(), items.end()));
    QStringList unitHolders;
    platform::SqlParams unitItems;
    for (qsizetype i = 0; i < items.size(); ++i) {
        unitHolders << u":U%1"_s.arg(i);
        unitItems.append({u"U%1"_s.arg(i), items.at(i)});
    }
    const SqlParams ofOrder{{u"SIPNO"_s, sipNo}};
    const QVariant none;
    const auto parameter = [&](const char *name) {
        raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                    {{u"PARKOD"_s, QString::fromLatin1(name)}});
    };
    for (auto _ : state) {
        bench::pauseTiming(state);
        order.again(s);
        bench::resumeTiming(state);
        // The checks under the order's lock: the order and its lines to deliver read again.
        lock.take();
        raw.readAll(u"SELECT "_s + orders::SipmRow::columnList() + u" FROM SIPM WHERE SIPNO = :SIPNO"_s, ofOrder);
        raw.readAll(u"SELECT "_s + orders::SiphRow::columnList()
                        + u" FROM SIPH WHERE SIPNO = :SIPNO AND VERILEN > 0 ORDER BY SIRANO, SIPHNO"_s,
                    ofOrder);
        QStringList read;
        benchmark::DoNotOptimize(orderLines.readBack(&read));
        bench::readItems(raw, read);
        parameter("SIP_RZVGECIS");
        // The new waybill's header: its account, address, depots, salesperson, systems and return slip.
        const double key = bench::rawKey(raw, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s);
        raw.readAll(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, none}});
        raw.readAll(u"SELECT * FROM KARTADRES WHERE KODU = :KODU AND ADRESKOD = :ADRESKOD"_s,
                    {{u"KODU"_s, none}, {u"ADRESKOD"_s, none}});
        raw.readAll(u"SELECT DEPOKOD, DEPOADI FROM DEPO WHERE DEPOKOD = :DEPOKOD OR DEPOKOD = :DEPOKODK"_s,
                    {{u"DEPOKOD"_s, none}, {u"DEPOKODK"_s, none}});
        raw.readAll(u"SELECT * FROM PERS WHERE PKODU = :PKODU"_s, {{u"PKODU"_s, none}});
        raw.readAll(u"SELECT KODU, SISNO, SERINO, SERINO2 FROM TEKNIKT_VIEW WHERE KODU = :KODU"_s, {{u"KODU"_s, none}});
        for (const double slip : {0.0, key})
            raw.readAll(u"SELECT A.* FROM ARZ A WHERE A.IREFNO = :IREFNO ORDER BY A.AFIS LIMIT 1"_s, {{u"IREFNO"_s, slip}});
        parameter("STK_DEPO");
        raw.readAll(u"SELECT DEPOKOD, DEPOADI FROM DEPO WHERE DEPOKOD = :DEPOKOD OR DEPOKOD = :DEPOKODK"_s,
                    {{u"DEPOKOD"_s, u"D1"_s}, {u"DEPOKODK"_s, none}});
        parameter("YETKIKODUOTM");
        raw.readAll(u"SELECT COUNT(*) AS CNT FROM KART WHERE (KODU = :KODU)"_s, {{u"KODU"_s, u"120"_s}});
        raw.readAll(u"SELECT VALOR AS FLD FROM KART WHERE (KODU = :KODU) LIMIT 1"_s, {{u"KODU"_s, u"120"_s}});
        raw.readAll(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, u"120"_s}});
        parameter("KDVDAHEH");
        raw.readAll(u"SELECT COALESCE(CISK, 0), COALESCE(CISK2, 0), COALESCE(CISK3, 0) FROM KART WHERE KODU = :KODU"_s,
                    {{u"KODU"_s, u"120"_s}});
        raw.readAll(u"SELECT * FROM KARTADRES WHERE KODU = :KODU AND ADRESKOD = :ADRESKOD"_s,
                    {{u"KODU"_s, u"120"_s}, {u"ADRESKOD"_s, none}});
        raw.readAll(u"SELECT KODU, SISNO, SERINO, SERINO2 FROM TEKNIKT_VIEW WHERE KODU = :KODU"_s, {{u"KODU"_s, u"120"_s}});
        raw.readAll(u"SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, u"120"_s}});
        for (int i = 0; i < 2; ++i)
            raw.readAll(u"SELECT EIRSKES AS FLD FROM KART WHERE (KODU = :KODU) LIMIT 1"_s, {{u"KODU"_s, u"120"_s}});
        // The lines filled from the order's: the items and their units, a key for each line.
        raw.readAll(u"SELECT STOKKOD, CINSI, KDV, AKUGUC, AKUADET, KAPASITE FROM STOK"_s + ofItems.where(), ofItems.params());
        raw.readAll(u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM"_s + ofItems.where(), ofItems.params());
        parameter("IRSSTACIK");
        parameter("MASRAFKDV");
        for (QVariantList &row : rows) {
            row[refno] = bench::rawKey(raw, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
            row[ifisno] = key;
        }
        for (int i = 0; i < 2; ++i)
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM DEPO WHERE (DEPOKOD = :DEPOKOD)"_s, {{u"DEPOKOD"_s, u"D1"_s}});
        raw.readAll(u"SELECT COUNT(*) AS CNT FROM DOVIZ WHERE (DOVKOD = :DOVKOD)"_s, {{u"DOVKOD"_s, u"TL"_s}});
        raw.readAll(u"SELECT STOKKOD, CINSI, MARKA, UKODU, UALTKODU, USTOKKOD, AKUGUC, AKUADET, KAPASITE, UBBNO, ACIKLAMA2, "
                    "OK1, OK2, OK3, OK4 FROM STOK"_s
                        + ofItems.where() + u" ORDER BY STOKKOD"_s,
                    ofItems.params());
        // The waybill's save: its checks, then one transaction.
        setKey(key);
        bench::rawDictionary(raw, u"STOKHAR"_s);
        for (const char *name : {"IRSHNOTNULL", "STK_BAKIYE_KONT", "STK_BAKIYE_UYAR", "STK_ASGARI", "STK_DIPFIYAT_KO",
                                 "MASRAFKDV", "STK_BAKIYE_KONT", "STK_DEPO"})
            parameter(name);
        raw.readAll(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        raw.readAll(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISKOD = :FISKOD"_s, {{u"FISKOD"_s, u"Satış"_s}});
        raw.readAll(u"SELECT STOKKOD, SERINOKNT FROM STOK"_s + ofItems.where(), ofItems.params());
        raw.readAll(u"SELECT RISKIRSISLEM AS RISKISLEM, RISKLIMITI FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, u"120"_s}});
        raw.readAll(u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD IN (%1) ORDER BY STOKKOD, BIRIM"_s.arg(
                        unitHolders.join(u", "_s)),
                    unitItems);
        {
            bench::RawTransaction tx(raw);
            raw.readAll(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
            const SqlParams ofWaybill{{u"KEY"_s, key}};
            raw.readAll(u"SELECT * FROM STOKHAR WHERE ((IFISNO = :KEY) AND (COALESCE(REFNOK, 0) = 0))"_s, ofWaybill);
            for (const QVariantList &row : std::as_const(rows)) {
                SqlParams values;
                for (qsizetype c = 0; c < lineNames.size(); ++c)
                    values.append({lineNames.at(c), row.at(c)});
                raw.run(lineInsert, values);
            }
            raw.run(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE IFISNO = :KEY AND "
                    "COALESCE(REFNOK, 0) <> 0)"_s,
                    ofWaybill);
            raw.run(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0"_s, ofWaybill);
            parameter("AFIYATDEGIRS2");
            parameter("SISAKTAR");
            // The delivery guard: the orders the lines deliver, each under its lock, recomputed.
            const QString ofLines = u"SELECT SIPHNO FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(SIPHNO, 0) > 0"_s;
            QList<double> delivered;
            raw.run(u"SELECT DISTINCT SIPNO FROM SIPH WHERE SIPHNO IN (%1) ORDER BY SIPNO"_s.arg(ofLines), ofWaybill,
                    [&](const bench::RawRow &row) { delivered << row.number(0); });
            for (const double order : std::as_const(delivered)) {
                raw.lockUntilTransactionEnds(u"SIPTESLIM:"_s + QString::number(order, 'f', 0));
                bench::rawRecomputeOrderDeliveries(raw, order, true, true);
            }
            raw.readAll(u"SELECT M.SIPNO, M.EVRAKNO, H.STOKKOD, H.MIKTAR, COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) "
                        "AS TESLIM FROM SIPH H INNER JOIN SIPM M ON M.SIPNO = H.SIPNO WHERE (H.SIPHNO IN (%1)) AND "
                        "COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) > COALESCE(H.MIKTAR, 0) "
                        "ORDER BY M.SIPNO, H.SIRANO, H.SIPHNO"_s.arg(ofLines),
                        ofWaybill);
            const QString ofRequests = u"SELECT TALEPNO FROM STOKHAR WHERE COALESCE(IFISNO, 0) = :KEY AND COALESCE(TALEPNO, 0) > 0"_s;
            raw.run(u"UPDATE TALEP SET KARSILANAN = (SELECT COALESCE(SUM(S.MIKTAR * S.BCARPAN), 0) FROM STOKHAR S WHERE "
                    "S.TALEPNO = TALEP.REFNO AND COALESCE(S.REFNOK, 0) = 0) WHERE REFNO IN (%1)"_s.arg(ofRequests),
                    ofWaybill);
            raw.run(u"UPDATE TALEP SET KAPALI = CASE WHEN KARSILANAN + COALESCE(IPTALEDILEN, 0) >= MIKTAR THEN 'E' WHEN "
                    "KARSILANAN + COALESCE(IPTALEDILEN, 0) > 0 AND KARSILANAN + COALESCE(IPTALEDILEN, 0) < MIKTAR THEN 'K' "
                    "ELSE 'H' END WHERE REFNO IN (%1)"_s.arg(ofRequests),
                    ofWaybill);
            raw.run(headerInsert, header);
            history.write(u" WHERE (FISNO = :KEY1)"_s, {{u"KEY1"_s, key}}, u"I"_s);
            tx.commit();
        }
        lock.release();
        // The order read again as its form shows it.
        bench::rawRecomputeOrderDeliveries(raw, sipNo, true, false);
        QStringList again;
        benchmark::DoNotOptimize(orderLines.readBack(&again));
        bench::readItems(raw, again);
    }
    if (db.scalar(u"SELECT COUNT(*) FROM STOKHAR WHERE COALESCE(IFISNO, 0) > 0"_s).toInt() != lineCount())
        state.SkipWithError("the waybill's lines were not written");
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    bench::registerTimed(backend, std::make_shared<Workstation>(db, &messages),
                         {{"IrsaliyeGecis/BareStatements", bareStatements}, {"IrsaliyeGecis/Conversion", conversion}});
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createItems, [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); },
        bench::FirmContent::Schema);
}
