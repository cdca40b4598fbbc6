// The stock card window over 100,000 material cards of STOK, on SQLite and
// on PostgreSQL, as user "99", who holds every right:
//
// - Open: constructing the material cards' window and its MasterShow
//   (its pages, screens and lists built), until its list holds the cards
//   (the window is not shown), against the statements the window runs, on
//   the raw driver (its designs' and dictionary's reads and its list's
//   SELECT, every column of every row read).

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawsteps.h"
#include "bench/windowbench.h"
#include "bench/workstation.h"
#include "core/messages/scriptedmessages.h"
#include "core/rights/rights.h"
#include "framework/forms/liststatement.h"
#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "stock/cards/stockcard.h"
#include "stock/cards/tfstok.h"

#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using framework::SqlStatement;
using platform::Database;
using stock::Tfstok;

namespace {

const int RowCount = vexa::bench::scaled(100000);

void createRows(Database &db)
{
    const QStringList groups{u"Bağlantı"_s, u"Çelik"_s, u"Işık"_s, u"İnşaat"_s};
    platform::Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SGRUP1, MARKA, KDV) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?)"_s);
    for (int n = 0; n < RowCount; ++n)
        insert.add({u"S%1"_s.arg(n, 6, 10, QLatin1Char('0')), u"Şaft ışık %1"_s.arg(n), u"M"_s, u"ADET"_s,
                    groups[n % groups.size()], u"Marka %1"_s.arg(n % 50), 20});
    insert.finish();
    tx.commit();
}

std::unique_ptr<Tfstok> openCard(core::Session &session)
{
    auto card = std::make_unique<Tfstok>(session);
    card->cStokTipi = u"M"_s;
    card->csorgu = stock::stockCardListCondition(u"M"_s) && core::YetkiKoduFiltre(session, QString());
    card->MasterShow();
    return card;
}

/// Whether the list holds every card; a run that does not is skipped.
bool checkList(benchmark::State &state, const platform::Dataset &rows)
{
    if (rows.recordCount() == RowCount)
        return true;
    const std::string text = "wrong number of rows: " + std::to_string(rows.recordCount());
    state.SkipWithError(text.c_str());
    return false;
}

/// A statement without the numbers of its condition's placeholders, which
/// each condition made gives anew.
QString unnumbered(QString sql)
{
    static const QRegularExpression numbered(u":VXC\\d+"_s);
    return sql.replace(numbered, u":VXC"_s);
}

/// The window's opening statements on the raw driver: its table's
/// dictionary three times, the documents list's design, its form's items,
/// its own list design, the list's SELECT in a reading transaction (every
/// column of every row read), the history mark and the empty card's row.
void bareOpen(benchmark::State &state, Workstation &w, const SqlStatement &select)
{
    bench::RawConnection raw(w.session.DBConn);
    const platform::SqlParams stok{{u"DOSYA"_s, u"STOK"_s}};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            bench::rawDictionary(raw, u"STOK"_s);
        bench::rawListDesign(raw, u"L_BELGE"_s, u"BELGE"_s, {.ownLayouts = true, .columnOrder = false});
        bench::rawFormItems(raw, u"fstok"_s, u"0400"_s, u"99"_s);
        bench::rawListDesign(raw, u"L_STOK"_s, u"STOK"_s);
        raw.beginReading();
        const int rows = raw.readAll(select.sql, select.params);
        raw.rollback();
        raw.readAll(u"SELECT LOGDOSYA AS FLD FROM YDOSYAL WHERE (DOSYA = :DOSYA) LIMIT 1"_s, stok);
        raw.readAll(u"SELECT STOK.*, (SELECT A.CINSI FROM STOK A WHERE A.STOKKOD = STOK.STOKKODA1) AS STOKKODA1ADI, "
                    "(SELECT A.CINSI FROM STOK A WHERE A.STOKKOD = STOK.STOKKODA2) AS STOKKODA2ADI, (SELECT A.CINSI FROM "
                    "STOK A WHERE A.STOKKOD = STOK.STOKKODA3) AS STOKKODA3ADI FROM STOK WHERE STOK.STOKKOD = :STOKKOD"_s,
                    {{u"STOKKOD"_s, QVariant()}});
        if (rows != RowCount) {
            state.SkipWithError("wrong number of rows");
            break;
        }
    }
}

void cardOpen(benchmark::State &state, Workstation &w, const SqlStatement &select)
{
    for (auto _ : state) {
        std::unique_ptr<Tfstok> card = openCard(w.session);
        if (unnumbered(card->qry().sql()) != unnumbered(select.sql)) {
            state.SkipWithError("the card builds another statement");
            break;
        }
        if (!checkList(state, card->qry()))
            break;
        bench::pauseTiming(state);
        card.reset();
        bench::resumeTiming(state);
        if (w.failed(state))
            break;
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    const std::unique_ptr<Tfstok> card = openCard(workstation->session);
    const SqlStatement select{card->qry().sql(), card->qry().params()};
    const auto opening = [workstation, select](void (*benchmark)(benchmark::State &, Workstation &, const SqlStatement &)) {
        return [workstation, select, benchmark](benchmark::State &state) { benchmark(state, *workstation, select); };
    };
    bench::registerTimed(backend, {{"Open/BareStatements", opening(bareOpen)}, {"Open/Tfstok", opening(cardOpen)}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowsOnBothBackends(argc, argv, createRows, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
