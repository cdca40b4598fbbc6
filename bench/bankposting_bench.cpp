// The posting of bank movements on SQLite and on PostgreSQL, against its
// statements on the raw driver:
//
// - BankPost/Batch: 10,000 incoming transfers of February, listed
//   (untimed) and posted by the batch in daily vouchers: the rule's sides
//   by the link rows, the texts, the assembly, 29 vouchers with their
//   numbers under the numbering lock, one block of line keys, 20,000 lines
//   several to a statement, 10,000 conditional stamps, the history rows.
// - BankPost/BareStatements: in one transaction the 29 headers' keys and
//   INSERTs, the lines' block of keys and the same INSERTs as many rows a
//   statement, and the 10,000 stamps, prepared once.
//   Between runs (untimed) the vouchers are deleted and the movements freed.
//
//     vexa_bankposting_bench --benchmark_enable_random_interleaving=true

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
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

// The filling, the check of the list, both variants and their item counts take the number from
// here, so they agree on the same movements whatever scaled returns.
int bankMovements()
{
    return bench::scaled(10000);
}

// Spreads the movements over the 29 days of February 2024: movement 1 falls on the 2nd, 28 on the
// 29th and 29 on the 1st. The day less one is i % 29, which bareStatements uses as the offset of
// the day's voucher.
QDate movementDate(int i)
{
    return QDate(2024, 2, 1 + i % 29);
}

void fill(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert moves(db,
                            u"INSERT INTO BANKAH (BREFNO, TARIH, BKODU, KODU, ISLEMTUR, KA, BA, TUTAR, TUTARTL, DOVKOD, ACIKLAMA, EVRAK, "
                            "KHBREFNO, MHFISNO) VALUES"_s,
                            u"(?, ?, 'B1', ?, '35', 'B', 'B', ?, ?, 'TL', 'Havale', ?, 0, 0)"_s);
    // Amounts cycle from 10 to 106 with i % 97, and every third movement has a null EVRAK, so the
    // document texts come in both forms.
    for (int i = 1; i <= bankMovements(); ++i)
        moves.add({double(i), QDateTime(movementDate(i), QTime()), u"C%1"_s.arg(i % 500), 10.0 + i % 97, 10.0 + i % 97,
                   i % 3 ? u"D-%1"_s.arg(i) : QString()});
    moves.finish();
    // The codes C0 to C499 and B1 all sort between 'A' and 'Z'. The two accounts here are the ones
    // bareStatements writes into its lines as constants.
    db.exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, KODU, KODU2, BKODU, BKODU2) VALUES "
            "(1, '30', 'E', '120.01', 'A', 'Z', NULL, NULL), (2, '50', 'E', '102.01', NULL, NULL, 'A', 'Z')"_s);
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

// One backend's session, shared by both variants. Their runs can interleave, so each iteration
// calls reset first and relies on nothing the previous one left.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db, &messages)
    {
        core::setMessageService(&messages);
        core::Session &s = workstation.session;
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        accounts::registerAccountPosting(s.registry());
    }
    // The service was set to the address of a member, so it is cleared before that member is
    // destroyed.
    ~Runs() { core::setMessageService(nullptr); }

    void reset()
    {
        Database &db = workstation.session.DBConn;
        Transaction tx(db);
        db.exec(u"DELETE FROM MHFISH"_s);
        db.exec(u"DELETE FROM MHFISM"_s);
        // Without this a second bare run would stamp nothing, since its UPDATE passes over a
        // movement whose MHFISNO is already a voucher number.
        db.exec(u"UPDATE BANKAH SET MHFISNO = 0 WHERE MHFISNO <> 0"_s);
        tx.commit();
    }

    // Stays declared before workstation, whose constructor receives its address: members are built
    // in this order and destroyed in reverse.
    core::ScriptedMessages messages;
    bench::Workstation workstation;
};

void batch(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        runs.reset();
        ledger::PostingBatch b(runs.workstation.session, 1);
        b.from = QDate(2024, 2, 1);
        b.to = QDate(2024, 2, 29);
        b.periodIndex = int(ledger::PostingPeriod::Daily);
        b.mergeIndex = 1;
        b.currencyIndex = 0;
        // A shorter list would post fewer movements than SetItemsProcessed counts and so inflate
        // the rate; the run ends with an error instead.
        if (!b.list() || b.records().rows.size() != bankMovements()) {
            state.SkipWithError("the month was not listed whole");
            break;
        }
        bench::resumeTiming(state);
        // A warning fails the benchmark even when run returns true, and the first one's text
        // becomes the error.
        if (!b.run() || !b.log.warnings().isEmpty()) {
            state.SkipWithError(qPrintable(b.log.warnings().value(0).UYARI));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * bankMovements());
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const QStringList lineColumns = u"REFNO,FISNO,TARIH,FISTURU,HESAPKODU,ACIKLAMA,DOVKOD,DOVKUR,BORC,ALACAK,BORCTL,ALACAKTL,BA,"
                                    "SATIRNO,MIKTAR,MASMERKOD,KNO,BELGETARIH,BELGENO,BELGETURU,BELGETURUACIK,ODEMETURU"_s
                                        .split(u',');
    const QString header = u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, EVRAKNO, OZELKOD, YETKIKODU, ACIKLAMA, YEVMIYENO, DOVKOD, "
                           "DOVKUR, TBORCTL, TALACAKTL, TBORCTLBAKIYE, TALACAKTLBAKIYE, KAYNAK, KAPALI) VALUES (:FISNO, :TARIH, "
                           "'54', :EVRAKNO, '', '', '', 0, 'TL', 1, :T, :T, 0, 0, 'B', 'H')"_s;
    const QString stamp = u"UPDATE BANKAH SET MHFISNO = :MHFISNO WHERE BREFNO = :KEY AND (MHFISNO IS NULL OR MHFISNO = 0)"_s;
    // Must equal the modulus in movementDate, or lines would point at vouchers that have no
    // header.
    constexpr int Days = 29;
    for (auto _ : state) {
        bench::pauseTiming(state);
        runs.reset();
        bench::resumeTiming(state);
        bench::RawTransaction tx(raw);
        // One block of keys serves all headers: the voucher of day d + 1 is firstVoucher + d, so
        // lines and stamps compute its number without reading it back.
        const double firstVoucher = bench::rawKey(raw, u"MHFISMFISNO"_s, u"MHFISM"_s, u"FISNO"_s, Days);
        for (int d = 0; d < Days; ++d)
            raw.run(header, {{u"FISNO"_s, firstVoucher + d},
                             {u"TARIH"_s, QDateTime(QDate(2024, 2, 1 + d), QTime())},
                             {u"EVRAKNO"_s, QString::number(d + 1)},
                             {u"T"_s, 0.0}});
        // Two keys for each movement: movement i takes firstLine + 2 * (i - 1) and the one after
        // it, which uses up the block exactly.
        const double firstLine = bench::rawKey(raw, u"MHFISHREFNO"_s, u"MHFISH"_s, u"REFNO"_s, 2 * bankMovements());
        bench::RawRowInserts insert(raw, u"MHFISH"_s, lineColumns);
        double key = firstLine;
        for (int i = 1; i <= bankMovements(); ++i) {
            const QDate date = movementDate(i);
            const QDateTime when(date, QTime());
            const double amount = 10.0 + i % 97;
            const QString text = u"Banka.Ref:%1"_s.arg(i);
            const QString document = (i % 3 ? u"D-%1 "_s.arg(i) : QString()) + u"Ref.No:%1"_s.arg(i);
            // Side 0 debits the bank account 102.01 and side 1 credits 120.01 with the same
            // amount, so each movement balances. Movement 4 gives 14 on both sides in voucher
            // firstVoucher + 4, with the document "D-4 Ref.No:4". The values must follow the order
            // of lineColumns.
            for (int side = 0; side < 2; ++side)
                insert.add({key++, firstVoucher + date.day() - 1, when, u"54"_s, side ? u"120.01"_s : u"102.01"_s, text, u"TL"_s, 1.0,
                            side ? 0 : amount, side ? amount : 0, side ? 0 : amount, side ? amount : 0, QString::number(side),
                            1 + side, 0.0, QString(), u"99"_s, when, document, u"Diğer"_s, u"Gelen havale"_s, u"Banka"_s});
        }
        insert.finish();
        bench::RawStatement &update = raw.statement(stamp);
        // Repeats the voucher arithmetic of the lines, so a movement is stamped with the voucher
        // that holds its two lines.
        for (int i = 1; i <= bankMovements(); ++i)
            update.run({{u"MHFISNO"_s, firstVoucher + movementDate(i).day() - 1}, {u"KEY"_s, double(i)}});
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * bankMovements());
}

void registerFor(const char *backend, Database &db)
{
    // Shared ownership lets the session outlive this function, as the registered benchmarks run
    // later.
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs,
                         {
                             {"BankPost/BareStatements", bareStatements},
                             {"BankPost/Batch", batch},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
