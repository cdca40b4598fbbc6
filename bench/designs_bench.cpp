// The firm's designs written as the design list and the list-design editor
// write them, on SQLite and on PostgreSQL, as user "99", against the same
// statements run bare on the same connection.
//
// - CopyDesign/DesignStore: "Farklı Kaydet" of a 500-row form design
//   (DesignStore::copyDesign): one transaction under the lock of the counter
//   "RAPHARNO", the check that no row of the code holds the new number, the
//   table's dictionary and the design's rows read, each row inserted under a
//   key of its own. The copy is deleted again, untimed.
// - CopyDesign/BareStatements: the same statements on the raw driver: the
//   lock, the check, the dictionary's reads, the rows kept in plain lists,
//   then for each row the counter's statement and its INSERT, in one
//   transaction.
// - SaveLayout/ListDesignEdit: "Kaydet" of a 200-column list layout after
//   one column's caption changed (untimed): the layout built from the
//   table's dictionary, then in one transaction the stored columns deleted
//   and inserted again in the editor's order, each under a new key, and the
//   master updated; the columns read back.
// - SaveLayout/BareStatements: the same statements on the raw driver: the
//   layout's checks, the same transaction (the INSERTs and the master's
//   UPDATE the dictionary generates), the columns read back into plain
//   lists.
//
//     vexa_designs_bench --benchmark_enable_random_interleaving=true

#include "bench/benchmain.h"
#include "bench/rawsteps.h"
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
#include <vector>

using namespace vexa;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParam;
using platform::SqlParams;
using namespace Qt::StringLiterals;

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
        bench::pauseTiming(state);
        const int copied = rowsOf(w.session.DBConn, FormCode, QStringLiteral("02"));
        dropCopy(w.session.DBConn);
        bench::resumeTiming(state);
        if (copied != DesignRows) {
            state.SkipWithError("the design was not copied whole");
            return;
        }
        if (w.failed(state))
            return;
    }
}

/// The design's columns in the table's order, as the store reads the rows.
const QString DesignColumns = QStringLiteral(
    "RAPHARNO,PRJKOD,RKODU,RAPNO,SECTIP,SECDIZ,DEFRAP,SADI,LSIRA,TIP,DOSYA,DEF2,SAHA,ACIKLAMA,YATAY,DIKEY,BOY,DOKTIP,TOPLAM,"
    "XLEFT,XTOP,XWIDTH,XHEIGHT,YCINS,GETDEC,YAZTIP,YAZFONTNAME,YAZFONTSIZE,YAZPRNNAME,YAZSATIRARA,RDOSYA,RSAHA,RFILTRE,"
    "SOROPR,SORDEGER1,SORDEGER2,TOPLAMGRUP,KAGITBOYUT,KAGITKAYNAK,ALTBASLIK,YETKIKODU");

/// The copy's statements on the raw driver in one transaction: the
/// counter's lock, the check that the number is free, the table's
/// dictionary and columns, the design's rows kept in plain lists, then each
/// row's key and its INSERT.
void bareCopy(benchmark::State &state, Workstation &w)
{
    Database &db = w.session.DBConn;
    bench::RawConnection raw(db);
    const QStringList columns = DesignColumns.split(u',');
    const QString insert = u"INSERT INTO YRAPHAR (%1) VALUES (:%2)"_s.arg(DesignColumns, columns.join(u",:"_s));
    const qsizetype number = columns.indexOf(u"RAPNO"_s), defaultDesign = columns.indexOf(u"DEFRAP"_s);
    for (auto _ : state) {
        {
            bench::RawTransaction tx(raw);
            raw.run(LockSql, Counter);
            if (raw.number(u"SELECT COUNT(*) FROM YRAPHAR WHERE ((RKODU = :RKODU) AND (RAPNO = :RAPNO))"_s,
                           {{u"RKODU"_s, FormCode}, {u"RAPNO"_s, u"02"_s}})
                > 0) {
                state.SkipWithError("the number is taken");
                return;
            }
            bench::rawDictionary(raw, u"YRAPHAR"_s);
            benchmark::DoNotOptimize(raw.columnsOf(u"YRAPHAR"_s));
            std::vector<QVariantList> rows;
            raw.run(u"SELECT %1 FROM YRAPHAR WHERE (((SECDIZ = :SECDIZ) AND (RKODU = :RKODU)) AND (RAPNO = :RAPNO)) "
                    "ORDER BY RAPHARNO"_s.arg(DesignColumns),
                    {{u"SECDIZ"_s, u"F"_s}, {u"RKODU"_s, FormCode}, {u"RAPNO"_s, u"01"_s}},
                    [&](const bench::RawRow &row) { rows.push_back(row.values()); });
            for (QVariantList &values : rows) {
                values[0] = bench::rawKey(raw, u"RAPHARNO"_s, u"YRAPHAR"_s, u"RAPHARNO"_s);
                values[number] = u"02"_s;
                values[defaultDesign] = QString();
                raw.runPositional(insert, values);
            }
            tx.commit();
        }
        bench::pauseTiming(state);
        const int copied = rowsOf(db, FormCode, QStringLiteral("02"));
        dropCopy(db);
        bench::resumeTiming(state);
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
        bench::pauseTiming(state);
        change = nextChange();
        platform::MemoryDataset &columns = edit.columns();
        columns.first();
        columns.edit();
        columns.fieldByName(QStringLiteral("SADI")).setValue(QStringLiteral("Düzeltildi %1").arg(change));
        columns.post();
        bench::resumeTiming(state);
        edit.save();
        if (w.failed(state))
            return;
    }
    if (!savedCaption(w.session.DBConn, change) || rowsOf(w.session.DBConn, LayoutCode, QStringLiteral("01")) != LayoutColumns + 1)
        state.SkipWithError("the layout was not saved");
}

/// The save's statements on the raw driver: the stored columns read, the
/// layout's checks (the table's column captions and computed columns), then
/// in one transaction the counter's lock, the stored columns deleted, each
/// column inserted in the editor's order under a new key and the master's
/// row updated; the columns read back.
void bareSave(benchmark::State &state, Workstation &w)
{
    Database &db = w.session.DBConn;
    bench::RawConnection raw(db);
    const SqlParams layout{{u"SECDIZ"_s, u"L"_s}, {u"RKODU"_s, LayoutCode}, {u"RAPNO"_s, u"01"_s}};
    const QString stored = u" WHERE ((((SECDIZ = :SECDIZ) AND (RKODU = :RKODU)) AND (RAPNO = :RAPNO)) AND "
                           "(COALESCE(SECTIP, '') <> 'M'))"_s;
    const QString columnsSql = u"SELECT * FROM YRAPHAR"_s + stored + u" ORDER BY RAPHARNO"_s;
    const core::UpdateStatements generated = core::UpdateSQLOlusturConn(u"YRAPHAR"_s, db);
    const auto read = [&] {
        std::vector<SqlParams> rows;
        raw.run(columnsSql, layout, [&](const bench::RawRow &row) {
            SqlParams values;
            for (int c = 0; c < row.columnCount(); ++c)
                values.append({row.name(c), row.value(c)});
            rows.push_back(values);
        });
        return rows;
    };
    std::vector<SqlParams> columns = read();
    SqlParams master;
    raw.run(u"SELECT * FROM YRAPHAR WHERE RKODU = :RKODU AND SECTIP = 'M'"_s, {{u"RKODU"_s, LayoutCode}},
            [&](const bench::RawRow &row) {
                for (int c = 0; c < row.columnCount(); ++c)
                    master.append({row.name(c), row.value(c)});
            });
    for (const SqlParam &p : SqlParams(master))
        master.append({u"OLD_"_s + p.name, p.value});
    const auto set = [](SqlParams &values, const QString &name, const QVariant &value) {
        for (SqlParam &p : values)
            if (p.name == name)
                p.value = value;
    };
    int change = 0;
    for (auto _ : state) {
        bench::pauseTiming(state);
        change = nextChange();
        set(columns[0], u"SADI"_s, u"Düzeltildi %1"_s.arg(change));
        bench::resumeTiming(state);
        raw.readAll(u"SELECT DOSYA, SADI FROM YSAHA WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, LayoutTable}});
        if (raw.tableExists(u"YLISTEHESAP"_s))
            raw.readAll(u"SELECT SAHA, DUZGRID, IFADE FROM YLISTEHESAP"_s);
        {
            bench::RawTransaction tx(raw);
            raw.run(LockSql, Counter);
            raw.run(u"DELETE FROM YRAPHAR"_s + stored, layout);
            for (SqlParams &values : columns) {
                set(values, u"RAPHARNO"_s, bench::rawKey(raw, u"RAPHARNO"_s, u"YRAPHAR"_s, u"RAPHARNO"_s));
                raw.run(generated.insertSql, values);
            }
            set(master, u"SADI"_s, u"Liste"_s);
            raw.run(generated.modifySql, master);
            tx.commit();
        }
        columns = read();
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
