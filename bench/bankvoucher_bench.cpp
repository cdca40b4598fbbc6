// A bank voucher of 300 deposit lines, each with its cash row, saved again by
// its model, against its statements on the raw driver, on SQLite and on
// PostgreSQL:
//
// - BankVoucher: the save of a stored "80" voucher (its checks, line by
//   line; the number's test under its lock, the bank cards' locks, the header
//   updated, the stored rows with their cash and account rows deleted and the
//   lines' cash rows and then the lines inserted several to a statement and
//   the cash rows read back), one transaction per run.
// - BareStatements: in one transaction the same writes: the header's UPDATE,
//   the stored rows read, their cash rows and themselves deleted (a deposit
//   writes no account row), then the cash rows' keys in one block
//   and the cash rows and the lines inserted, as many rows a statement as the
//   program deletes and writes, each of every column the writer stores.
//
//     vexa_bankvoucher_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that a save stores the 300 rows and their 300 cash rows.

#include "accounts/movements/bankaccountrows.h"
#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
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
/// The columns the cash writer stores, its key first.
const QStringList CashColumns{u"KREFNO"_s,   u"CREFNO"_s,    u"BREFNO"_s, u"MSREFNO"_s,  u"KASAKOD"_s,   u"KA"_s,
                              u"HTARIH"_s,   u"KODU"_s,      u"BA"_s,     u"TUTAR"_s,    u"TUTARTL"_s,   u"DOVKOD"_s,
                              u"ICINSI"_s,   u"CEVRAK"_s,    u"CACIKLAMA"_s, u"MASKOD"_s, u"OKULKODU"_s, u"OZELKOD"_s,
                              u"OZELKOD2"_s, u"YETKIKODU"_s, u"ISLEMTUR"_s, u"PRJNO"_s};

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

// The rows as the writer stores them, every column of each: a bank row and
// its cash row per line, their values in the columns' order.
struct StoredLine
{
    QVariantList bank;
    QVariantList cash;
};

QList<StoredLine> storedLines(Database &db, double bfisno)
{
    QList<StoredLine> lines;
    platform::Query q(db, u"SELECT "_s + treasury::BankMovement::columnList() + u" FROM BANKAH WHERE BFISNO = :BFISNO ORDER BY BREFNO"_s);
    q.bind(u"BFISNO"_s, bfisno).exec();
    while (q.next()) {
        const treasury::BankMovement m = treasury::BankMovement::fromQuery(q);
        platform::Query cash(db, u"SELECT "_s + CashColumns.join(u","_s) + u" FROM KASAH WHERE KA = 'B' AND BREFNO = :BREFNO"_s);
        cash.bind(u"BREFNO"_s, m.BREFNO).exec();
        if (!cash.next())
            qFatal("the bank row %.0f has no cash row", m.BREFNO);
        StoredLine line;
        for (const platform::SqlParam &p : m.params())
            line.bank << p.value;
        for (int c = 0; c < CashColumns.size(); ++c)
            line.cash << cash.value(c);
        lines.append(line);
    }
    return lines;
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const double bfisno = runs.voucher->bfisno();
    const platform::SqlParams voucher{{u"BFISNO"_s, bfisno}};
    const QDateTime date(QDate(2024, 3, 5), QTime());
    QList<StoredLine> lines = storedLines(runs.workstation.session.DBConn, bfisno);
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        raw.run(u"UPDATE BANKAHARM SET TARIH = :TARIH, FISTURU = '80' WHERE BFISNO = :BFISNO"_s,
                {{u"TARIH"_s, date}, {u"BFISNO"_s, bfisno}});
        QVariantList stored;
        for (const double brefno : raw.column(u"SELECT BREFNO FROM BANKAH WHERE BFISNO = :BFISNO"_s, voucher, u"BREFNO"_s))
            stored << brefno;
        for (const char16_t *table : {u"KASAH", u"BANKAH"})
            for (const platform::SqlCondition &some : platform::SqlCondition::inParts(u"BREFNO"_s, stored))
                raw.run(u"DELETE FROM "_s + QString::fromUtf16(table) + some.where(), some.params());
        double key = bench::rawKey(raw, u"KREFNO"_s, u"KASAH"_s, u"KREFNO"_s, int(lines.size()));
        bench::RawRowInserts cash(raw, u"KASAH"_s, CashColumns);
        for (StoredLine &line : lines) {
            line.cash.first() = key++;
            cash.add(line.cash);
        }
        cash.finish();
        bench::RawRowInserts bank(raw, u"BANKAH"_s, treasury::BankMovement::columns());
        for (const StoredLine &line : lines)
            bank.add(line.bank);
        bank.finish();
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
