// A count's acceptance against the statements it stands for, on SQLite and
// on PostgreSQL: a count of 10,000 lines (one stock each, half surpluses,
// half shortages) with 2,000 counted serials on 1,000 of them, whose stocks
// hold 2,000 serials in stock at the depot.
//
// - SayimKabul: the acceptance (the count and its lines read, the count
//   claimed and its lines read again in the transaction, the slip, the
//   carriers and differences with their keys, the cards' shelves, the
//   lines' history and the count's deletion).
// - BareStatements: the same reads and writes as statements prepared once,
//   bound by position, the writes in one transaction; the history copy
//   through the same routine.
//
//     vexa_countacceptance_bench --benchmark_enable_random_interleaving=true
//
// Each run accepts a count restored, untimed, to its first state. The
// set-up checks that both variants write the same movements and serials.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "framework/progress/progress.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/counts/countacceptance.h"
#include "stock/movements/stockmovement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int Lines = vexa::bench::scaled(10000);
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
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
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

/// The acceptance's statements, prepared once and bound by position.
class Bare
{
public:
    explicit Bare(core::Session &session) : m_session(session), m_db(session.DBConn)
    {
        prepare(m_header, u"SELECT FISNO, DEPOKOD, TARIH FROM SAYIMM WHERE FISNO = ?"_s);
        prepare(m_lines, u"SELECT L.REFNO, L.STOKKOD, S.STOKKOD AS KART, L.RAFKODU, L.DEPOFARK, L.BIRIM, B.BCARPAN, "
                         "L.FIYAT, L.DOVKOD, L.DOVKUR, L.TUTAR, L.TUTARTL, L.KALITEKOD, L.RENKKOD, L.LOTNO, "
                         "L.KONTEYNO, L.OZELKOD, L.ACIKLAMA FROM SAYIM L "
                         "LEFT OUTER JOIN STOK S ON S.STOKKOD = L.STOKKOD "
                         "LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD AND B.BIRIM = L.BIRIM "
                         "WHERE L.FISNO = ? ORDER BY L.REFNO"_s);
        prepare(m_counted, u"SELECT N.STHARREFNO, N.SERINO, N.ACIKLAMA FROM SAYIM_SNO N JOIN SAYIM L ON L.REFNO = "
                           "N.STHARREFNO WHERE L.FISNO = ? ORDER BY N.STHARREFNO, N.SERINO"_s);
        prepare(m_inStock, u"SELECT S.STOKKOD, N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO "
                           "WHERE S.DEPOKOD = ? AND S.STOKKOD IN (SELECT STOKKOD FROM SAYIM WHERE FISNO = ?) "
                           "GROUP BY S.STOKKOD, N.SERINO HAVING SUM(CASE WHEN S.GC = 'G' THEN 1 ELSE 0 END) "
                           "- SUM(CASE WHEN S.GC = 'C' THEN 1 ELSE 0 END) > 0 ORDER BY S.STOKKOD, N.SERINO"_s);
        prepare(m_key, u"UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(REFNO) FROM STOKHAR WHERE REFNO > "
                       "COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + 1 WHERE FLAG = 'SHREFNO' RETURNING FLAGNO"_s);
        prepare(m_slip, u"INSERT INTO STKFIS (FISNO, FISTURU, TARIH, DEPOKOD, GC, MD, ACIKLAMA, KAPALI, FKDV, TOPTUTAR, "
                        "SISKONTO, FISKONTO, KDVTOP, GENTOP, GENTOPC) VALUES (?, 'Sayım', ?, 'D1', 'C', 'M', 'Sayım', "
                        "'E', 0, 0, 0, 0, 0, 0, 0)"_s);
        QStringList holders;
        for (qsizetype i = 0; i < stock::StockMovement::columns().size(); ++i)
            holders << u"?"_s;
        prepare(m_movement, u"INSERT INTO STOKHAR ("_s + stock::StockMovement::columnList() + u") VALUES ("_s
                                + holders.join(u", "_s) + u')');
        prepare(m_serial, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (?, ?, ?, 0)"_s);
        prepare(m_shelf, u"UPDATE STOK SET RAFKODU = ? WHERE STOKKOD = ?"_s);
        prepare(m_removeSerials, u"DELETE FROM SAYIM_SNO WHERE STHARREFNO IN (SELECT REFNO FROM SAYIM WHERE FISNO = ?)"_s);
        prepare(m_removeLines, u"DELETE FROM SAYIM WHERE FISNO = ?"_s);
        prepare(m_removeHeader, u"DELETE FROM SAYIMM WHERE FISNO = ?"_s);
    }

    bool run(benchmark::State &state)
    {
        if (!exec(state, m_header, {1.0}) || !m_header.next())
            return false;
        const QVariant date = m_header.value(2);
        m_header.finish();
        // The lines are read before the transaction for the cards' check,
        // and again once the count is held.
        if (!exec(state, m_lines, {1.0}))
            return false;
        while (m_lines.next())
            m_lines.value(2);
        m_lines.finish();
        Transaction tx(m_db);
        if (!exec(state, m_removeHeader, {1.0}))
            return false;
        if (!exec(state, m_lines, {1.0}))
            return false;
        struct Line
        {
            double refNo, difference, price, amount;
            QString stock, shelf;
        };
        QList<Line> lines;
        while (m_lines.next())
            lines.append({m_lines.value(0).toDouble(), m_lines.value(4).toDouble(), m_lines.value(7).toDouble(),
                          m_lines.value(10).toDouble(), m_lines.value(2).toString(), m_lines.value(3).toString()});
        m_lines.finish();
        if (!exec(state, m_counted, {1.0}))
            return false;
        QHash<double, QStringList> counted;
        while (m_counted.next())
            counted[m_counted.value(0).toDouble()] << m_counted.value(1).toString();
        m_counted.finish();
        if (!exec(state, m_inStock, {u"D1"_s, 1.0}))
            return false;
        QHash<QString, QStringList> inStock;
        while (m_inStock.next())
            inStock[m_inStock.value(0).toString()] << m_inStock.value(1).toString();
        m_inStock.finish();

        const double slip = core::NoAl(m_session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
        if (!exec(state, m_slip, {slip, date}))
            return false;
        const auto movement = [&](const Line &line, const QString &gc, double quantity, double &refNo) -> bool {
            if (!exec(state, m_key, {}) || !m_key.next())
                return false;
            refNo = m_key.value(0).toDouble();
            m_key.finish();
            stock::StockMovement m;
            m.REFNO = m.SIRANO = refNo;
            m.FISNO = slip;
            m.FISTURU = u"Sayım"_s;
            m.MD = u"M"_s;
            m.GC = gc;
            m.TARIH = CountDate;
            m.STOKKOD = line.stock;
            m.RAFKODU = line.shelf;
            m.BIRIM = u"ADET"_s;
            m.BCARPAN = 1;
            m.MIKTAR = std::abs(quantity);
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
            return exec(state, m_movement, values);
        };
        const auto carrier = [&](const Line &line, const QString &gc, const QStringList &serials) -> bool {
            if (serials.isEmpty())
                return true;
            double refNo = 0;
            if (!movement(line, gc, 0, refNo))
                return false;
            for (const QString &serial : serials)
                if (!exec(state, m_serial, {refNo, serial, QString()}))
                    return false;
            return true;
        };
        for (const Line &line : std::as_const(lines)) {
            double refNo = 0;
            if (!carrier(line, u"C"_s, inStock.value(line.stock)) || !carrier(line, u"G"_s, counted.value(line.refNo))
                || !movement(line, line.difference > 0 ? u"G"_s : u"C"_s, line.difference, refNo)
                || !exec(state, m_shelf, {line.shelf, line.stock}))
                return false;
        }
        core::KayitLogla(m_session, u"SAYIM"_s, platform::SqlCondition::equals(u"FISNO"_s, 1.0), {}, u"R"_s, 0);
        for (QSqlQuery *remove : {&m_removeSerials, &m_removeLines})
            if (!exec(state, *remove, {1.0}))
                return false;
        tx.commit();
        return true;
    }

private:
    void prepare(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(m_db.handle());
        if (!q.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    static bool exec(benchmark::State &state, QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (q.exec())
            return true;
        state.SkipWithError(q.lastError().text().toUtf8().constData());
        return false;
    }

    core::Session &m_session;
    Database &m_db;
    QSqlQuery m_header, m_lines, m_counted, m_inStock, m_key, m_slip, m_movement, m_serial, m_shelf;
    QSqlQuery m_removeSerials, m_removeLines, m_removeHeader;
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
