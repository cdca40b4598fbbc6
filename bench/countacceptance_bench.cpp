// A count's acceptance against the statements it stands for, on SQLite and
// on PostgreSQL: a count of 1,000 lines (one stock each, half surpluses,
// half shortages) with 200 counted serials on 100 of them, whose stocks
// hold 200 serials in stock at the depot.
//
// - SayimKabul: the acceptance (the count and its lines read, the count
//   claimed and its lines read again in the transaction, the slip, the
//   carriers and differences with their keys, the cards' shelves, the
//   lines' history and the count's deletion).
// - BareStatements: the same reads and writes on the raw driver, the writes
//   in one transaction, the lines' history rows among them.
//
//     vexa_countacceptance_bench --benchmark_enable_random_interleaving=true
//
// Each run accepts a count restored, untimed, to its first state. The
// set-up checks that the acceptance writes the movements and serials the
// count asks for.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "framework/progress/progress.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/counts/countacceptance.h"
#include "stock/movements/stockmovement.h"

#include <QHash>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int Lines = vexa::bench::scaled(1000);
const int SerialLines = Lines / 10;
constexpr int SerialsPerLine = 2;
const QDateTime CountDate(QDate(2024, 3, 5), QTime());

QString stock(int n)
{
    return u"S%1"_s.arg(n, 6, 10, QLatin1Char('0'));
}

void fill(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, RAFKODU) VALUES"_s, u"(?, ?, 'ADET', '')"_s);
    bench::BulkInsert entries(db, u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH, FISTURU) VALUES"_s,
                              u"(?, ?, 'D1', 'G', 2, 1, ?, 'Alış')"_s);
    bench::BulkInsert serials(db, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES"_s,
                              u"(?, ?, '', 0)"_s);
    for (int n = 1; n <= Lines; ++n) {
        cards.add({stock(n), stock(n)});
        if (n <= SerialLines) {
            entries.add({double(n), stock(n), QDateTime(QDate(2024, 3, 1), QTime())});
            for (int s = 0; s < SerialsPerLine; ++s)
                serials.add({double(n), u"ESKI%1-%2"_s.arg(n).arg(s)});
        }
    }
    cards.finish();
    entries.finish();
    serials.finish();
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

/// The count as it is before each run, and what a run wrote taken away.
void restore(Database &db)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE FISTURU = 'Sayım')"_s);
    db.exec(u"DELETE FROM STOKHAR WHERE FISTURU = 'Sayım'"_s);
    for (const char *table : {"STKFIS", "SAYIM_LOG", "SAYIM_SNO", "SAYIM", "SAYIMM"})
        db.exec(u"DELETE FROM "_s + QLatin1String(table));
    db.exec(u"INSERT INTO SAYIMM (FISNO, DEPOKOD, TARIH) VALUES (1, 'D1', :T)"_s, {{u"T"_s, CountDate}});
    bench::BulkInsert lines(db, u"INSERT INTO SAYIM (REFNO, FISNO, STOKKOD, RAFKODU, DEPOKOD, TARIH, DEPOSAY, DEPOMIK, "
                                "DEPOFARK, BIRIM, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, ACIKLAMA) VALUES"_s,
                            u"(?, 1, ?, 'R1', 'D1', ?, 0, 0, ?, 'ADET', 10, 'TL', 1, ?, ?, '')"_s);
    bench::BulkInsert counted(db, u"INSERT INTO SAYIM_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES"_s,
                              u"(?, ?, 'sayıldı', 0)"_s);
    for (int n = 1; n <= Lines; ++n) {
        const double difference = n % 2 == 0 ? 2 : -1;
        lines.add({double(n), stock(n), CountDate, difference, difference * 10, difference * 10});
        if (n <= SerialLines)
            for (int s = 0; s < SerialsPerLine; ++s)
                counted.add({double(n), u"YENI%1-%2"_s.arg(n).arg(s)});
    }
    lines.finish();
    counted.finish();
    tx.commit();
}

class Yes final : public core::MessageService
{
public:
    int show(const QString &, const QString &, int kind) override
    {
        return kind == int(core::MesajTipi::EvetHayir) ? core::mesajSonucu::Evet : core::mesajSonucu::Tamam;
    }
};

void service(benchmark::State &state, bench::Workstation &workstation)
{
    Yes yes;
    core::setMessageService(&yes);
    framework::Progress progress;
    for (auto _ : state) {
        bench::pauseTiming(state);
        restore(workstation.session.DBConn);
        bench::resumeTiming(state);
        stock::SayimKabul(workstation.session, 1, progress);
    }
    core::setMessageService(nullptr);
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The acceptance's statements on the raw driver: the count and its lines
/// read, then in one transaction the count claimed, its lines read again,
/// the slip and its key, the counted and the stocked serials, the lines'
/// carriers of the serials leaving and entering and their differences
/// written with their keys in one block, several rows to a statement, and
/// their serials the same way, the cards' shelves twenty cards a statement,
/// the stock balance check's parameter, the lines' history rows (their keys
/// in one block, several rows to a statement) and the count's deletion.
class Bare
{
public:
    explicit Bare(core::Session &session)
        : m_session(session)
        , m_raw(session.DBConn)
        , m_history(m_raw, u"SAYIM"_s, session.KullaniciKodu)
    {
    }

    bool run(benchmark::State &)
    {
        const platform::SqlParams count{{u"FISNO"_s, 1.0}};
        const QString header = u"SELECT FISNO, DEPOKOD, TARIH FROM SAYIMM WHERE FISNO = :FISNO"_s;
        const QString linesSql = u"SELECT L.*, S.STOKKOD AS KART, B.BCARPAN AS KARTCARPAN FROM SAYIM L LEFT OUTER JOIN "
                                 "STOK S ON S.STOKKOD = L.STOKKOD LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD AND "
                                 "B.BIRIM = L.BIRIM WHERE L.FISNO = :FISNO ORDER BY L.REFNO"_s;
        QVariant date;
        raw().run(header, count, [&](const bench::RawRow &row) { date = row.value(2); });
        // The lines are read before the transaction for the cards' check,
        // and again once the count is held.
        raw().run(linesSql, count, [](const bench::RawRow &row) { row.readEach(); });
        bench::RawTransaction tx(raw());
        raw().readAll(header, count);
        raw().run(u"DELETE FROM SAYIMM WHERE FISNO = :FISNO"_s, count);
        struct Line
        {
            double refNo, difference, price, amount;
            QString stock, shelf;
        };
        std::vector<Line> lines;
        int refno = -1, difference = -1, price = -1, amount = -1, card = -1, shelf = -1;
        raw().run(linesSql, count, [&](const bench::RawRow &row) {
            if (refno < 0) {
                refno = row.indexOf(u"REFNO"_s);
                difference = row.indexOf(u"DEPOFARK"_s);
                price = row.indexOf(u"FIYAT"_s);
                amount = row.indexOf(u"TUTAR"_s);
                card = row.indexOf(u"KART"_s);
                shelf = row.indexOf(u"RAFKODU"_s);
            }
            row.readEach();
            lines.push_back({row.number(refno), row.number(difference), row.number(price), row.number(amount),
                             row.text(card), row.text(shelf)});
        });
        const double slip = bench::rawKey(raw(), u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
        raw().run(u"INSERT INTO STKFIS (FISNO, FISTURU, TARIH, DEPOKOD, GC, MD, ACIKLAMA, KAPALI, FKDV, TOPTUTAR, SISKONTO, "
                  "FISKONTO, KDVTOP, GENTOP, GENTOPC) VALUES (:FISNO, :FISTURU, :TARIH, :DEPOKOD, 'C', 'M', :ACIKLAMA, 'E', 0, "
                  "0, 0, 0, 0, 0, 0)"_s,
                  {{u"FISNO"_s, slip}, {u"FISTURU"_s, u"Sayım"_s}, {u"TARIH"_s, date}, {u"DEPOKOD"_s, u"D1"_s},
                   {u"ACIKLAMA"_s, u"Sayım"_s}});
        QHash<double, QStringList> counted;
        raw().run(u"SELECT N.STHARREFNO, N.SERINO, N.ACIKLAMA FROM SAYIM_SNO N JOIN SAYIM L ON L.REFNO = N.STHARREFNO "
                  "WHERE L.FISNO = :FISNO ORDER BY N.STHARREFNO, N.SERINO"_s,
                  count, [&](const bench::RawRow &row) { counted[row.number(0)] << row.text(1); });
        QHash<QString, QStringList> inStock;
        raw().run(u"SELECT S.STOKKOD, N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO WHERE "
                  "((S.DEPOKOD = :DEPOKOD) AND (S.STOKKOD IN (SELECT STOKKOD FROM SAYIM WHERE FISNO = :FISNO))) GROUP BY "
                  "S.STOKKOD, N.SERINO HAVING SUM(CASE WHEN S.GC = 'G' THEN 1 ELSE 0 END) - SUM(CASE WHEN S.GC = 'C' THEN 1 "
                  "ELSE 0 END) > 0 ORDER BY S.STOKKOD, N.SERINO"_s,
                  count + platform::SqlParams{{u"DEPOKOD"_s, u"D1"_s}},
                  [&](const bench::RawRow &row) { inStock[row.text(0)] << row.text(1); });
        // The movements gathered line by line, written with their keys in
        // one block, several to a statement, then each card's shelf.
        struct Movement
        {
            const Line *line;
            QString gc;
            double quantity;
            QStringList serials;
        };
        std::vector<Movement> movements;
        QHash<QString, QString> shelves;
        for (const Line &line : lines) {
            if (const QStringList out = inStock.value(line.stock); !out.isEmpty())
                movements.push_back({&line, u"C"_s, 0, out});
            if (const QStringList in = counted.value(line.refNo); !in.isEmpty())
                movements.push_back({&line, u"G"_s, 0, in});
            movements.push_back({&line, line.difference > 0 ? u"G"_s : u"C"_s, line.difference, {}});
            shelves.insert(line.stock, line.shelf);
        }
        const double first = bench::rawKey(raw(), u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s, int(movements.size()));
        bench::RawRowInserts stored(raw(), u"STOKHAR"_s, stock::StockMovement::columns());
        bench::RawRowInserts serials(raw(), u"STOKHAR_SNO"_s, {u"STHARREFNO"_s, u"SERINO"_s, u"ACIKLAMA"_s, u"UREFNO"_s});
        for (std::size_t i = 0; i < movements.size(); ++i) {
            const Movement &movement = movements[i];
            const Line &line = *movement.line;
            const double key = first + double(i);
            stock::StockMovement m;
            m.REFNO = m.SIRANO = key;
            m.FISNO = slip;
            m.FISTURU = u"Sayım"_s;
            m.MD = u"M"_s;
            m.GC = movement.gc;
            m.TARIH = CountDate;
            m.STOKKOD = line.stock;
            m.RAFKODU = line.shelf;
            m.BIRIM = u"ADET"_s;
            m.BCARPAN = 1;
            m.MIKTAR = std::abs(movement.quantity);
            m.FIYAT = m.NETFIYAT = m.NETFIYATD = line.price;
            m.TUTAR = m.TUTARTL = m.NETTUTAR = m.NETTUTARD = std::abs(line.amount);
            m.DOVKOD = u"TL"_s;
            m.DOVKUR = 1;
            m.DEPOKOD = u"D1"_s;
            m.ACIKLAMA = u"Sayım "_s;
            m.HASARLI = u"H"_s;
            QVariantList values;
            for (const platform::SqlParam &param : m.params())
                values << param.value;
            stored.add(values);
            for (const QString &serial : movement.serials)
                serials.add({key, serial, QString(), 0});
        }
        stored.finish();
        serials.finish();
        QMap<QString, QStringList> cardsOfShelf;
        for (auto it = shelves.cbegin(); it != shelves.cend(); ++it)
            cardsOfShelf[it.value()] << it.key();
        constexpr qsizetype CardsPerStatement = 20;
        for (auto it = cardsOfShelf.cbegin(); it != cardsOfShelf.cend(); ++it)
            for (qsizetype from = 0; from < it.value().size(); from += CardsPerStatement) {
                const QStringList cards = it.value().mid(from, CardsPerStatement);
                QVariantList values{it.key()};
                QStringList holders;
                for (const QString &card : cards) {
                    values << card;
                    holders << u"?"_s;
                }
                raw().runPositional(u"UPDATE STOK SET RAFKODU = ? WHERE STOKKOD IN ("_s + holders.join(u", "_s) + u')', values);
            }
        raw().readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                      {{u"PARKOD"_s, u"STK_BAKIYE_KONT"_s}});
        m_history.write(u" WHERE (FISNO = :FISNO)"_s, count, u"R"_s);
        raw().run(u"DELETE FROM SAYIM_SNO WHERE STHARREFNO IN (SELECT REFNO FROM SAYIM WHERE FISNO = :FISNO)"_s, count);
        raw().run(u"DELETE FROM SAYIM WHERE FISNO = :FISNO"_s, count);
        tx.commit();
        return true;
    }

private:
    bench::RawConnection &raw() { return m_raw; }

    core::Session &m_session;
    bench::RawConnection m_raw;
    bench::RawHistory m_history;
};

void bareStatements(benchmark::State &state, bench::Workstation &workstation)
{
    Bare bare(workstation.session);
    for (auto _ : state) {
        bench::pauseTiming(state);
        restore(workstation.session.DBConn);
        bench::resumeTiming(state);
        if (!bare.run(state))
            return;
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// What a run leaves: its movements and their serials, as counts.
QString written(Database &db)
{
    return u"%1 %2 %3"_s.arg(db.scalar(u"SELECT COUNT(*) FROM STOKHAR WHERE FISTURU = 'Sayım'"_s).toInt())
        .arg(db.scalar(u"SELECT COUNT(*) FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO "
                       "WHERE S.FISTURU = 'Sayım'"_s)
                 .toInt())
        .arg(db.scalar(u"SELECT COUNT(*) FROM SAYIM"_s).toInt());
}

void registerFor(const char *backend, Database &db)
{
    auto workstation = std::make_shared<bench::Workstation>(db);
    // The counter rows exist before the first timed run.
    core::NoAl(workstation->session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
    core::NoAl(workstation->session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
    {
        restore(db);
        Yes yes;
        core::setMessageService(&yes);
        framework::Progress progress;
        stock::SayimKabul(workstation->session, 1, progress);
        core::setMessageService(nullptr);
    }
    const QString accepted = written(db);
    const QString expected = u"%1 %2 0"_s.arg(Lines + 2 * SerialLines).arg(4 * SerialLines);
    if (accepted != expected)
        qFatal("%s: the acceptance wrote %s, %s expected", backend, qPrintable(accepted), qPrintable(expected));

    bench::registerTimed(backend, workstation,
                         {{"Accept/BareStatements", bareStatements}, {"Accept/SayimKabul", service}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
