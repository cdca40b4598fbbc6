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
// - …/BareStatements: the same statements from plain lists: (a waybill's
//   number and invoice tests,) the history row, the DELETE and 500 INSERTs
//   of the lines, the serials' 500 DELETEs and INSERTs, the two DELETEs of
//   the counter lines, 500 keys with their counter lines and serials, (the
//   deliveries,) the UPDATE, the lock.

#include "bench/benchmain.h"
#include "bench/savedagain.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/slips/slipsave.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/settings/formats.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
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

void bareStatements(benchmark::State &state, Workstation &w, const Kind &kind)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    StoredDocument stored(s, kind);
    const double fisNo = stored.key();
    const platform::Dataset &lines = stored.document.lines;
    const QList<core::TableDictionary::Column> columns = core::TableDictionary::read(db, u"STOKHAR"_s).columns();
    QList<QVariantList> rows;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        QVariantList row;
        for (const core::TableDictionary::Column &column : columns) {
            const platform::Field *field = lines.findField(column.name);
            row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
        }
        rows << row;
    }
    const int refno = int(std::find_if(columns.cbegin(), columns.cend(), [](const auto &c) { return c.name == u"REFNO"_s; })
                          - columns.cbegin());
    const QString sessionId = core::workstationSessionId(s);
    const QString lockKey = QString::number(fisNo);
    const SqlParams lock{{u"DOSYA"_s, kind.table}, {u"XWHERE"_s, lockKey}};
    const platform::SqlCondition key(u"FISNO = :KEY1"_s, {{u"KEY1"_s, fisNo}});
    const SqlParams link{{u"KEY"_s, fisNo}};
    Query insert(db);
    core::InsertSQLAyarlaConn(u"STOKHAR"_s, insert, db);
    Query serialDelete(db, u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = :KEY OR STHARREFNO IN "
                           "(SELECT REFNO FROM STOKHAR WHERE REFNOK = :KEY)"_s);
    Query serialInsert(db, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) "
                           "VALUES (:STHARREFNO, :SERINO, :ACIKLAMA, :UREFNO)"_s);
    Query counterSerial(db, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (:STHARREFNO, :SERINO)"_s);
    for (auto _ : state) {
        bench::pauseTiming(state);
        ++change;
        db.exec(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM)"_s,
                lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
        bench::resumeTiming(state);
        {
            platform::Transaction tx(db);
            if (kind.waybill) {
                core::checkDocumentNumberFree(db, u"IRSM"_s, u"EVRAKNO"_s, QString(), {u"FISNO"_s},
                                              platform::SqlCondition::equals(u"FISTURU"_s, u"Depo Transfer"_s), {fisNo});
                db.scalar(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}});
            }
            core::KayitLoglaConn(s, db, kind.table, key, {}, u"U"_s, 0);
            db.exec(u"DELETE FROM STOKHAR WHERE %1 = :KEY AND COALESCE(REFNOK, 0) = 0"_s.arg(kind.link), link);
            for (const QVariantList &row : std::as_const(rows)) {
                for (int c = 0; c < columns.size(); ++c)
                    insert.bind(columns.at(c).name, row.at(c));
                insert.exec();
            }
            for (const QVariantList &row : std::as_const(rows))
                serialDelete.bind(u"KEY"_s, row.at(refno)).exec();
            for (int i = 0; i < rows.size(); ++i)
                serialInsert.bind(u"STHARREFNO"_s, rows.at(i).at(refno))
                    .bind(u"SERINO"_s, u"SN-%1"_s.arg(i + 1))
                    .bind(u"ACIKLAMA"_s, QString())
                    .bind(u"UREFNO"_s, 0.0)
                    .exec();
            db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN "
                    "(SELECT REFNO FROM STOKHAR WHERE %1 = :KEY AND COALESCE(REFNOK, 0) <> 0)"_s.arg(kind.link),
                    link);
            db.exec(u"DELETE FROM STOKHAR WHERE %1 = :KEY AND COALESCE(REFNOK, 0) <> 0"_s.arg(kind.link), link);
            for (int i = 0; i < rows.size(); ++i) {
                const double counterKey = core::NoAlConn(db, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
                QVariantList row = rows.at(i);
                for (int c = 0; c < columns.size(); ++c) {
                    const QString &name = columns.at(c).name;
                    insert.bind(name, name == u"REFNO"_s ? QVariant(counterKey) : name == u"REFNOK"_s ? row.at(refno) : row.at(c));
                }
                insert.exec();
                counterSerial.bind(u"STHARREFNO"_s, counterKey).bind(u"SERINO"_s, u"SN-%1"_s.arg(i + 1)).exec();
            }
            if (kind.waybill) {
                documents::SiparisTeslimGuncelle(s, documents::DocumentLink::Waybill, documents::OwnLines::Counted, fisNo);
                documents::TalepKarsilamaGuncelle(s, documents::DocumentLink::Waybill, documents::OwnLines::Counted, fisNo);
            }
            db.exec(u"UPDATE %1 SET ACIKLAMA = :ACIKLAMA WHERE FISNO = :KEY1"_s.arg(kind.table),
                    {{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}, {u"KEY1"_s, fisNo}});
            tx.commit();
        }
        db.exec(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
    }
    insert.finish();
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
