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
// - …/BareStatements: the same statements from plain values: the lock, the
//   order's header and lines to deliver, its lines and items, the waybill's
//   key and 500 line keys, the number and invoice tests, the 500 INSERTs of
//   the lines, the counter lines' DELETEs, the guard, the requests, the
//   INSERT of the header and its history row, the lock released, the
//   recomputation and the lines and items read again.

#include "bench/barelines.h"
#include "bench/barelock.h"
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
        state.PauseTiming();
        order.again(s);
        auto waybill = std::make_unique<NewWaybill>(s, u"Satış"_s);
        state.ResumeTiming();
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
        state.PauseTiming();
        waybill.reset();
        state.ResumeTiming();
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
    QVariantList header;
    const QList<core::TableDictionary::Column> lineColumns = core::TableDictionary::read(db, u"STOKHAR"_s).columns();
    const QList<core::TableDictionary::Column> headerColumns = core::TableDictionary::read(db, u"IRSM"_s).columns();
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
            for (const core::TableDictionary::Column &column : lineColumns) {
                const platform::Field *field = lines.findField(column.name);
                row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
            }
            rows << row;
        }
        for (const core::TableDictionary::Column &column : headerColumns) {
            const platform::Field *field = waybill.document.header.findField(column.name);
            header << (field ? field->value() : QVariant());
        }
        waybill.document.header.cancel();
    }
    const int refno = int(std::find_if(lineColumns.cbegin(), lineColumns.cend(), [](const auto &c) { return c.name == u"REFNO"_s; })
                          - lineColumns.cbegin());
    const int ifisno = int(std::find_if(lineColumns.cbegin(), lineColumns.cend(), [](const auto &c) { return c.name == u"IFISNO"_s; })
                           - lineColumns.cbegin());
    const int fisno = int(std::find_if(headerColumns.cbegin(), headerColumns.cend(), [](const auto &c) { return c.name == u"FISNO"_s; })
                          - headerColumns.cbegin());
    bench::BareLines orderLines(db, u"SIPH"_s, u"SIPNO"_s, sipNo, order.document.siph);
    bench::BareLock lock(s, u"SIPM"_s, sipNo);
    Query insert(db);
    core::InsertSQLAyarlaConn(u"STOKHAR"_s, insert, db);
    Query headerInsert(db);
    core::InsertSQLAyarlaConn(u"IRSM"_s, headerInsert, db);
    const SqlParams ofOrder{{u"SIPNO"_s, sipNo}};
    for (auto _ : state) {
        state.PauseTiming();
        order.again(s);
        state.ResumeTiming();
        lock.take();
        Query stored(db, u"SELECT "_s + orders::SipmRow::columnList() + u" FROM SIPM WHERE SIPNO = :SIPNO"_s);
        stored.exec(ofOrder);
        stored.next();
        benchmark::DoNotOptimize(orders::SipmRow::fromQuery(stored));
        stored.finish();
        Query given(db, u"SELECT "_s + orders::SiphRow::columnList()
                            + u" FROM SIPH WHERE SIPNO = :SIPNO AND VERILEN > 0 ORDER BY SIRANO, SIPHNO"_s);
        given.exec(ofOrder);
        QList<orders::SiphRow> toDeliver;
        while (given.next())
            toDeliver << orders::SiphRow::fromQuery(given);
        given.finish();
        orderLines.readBack();
        bench::readItems(db, items);

        const double key = core::NoAlConn(db, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s);
        for (QVariantList &row : rows) {
            row[refno] = core::NoAlConn(db, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
            row[ifisno] = key;
        }
        header[fisno] = key;
        {
            platform::Transaction tx(db);
            core::checkDocumentNumberFree(db, u"IRSM"_s, u"EVRAKNO"_s, QString(), {u"FISNO"_s},
                                          platform::SqlCondition::equals(u"FISTURU"_s, u"Satış"_s), {key});
            db.scalar(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
            db.exec(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) = 0"_s, {{u"KEY"_s, key}});
            for (const QVariantList &row : std::as_const(rows)) {
                for (int c = 0; c < lineColumns.size(); ++c)
                    insert.bind(lineColumns.at(c).name, row.at(c));
                insert.exec();
            }
            db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN "
                    "(SELECT REFNO FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0)"_s,
                    {{u"KEY"_s, key}});
            db.exec(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0"_s, {{u"KEY"_s, key}});
            documents::guardOrderDeliveries(s, documents::DocumentLink::Waybill, key);
            documents::TalepKarsilamaGuncelle(s, documents::DocumentLink::Waybill, documents::OwnLines::Counted, key);
            for (int c = 0; c < headerColumns.size(); ++c)
                headerInsert.bind(headerColumns.at(c).name, header.at(c));
            headerInsert.exec();
            core::KayitLoglaConn(s, db, u"IRSM"_s, platform::SqlCondition(u"FISNO = :KEY1"_s, {{u"KEY1"_s, key}}), {},
                                 u"I"_s, 0);
            tx.commit();
        }
        lock.release();
        documents::recomputeOrderDeliveries(s, sipNo, documents::GivenQuantities::Cleared);
        orderLines.readBack();
        bench::readItems(db, items);
    }
    insert.finish();
    headerInsert.finish();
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
