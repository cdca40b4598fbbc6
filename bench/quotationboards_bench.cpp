// The approval-based quotation board reloading its 20 column panels over
// 10,000 quotations, offscreen, on SQLite and on PostgreSQL, against the
// panels' 20 SELECTs run on the raw driver.
//
// The firm holds 200 accounts (every fifth with its shipping blocked) and
// 10,000 sales quotations, each with an approval chain of two steps: its
// first step "Y" and its latest one, a pending "-" for one of 12 approvers
// or one of the codes "BB", "GB", "FB" and "SB". The board's screen set
// shows 20 stages: the 12 approvers, "BB", "GB", "FB", the two "SB"
// columns (blocked and not) and three of approvers without quotations;
// its grids show the account's title (TEKEKIPCOLNAME "FIRMA"), sorted by
// the quotation's number.
//
// - Reload/Board: EkipAc2, every panel hidden, reloaded (its statement,
//   the rows read into its dataset, its grid and count following, its
//   cursor back on its quotation) and shown again.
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
#include "platform/db/transaction.h"
#include "quotations/boards/approvalboard.h"
#include "quotations/boards/boarddescriptions.h"
#include "quotations/boards/tftekliftakip.h"

#include <QPointer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

constexpr int Accounts = 200;
const QStringList Approvers{u"P01"_s, u"P02"_s, u"P03"_s, u"P04"_s, u"P05"_s, u"P06"_s,
                            u"P07"_s, u"P08"_s, u"P09"_s, u"P10"_s, u"P11"_s, u"P12"_s};
const QStringList Codes{u"BB"_s, u"GB"_s, u"FB"_s, u"SB"_s};

void createQuotations(Database &db)
{
    const int quotations = bench::scaled(10000);
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM TEKSTEP"_s);
    db.exec(u"DELETE FROM PARL WHERE PARKOD = 'TEKEKIPCOLNAME'"_s);
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('TEKEKIPCOLNAME', 'FIRMA')"_s);
    bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA, SEVKENGEL) VALUES"_s, u"(?, ?, ?)"_s);
    for (int a = 0; a < Accounts; ++a)
        accounts.add({u"120.%1"_s.arg(a, 3, 10, QLatin1Char('0')), u"Müşteri Şirketi %1"_s.arg(a), a % 5 == 0 ? u"E"_s : u"H"_s});
    accounts.finish();

    bench::BulkInsert headers(db, u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO, TARIH) VALUES"_s,
                              u"(?, 'Verilen', ?, ?, ?)"_s);
    bench::BulkInsert steps(db, u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD) VALUES"_s,
                            u"(?, ?, 'TEKLIF', ?, ?, ?)"_s);
    int refno = 0;
    for (int f = 1; f <= quotations; ++f) {
        headers.add({double(f), u"120.%1"_s.arg(f % Accounts, 3, 10, QLatin1Char('0')), u"T-%1"_s.arg(f),
                     QDateTime(QDate(2024, 1, 1).addDays(f % 300), QTime(0, 0))});
        const QString xwhere = u"FISNO=%1"_s.arg(f);
        const QString approver = Approvers.at(f % Approvers.size());
        steps.add({double(++refno), 0.0, xwhere, approver, u"Y"_s});
        const int kind = f % 16;
        const bool pending = kind < Approvers.size();
        steps.add({double(++refno), double(refno - 1), xwhere, approver, pending ? u"-"_s : Codes.at(kind - Approvers.size())});
    }
    headers.finish();
    steps.finish();

    // 20 stages: the approvers, three of approvers without quotations, the
    // codes and the order pending for blocked accounts.
    QList<framework::PanelPlace> places;
    const auto stage = [&](int ekipno, const QString &code, const QString &person, const QString &blocked) {
        db.exec(u"INSERT INTO TEKSTEP (EKIPNO, EKIPADI, ONAYKOD, PKODU, SEVKENGEL, DETAY, EKIPRENK, BTNRENK) "
                "VALUES (:N, :A, :K, :P, :S, 'H', 8404992, 16776957)"_s,
                {{u"N"_s, ekipno}, {u"A"_s, u"Aşama %1"_s.arg(ekipno)}, {u"K"_s, code}, {u"P"_s, person}, {u"S"_s, blocked}});
        places << framework::PanelPlace{double(ekipno), QRect(5 + (ekipno % 10) * 60, 5 + (ekipno / 10) * 210, 150, 200)};
    };
    int ekipno = 0;
    for (const QString &approver : Approvers)
        stage(++ekipno, u"-"_s, approver, u"H"_s);
    for (const QString &idle : {u"P13"_s, u"P14"_s, u"P15"_s})
        stage(++ekipno, u"-"_s, idle, u"H"_s);
    for (const QString &code : Codes)
        stage(++ekipno, code, QString(), u"H"_s);
    stage(++ekipno, u"SB"_s, QString(), u"E"_s);
    tx.commit();
    const framework::BoardDescription board = quotations::approvalBoardDescription();
    framework::ScreenSets(db, board).save(u"Genel"_s, places);
}

void boardReload(benchmark::State &state, Workstation &w)
{
    QPointer<quotations::TfTeklifTakip> board = quotations::TeklifTakipAc(w.session);
    bench::openBoardSet(state, *board, 20);
    bench::reloadBoard(state, *board, bench::scaled(10000));
    w.failed(state);
    delete board;
}

void bareSelects(benchmark::State &state, Workstation &w)
{
    QPointer<quotations::TfTeklifTakip> board = quotations::TeklifTakipAc(w.session);
    bench::openBoardSet(state, *board, 20);
    std::vector<framework::SqlStatement> statements;
    for (framework::TVexaEkip5 *panel : board->columnPanels())
        statements.push_back(quotations::approvalColumnStatement(
            {panel->EkipIslah(), panel->EkipTekn1(), panel->EkipDepoKodu() == u"E"_s}, board->cEkipColName, u"FISNO"_s));
    delete board;
    bench::runBareSelects(state, w.session.DBConn, statements, u"FIRMA"_s, bench::scaled(10000));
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
    return bench::runWindowsOnBothBackends(argc, argv, createQuotations, registerFor);
}
