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
// - OrderSave/BareStatements: the same statements on the raw driver from
//   plain lists: the checks' reads (the two parameters, the number, the
//   risk), the number test, the delivery lock, the history row, the lines
//   by difference (bench::RawLines: their read and the changed line's
//   UPDATE), the recomputation's statements, the over-delivery test's
//   SELECT, the header's UPDATE, the lock, and the lines and their items
//   read back.

#include "bench/rawlines.h"
#include "bench/rawsteps.h"
#include "bench/benchmain.h"
#include "bench/savedagain.h"
#include "bench/storedorder.h"
#include "bench/workstation.h"

#include "core/locks/workstationsession.h"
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

/// The save's statements on the raw driver, the lock taken untimed: the
/// checks' reads (the two parameters, the number under the numbering lock,
/// the risk), then in one transaction the number test again, the delivery
/// lock, the "U" history row, the lines by difference (their read and the
/// changed line's UPDATE), the delivered quantities and states recomputed,
/// the over-delivery test's SELECT and the header's UPDATE; the lock
/// released and the lines and their items read back.
void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    StoredOrder order(s, LineCount);
    bench::RawConnection raw(s.DBConn);
    const double sipNo = order.key();
    const QString number = order.number();
    bench::RawRecordLock lock(raw, u"SIPM"_s, QString::number(sipNo), s.KullaniciKodu, s.Bugun, core::workstationSessionId(s));
    bench::RawHistory history(raw, u"SIPM"_s, s.KullaniciKodu);
    bench::RawLines lines(raw, u"SIPH"_s, u"SIPNO"_s, sipNo, order.document.siph);
    const SqlParams key{{u"SIPNO"_s, sipNo}};
    SqlParams header;
    QStringList assignments{u"ACIKLAMA = :ACIKLAMA"_s, u"KAPALI = :KAPALI"_s};
    for (const QString &column : bench::HeaderTotalColumns) {
        assignments << column + u" = :"_s + column;
        header.append({column, order.document.sipm.fieldByName(column).value()});
    }
    for (const QString &column : {u"AKTAR"_s, u"AKTAR2"_s}) {
        assignments << column + u" = :"_s + column;
        header.append({column, u""_s});
    }
    const QString headerUpdate = u"UPDATE SIPM SET %1 WHERE (SIPNO = :SIPNO)"_s.arg(assignments.join(u", "_s));
    const auto numberTest = [&] {
        raw.run(u"INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) ON CONFLICT (FLAG) DO UPDATE SET FLAGNO = NOLAR.FLAGNO"_s,
                {{u"FLAG"_s, u"EVRAKNO:SIPM"_s}});
        benchmark::DoNotOptimize(raw.number(u"SELECT COUNT(*) AS CNT FROM SIPM WHERE (((EVRAKNO = :EVRAKNO) AND "
                                            "(FISTURU = :FISTURU)) AND (NOT (SIPNO = :SIPNO)))"_s,
                                            key + SqlParams{{u"EVRAKNO"_s, number}, {u"FISTURU"_s, u"Alınan"_s}}));
    };
    const QString parameter = u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s;
    for (auto _ : state) {
        bench::pauseTiming(state);
        ++change;
        lines.change(0, u"ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change));
        lock.take();
        bench::resumeTiming(state);
        for (const QString &name : {u"SIPHNOTNULL"_s, u"MASRAFKDV"_s})
            raw.readAll(parameter, {{u"PARKOD"_s, name}});
        {
            bench::RawTransaction tx(raw);
            numberTest();
            tx.commit();
        }
        raw.readAll(u"SELECT RISKSIPISLEM AS RISKISLEM, RISKLIMITI FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, u"120"_s}});
        {
            bench::RawTransaction tx(raw);
            numberTest();
            raw.lockUntilTransactionEnds(u"SIPTESLIM:"_s + QString::number(sipNo, 'f', 0));
            history.write(u" WHERE (SIPNO = :SIPNO)"_s, key, u"U"_s);
            lines.write();
            const std::optional<QString> closed = bench::rawRecomputeOrderDeliveries(raw, sipNo, false, true);
            raw.readAll(u"SELECT M.SIPNO, M.EVRAKNO, H.STOKKOD, H.MIKTAR, COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) "
                        "AS TESLIM FROM SIPH H INNER JOIN SIPM M ON M.SIPNO = H.SIPNO WHERE (H.SIPNO = :SIPNO) AND "
                        "COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) > COALESCE(H.MIKTAR, 0) "
                        "ORDER BY M.SIPNO, H.SIRANO, H.SIPHNO"_s,
                        key);
            raw.run(headerUpdate, key + header
                                      + SqlParams{{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}, {u"KAPALI"_s, closed.value_or(u"H"_s)}});
            tx.commit();
        }
        lock.release();
        QStringList items;
        benchmark::DoNotOptimize(lines.readBack(&items));
        bench::readItems(raw, items);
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
