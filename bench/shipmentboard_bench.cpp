// The shipment board reloading its 20 panels over 10,000 orders,
// offscreen, on SQLite and on PostgreSQL, against the panels' 20 SELECTs
// run on the raw driver.
//
// The firm holds 200 accounts and 10,000 received orders: of every 20, 17
// stand on the stages 1 … 17 and one in each of the three shipment states
// on no stage. The board's screen set shows the 17 stages and the three
// state panels; its grids show the account code (AEKIPCOLNAME1 "KODU")
// and the order's number (AEKIPCOLNAME2 "EVRAKNO"), sorted by SIPNO, every
// day and every salesperson.
//
// - Reload/Board: EkipAc2, every panel hidden, reloaded (its statement,
//   the rows read into its dataset, its grid and count following, its
//   cursor back on its order) and shown again.
// - Reload/BareSelects: the same 20 statements on the raw driver, each
//   panel's rows kept in plain lists.

#include "bench/boardreload.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/windowbench.h"
#include "bench/workstation.h"
#include "framework/boards/screensets.h"
#include "framework/boards/tvexaekip5.h"
#include "orders/shipment/shipmentboard.h"
#include "orders/shipment/tfsevkiyattakip.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <QPointer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

constexpr int Accounts = 200;
constexpr int Stages = 17;
const QStringList States{u"A"_s, u"B"_s, u"*"_s};

void setParameter(Database &db, const QString &key, const QString &value)
{
    db.exec(u"DELETE FROM PARL WHERE PARKOD = :K"_s, {{u"K"_s, key}});
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES (:K, :V)"_s, {{u"K"_s, key}, {u"V"_s, value}});
}

void createOrders(Database &db)
{
    const int orders = bench::scaled(10000);
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM SEVKSTEP"_s);
    db.exec(u"DELETE FROM SEVKSTEPH"_s);
    setParameter(db, u"SEVKYENIKOD"_s, u"A"_s);
    setParameter(db, u"SEVKBEKKOD"_s, u"B"_s);
    setParameter(db, u"SEVKBITKOD"_s, u"*"_s);
    setParameter(db, u"AEKIPCOLNAME1"_s, u"KODU"_s);
    setParameter(db, u"AEKIPCOLNAME2"_s, u"EVRAKNO"_s);
    setParameter(db, u"AEKIPCOLWIDTH2"_s, u"60"_s);
    bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
    for (int a = 0; a < Accounts; ++a)
        accounts.add({u"120.%1"_s.arg(a, 3, 10, QLatin1Char('0')), u"Müşteri Şirketi %1"_s.arg(a)});
    accounts.finish();

    bench::BulkInsert headers(db,
                              u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, EVRAKNO, TARIH, SEVKTAR, EKIPNO, ISLAH, ISSIRANO, ACIL, "
                              "SIPALAN) VALUES"_s,
                              u"(?, 'Alınan', ?, ?, ?, ?, ?, ?, 0, 'H', ?)"_s);
    for (int s = 1; s <= orders; ++s) {
        const int place = s % 20;
        const bool onStage = place < Stages;
        headers.add({double(s), u"120.%1"_s.arg(s % Accounts, 3, 10, QLatin1Char('0')), u"S-%1"_s.arg(s),
                     platform::civilDateTime(QDate(2024, 1, 1).addDays(s % 300)),
                     platform::civilDateTime(QDate(2024, 3, 1).addDays(s % 30)), onStage ? QVariant(double(place + 1)) : QVariant(),
                     onStage ? States.at(s % 3) : States.at(place - Stages), u"P%1"_s.arg(s % 7)});
    }
    headers.finish();

    QList<framework::PanelPlace> places;
    const auto stage = [&](int ekipno, const QString &state) {
        db.exec(u"INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (:N, :A, :I, 'H', 8404992, 16776957)"_s,
                {{u"N"_s, ekipno}, {u"A"_s, u"Aşama %1"_s.arg(ekipno)}, {u"I"_s, state}});
        places << framework::PanelPlace{double(ekipno), QRect(5 + (ekipno % 10) * 60, 5 + (ekipno / 10) * 210, 150, 200)};
    };
    for (int ekipno = 1; ekipno <= Stages; ++ekipno)
        stage(ekipno, QString());
    for (qsizetype i = 0; i < States.size(); ++i)
        stage(Stages + 1 + int(i), States.at(i));
    tx.commit();
    framework::ScreenSets(db, orders::shipmentBoardDescription()).save(u"Genel"_s, places);
}

void boardReload(benchmark::State &state, Workstation &w)
{
    QPointer<orders::TfSevkiyatTakip> board = orders::SevkiyatTakipAc(w.session);
    bench::openBoardSet(state, *board, 20);
    bench::reloadBoard(state, *board, bench::scaled(10000));
    w.failed(state);
    delete board;
}

void bareSelects(benchmark::State &state, Workstation &w)
{
    QPointer<orders::TfSevkiyatTakip> board = orders::SevkiyatTakipAc(w.session);
    bench::openBoardSet(state, *board, 20);
    QStringList shown;
    for (const orders::ShipmentGridColumn &column : std::as_const(board->settings.columns))
        shown << column.field;
    std::vector<framework::SqlStatement> statements;
    for (framework::TVexaEkip5 *panel : board->columnPanels())
        statements.push_back(orders::shipmentColumnStatement({panel->EkipCompNo(), panel->EkipIslah()},
                                                             board->settings.codes, {}, u"SIPNO"_s, shown));
    delete board;
    bench::runBareSelects(state, w.session.DBConn, statements, u"SIPNO"_s, bench::scaled(10000));
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"Reload/BareSelects", bareSelects},
                             {"Reload/Board", boardReload},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowsOnBothBackends(argc, argv, createOrders, registerFor);
}
