// A bank voucher of 300 deposit lines, each with its cash row, saved again by
// its model, against its statements on the raw driver, on SQLite and on
// PostgreSQL:
//
// - BankVoucher: the save of a stored "80" voucher (its checks, line by
//   line; the number's test under its lock, the bank cards' locks, the header
//   updated, the stored rows with their cash and account rows deleted, every
//   line and its cash row inserted with the cash row's key), one transaction
//   per run.
// - BareStatements: in one transaction the same writes: the header's UPDATE,
//   the stored rows read, for each the DELETEs of its cash rows and itself
//   (a deposit writes no account row), then for each line its cash row's key, its cash row's
//   and its own INSERT.
//
//     vexa_bankvoucher_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that a save stores the 300 rows and their 300 cash rows.

#include "accounts/movements/bankaccountrows.h"
#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"
#include "treasury/bank/bankvoucher.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

constexpr int Lines = 300;

void createFirm(Database &db)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM DOVIZ"_s);
    db.exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
    db.exec(u"DELETE FROM BANKA WHERE BKODU = 'B1'"_s);
    db.exec(u"INSERT INTO BANKA (BKODU, BK, DOVKOD) VALUES ('B1', 'B', 'TL')"_s);
    db.exec(u"DELETE FROM KASAM WHERE KASAKOD = 'KASA'"_s);
    db.exec(u"INSERT INTO KASAM (KASAKOD) VALUES ('KASA')"_s);
    tx.commit();
}

/// One backend's workstation and its stored voucher, which it holds.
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
        accounts::registerTreasuryAccountRows(s.registry());
        core::AlanlariOlusturConn(s, u"BANKAHARM"_s, header, s.DBConn);
        header.open();
        voucher = std::make_unique<treasury::BankVoucher>(s, header, lines);
        header.append();
        voucher->newVoucher(u"80"_s);
        for (int n = 0; n < Lines; ++n) {
            if (!lines.isEditing())
                lines.append();
            lines.fieldByName(u"BKODU"_s).setValue(u"B1"_s);
            lines.fieldByName(u"ACIKLAMA"_s).setValue(u"Yatırılan %1"_s.arg(n));
            lines.fieldByName(u"BORC"_s).setValue(100.0 + n);
            lines.post();
        }
        if (!save())
            qFatal("the voucher was not saved: %s", qPrintable(messages.lastText()));
        header.post();
    }
    ~Runs() { core::setMessageService(nullptr); }

    bool save()
    {
        try {
            if (!header.isEditing())
                header.edit();
            voucher->checkRecord(header);
            Transaction tx(workstation.session.DBConn);
            voucher->writeRecord(tx, header);
            tx.commit();
        } catch (const platform::Abort &) {
            return false;
        }
        return true;
    }

    core::ScriptedMessages messages;
    bench::Workstation workstation;
    platform::MemoryDataset header;
    platform::MemoryDataset lines;
    std::unique_ptr<treasury::BankVoucher> voucher;
};

void modelSave(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        if (!runs.save() && runs.workstation.failed(state))
            break;
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const double bfisno = runs.voucher->bfisno();
    const platform::SqlParams voucher{{u"BFISNO"_s, bfisno}};
    const QDateTime date(QDate(2024, 3, 5), QTime());
    struct Line
    {
        double brefno;
        double amount;
        QString text;
    };
    QList<Line> lines;
    platform::MemoryDataset &l = runs.lines;
    for (l.first(); !l.eof(); l.next())
        lines.append({l.fieldByName(u"BREFNO"_s).asFloat(), l.fieldByName(u"TUTAR"_s).asFloat(),
                      l.fieldByName(u"ACIKLAMA"_s).asString()});
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        raw.run(u"UPDATE BANKAHARM SET TARIH = :TARIH, FISTURU = '80' WHERE BFISNO = :BFISNO"_s,
                {{u"TARIH"_s, date}, {u"BFISNO"_s, bfisno}});
        const QList<double> stored = raw.column(u"SELECT BREFNO FROM BANKAH WHERE BFISNO = :BFISNO"_s, voucher, u"BREFNO"_s);
        for (double brefno : stored) {
            const platform::SqlParams key{{u"BREFNO"_s, brefno}};
            raw.run(u"DELETE FROM KASAH WHERE KA = 'B' AND BREFNO = :BREFNO"_s, key);
            raw.run(u"DELETE FROM BANKAH WHERE BREFNO = :BREFNO"_s, key);
        }
        for (const Line &line : lines) {
            const double krefno = raw.number(u"UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(KREFNO) FROM KASAH WHERE KREFNO > "
                                             "COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + 1 WHERE FLAG = 'KREFNO' RETURNING FLAGNO"_s);
            raw.run(u"INSERT INTO KASAH (KREFNO, KASAKOD, KA, KODU, BREFNO, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, "
                    "CACIKLAMA) VALUES (:KREFNO, 'KASA', 'B', 'B1', :BREFNO, :HTARIH, 'B', :TUTAR, :TUTAR, 'TL', 'N', :ACIKLAMA)"_s,
                    {{u"KREFNO"_s, krefno},
                     {u"BREFNO"_s, line.brefno},
                     {u"HTARIH"_s, date},
                     {u"TUTAR"_s, line.amount},
                     {u"ACIKLAMA"_s, line.text}});
            raw.run(u"INSERT INTO BANKAH (BREFNO, TARIH, BKODU, HESTUR, TUTAR, TUTARTL, DOVKOD, ISLEMTUR, ACIKLAMA, KA, BA, "
                    "KASAKOD, BFISNO) VALUES (:BREFNO, :TARIH, 'B1', 'BCHS', :TUTAR, :TUTAR, 'TL', '31', :ACIKLAMA, 'B', 'B', "
                    "'KASA', :BFISNO)"_s,
                    {{u"BREFNO"_s, line.brefno},
                     {u"TARIH"_s, date},
                     {u"TUTAR"_s, line.amount},
                     {u"ACIKLAMA"_s, line.text},
                     {u"BFISNO"_s, bfisno}});
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    Database &check = runs->workstation.session.DBConn;
    const platform::SqlParams key{{u"BFISNO"_s, runs->voucher->bfisno()}};
    if (check.scalar(u"SELECT COUNT(*) FROM BANKAH B JOIN KASAH K ON K.BREFNO = B.BREFNO AND K.KA = 'B' "
                     "WHERE B.BFISNO = :BFISNO"_s,
                     key)
            .toInt()
        != Lines)
        qFatal("%s: the saved voucher does not hold its %d rows with their cash rows", backend, Lines);
    bench::registerTimed(backend, runs,
                         {
                             {"Save/BareStatements", bareStatements},
                             {"Save/BankVoucher", modelSave},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createFirm, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
