// The firm's designs written as the design list and the list-design editor
// write them, on SQLite and on PostgreSQL, as user "99", against the same
// statements run bare on the same connection.
//
// - CopyDesign/DesignStore: "Farklı Kaydet" of a 500-row form design
//   (DesignStore::copyDesign): one transaction under the lock of the counter
//   "RAPHARNO", the check that no row of the code holds the new number, the
//   table's dictionary and the design's rows read, each row inserted under a
//   key of its own. The copy is deleted again, untimed.
// - CopyDesign/BareStatements: the lock, the check, the dictionary's and the
//   rows' SELECTs walked, then for each row the counter's statement and one
//   prepared INSERT, in one transaction.
// - SaveLayout/ListDesignEdit: "Kaydet" of a 200-column list layout after
//   one column's caption changed (untimed): the layout built from the
//   table's dictionary, then in one transaction the stored columns deleted
//   and inserted again in the editor's order, each under a new key, and the
//   master updated; the columns read back.
// - SaveLayout/BareStatements: the dictionary's SELECT walked, the same
//   transaction through one prepared INSERT and one UPDATE, the columns'
//   SELECT walked.
//
//     vexa_designs_bench --benchmark_enable_random_interleaving=true

#include "bench/benchmain.h"
#include "bench/workstation.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/designstore.h"
#include "printing/designs/listdesignedit.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParams;

namespace {

constexpr int DesignRows = 500;
constexpr int LayoutColumns = 200;
const QString FormCode = QStringLiteral("F_BENCH");
const QString LayoutCode = QStringLiteral("L_BENCHLISTE");
const QString LayoutTable = QStringLiteral("BENCHLISTE");

const QString LockSql = QStringLiteral("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) "
                                       "ON CONFLICT (FLAG) DO UPDATE SET FLAGNO = NOLAR.FLAGNO");
const QString KeySql = QStringLiteral("UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(RAPHARNO) FROM YRAPHAR "
                                      "WHERE RAPHARNO > COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + 1 "
                                      "WHERE FLAG = :FLAG RETURNING FLAGNO");
const SqlParams Counter{{QStringLiteral("FLAG"), QStringLiteral("RAPHARNO")}};

void insertRow(Database &db, double key, const QString &code, const QString &kind, const QString &sectip,
               const QString &saha, const QString &sadi, int yatay, int dikey, int boy)
{
    db.exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, PRJKOD, RKODU, RAPNO, SECDIZ, SECTIP, SAHA, SADI, DOSYA, "
                           "YATAY, DIKEY, BOY, GETDEC, TIP, XLEFT, XTOP, XHEIGHT, XWIDTH, YCINS, YAZTIP, DEFRAP) "
                           "VALUES (:N, 'Vexadesk8', :RKODU, '01', :SECDIZ, :SECTIP, :SAHA, :SADI, :DOSYA, :YATAY, "
                           ":DIKEY, :BOY, 2, 'V', 5, 2, 66, 0, 'D', 'D', '')"),
            {{QStringLiteral("N"), key},
             {QStringLiteral("RKODU"), code},
             {QStringLiteral("SECDIZ"), kind},
             {QStringLiteral("SECTIP"), sectip},
             {QStringLiteral("SAHA"), saha},
             {QStringLiteral("SADI"), sadi},
             {QStringLiteral("DOSYA"), kind == QLatin1String("F") ? QStringLiteral("CARIHAR") : QString()},
             {QStringLiteral("YATAY"), yatay},
             {QStringLiteral("DIKEY"), dikey},
             {QStringLiteral("BOY"), boy}});
}

/// The 500-row form design, and the 200-column layout of a table the
/// dictionary describes with those columns.
void createDesigns(Database &db)
{
    platform::Transaction tx(db);
    double key = 0;
    insertRow(db, ++key, FormCode, QStringLiteral("F"), QStringLiteral("M"), QString(), QStringLiteral("Tezgah Fişi"), 0,
              0, 0);
    for (int i = 1; i < DesignRows; ++i)
        insertRow(db, ++key, FormCode, QStringLiteral("F"), QString(), QStringLiteral("KODU"),
                  QStringLiteral("Alan %1").arg(i), i / 4 + 1, i % 4 * 20 + 1, 15);
    db.exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, ADI, LOGDOSYA) VALUES (:DOSYA, :DOSYA, 'H')"),
            {{QStringLiteral("DOSYA"), LayoutTable}});
    insertRow(db, ++key, LayoutCode, QStringLiteral("L"), QStringLiteral("M"), QString(), QStringLiteral("Liste"), 0, 0,
              0);
    for (int c = 1; c <= LayoutColumns; ++c) {
        const QString name = QStringLiteral("C%1").arg(c, 3, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\", RAPOR, FORM, LISTE) "
                               "VALUES (:DOSYA, :SIRA, :SADI, :SADI, 'V', 20, 'H', 'E', 'E', 'E')"),
                {{QStringLiteral("DOSYA"), LayoutTable}, {QStringLiteral("SIRA"), c}, {QStringLiteral("SADI"), name}});
        insertRow(db, ++key, LayoutCode, QStringLiteral("L"), QString(), name, QStringLiteral("Sütun %1").arg(c), 0, 0, 80);
    }
    tx.commit();
}

/// Every row of `sql` read into memory, as a copy or an editor reads them.
QList<QVariantList> walk(Database &db, const QString &sql, const SqlParams &params = {})
{
    Query q(db, sql);
    q.bind(params).exec();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList values;
        values.reserve(q.fieldCount());
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.value(i);
        rows << values;
    }
    return rows;
}

int rowsOf(Database &db, const QString &code, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :RKODU AND RAPNO = :RAPNO"),
                     {{QStringLiteral("RKODU"), code}, {QStringLiteral("RAPNO"), number}})
        .toInt();
}

void dropCopy(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM YRAPHAR WHERE RKODU = :RKODU AND RAPNO = '02'"),
            {{QStringLiteral("RKODU"), FormCode}});
}

void storeCopy(benchmark::State &state, Workstation &w)
{
    printing::DesignStore store(w.session);
    for (auto _ : state) {
        store.copyDesign(QStringLiteral("F"), FormCode, QStringLiteral("01"), QStringLiteral("02"));
        state.PauseTiming();
        const int copied = rowsOf(w.session.DBConn, FormCode, QStringLiteral("02"));
        dropCopy(w.session.DBConn);
        state.ResumeTiming();
        if (copied != DesignRows) {
            state.SkipWithError("the design was not copied whole");
            return;
        }
        if (w.failed(state))
            return;
    }
}

void bareCopy(benchmark::State &state, Workstation &w)
{
    Database &db = w.session.DBConn;
    const SqlParams design{{QStringLiteral("SECDIZ"), QStringLiteral("F")},
                           {QStringLiteral("RKODU"), FormCode},
                           {QStringLiteral("RAPNO"), QStringLiteral("01")}};
    Query insert(db);
    core::InsertSQLAyarlaConn(QStringLiteral("YRAPHAR"), insert, db);
    for (auto _ : state) {
        {
            platform::Transaction tx(db);
            db.exec(LockSql, Counter);
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :RKODU AND RAPNO = '02'"),
                          {{QStringLiteral("RKODU"), FormCode}})
                    .toInt()
                > 0) {
                state.SkipWithError("the number is taken");
                return;
            }
            walk(db, QStringLiteral("SELECT SADI, TIP, BOY FROM YSAHA WHERE DOSYA = 'YRAPHAR' ORDER BY SIRA"));
            Query rows(db, QStringLiteral("SELECT * FROM YRAPHAR WHERE SECDIZ = :SECDIZ AND RKODU = :RKODU "
                                          "AND RAPNO = :RAPNO ORDER BY RAPHARNO"));
            rows.bind(design).exec();
            QList<QVariantList> read;
            QStringList names;
            for (int i = 0; i < rows.fieldCount(); ++i)
                names << rows.fieldName(i).toUpper();
            while (rows.next()) {
                QVariantList values;
                for (int i = 0; i < rows.fieldCount(); ++i)
                    values << rows.value(i);
                read << values;
            }
            for (const QVariantList &values : std::as_const(read)) {
                for (int i = 0; i < names.size(); ++i)
                    insert.bind(names.at(i), values.at(i));
                insert.bind(QStringLiteral("RAPHARNO"), db.scalar(KeySql, Counter))
                    .bind(QStringLiteral("RAPNO"), QStringLiteral("02"))
                    .bind(QStringLiteral("DEFRAP"), QString())
                    .exec();
            }
            insert.finish();
            tx.commit();
        }
        state.PauseTiming();
        const int copied = rowsOf(db, FormCode, QStringLiteral("02"));
        dropCopy(db);
        state.ResumeTiming();
        if (copied != DesignRows) {
            state.SkipWithError("the design was not copied whole");
            return;
        }
    }
}

/// The value the next save writes, another at each one.
int nextChange()
{
    static int saves = 0;
    return ++saves;
}

bool savedCaption(Database &db, int change)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :RKODU AND SADI = :SADI"),
                     {{QStringLiteral("RKODU"), LayoutCode}, {QStringLiteral("SADI"), QStringLiteral("Düzeltildi %1").arg(change)}})
               .toInt()
           == 1;
}

void editorSave(benchmark::State &state, Workstation &w)
{
    printing::ListDesignEdit edit(w.session);
    edit.open(LayoutCode, QStringLiteral("01"));
    if (edit.columns().recordCount() != LayoutColumns) {
        state.SkipWithError("the layout did not open");
        return;
    }
    int change = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change = nextChange();
        platform::MemoryDataset &columns = edit.columns();
        columns.first();
        columns.edit();
        columns.fieldByName(QStringLiteral("SADI")).setValue(QStringLiteral("Düzeltildi %1").arg(change));
        columns.post();
        state.ResumeTiming();
        edit.save();
        if (w.failed(state))
            return;
    }
    if (!savedCaption(w.session.DBConn, change) || rowsOf(w.session.DBConn, LayoutCode, QStringLiteral("01")) != LayoutColumns + 1)
        state.SkipWithError("the layout was not saved");
}

void bareSave(benchmark::State &state, Workstation &w)
{
    Database &db = w.session.DBConn;
    const SqlParams layout{{QStringLiteral("RKODU"), LayoutCode}};
    const QString columnsSql = QStringLiteral("SELECT * FROM YRAPHAR WHERE SECDIZ = 'L' AND RKODU = :RKODU AND RAPNO = '01' "
                                              "AND COALESCE(SECTIP, '') <> 'M' ORDER BY RAPHARNO");
    Query probe(db, columnsSql);
    probe.bind(layout).exec();
    QStringList names;
    for (int i = 0; i < probe.fieldCount(); ++i)
        names << probe.fieldName(i).toUpper();
    probe.finish();
    QList<QVariantList> columns = walk(db, columnsSql, layout);
    const double master = db.scalar(QStringLiteral("SELECT RAPHARNO FROM YRAPHAR WHERE RKODU = :RKODU AND SECTIP = 'M'"),
                                    layout)
                              .toDouble();
    const int sadi = names.indexOf(QStringLiteral("SADI"));
    Query insert(db);
    core::InsertSQLAyarlaConn(QStringLiteral("YRAPHAR"), insert, db);
    int change = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change = nextChange();
        columns[0][sadi] = QStringLiteral("Düzeltildi %1").arg(change);
        state.ResumeTiming();
        walk(db, QStringLiteral("SELECT SADI, SACIK, TIP, BOY FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"),
             {{QStringLiteral("DOSYA"), LayoutTable}});
        {
            platform::Transaction tx(db);
            db.exec(LockSql, Counter);
            db.exec(QStringLiteral("DELETE FROM YRAPHAR WHERE SECDIZ = 'L' AND RKODU = :RKODU AND RAPNO = '01' "
                                   "AND COALESCE(SECTIP, '') <> 'M'"),
                    layout);
            for (const QVariantList &values : std::as_const(columns)) {
                for (int i = 0; i < names.size(); ++i)
                    insert.bind(names.at(i), values.at(i));
                insert.bind(QStringLiteral("RAPHARNO"), db.scalar(KeySql, Counter)).exec();
            }
            insert.finish();
            db.exec(QStringLiteral("UPDATE YRAPHAR SET SADI = :SADI, LSIRA = :LSIRA WHERE RAPHARNO = :RAPHARNO"),
                    {{QStringLiteral("SADI"), QStringLiteral("Liste")},
                     {QStringLiteral("LSIRA"), 0},
                     {QStringLiteral("RAPHARNO"), master}});
            tx.commit();
        }
        columns = walk(db, columnsSql, layout);
    }
    if (!savedCaption(db, change) || rowsOf(db, LayoutCode, QStringLiteral("01")) != LayoutColumns + 1)
        state.SkipWithError("the layout was not saved");
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"CopyDesign/BareStatements", bareCopy},
                             {"CopyDesign/DesignStore", storeCopy},
                             {"SaveLayout/BareStatements", bareSave},
                             {"SaveLayout/ListDesignEdit", editorSave},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createDesigns, [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); },
        bench::FirmContent::Schema);
}
