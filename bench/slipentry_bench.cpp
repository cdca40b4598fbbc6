// The entry page of a stored sales invoice of 1,000 lines, on SQLite and on
// PostgreSQL, as user "99": what the slip's document reads when the page
// shows it, against the same SELECTs run bare.
//
// - SlipEntry/StockDocument: the invoice's own lines (STOKHAR by FISNO,
//   REFNOK 0, in SIRANO order) into the line dataset, the serials of every
//   line (one prepared SELECT of STOKHAR_SNO per line) into the serial
//   memory and the names of the lines' 100 items into the item dataset.
// - SlipEntry/BareSelects: the same statements on the raw driver, their
//   values kept in plain lists.
//
// Every tenth line has two serials.

#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace vexa;
using bench::Workstation;
using platform::Database;
using platform::Query;

namespace {

constexpr int LineCount = 1000;
constexpr int ItemCount = 100;
constexpr double InvoiceNo = 1;

QString itemCode(int i)
{
    return QStringLiteral("STK%1").arg(i % ItemCount, 5, 10, QLatin1Char('0'));
}

void createInvoice(Database &db)
{
    platform::Transaction tx(db);
    Query item(db, QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, MARKA, BIRIM) VALUES (:K, :C, 'Marka', 'ADET')"));
    for (int i = 0; i < ItemCount; ++i)
        item.bind(QStringLiteral("K"), itemCode(i)).bind(QStringLiteral("C"), QStringLiteral("Şirin ürün %1").arg(i)).exec();
    db.exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, EVRAKNO) VALUES (:NO, 'Satış', 'C', '120', 'S-1')"),
            {{QStringLiteral("NO"), InvoiceNo}});
    Query line(db, QStringLiteral("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, SIRANO, FISTURU, GC, STOKKOD, ACIKLAMA, BIRIM, "
                                  "BCARPAN, MIKTAR, FIYAT, TUTAR, DOVKOD, KDV, TARIH) VALUES (:R, 0, :F, :R, 'Satış', 'C', "
                                  ":K, :A, 'ADET', 1, :M, :P, :T, 'TL', 20, :D)"));
    Query serial(db, QStringLiteral("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, '', 0)"));
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc());
    for (int r = 1; r <= LineCount; ++r) {
        const double quantity = r % 7 + 1;
        const double price = 12.5 + r % 13;
        line.bind(QStringLiteral("R"), double(r))
            .bind(QStringLiteral("F"), InvoiceNo)
            .bind(QStringLiteral("K"), itemCode(r))
            .bind(QStringLiteral("A"), QStringLiteral("Satır %1").arg(r))
            .bind(QStringLiteral("M"), quantity)
            .bind(QStringLiteral("P"), price)
            .bind(QStringLiteral("T"), quantity * price)
            .bind(QStringLiteral("D"), day)
            .exec();
        if (r % 10 == 0)
            for (int s = 1; s <= 2; ++s)
                serial.bind(QStringLiteral("R"), double(r)).bind(QStringLiteral("S"), QStringLiteral("SN%1-%2").arg(r).arg(s)).exec();
    }
    tx.commit();
}

void documentEntry(benchmark::State &state, Workstation &w)
{
    invoicing::StockDocument doc(w.session, {.code = QStringLiteral("04"), .objectCode = QStringLiteral("0050")});
    doc.header.open();
    doc.header.append();
    doc.header.fieldByName(QStringLiteral("FISNO")).setValue(InvoiceNo);
    doc.header.post();
    for (auto _ : state)
        doc.loadLines();
    if (doc.lines.recordCount() != LineCount || doc.serials.recordCount() != LineCount / 10 * 2
        || doc.items.recordCount() != ItemCount)
        state.SkipWithError("the invoice was not read whole");
    w.failed(state);
}

/// The page's statements on the raw driver: the header's lookups (the
/// currencies, the account and its address, the salesperson, the account's
/// systems, the invoice's return slip), the invoice's lines kept in plain
/// lists, the serials of each line (one prepared SELECT a line), the names
/// of the lines' items and the header's depots.
void bareSelects(benchmark::State &state, Workstation &w)
{
    bench::RawConnection raw(w.session.DBConn);
    bench::RawRows lines, serials, items;
    for (auto _ : state) {
        lines = {};
        serials = {};
        items = {};
        QVariantList codes;
        QSet<QString> seen;
        std::vector<double> keys;
        int refno = -1, stokkod = -1;
        const QVariant none;
        raw.readAll(QStringLiteral("SELECT DOVKOD, DOVADI FROM DOVIZ"));
        raw.readAll(QStringLiteral("SELECT * FROM KART WHERE KODU = :KODU"), {{QStringLiteral("KODU"), none}});
        raw.readAll(QStringLiteral("SELECT * FROM KARTADRES WHERE KODU = :KODU AND ADRESKOD = :ADRESKOD"),
                    {{QStringLiteral("KODU"), none}, {QStringLiteral("ADRESKOD"), none}});
        raw.readAll(QStringLiteral("SELECT * FROM PERS WHERE PKODU = :PKODU"), {{QStringLiteral("PKODU"), none}});
        raw.readAll(QStringLiteral("SELECT KODU, SISNO, SERINO, SERINO2 FROM TEKNIKT_VIEW WHERE KODU = :KODU"),
                    {{QStringLiteral("KODU"), none}});
        raw.readAll(QStringLiteral("SELECT A.*, (SELECT T.MOD FROM TEKNIKT T WHERE T.SISNO = A.SISNO) AS MOD FROM ARZ A "
                                   "WHERE A.FATREFNO = :FATREFNO ORDER BY A.AFIS LIMIT 1"),
                    {{QStringLiteral("FATREFNO"), InvoiceNo}});
        raw.run(QStringLiteral("SELECT * FROM STOKHAR WHERE ((FISNO = :KEY1) AND (COALESCE(REFNOK, 0) = 0)) ORDER BY SIRANO"),
                {{QStringLiteral("KEY1"), InvoiceNo}}, [&](const bench::RawRow &row) {
                    if (refno < 0) {
                        refno = row.indexOf(QStringLiteral("REFNO"));
                        stokkod = row.indexOf(QStringLiteral("STOKKOD"));
                    }
                    lines.add(row);
                    keys.push_back(row.number(refno));
                    const QString code = row.text(stokkod);
                    if (!seen.contains(code)) {
                        seen.insert(code);
                        codes << code;
                    }
                });
        for (const double key : keys)
            raw.run(QStringLiteral("SELECT STHARREFNO, SERINO, ACIKLAMA, UREFNO FROM STOKHAR_SNO WHERE STHARREFNO = :KEY "
                                   "ORDER BY COALESCE(SIRANO, 0), SERINO"),
                    {{QStringLiteral("KEY"), key}}, [&](const bench::RawRow &row) { serials.add(row); });
        const platform::SqlCondition ofLines = platform::SqlCondition::in(QStringLiteral("STOKKOD"), codes);
        raw.run(QStringLiteral("SELECT STOKKOD, CINSI, MARKA, UKODU, UALTKODU, USTOKKOD, AKUGUC, AKUADET, KAPASITE, UBBNO, "
                               "ACIKLAMA2, OK1, OK2, OK3, OK4 FROM STOK")
                    + ofLines.where() + QStringLiteral(" ORDER BY STOKKOD"),
                ofLines.params(), [&](const bench::RawRow &row) { items.add(row); });
        raw.readAll(QStringLiteral("SELECT DEPOKOD, DEPOADI FROM DEPO WHERE DEPOKOD = :DEPOKOD OR DEPOKOD = :DEPOKODK"),
                    {{QStringLiteral("DEPOKOD"), QStringLiteral("")}, {QStringLiteral("DEPOKODK"), none}});
    }
    if (lines.size() != LineCount || serials.size() != LineCount / 10 * 2 || items.size() != ItemCount)
        state.SkipWithError("the invoice was not read whole");
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"SlipEntry/BareSelects", bareSelects},
                             {"SlipEntry/StockDocument", documentEntry},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createInvoice, [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); },
        bench::FirmContent::Schema);
}
