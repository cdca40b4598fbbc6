// A cheque entry voucher of 500 lines saved again by its model with its
// account row, against its statements on the raw driver, on SQLite and on
// PostgreSQL:
//
// - PortfolioVoucher: the save of a stored "51" voucher (its checks, the
//   voucher's stored movements read, the lines' items and the movements
//   deleted, the movements and items inserted several to a statement, the
//   account row rewritten under its key, the header updated, its history
//   row), one transaction per run. No line was removed: no orphan to
//   delete.
// - BareStatements: in one transaction the same statements: the stored
//   movements read, the DELETE of the items and of the movements, the same
//   rows' INSERTs, as many rows a statement as the program writes, the
//   account row's UPDATE and the header's UPDATE.
//
//     vexa_portfoliovoucher_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that a save stores the 500 items, their movements and
// the one account row of their total.

#include "accounts/movements/bankaccountrows.h"
#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "platform/db/transaction.h"
#include "treasury/cheques/portfoliovoucher.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

constexpr int Lines = 500;

void createFirm(Database &db)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM DOVIZ"_s);
    db.exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
    db.exec(u"DELETE FROM KART WHERE KODU = 'C1'"_s);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Müşteri')"_s);
    tx.commit();
}

/// One backend's workstation and its stored voucher, which it holds.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db, &messages)
    {
        core::setMessageService(&messages);
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        accounts::registerTreasuryAccountRows(workstation.session.registry());
        voucher = std::make_unique<treasury::PortfolioVoucher>(workstation.session, treasury::PortfolioFamily::Cheque);
        voucher->create(u"51"_s);
        voucher->header.KODU = u"C1"_s;
        for (int n = 0; n < Lines; ++n) {
            treasury::PortfolioLine &l = voucher->appendLine();
            l.BORCLU = u"Borçlu %1"_s.arg(n);
            l.BANKA = u"Banka"_s;
            l.CEKNO = u"C-%1"_s.arg(n);
            l.VADE = workstation.session.Bugun.addDays(n % 90);
            l.TUTAR = 100 + n;
        }
        voucher->computeTotals();
        if (!voucher->save())
            qFatal("the voucher was not saved: %s", qPrintable(messages.lastText()));
    }
    ~Runs() { core::setMessageService(nullptr); }

    core::ScriptedMessages messages;
    bench::Workstation workstation;
    std::unique_ptr<treasury::PortfolioVoucher> voucher;
};

void modelSave(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        if (!runs.voucher->save() && runs.workstation.failed(state))
            break;
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const treasury::PortfolioVoucher &v = *runs.voucher;
    const platform::SqlParams voucher{{u"BOREFNO"_s, v.header.BOREFNO}};
    const QDateTime date(v.header.TARIH, QTime());
    const QStringList movementColumns = u"EHREFNO,EREFNO,BOREFNO,DURUM,MUHKODU,MASMERKOD"_s.split(u',');
    const QStringList itemColumns = u"EREFNO,BORCLU,BKODU,BANKA,SUBE,HESAPNO,CEKNO,TUTAR,DOVKOD,TUTARTL,VADE,FIRCEK,DOVKUR"_s.split(u',');
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        raw.readAll(u"SELECT EREFNO, EHREFNO FROM CEKH WHERE BOREFNO = :BOREFNO"_s, voucher);
        raw.run(u"DELETE FROM CEKM WHERE EREFNO IN (SELECT EREFNO FROM CEKH WHERE BOREFNO = :BOREFNO)"_s, voucher);
        raw.run(u"DELETE FROM CEKH WHERE BOREFNO = :BOREFNO"_s, voucher);
        bench::RawRowInserts movements(raw, u"CEKH"_s, movementColumns);
        bench::RawRowInserts rows(raw, u"CEKM"_s, itemColumns);
        for (const treasury::PortfolioLine &l : v.lines) {
            movements.add({l.EHREFNO, l.EREFNO, v.header.BOREFNO, l.DURUM, l.MUHKODU, l.MASMERKOD});
            rows.add({l.EREFNO, l.BORCLU, l.BKODU, l.BANKA, l.SUBE, l.HESAPNO, l.CEKNO, l.TUTAR, l.DOVKOD, l.TUTARTL,
                      QDateTime(l.VADE, QTime()), l.FIRCEK, l.DOVKUR});
        }
        movements.finish();
        rows.finish();
        raw.run(u"UPDATE CARIHAR SET HTARIH = :HTARIH, TUTAR = :TUTAR, TUTARTL = :TUTARTL, CVADE = :CVADE "
                "WHERE CREFNO = :CREFNO"_s,
                {{u"HTARIH"_s, date},
                 {u"TUTAR"_s, v.header.TUTAR},
                 {u"TUTARTL"_s, v.header.TUTARTL},
                 {u"CVADE"_s, v.header.VADETAR},
                 {u"CREFNO"_s, v.header.CREFNO}});
        raw.run(u"UPDATE CEKB SET ADET = :ADET, TUTAR = :TUTAR, TUTARTL = :TUTARTL, VADEGUN = :VADEGUN, "
                "VADETAR = :VADETAR, CREFNO = :CREFNO WHERE BOREFNO = :BOREFNO"_s,
                {{u"ADET"_s, v.header.ADET},
                 {u"TUTAR"_s, v.header.TUTAR},
                 {u"TUTARTL"_s, v.header.TUTARTL},
                 {u"VADEGUN"_s, v.header.VADEGUN},
                 {u"VADETAR"_s, v.header.VADETAR},
                 {u"CREFNO"_s, v.header.CREFNO},
                 {u"BOREFNO"_s, v.header.BOREFNO}});
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    Database &check = runs->workstation.session.DBConn;
    const platform::SqlParams key{{u"BOREFNO"_s, runs->voucher->header.BOREFNO}};
    if (check.scalar(u"SELECT COUNT(*) FROM CEKH H JOIN CEKM M ON M.EREFNO = H.EREFNO WHERE H.BOREFNO = :BOREFNO"_s, key)
                .toInt()
            != Lines
        || check.scalar(u"SELECT COUNT(*) FROM CARIHAR WHERE KA = 'E' AND TUTAR = :TUTAR"_s,
                        {{u"TUTAR"_s, runs->voucher->header.TUTAR}})
                   .toInt()
               != 1)
        qFatal("%s: the saved voucher does not hold its %d items and its account row", backend, Lines);
    bench::registerTimed(backend, runs,
                         {
                             {"Save/BareStatements", bareStatements},
                             {"Save/PortfolioVoucher", modelSave},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createFirm, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
