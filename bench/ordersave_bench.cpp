// A stored received order of 500 lines, every tenth delivered in part,
// saved again on SQLite and on PostgreSQL as user "99", against the
// statements its save runs, bare on the same connection.
//
// - OrderSave/OrderEditor: each run puts the order into edit (the lock
//   taken, untimed), changes the header's text and one line's (untimed)
//   and saves it as the order form does: the checks, the lines completed
//   from the header and totalled, the risk, then one transaction with the
//   number test, the delivery lock, the "U" history row, the lines by
//   difference, the delivered quantities and states recomputed from all
//   the order's deliveries, the over-delivery test and the header's UPDATE;
//   the lock released and the lines and their items read back.
// - OrderSave/BareStatements: the same statements from plain lists: the
//   checks' reads (the two parameters, the number, the risk), the number
//   test, the delivery lock, the history row, the lines by difference
//   (bench::BareLines: their read and the changed line's UPDATE), the
//   recomputation's statements (documents::recomputeOrderDeliveries, which
//   runs nothing but them), the over-delivery test's SELECT, the header's
//   UPDATE, the lock, and the lines and their items read back.

#include "bench/barelines.h"
#include "bench/barelock.h"
#include "bench/benchmain.h"
#include "bench/savedagain.h"
#include "bench/storedorder.h"
#include "bench/workstation.h"

#include "core/counters/documentnumbers.h"
#include "core/history/recordhistory.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "platform/abort.h"
#include "platform/heappolicy.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::StoredOrder;
using bench::Workstation;
using platform::Database;
using platform::SqlParams;

namespace {

constexpr int LineCount = 500;
int change = 0;

void orderEditor(benchmark::State &state, Workstation &w)
{
    StoredOrder order(w.session, LineCount);
    if (!bench::saveAgain(state, order.document.sipm, order.document.siph, order.document.NoChange, change,
                          [&order] { order.editor.save(); })
        || w.failed(state))
        return;
    if (w.session.DBConn.scalar(u"SELECT COUNT(*) FROM SIPH WHERE SIPNO = :N AND TESLIMEDILEN = 2"_s, {{u"N"_s, order.key()}})
            .toInt()
        != LineCount / 10)
        state.SkipWithError("the delivered quantities were not recomputed");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    StoredOrder order(s, LineCount);
    const double sipNo = order.key();
    const QString number = order.number();
    const QStringList items = order.items();
    bench::BareLock lock(s, u"SIPM"_s, sipNo);
    const platform::SqlCondition key(u"SIPNO = :KEY1"_s, {{u"KEY1"_s, sipNo}});
    const platform::SqlCondition ofKind = platform::SqlCondition::equals(u"FISTURU"_s, u"Alınan"_s);
    bench::BareLines lines(db, u"SIPH"_s, u"SIPNO"_s, sipNo, order.document.siph);
    for (auto _ : state) {
        state.PauseTiming();
        ++change;
        lines.change(0, u"ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change));
        lock.take();
        state.ResumeTiming();
        db.scalar(u"SELECT PARKOD, PARDATA FROM PARL WHERE upper(PARKOD) = upper('SIPHNOTNULL')"_s);
        core::documentNumberTaken(db, u"SIPM"_s, u"EVRAKNO"_s, number, {u"SIPNO"_s}, ofKind, {sipNo});
        db.scalar(u"SELECT PARKOD, PARDATA FROM PARL WHERE upper(PARKOD) = upper('MASRAFKDV')"_s);
        db.scalar(u"SELECT RISKSIPISLEM, RISKLIMITI FROM KART WHERE KODU = '120'"_s);
        {
            platform::Transaction tx(db);
            core::documentNumberTaken(db, u"SIPM"_s, u"EVRAKNO"_s, number, {u"SIPNO"_s}, ofKind, {sipNo});
            db.lockUntilTransactionEnds(u"SIPTESLIM:"_s + QString::number(sipNo, 'f', 0));
            core::KayitLoglaConn(s, db, u"SIPM"_s, key, {}, u"U"_s, 0);
            lines.write();
            const std::optional<QString> closed =
                documents::recomputeOrderDeliveries(s, sipNo, documents::GivenQuantities::Kept);
            db.scalar(u"SELECT COUNT(*) FROM SIPH H INNER JOIN SIPM M ON M.SIPNO = H.SIPNO WHERE H.SIPNO = :KEY1 "
                      "AND COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) > COALESCE(H.MIKTAR, 0)"_s,
                      {{u"KEY1"_s, sipNo}});
            db.exec(u"UPDATE SIPM SET ACIKLAMA = :ACIKLAMA, KAPALI = :KAPALI, AKTAR = '', AKTAR2 = '' WHERE SIPNO = :KEY1"_s,
                    {{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}, {u"KAPALI"_s, closed.value_or(u"H"_s)}, {u"KEY1"_s, sipNo}});
            tx.commit();
        }
        lock.release();
        lines.readBack();
        bench::readItems(db, items);
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"OrderSave/BareStatements", bareStatements},
                             {"OrderSave/OrderEditor", orderEditor},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, bench::createOrderItems,
        [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); }, bench::FirmContent::Schema);
}
