// The serial numbers' save against the statements it stands for, on SQLite
// and on PostgreSQL, among 100,000 stored serials of 10,000 lines:
//
// - SeriNoKaydet: one line's 1,000 serials in a document's memory dataset
//   written back in one transaction (the quantity check, the delete of the
//   line's and its counterpart's stored serials, the inserts).
// - BareStatements: the same DELETE and 1,000 INSERTs on the raw driver,
//   bound by position, in one transaction.
//
//     vexa_serials_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the save leaves the line's serials beside every
// other line's.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"
#include "stock/serials/serialnumbers.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::FieldType;
using platform::MemoryDataset;
using platform::Transaction;

namespace {

const int StoredSerials = vexa::bench::scaled(100000);
constexpr int SerialsPerLine = 10;
constexpr int Serials = 1000;
/// The line whose serials are saved: one above every stored line.
constexpr double SavedLine = 1e6;

QString serial(int n)
{
    return QStringLiteral("SN%1").arg(n, 8, 10, QLatin1Char('0'));
}

void fill(Database &db)
{
    Transaction tx(db);
    const int lines = StoredSerials / SerialsPerLine;
    bench::BulkInsert movements(db, u"INSERT INTO STOKHAR (REFNO, REFNOK, STOKKOD, GC, MIKTAR, BCARPAN) VALUES"_s,
                                u"(?, ?, 'S1', 'G', ?, 1)"_s);
    for (int n = 1; n <= lines; ++n)
        movements.add({double(n), n % 10 == 0 ? double(n - 1) : 0.0, double(SerialsPerLine)});
    movements.add({SavedLine, 0.0, double(Serials)});
    movements.finish();
    bench::BulkInsert serials(db, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES"_s,
                              u"(?, ?, '', 0)"_s);
    for (int n = 0; n < StoredSerials; ++n)
        serials.add({double(n / SerialsPerLine + 1), serial(n)});
    serials.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

/// The state of one backend's runs: the document's one line and its serials.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        stock::defineSerialFields(workstation.session, memory);
        memory.open();
        for (int n = 0; n < Serials; ++n) {
            memory.append();
            memory.fieldByName(u"STHARREFNO"_s).setValue(SavedLine);
            memory.fieldByName(u"SERINO"_s).setValue(QStringLiteral("YENİ%1").arg(n, 6, 10, QLatin1Char('0')));
            memory.fieldByName(u"ACIKLAMA"_s).setValue(u"Kutu"_s);
            memory.fieldByName(u"UREFNO"_s).setValue(0);
            memory.post();
        }
        for (const char *name : {"REFNO", "UREFNO", "REFNOK", "MIKTAR"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.open();
        lines.append();
        lines.fieldByName(u"REFNO"_s).setValue(SavedLine);
        lines.fieldByName(u"UREFNO"_s).setValue(0);
        lines.fieldByName(u"REFNOK"_s).setValue(0);
        lines.fieldByName(u"MIKTAR"_s).setValue(Serials);
        lines.post();
    }
    bench::Workstation workstation;
    MemoryDataset memory;
    MemoryDataset lines;
};

void service(benchmark::State &state, Runs &runs)
{
    core::Session &session = runs.workstation.session;
    for (auto _ : state) {
        Transaction tx(session.DBConn);
        stock::SeriNoKaydet(session, stock::SerialKey::Refno, runs.memory, runs.lines, 0, stock::SerialLines::All);
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Serials);
}

/// The save's statements on the raw driver in one transaction: the line's
/// and its counterpart's serials deleted, then each serial inserted with
/// its place.
void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    QList<QVariantList> rows;
    int place = 0;
    for (runs.memory.first(); !runs.memory.eof(); runs.memory.next())
        rows.append({runs.memory.fieldByName(u"STHARREFNO"_s).asFloat(), runs.memory.fieldByName(u"SERINO"_s).asString(),
                     runs.memory.fieldByName(u"ACIKLAMA"_s).asString(), 0.0, double(++place)});
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        raw.runPositional(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = ? OR STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE "
                          "REFNOK = ?)"_s,
                          {SavedLine, SavedLine});
        for (const QVariantList &row : std::as_const(rows))
            raw.runPositional(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO, SIRANO) VALUES (?, ?, ?, ?, ?)"_s,
                              row);
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Serials);
}

int storedRows(Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM STOKHAR_SNO"_s).toInt();
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        Transaction tx(runs->workstation.session.DBConn);
        stock::SeriNoKaydet(runs->workstation.session, stock::SerialKey::Refno, runs->memory, runs->lines, 0,
                            stock::SerialLines::All);
        tx.commit();
    }
    const int afterService = storedRows(db);
    if (afterService != StoredSerials + Serials)
        qFatal("%s: %d rows after the save, %d expected", backend, afterService, StoredSerials + Serials);

    bench::registerTimed(backend, runs, {{"Save/BareStatements", bareStatements}, {"Save/SeriNoKaydet", service}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
