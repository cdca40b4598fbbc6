// A stored sales quotation of 500 lines, every tenth a kit of two
// components, saved again on SQLite and on PostgreSQL as user "99",
// against the statements its save runs, bare on the same connection.
//
// - QuotationSave/QuotationEditor: each run puts the quotation into edit
//   (the lock taken, untimed), changes the header's text and one line's
//   (untimed) and saves it as the quotation form does: the checks, the
//   lines completed from the stock cards, the floor prices and the totals,
//   then one transaction with the number test, the "U" history row, the
//   lines, the 100 components regenerated and the header's UPDATE; the lock
//   released and the lines read back.
// - QuotationSave/BareStatements: the same statements from plain lists: the
//   checks' reads (the account, the number, the revisions, the three stocks,
//   the risk, the stock prices), the number test, the history row, the
//   lines by difference (their read and the changed line's UPDATE), the
//   components' DELETE, the kits'
//   lines and their components read and 100 keys with their INSERTs, the
//   UPDATE, the lock, and the 500 lines read back.

#include "bench/barelock.h"
#include "bench/benchmain.h"
#include "bench/savedagain.h"
#include "bench/storedquotation.h"
#include "bench/workstation.h"

#include "core/counters/documentnumbers.h"
#include "core/history/recordhistory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::StoredQuotation;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParams;

namespace {

int change = 0;

void quotationEditor(benchmark::State &state, Workstation &w)
{
    StoredQuotation quotation(w.session);
    if (!bench::saveAgain(state, quotation.document.teklif, quotation.document.tekhar, quotation.document.NoChange, change,
                          [&quotation] { quotation.editor.save(); })
        || w.failed(state))
        return;
    Query counted(w.session.DBConn, u"SELECT COUNT(*) FROM TEKHAR WHERE FISNO = :FISNO AND REFNOK <> 0"_s);
    counted.exec({{u"FISNO"_s, quotation.key()}});
    if (!counted.next() || counted.value(0).toInt() != bench::QuotationLines / 10 * 2)
        state.SkipWithError("the components were not written");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    StoredQuotation quotation(s);
    const double fisNo = quotation.key();
    const QString number = quotation.number();
    bench::BareLock lock(s, u"TEKLIF"_s, fisNo);
    const platform::SqlCondition key(u"FISNO = :KEY1"_s, {{u"KEY1"_s, fisNo}});
    const SqlParams ofQuotation{{u"FISNO"_s, fisNo}};
    Query stockExists(db, u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    Query stockPrices(db, u"SELECT GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI, ALISKATSAYI2 FROM STOK "
                          "WHERE STOKKOD = :STOKKOD"_s);
    bench::BareQuotationLines lines(db, quotation);
    for (auto _ : state) {
        bench::pauseTiming(state);
        ++change;
        lines.change(0, u"ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change));
        lock.take();
        bench::resumeTiming(state);
        db.scalar(u"SELECT COUNT(*) FROM KART WHERE KODU = '120'"_s);
        core::documentNumberTaken(db, u"TEKLIF"_s, u"EVRAKNO"_s, number, {u"FISNO"_s}, {}, {fisNo});
        db.scalar(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'R' AND EVRAKNO = :EVRAKNO AND FISNO <> :FISNO"_s,
                  ofQuotation + SqlParams{{u"EVRAKNO"_s, number}});
        for (const QString &stock : {u"VIDA"_s, u"SOMUN"_s, u"KIT"_s}) {
            stockExists.exec({{u"STOKKOD"_s, stock}});
            stockExists.next();
            stockExists.finish();
        }
        db.scalar(u"SELECT RISKTEKISLEM, RISKLIMITI FROM KART WHERE KODU = '120'"_s);
        db.scalar(u"SELECT SEHIRDISI FROM KART WHERE KODU = '120'"_s);
        for (const QString &stock : {u"VIDA"_s, u"SOMUN"_s, u"KIT"_s}) {
            stockPrices.exec({{u"STOKKOD"_s, stock}});
            stockPrices.next();
            stockPrices.finish();
        }
        {
            platform::Transaction tx(db);
            core::documentNumberTaken(db, u"TEKLIF"_s, u"EVRAKNO"_s, number, {u"FISNO"_s}, {}, {fisNo});
            core::KayitLoglaConn(s, db, u"TEKLIF"_s, key, {}, u"U"_s, 0);
            lines.write();
            db.exec(u"UPDATE TEKLIF SET ACIKLAMA = :ACIKLAMA WHERE FISNO = :KEY1"_s,
                    {{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}, {u"KEY1"_s, fisNo}});
            tx.commit();
        }
        lock.release();
        lines.readBack();
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"QuotationSave/BareStatements", bareStatements},
                             {"QuotationSave/QuotationEditor", quotationEditor},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, bench::createQuotationItems,
        [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); }, bench::FirmContent::Schema);
}
