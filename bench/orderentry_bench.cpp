// The entry page of a stored received order of 1,000 lines, every tenth
// delivered in part, on SQLite and on PostgreSQL, as user "99": what the
// order's document reads when the page shows it, against the same
// statements run bare.
//
// - OrderEntry/OrderDocument: the delivered quantities recomputed from all
//   the order's deliveries (nothing changes after the first run), the
//   order's lines (SIPH by SIPNO in SIRANO order) into the line dataset and
//   the lines' 50 items into the item dataset.
// - OrderEntry/BareSelects: the same statements on the raw driver: the
//   recomputation's in their transaction and the two SELECTs, their values
//   kept in plain lists.

#include "bench/rawlines.h"
#include "bench/benchmain.h"
#include "bench/storedorder.h"
#include "bench/workstation.h"

#include "platform/heappolicy.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::StoredOrder;
using bench::Workstation;
using platform::Database;

namespace {

constexpr int LineCount = 1000;

void orderDocument(benchmark::State &state, Workstation &w)
{
    StoredOrder order(w.session, LineCount);
    for (auto _ : state)
        order.document.detail_refresh();
    if (order.document.siph.recordCount() != LineCount || order.document.stoklar.recordCount() != bench::OrderItems)
        state.SkipWithError("the order was not read whole");
    w.failed(state);
}

void bareSelects(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    StoredOrder order(s, LineCount);
    bench::RawConnection raw(s.DBConn);
    const double sipNo = order.key();
    bench::RawLines lines(raw, u"SIPH"_s, u"SIPNO"_s, sipNo, order.document.siph);
    int read = 0;
    for (auto _ : state) {
        bench::rawRecomputeOrderDeliveries(raw, sipNo, true, false);
        QStringList items;
        read = lines.readBack(&items).size();
        bench::readItems(raw, items);
    }
    if (read != LineCount)
        state.SkipWithError("the order was not read whole");
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"OrderEntry/BareSelects", bareSelects},
                             {"OrderEntry/OrderDocument", orderDocument},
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
