// The pre-quotation worksheet's save against the statements it stands for,
// on SQLite and on PostgreSQL, among 100,000 stored worksheet lines:
//
// - TempKaydet: a stored worksheet of 1,000 lines, every column filled,
//   saved again unchanged by its model, its lines written by difference in
//   one transaction: the stored lines read and none written.
// - BareStatements: the same SELECT on the raw driver in one transaction,
//   the stored lines set against the worksheet's by their keys in plain
//   C++.
//
//     vexa_worksheetsave_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the save leaves the worksheet's lines beside every
// other worksheet's.

#include "bench/rawlines.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/backend.h"
#include "platform/db/transaction.h"
#include "quotations/tools/worksheet/quotationworksheet.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int StoredLines = vexa::bench::scaled(100000);
constexpr int Lines = 1000;
/// The worksheet saved: the last one stored.
const double Saved = double(StoredLines / Lines);

void fill(Database &db)
{
    QStringList columns{u"FISNO"_s, u"REFNO"_s, u"SIRANO"_s, u"ACIKLAMA"_s, u"STOKKOD"_s, u"STOKADI"_s, u"SATFIYAT"_s,
                        u"SATFIYAT1"_s, u"SATFIYAT2"_s, u"SATPCNS"_s, u"BIRIM"_s, u"KSAYFANO"_s, u"UBBNO"_s,
                        u"MIKTAR"_s, u"BCARPAN"_s};
    for (int slot = 1; slot <= 5; ++slot)
        for (const QString &name : {u"RKODU"_s, u"RSTOKKOD"_s, u"RSATFIYAT"_s, u"RSTOKADI"_s})
            columns << name + QString::number(slot);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO TEKLIFHH (%1) VALUES"_s.arg(columns.join(u", "_s)),
                             u"(%1)"_s.arg(marks.join(u", "_s)), 100);
    for (int n = 0; n < StoredLines; ++n) {
        const int worksheet = n / Lines + 1;
        QVariantList row{double(worksheet), double(n + 1), n + 1, u"Çalışma %1"_s.arg(worksheet),
                         u"STK%1"_s.arg(n % 1000, 5, 10, QLatin1Char('0')), u"Stok adı %1"_s.arg(n % 1000),
                         100.0 + n % 50, 90.0 + n % 50, 80.0 + n % 50, u"TL"_s, u"ADET"_s, u"K-%1"_s.arg(n % 40),
                         u"UBB-%1"_s.arg(n % 90), double(1 + n % 9), 1.0};
        for (int slot = 1; slot <= 5; ++slot)
            row << u"320.%1"_s.arg(slot) << u"R%1-%2"_s.arg(slot).arg(n) << 95.0 + slot << u"Muadil ürün %1"_s.arg(slot);
        insert.add(row);
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

/// The message boxes of both backends' runs, recorded.
core::ScriptedMessages &shownMessages()
{
    static core::ScriptedMessages messages;
    return messages;
}

/// The state of one backend's runs: the worksheet opened as the window
/// opens it, its lock held.
struct Runs
{
    explicit Runs(Database &db)
        : messages(shownMessages())
        , workstation(db, &messages)
        , worksheet(workstation.session)
    {
        worksheet.SorguAc(Saved);
    }
    core::ScriptedMessages &messages;
    bench::Workstation workstation;
    quotations::QuotationWorksheet worksheet;
};

void model(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        if (!runs.worksheet.TempKaydet()) {
            state.SkipWithError(runs.messages.lastText().toUtf8().constData());
            return;
        }
        // "Kayıt işlemi tamamlandı".
        runs.messages.clear();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The save's statements on the raw driver in one transaction: the
/// worksheet's stored lines read whole and set against its lines by their
/// keys, none of which changed.
void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    bench::RawLines lines(raw, u"TEKLIFHH"_s, u"FISNO"_s, Saved, runs.worksheet.lines());
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        lines.write();
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

int storedRows(Database &db, const QString &condition = {})
{
    return db.scalar(u"SELECT COUNT(*) FROM TEKLIFHH"_s + condition).toInt();
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    if (runs->worksheet.lines().recordCount() != Lines || !runs->worksheet.editable())
        qFatal("%s: the worksheet opened with %d lines", backend, runs->worksheet.lines().recordCount());
    if (!runs->worksheet.TempKaydet())
        qFatal("%s: the save failed: %s", backend, qPrintable(runs->messages.lastText()));
    runs->messages.clear();
    if (storedRows(db) != StoredLines || storedRows(db, u" WHERE FISNO = %1"_s.arg(Saved)) != Lines)
        qFatal("%s: %d rows after the save, %d expected", backend, storedRows(db), StoredLines);
    bench::registerTimed(backend, runs, {{"Save/BareStatements", bareStatements}, {"Save/TempKaydet", model}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
