// A stored document of 500 lines moving goods from depot D1 to D2, each
// line with a serial and a counter depot, saved again on SQLite and on
// PostgreSQL as user "99", against the statements its save runs, bare on the
// same connection: a depot transfer slip (SlipSave/…) and a waybill of the
// same goods (WaybillSave/…).
//
// - …/SlipEditor: each run puts the document into edit (the lock taken,
//   untimed), changes the header's text and one line's (untimed) and saves
//   it as its form does: the checks, completion and re-total of the lines,
//   then one transaction with the number test (and a waybill's invoice
//   test), the "U" history row, the lines, their serials, the counter lines
//   deleted and 500 counter lines with their serials written (and a
//   waybill's delivered orders and requests), the header's UPDATE; the lock
//   released.
// - …/BareStatements: the same statements on the raw driver from plain
//   lists: the checks' reads, (a waybill's invoice test,) the history row,
//   the lines by difference, the serials' 500 DELETEs and INSERTs, the two
//   DELETEs of the counter lines, 500 keys with their counter lines and
//   serials, (the slip's account movements read,) the deliveries, the
//   UPDATE, the lock.

#include "bench/benchmain.h"
#include "bench/rawlines.h"
#include "bench/rawsteps.h"
#include "bench/savedagain.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/slips/slipsave.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "core/locks/workstationsession.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <QDateTime>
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

/// What tells the two documents apart in these runs.
struct Kind
{
    const char *name;
    /// The header's table and the lines' column that holds its key.
    QString table;
    QString link;
    bool waybill = false;
};

const Kind Slip{"SlipSave", u"STKFIS"_s, u"FISNO"_s};
const Kind Waybill{"WaybillSave", u"IRSM"_s, u"IFISNO"_s, true};

void createItems(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')"_s);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Şube hesabı')"_s);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Vida', 'ADET')"_s);
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
    tx.commit();
}

std::unique_ptr<invoicing::DocumentSave> saveOf(const Kind &kind, core::Session &s, invoicing::StockDocument &document)
{
    if (kind.waybill)
        return std::make_unique<invoicing::WaybillSave>(s, document);
    return std::make_unique<invoicing::SlipSave>(s, document);
}

/// The document from D1 to D2 in memory, its lines and serials filled as
/// the lines' entry leaves them, and stored once.
struct StoredDocument
{
    StoredDocument(core::Session &s, const Kind &kind)
        : document(s, kind.waybill ? invoicing::SlipOpening::waybill(u"Depo Transfer"_s)
                                   : invoicing::SlipOpening{.code = u"14"_s, .objectCode = u"0048"_s})
        , editor(s, document, saveOf(kind, s, document))
    {
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        document.header.open();
        document.header.append();
        if (kind.waybill)
            document.header.fieldByName(u"KODU"_s).setValue(u"120"_s);
        document.header.fieldByName(u"DEPOKOD"_s).setValue(u"D1"_s);
        document.header.fieldByName(u"DEPOKODK"_s).setValue(u"D2"_s);
        document.lines.open();
        document.serials.open();
        const QDateTime day(s.Bugun, QTime(0, 0), QTimeZone::utc());
        document.NoChange = true;
        for (int i = 1; i <= LineCount; ++i) {
            const double refno = core::NoAl(s, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
            platform::Dataset &l = document.lines;
            l.append();
            const QList<std::pair<QString, QVariant>> values{
                {u"REFNO"_s, refno}, {u"SIRANO"_s, refno},  {u"REFNOK"_s, 0},       {u"STOKKOD"_s, u"VIDA"_s},
                {u"BIRIM"_s, u"ADET"_s}, {u"BCARPAN"_s, 1}, {u"MIKTAR"_s, 1},       {u"FIYAT"_s, 10 + i % 7},
                {u"DOVKOD"_s, u"TL"_s}, {u"DOVKUR"_s, 1},  {u"KDV"_s, 20},          {u"DEPOKODK"_s, u"D2"_s},
                {u"TARIH"_s, day},      {u"ACIKLAMA"_s, u"Satır %1"_s.arg(i)}};
            for (const auto &[field, value] : values)
                l.fieldByName(field).setValue(value);
            if (!kind.waybill)
                l.fieldByName(u"IFISNO"_s).setValue(0);
            l.post();
            document.serials.append();
            document.serials.fieldByName(u"STHARREFNO"_s).setValue(refno);
            document.serials.fieldByName(u"SERINO"_s).setValue(u"SN-%1"_s.arg(i));
            document.serials.post();
        }
        document.NoChange = false;
        editor.save();
    }

    double key() const { return document.header.fieldByName(u"FISNO"_s).asFloat(); }

    invoicing::StockDocument document;
    invoicing::SlipEditor editor;
};

int change = 0;

void documentEditor(benchmark::State &state, Workstation &w, const Kind &kind)
{
    StoredDocument stored(w.session, kind);
    if (!bench::saveAgain(state, stored.document.header, stored.document.lines, stored.document.NoChange, change,
                          [&stored] { stored.editor.save(); })
        || w.failed(state))
        return;
    Query counted(w.session.DBConn, u"SELECT COUNT(*) FROM STOKHAR WHERE %1 = :KEY AND REFNOK <> 0"_s.arg(kind.link));
    counted.exec({{u"KEY"_s, stored.key()}});
    if (!counted.next() || counted.value(0).toInt() != LineCount)
        state.SkipWithError("the counter lines were not written");
}

/// The save's statements on the raw driver, the lock taken untimed: the
/// checks' reads, then in one transaction (a waybill's invoice test,) the
/// "U" history row, the lines by difference (their read and the changed
/// line's UPDATE), their serials replaced, the counter lines deleted and 500
/// keys with their counter lines and serials, (the account movements' read,)
/// the delivered orders (and a waybill's requests), the header's UPDATE;
/// the lock released.
void bareStatements(benchmark::State &state, Workstation &w, const Kind &kind)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    StoredDocument stored(s, kind);
    bench::RawConnection raw(db);
    const double fisNo = stored.key();
    const platform::Dataset &lines = stored.document.lines;
    const core::TableDictionary table = core::TableDictionary::read(db, u"STOKHAR"_s);
    QStringList columns;
    for (const core::TableDictionary::Column &column : table.columns())
        columns << column.name;
    QList<QVariantList> rows;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        QVariantList row;
        for (const QString &column : std::as_const(columns)) {
            const platform::Field *field = lines.findField(column);
            row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
        }
        rows << row;
    }
    const qsizetype refno = columns.indexOf(u"REFNO"_s), refnok = columns.indexOf(u"REFNOK"_s);
    const QString lineInsert = core::UpdateSQLOlusturConn(u"STOKHAR"_s, db).insertSql;
    bench::RawLines own(raw, u"STOKHAR"_s, kind.link, fisNo, lines, u"COALESCE(REFNOK, 0) = 0"_s);
    bench::RawRecordLock lock(raw, kind.table, QString::number(fisNo), s.KullaniciKodu, s.Bugun, core::workstationSessionId(s));
    bench::RawHistory history(raw, kind.table, s.KullaniciKodu);
    const SqlParams link{{u"KEY"_s, fisNo}};
    SqlParams header;
    QStringList assignments{u"ACIKLAMA = :ACIKLAMA"_s};
    for (const QString &column : bench::HeaderTotalColumns + QStringList{u"AKTAR"_s, u"AKTAR2"_s}) {
        assignments << column + u" = :"_s + column;
        header.append({column, stored.document.header.fieldByName(column).value()});
    }
    const QString headerUpdate = u"UPDATE %1 SET %2 WHERE (FISNO = :KEY)"_s.arg(kind.table, assignments.join(u", "_s));
    const auto parameter = [&](const char *name) {
        raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                    {{u"PARKOD"_s, QString::fromLatin1(name)}});
    };
    const auto depots = [&] {
        for (const QString &depot : {u"D1"_s, u"D2"_s})
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM DEPO WHERE (DEPOKOD = :DEPOKOD)"_s, {{u"DEPOKOD"_s, depot}});
    };
    const SqlParams item{{u"S1"_s, u"VIDA"_s}};
    for (auto _ : state) {
        bench::pauseTiming(state);
        ++change;
        own.change(0, u"ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change));
        lock.take();
        bench::resumeTiming(state);
        // The checks.
        if (kind.waybill) {
            raw.readAll(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}});
            parameter("MASRAFKDV");
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM KART WHERE (KODU = :KODU)"_s, {{u"KODU"_s, u"120"_s}});
        } else {
            parameter("MUH_ENT_KONT");
            raw.readAll(u"SELECT EFATKES, EFATSEN FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, u""_s}});
        }
        raw.readAll(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISKOD = :FISKOD"_s, {{u"FISKOD"_s, u"Depo Transfer"_s}});
        depots();
        parameter(kind.waybill ? "IRSHNOTNULL" : "FATHNOTNULL");
        raw.readAll(u"SELECT STOKKOD, SERINOKNT FROM STOK WHERE (STOKKOD IN (:S1))"_s, item);
        for (const char *name : {"STK_BAKIYE_KONT", "STK_BAKIYE_UYAR", "STK_ASGARI", "STK_DIPFIYAT_KO"})
            parameter(name);
        if (kind.waybill)
            raw.readAll(u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD IN (:S1) ORDER BY STOKKOD, BIRIM"_s, item);
        else
            for (int i = 0; i < 2; ++i)
                parameter("MASRAFKDV");
        parameter(kind.waybill ? "AFIYATDEGIRS2" : "AFIYATDEG2");
        parameter("SISAKTAR");
        {
            bench::RawTransaction tx(raw);
            if (kind.waybill)
                raw.readAll(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}});
            history.write(u" WHERE (FISNO = :FISNO)"_s, {{u"FISNO"_s, fisNo}}, u"U"_s);
            own.write();
            for (int i = 0; i < rows.size(); ++i) {
                const QVariant line = rows.at(i).at(refno);
                raw.runPositional(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = ? OR STHARREFNO IN (SELECT REFNO FROM STOKHAR "
                                  "WHERE REFNOK = ?)"_s,
                                  {line, line});
                raw.run(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO, SIRANO) VALUES (:STHARREFNO, :SERINO, "
                        ":ACIKLAMA, :UREFNO, :SIRANO)"_s,
                        {{u"STHARREFNO"_s, line}, {u"SERINO"_s, u"SN-%1"_s.arg(i + 1)}, {u"ACIKLAMA"_s, QString()},
                         {u"UREFNO"_s, 0.0}, {u"SIRANO"_s, 1.0}});
            }
            parameter("STK_BAKIYE_KONT");
            raw.run(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE %1 = :KEY AND "
                    "COALESCE(REFNOK, 0) <> 0)"_s.arg(kind.link),
                    link);
            raw.run(u"DELETE FROM STOKHAR WHERE %1 = :KEY AND COALESCE(REFNOK, 0) <> 0"_s.arg(kind.link), link);
            for (int i = 0; i < rows.size(); ++i) {
                const double counterKey = bench::rawKey(raw, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
                QVariantList row = rows.at(i);
                row[refnok] = row.at(refno);
                row[refno] = counterKey;
                SqlParams values;
                for (qsizetype c = 0; c < columns.size(); ++c)
                    values.append({columns.at(c), row.at(c)});
                raw.run(lineInsert, values);
                raw.run(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (:STHARREFNO, :SERINO)"_s,
                        {{u"STHARREFNO"_s, counterKey}, {u"SERINO"_s, u"SN-%1"_s.arg(i + 1)}});
            }
            if (kind.waybill) {
                raw.readAll(u"SELECT DISTINCT SIPNO FROM SIPH WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE IFISNO = :KEY "
                            "AND COALESCE(SIPHNO, 0) > 0) ORDER BY SIPNO"_s,
                            link);
                const QString ofRequests =
                    u"SELECT TALEPNO FROM STOKHAR WHERE COALESCE(IFISNO, 0) = :KEY AND COALESCE(TALEPNO, 0) > 0"_s;
                raw.run(u"UPDATE TALEP SET KARSILANAN = (SELECT COALESCE(SUM(S.MIKTAR * S.BCARPAN), 0) FROM STOKHAR S WHERE "
                        "S.TALEPNO = TALEP.REFNO AND COALESCE(S.REFNOK, 0) = 0) WHERE REFNO IN (%1)"_s.arg(ofRequests),
                        link);
                raw.run(u"UPDATE TALEP SET KAPALI = CASE WHEN KARSILANAN + COALESCE(IPTALEDILEN, 0) >= MIKTAR THEN 'E' WHEN "
                        "KARSILANAN + COALESCE(IPTALEDILEN, 0) > 0 AND KARSILANAN + COALESCE(IPTALEDILEN, 0) < MIKTAR THEN "
                        "'K' ELSE 'H' END WHERE REFNO IN (%1)"_s.arg(ofRequests),
                        link);
            } else {
                parameter("MUH_ENT_KONT");
                raw.readAll(u"SELECT CREFNO,HTARIH,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,KA,CEVRAK,CACIKLAMA,CVADE,KHKODU,"
                            "KHREFNO,OZELKOD,OZELKOD2,PRJNO,KASAKOD,MASKOD,MUHKODU,MASMERKOD,MHFISNO,YETKIKODU,CFISNO,FISNO,"
                            "BREFNO,KREFNO,AKTAR2 FROM CARIHAR WHERE ((KA = :KA) AND (FISNO = :FISNO))"_s,
                            {{u"KA"_s, u"F"_s}, {u"FISNO"_s, fisNo}});
                raw.readAll(u"SELECT DISTINCT SIPNO FROM SIPH WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE FISNO = :KEY "
                            "AND COALESCE(SIPHNO, 0) > 0 AND COALESCE(IFISNO, 0) = 0) ORDER BY SIPNO"_s,
                            link);
            }
            raw.run(headerUpdate, link + header + SqlParams{{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}});
            tx.commit();
        }
        lock.release();
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    using Run = void (*)(benchmark::State &, Workstation &, const Kind &);
    const auto saving = [workstation](Run run, const Kind &kind) {
        return [workstation, run, &kind](benchmark::State &state) { run(state, *workstation, kind); };
    };
    for (const Kind *kind : {&Slip, &Waybill}) {
        const std::string name = kind->name;
        bench::registerTimed(backend, {
                                          {name + "/BareStatements", saving(bareStatements, *kind)},
                                          {name + "/SlipEditor", saving(documentEditor, *kind)},
                                      });
    }
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createItems, [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); },
        bench::FirmContent::Schema);
}
