// A document of 500 lines saved through a master/detail form (Tfmastdet2, its
// header in memory, its lines declared), on SQLite and on PostgreSQL, as
// user "99", who holds every right, against the statements the save runs,
// bare on the same connection.
//
// - SaveLines/Tfmastdet2: the document stands on the entry page with the
//   list tab hidden (as on a form opened on its entry page, so the save
//   leaves the list alone); each run edits it (the lock taken, untimed),
//   changes one header field and one line (untimed) and saves: one
//   transaction with the header's "U" history row, the one-column UPDATE
//   and the lines written by difference, then the lock released.
// - SaveLines/BareStatements: the same statements on the raw driver, the
//   lock taken untimed: one transaction with the "U" history row, the
//   SELECT of the document's stored lines kept in plain lists, the
//   one-column UPDATEs of the changed line and of the header; then the lock
//   released.
//
// The two tables are described in the firm's dictionary as a module's
// system definition would describe them, and made by the schema's own
// statements for those rows.

#include "bench/benchmain.h"
#include "bench/rawsteps.h"
#include "bench/windowbench.h"
#include "bench/workstation.h"
#include "framework/forms/tfmastdet2.h"
#include "core/dictionary/generatedsql.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "schema/dictionarytable.h"
#include "schema/tableddl.h"

#include <QDateTime>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParams;

namespace {

constexpr int LineCount = 500;
constexpr int DocumentNo = 1;
const QString Header = QStringLiteral("BENCHBELGE");
const QString Lines = QStringLiteral("BENCHBELGEH");

struct Column
{
    const char *name;
    const char *tip;
    int boy;
};

const QList<Column> HeaderColumns = {
    {"BELGENO", "I", 4}, {"EVRAKNO", "V", 20}, {"ACIKLAMA", "V", 50}, {"TUTAR", "F", 8}, {"TARIH", "D", 8}};
const QList<Column> LineColumns = {{"BELGENO", "I", 4},  {"SIRANO", "I", 4}, {"STOKKODU", "V", 30}, {"ACIKLAMA", "V", 50},
                                   {"MIKTAR", "F", 8},   {"FIYAT", "F", 8},  {"TUTAR", "F", 8},     {"TARIH", "D", 8}};

/// The dictionary rows of a table keyed by `keys`, and the table (with its
/// history table when `logged`) made from them.
void describe(Database &db, const QString &table, const QList<Column> &columns, const QStringList &keys, bool logged)
{
    db.exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, ADI, LOGDOSYA) VALUES (:DOSYA, :DOSYA, :LOG)"),
            {{QStringLiteral("DOSYA"), table}, {QStringLiteral("LOG"), logged ? QStringLiteral("E") : QStringLiteral("H")}});
    int sira = 0;
    for (const Column &c : columns) {
        const QString name = QLatin1String(c.name);
        // NOTNULL is a reserved word on both servers, so it stands quoted.
        db.exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\", RAPOR, FORM, LISTE) "
                               "VALUES (:DOSYA, :SIRA, :SADI, :SADI, :TIP, :BOY, :NOTNULL, 'E', 'E', 'E')"),
                {{QStringLiteral("DOSYA"), table},
                 {QStringLiteral("SIRA"), ++sira},
                 {QStringLiteral("SADI"), name},
                 {QStringLiteral("TIP"), QLatin1String(c.tip)},
                 {QStringLiteral("BOY"), c.boy},
                 {QStringLiteral("NOTNULL"), keys.contains(name) ? QStringLiteral("E") : QStringLiteral("H")}});
    }
    const QString key = QLatin1String("PK_") + table;
    db.exec(QStringLiteral("INSERT INTO YIND (IKOD, DOSYA, PK, FK, IUNIQUE) VALUES (:IKOD, :DOSYA, 'T', 'T', 'T')"),
            {{QStringLiteral("IKOD"), key}, {QStringLiteral("DOSYA"), table}});
    for (int i = 0; i < keys.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, IORDER, DOSYA) VALUES (:NO, :IKOD, :ALANADI, 'A', :DOSYA)"),
                {{QStringLiteral("NO"), i + 1}, {QStringLiteral("IKOD"), key}, {QStringLiteral("ALANADI"), keys.at(i)},
                 {QStringLiteral("DOSYA"), table}});
    const schema::DictionaryTable described = schema::DictionaryTable::read(db, table);
    for (const QString &statement : schema::TableDdl::statements(described, table, schema::TableRole::Data, db.dialect()))
        db.exec(statement);
    if (logged) {
        for (const QString &statement : schema::TableDdl::statements(described, table + QLatin1String("_LOG"),
                                                                     schema::TableRole::History, db.dialect()))
            db.exec(statement);
    }
}

/// The values of line `sirano` in the order of LineColumns.
QVariantList lineValues(int sirano)
{
    return {DocumentNo,
            sirano,
            QStringLiteral("STK%1").arg(sirano % 97, 5, 10, QLatin1Char('0')),
            QStringLiteral("Şirin ürün ışık %1").arg(sirano),
            double(sirano % 7 + 1),
            12.5 + sirano % 13,
            (sirano % 7 + 1) * (12.5 + sirano % 13),
            QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc())};
}

void createDocument(Database &db)
{
    describe(db, Header, HeaderColumns, {QStringLiteral("BELGENO")}, true);
    describe(db, Lines, LineColumns, {QStringLiteral("BELGENO"), QStringLiteral("SIRANO")}, false);
    db.exec(QStringLiteral("INSERT INTO BENCHBELGE (BELGENO, EVRAKNO, ACIKLAMA, TUTAR) VALUES (:NO, 'E1', 'Belge', 0)"),
            {{QStringLiteral("NO"), DocumentNo}});
    Query insert(db);
    core::InsertSQLAyarlaConn(Lines, insert, db);
    platform::Transaction tx(db);
    for (int sirano = 1; sirano <= LineCount; ++sirano) {
        const QVariantList values = lineValues(sirano);
        for (int c = 0; c < LineColumns.size(); ++c)
            insert.bind(QLatin1String(LineColumns.at(c).name), values.at(c));
        insert.exec();
    }
    tx.commit();
}

/// The document form: its header in memory, its lines declared.
class BenchDocument final : public framework::Tfmastdet2
{
public:
    explicit BenchDocument(core::Session &session)
        : Tfmastdet2(session)
    {
        setObjectName(QStringLiteral("fBenchBelge"));
        setMaster(belge, QStringLiteral("benchbelge"));
        setDetail(satirlar, QStringLiteral("benchbelgeh"), {Lines, {QStringLiteral("BELGENO")}, QStringLiteral("SIRANO")});
    }
    void MasterShow() override
    {
        cTblName = Header;
        cPKey = QStringList{QStringLiteral("BELGENO")};
        Tfmastdet2::MasterShow();
    }

    platform::MemoryDataset belge;
    platform::MemoryDataset satirlar;
};

/// The value the next save writes, another at each one.
int nextChange()
{
    static int saves = 0;
    return ++saves;
}

void checkSaved(benchmark::State &state, Database &db, int change)
{
    const SqlParams key{{QStringLiteral("NO"), DocumentNo}};
    if (db.scalar(QStringLiteral("SELECT ACIKLAMA FROM BENCHBELGE WHERE BELGENO = :NO"), key).toString()
        != QStringLiteral("Düzeltildi %1").arg(change))
        state.SkipWithError("the header was not saved");
    else if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM BENCHBELGEH WHERE BELGENO = :NO"), key).toInt() != LineCount)
        state.SkipWithError("the lines were not saved");
    else if (db.scalar(QStringLiteral("SELECT MIKTAR FROM BENCHBELGEH WHERE BELGENO = :NO AND SIRANO = 1"), key).toInt()
             != change)
        state.SkipWithError("the changed line was not saved");
}

void formSave(benchmark::State &state, Workstation &w)
{
    BenchDocument form(w.session);
    form.MasterShow();
    if (!form.qry().locate(QStringLiteral("BELGENO"), DocumentNo) || !form.SayfaGec(form.TabSheet1, false)
        || form.satirlar.recordCount() != LineCount) {
        state.SkipWithError("the document did not open");
        return;
    }
    form.PageControl1->setTabVisible(0, false);
    int change = 0;
    for (auto _ : state) {
        bench::pauseTiming(state);
        change = nextChange();
        form.btneditClick();
        form.belge.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Düzeltildi %1").arg(change));
        form.satirlar.first();
        form.satirlar.edit();
        form.satirlar.fieldByName(QStringLiteral("MIKTAR")).setValue(change);
        form.satirlar.post();
        bench::resumeTiming(state);
        form.btnpostClick();
        if (w.failed(state))
            return;
    }
    checkSaved(state, w.session.DBConn, change);
}

void bareSave(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    bench::RawConnection raw(s.DBConn);
    bench::RawHistory history(raw, Header, s.KullaniciKodu);
    const QString sessionId = core::workstationSessionId(s);
    const SqlParams lock{{QStringLiteral("DOSYA"), Header}, {QStringLiteral("XWHERE"), QString::number(DocumentNo)}};
    const SqlParams key{{QStringLiteral("KEY1"), DocumentNo}};
    int change = 0;
    for (auto _ : state) {
        bench::pauseTiming(state);
        change = nextChange();
        {
            bench::RawTransaction tx(raw);
            raw.scalar(u"SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :TUMU"_s,
                       {{u"DOSYA"_s, Header}, {u"TUMU"_s, Header}});
            raw.run(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM) "
                    "ON CONFLICT (DOSYA, XWHERE) DO NOTHING"_s,
                    lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
            tx.commit();
        }
        bench::resumeTiming(state);
        {
            bench::RawTransaction tx(raw);
            history.write(u" WHERE (BELGENO = :KEY1)"_s, key, u"U"_s);
            bench::RawRows lines;
            raw.run(u"SELECT * FROM BENCHBELGEH WHERE (BELGENO = :KEY1)"_s, key, [&](const bench::RawRow &row) { lines.add(row); });
            benchmark::DoNotOptimize(lines);
            raw.run(u"UPDATE BENCHBELGEH SET MIKTAR = :MIKTAR WHERE ((BELGENO = :KEY1) AND (SIRANO = :SIRANO))"_s,
                    key + SqlParams{{u"MIKTAR"_s, double(change)}, {u"SIRANO"_s, 1}});
            raw.run(u"UPDATE BENCHBELGE SET ACIKLAMA = :V_ACIKLAMA WHERE (BELGENO = :KEY1)"_s,
                    key + SqlParams{{u"V_ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change)}});
            tx.commit();
        }
        // The lock goes after the commit, as the form releases it.
        raw.run(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
    }
    checkSaved(state, s.DBConn, change);
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    // Each benchmark holds the workstation; they are cleared before the databases go.
    auto workstation = std::make_shared<Workstation>(db, &messages);

    bench::registerTimed(backend, workstation,
                         {
                             {"SaveLines/BareStatements", bareSave},
                             {"SaveLines/Tfmastdet2", formSave},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowsOnBothBackends(argc, argv, createDocument, registerFor);
}
