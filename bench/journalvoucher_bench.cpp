// A journal voucher of 2,000 lines over 200 accounts saved by its model,
// against its statements on the raw driver, on SQLite and on PostgreSQL:
//
// - JournalVoucher: the save of a stored voucher (its checks, each account
//   and code looked up a table at a time, the number's test under its lock,
//   the lines deleted and inserted under a block of fresh keys, several to
//   a statement, the header updated), one transaction per run.
// - BareInserts: in one transaction the voucher's DELETE, its block of keys,
//   the same lines' INSERTs, as many rows a statement as the program
//   writes, and the header's UPDATE.
//
//     vexa_journalvoucher_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that a save stores the 2,000 lines balanced.

#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "ledger/vouchers/journalvoucher.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

constexpr int Accounts = 200;
constexpr int Lines = 2000;

QString accountCode(int i)
{
    return u"600.%1"_s.arg(i, 3, 10, QLatin1Char('0'));
}

void createChart(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, ALT) VALUES"_s, u"(?, ?, 'X')"_s);
    for (int a = 0; a < Accounts; ++a)
        insert.add({accountCode(a), u"Hesap %1"_s.arg(a)});
    insert.finish();
    db.exec(u"DELETE FROM DOVIZ"_s);
    db.exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
    db.exec(u"DELETE FROM KULLAN WHERE KNO = '99'"_s);
    db.exec(u"INSERT INTO KULLAN (KNO) VALUES ('99')"_s);
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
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
        voucher = std::make_unique<ledger::JournalVoucher>(workstation.session);
        voucher->create(ledger::voucherType::Journal);
        voucher->lines.clear();
        for (int n = 0; n < Lines; ++n) {
            ledger::VoucherLine &l = voucher->appendLine();
            l.HESAPKODU = accountCode(n % Accounts);
            l.ACIKLAMA = u"Satır %1"_s.arg(n);
            const double amount = 10 + (n / 2) * 1.25;
            if (n % 2 == 0)
                l.BORC = l.BORCTL = amount;
            else
                l.ALACAK = l.ALACAKTL = amount;
        }
        if (!voucher->save())
            qFatal("the voucher was not saved: %s", qPrintable(messages.lastText()));
    }
    ~Runs() { core::setMessageService(nullptr); }

    core::ScriptedMessages messages;
    bench::Workstation workstation;
    std::unique_ptr<ledger::JournalVoucher> voucher;
};

void modelSave(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        if (!runs.voucher->save() && runs.workstation.failed(state))
            break;
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void bareInserts(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const ledger::JournalVoucher &v = *runs.voucher;
    const QStringList columns = u"REFNO,FISNO,TARIH,FISTURU,HESAPKODU,ACIKLAMA,DOVKOD,DOVKUR,BORC,ALACAK,BORCTL,ALACAKTL,BA,"
                                "SATIRNO,MIKTAR,MASMERKOD,KNO,BELGETARIH,BELGENO,BELGETURU,BELGETURUACIK,ODEMETURU"_s
                                    .split(u',');
    const QVariant noDate(QMetaType(QMetaType::QDateTime));
    const QDateTime date(v.header.TARIH, QTime());
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        raw.run(u"DELETE FROM MHFISH WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, v.header.FISNO}});
        const double first = bench::rawKey(raw, u"MHFISHREFNO"_s, u"MHFISH"_s, u"REFNO"_s, Lines);
        bench::RawRowInserts insert(raw, u"MHFISH"_s, columns);
        for (int i = 0; i < v.lines.size(); ++i) {
            const ledger::VoucherLine &l = v.lines[i];
            insert.add({first + i, v.header.FISNO, date, v.header.FISTURU, l.HESAPKODU, l.ACIKLAMA, l.DOVKOD,
                        l.DOVKUR, l.BORC, l.ALACAK, l.BORCTL, l.ALACAKTL, QString::number(l.BA), i + 1,
                        l.MIKTAR, l.MASMERKOD, l.KNO, noDate, l.BELGENO, l.BELGETURU, l.BELGETURUACIK,
                        l.ODEMETURU});
        }
        insert.finish();
        raw.run(u"UPDATE MHFISM SET TBORCTL = :TBORCTL, TALACAKTL = :TALACAKTL WHERE FISNO = :FISNO"_s,
                {{u"TBORCTL"_s, v.header.TBORCTL}, {u"TALACAKTL"_s, v.header.TALACAKTL}, {u"FISNO"_s, v.header.FISNO}});
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    Database &check = runs->workstation.session.DBConn;
    const platform::SqlParams key{{u"FISNO"_s, runs->voucher->header.FISNO}};
    if (check.scalar(u"SELECT COUNT(*) FROM MHFISH WHERE FISNO = :FISNO"_s, key).toInt() != Lines
        || check.scalar(u"SELECT SUM(BORCTL) - SUM(ALACAKTL) FROM MHFISH WHERE FISNO = :FISNO"_s, key).toDouble() != 0)
        qFatal("%s: the saved voucher does not hold its %d balanced lines", backend, Lines);
    bench::registerTimed(backend, runs,
                         {
                             {"Save/BareInserts", bareInserts},
                             {"Save/JournalVoucher", modelSave},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createChart, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
