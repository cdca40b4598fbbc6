// The ledger's posting batch on SQLite and on PostgreSQL, against its
// statements on the raw driver:
//
// - Post/Assembly: 10,000 invoices of two lines each (a debit and a
//   credit) in the three ten-day groups of February, assembled, written
//   and stamped in one transaction: three vouchers with their numbers
//   under the numbering lock, one block of line keys, 20,000 lines several
//   to a statement, 10,000 conditional stamps, the history rows.
// - Post/BareStatements: in one transaction the three headers' keys and
//   INSERTs, the lines' block of keys and the same INSERTs as many rows a
//   statement, and the 10,000 stamps, prepared once.
//   Between runs (untimed) the vouchers are deleted and the invoices freed.
// - List/PostingBatch: the account movements of a month, 100,000 of them,
//   listed by the batch with their group and document numbers.
// - List/BareSelect: the list's SELECT on the raw driver, every column of
//   every row read.
//
//     vexa_posting_bench --benchmark_enable_random_interleaving=true

#include "accounts/posting/accountpostingsources.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/postinglog.h"
#include "ledger/posting/postingsources.h"
#include "ledger/posting/voucherassembly.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

// Rows filled, loop bounds, blocks of keys and the item rates all take the number from here, so a
// scaled run stays consistent between the fill and both posting variants.
int invoices()
{
    return bench::scaled(10000);
}

// batchList accepts exactly this many rows as the whole month, so every movement filled must be
// dated within February 2024.
int movements()
{
    return bench::scaled(100000);
}

// The remainder runs from 0 to 28 and 2024 is a leap year, so the dates cover all 29 days: invoice
// 28 falls on the 29th, invoice 29 on the 1st again. The fill and both posting variants take the
// date from here, which keeps an invoice in the same ten-day group throughout.
QDate invoiceDate(int i)
{
    return QDate(2024, 2, 1 + i % 29);
}

void fill(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert slips(db, u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, KODU, GENTOP, MHFISNO) VALUES"_s,
                            u"(?, ?, 'Satış', 'C1', 100, 0)"_s);
    // Slip numbers start at 1 and have no gaps, because the posting loops use the same counter as
    // the key of the slip to stamp.
    for (int i = 1; i <= invoices(); ++i)
        slips.add({double(i), QDateTime(invoiceDate(i), QTime())});
    slips.finish();
    bench::BulkInsert moves(db,
                            u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA, "
                            "KHREFNO, MHFISNO) VALUES"_s,
                            u"(?, ?, ?, 'B', ?, ?, 'TL', 'N', 'C', ?, 'Tahsilat', 0, 0)"_s);
    // Every third movement has a null CEVRAK, and the amounts run from 10 to 106. The account is
    // the remainder by 500, so movement 500 belongs to C0 and movement 501 to C1.
    for (int i = 1; i <= movements(); ++i)
        moves.add({double(i), QDateTime(QDate(2024, 2, 1 + i % 29), QTime()), u"C%1"_s.arg(i % 500), 10.0 + i % 97,
                   10.0 + i % 97, i % 3 ? u"MK-%1"_s.arg(i) : QString()});
    moves.finish();
    bench::BulkInsert cards(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
    // The codes C0 to C499 are the remainders the movements use, so each movement finds its card.
    for (int i = 0; i < 500; ++i)
        cards.add({u"C%1"_s.arg(i), u"Firma %1"_s.arg(i)});
    cards.finish();
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

// What the four benchmarks of one backend share. The messages are declared before the workstation,
// which is given their address: members are built in this order and destroyed in reverse, so the
// messages outlive it.
struct Runs
{
    // Besides the currency and the decimals, this registers the account posting sources in the
    // session's registry, where bareSelect later looks up its SELECT.
    explicit Runs(Database &db)
        : workstation(db, &messages)
    {
        core::setMessageService(&messages);
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        accounts::registerAccountPosting(workstation.session.registry());
    }
    // The message service is set globally to a member of this object, so it is cleared before that
    // member is destroyed.
    ~Runs() { core::setMessageService(nullptr); }

    // Puts the tables back to the state before posting. The stamps take only slips whose MHFISNO
    // is null or 0, so without this a second iteration would find no slip left to stamp.
    void reset()
    {
        Database &db = workstation.session.DBConn;
        Transaction tx(db);
        db.exec(u"DELETE FROM MHFISH"_s);
        db.exec(u"DELETE FROM MHFISM"_s);
        db.exec(u"UPDATE STKFIS SET MHFISNO = 0 WHERE MHFISNO <> 0"_s);
        tx.commit();
    }

    core::ScriptedMessages messages;
    bench::Workstation workstation;
};

// The end date is the last day invoiceDate gives, so no invoice falls after the period. Lines are
// left unmerged to match the bare variant, which writes two rows for each invoice.
ledger::PostingOptions tenDays()
{
    return {.period = ledger::PostingPeriod::TenDays, .mergeLines = false, .currencyGrouping = false, .endDate = QDate(2024, 2, 29)};
}

// The log and the assembly are created anew in each iteration with the clock running, so their
// set-up counts as part of the posting.
void post(benchmark::State &state, Runs &runs)
{
    const ledger::PostingStamp stamp = ledger::conditionalStamp(u"STKFIS"_s, u"FISNO"_s);
    for (auto _ : state) {
        bench::pauseTiming(state);
        runs.reset();
        bench::resumeTiming(state);
        ledger::PostingLog log;
        ledger::VoucherAssembly assembly(runs.workstation.session, tenDays(), log);
        for (int i = 1; i <= invoices(); ++i) {
            const QDate date = invoiceDate(i);
            // Days 1 to 10 give group 1, days 11 to 20 group 2 and the rest group 3. Invoice 12,
            // dated the 13th, goes to group 2.
            const qint64 group = date.day() < 11 ? 1 : date.day() < 21 ? 2 : 3;
            for (int side = 0; side < 2; ++side)
                assembly.addLine({.link = double(2 * i - 1 + side),
                                  .FISTURU = u"54"_s,
                                  .TARIH = date,
                                  .HESAPKODU = side ? u"600.01"_s : u"120.01"_s,
                                  .ACIKLAMA = u"Fat.Ref:%1"_s.arg(i),
                                  .DOVKOD = u"TL"_s,
                                  .BORC = side ? 0 : 100.0,
                                  .ALACAK = side ? 100.0 : 0,
                                  .BORCTL = side ? 0 : 100.0,
                                  .ALACAKTL = side ? 100.0 : 0,
                                  .BA = side,
                                  .SATIRNO = 2 * i - 1 + side,
                                  .XGRUP = group,
                                  .source = double(i),
                                  .BELGETARIH = date,
                                  .BELGENO = u"Fiş No:%1"_s.arg(i),
                                  .BELGETURU = u"Fatura"_s,
                                  .ODEMETURU = u"Cari Vadeli"_s});
        }
        // The headers come from the lines collected, so this follows the last addLine and precedes
        // the write.
        assembly.buildHeaders(u"F"_s);
        if (!assembly.write(stamp)) {
            // value(0) gives an empty warning when the log has none, so a failed write without a
            // warning still ends the run with an error.
            state.SkipWithError(qPrintable(log.warnings().value(0).UYARI));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * invoices());
}

// The connection and the statement texts are made before the loop and stay out of the timing; the
// transaction's start and commit are inside it.
void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    // The values passed to insert.add below follow this order, 22 of them; a column added or moved
    // here needs the same change there.
    const QStringList lineColumns = u"REFNO,FISNO,TARIH,FISTURU,HESAPKODU,ACIKLAMA,DOVKOD,DOVKUR,BORC,ALACAK,BORCTL,ALACAKTL,BA,"
                                    "SATIRNO,MIKTAR,MASMERKOD,KNO,BELGETARIH,BELGENO,BELGETURU,BELGETURUACIK,ODEMETURU"_s
                                        .split(u',');
    const QString header = u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, EVRAKNO, OZELKOD, YETKIKODU, ACIKLAMA, YEVMIYENO, DOVKOD, "
                           "DOVKUR, TBORCTL, TALACAKTL, TBORCTLBAKIYE, TALACAKTLBAKIYE, KAYNAK, KAPALI) VALUES (:FISNO, :TARIH, "
                           "'54', :EVRAKNO, '', '', '', 0, 'TL', 1, :T, :T, 0, 0, 'F', 'H')"_s;
    const QString stamp = u"UPDATE STKFIS SET MHFISNO = :MHFISNO WHERE FISNO = :KEY AND (MHFISNO IS NULL OR MHFISNO = 0)"_s;
    for (auto _ : state) {
        bench::pauseTiming(state);
        runs.reset();
        bench::resumeTiming(state);
        bench::RawTransaction tx(raw);
        const double firstVoucher = bench::rawKey(raw, u"MHFISMFISNO"_s, u"MHFISM"_s, u"FISNO"_s, 3);
        const QDate ends[] = {QDate(2024, 2, 10), QDate(2024, 2, 20), QDate(2024, 2, 29)};
        for (int g = 0; g < 3; ++g)
            raw.run(header, {{u"FISNO"_s, firstVoucher + g},
                             {u"TARIH"_s, QDateTime(ends[g], QTime())},
                             {u"EVRAKNO"_s, QString::number(g + 1)},
                             {u"T"_s, 0.0}});
        // Two keys for each invoice, handed out by key++ below, so the block is used up exactly.
        const double firstLine = bench::rawKey(raw, u"MHFISHREFNO"_s, u"MHFISH"_s, u"REFNO"_s, 2 * invoices());
        bench::RawRowInserts insert(raw, u"MHFISH"_s, lineColumns);
        double key = firstLine;
        for (int i = 1; i <= invoices(); ++i) {
            const QDate date = invoiceDate(i);
            // Counted from 0, unlike XGRUP in post, because it is added to the first voucher's
            // number: with 7 as the first, an invoice of the 13th goes to voucher 8.
            const int group = date.day() < 11 ? 0 : date.day() < 21 ? 1 : 2;
            const QDateTime when(date, QTime());
            for (int side = 0; side < 2; ++side)
                insert.add({key++, firstVoucher + group, when, u"54"_s, side ? u"600.01"_s : u"120.01"_s, u"Fat.Ref:%1"_s.arg(i),
                            u"TL"_s, 1.0, side ? 0 : 100.0, side ? 100.0 : 0, side ? 0 : 100.0, side ? 100.0 : 0,
                            QString::number(side), 2 * i - 1 + side, 0.0, QString(), u"99"_s, when, u"Fiş No:%1"_s.arg(i),
                            u"Fatura"_s, QString(), u"Cari Vadeli"_s});
        }
        // Rows are sent many to a statement, so the remaining ones must go out before the commit.
        insert.finish();
        bench::RawStatement &update = raw.statement(stamp);
        for (int i = 1; i <= invoices(); ++i) {
            // The group is worked out again from the same date, so the stamp names the voucher
            // that holds the invoice's lines.
            const QDate date = invoiceDate(i);
            const int group = date.day() < 11 ? 0 : date.day() < 21 ? 1 : 2;
            update.run({{u"MHFISNO"_s, firstVoucher + group}, {u"KEY"_s, double(i)}});
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * invoices());
}

// A list that fails or comes back short is reported as an error, so a quick but incomplete read
// never passes for a result. Posting stamps slips, not movements, so the count holds in whatever
// order the benchmarks run.
void batchList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        ledger::PostingBatch batch(runs.workstation.session, 0);
        batch.from = QDate(2024, 2, 1);
        batch.to = QDate(2024, 2, 29);
        batch.periodIndex = 0;
        if (!batch.list() || batch.records().rows.size() != movements()) {
            state.SkipWithError("the month was not listed whole");
            break;
        }
        benchmark::DoNotOptimize(batch.records().rows.size());
    }
    state.SetItemsProcessed(state.iterations() * movements());
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const ledger::PostingSource *source = runs.workstation.session.registry().part<ledger::PostingSources>().find(0);
    // The upper bound is the last second of the 29th, which takes in that whole day.
    const platform::SqlParams range{{u"TARIH1"_s, QDateTime(QDate(2024, 2, 1), QTime())},
                                    {u"TARIH2"_s, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))}};
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.readAll(source->sql, range));
    state.SetItemsProcessed(state.iterations() * movements());
}

// The shared pointer is handed on with the benchmarks, so the session outlives this function.
void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs,
                         {
                             {"Post/BareStatements", bareStatements},
                             {"Post/Assembly", post},
                             {"List/BareSelect", bareSelect},
                             {"List/PostingBatch", batchList},
                         });
}

} // namespace

// The fill derives its rows from counters alone, so both backends are measured on the same data.
int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
