// "Fatura Geçiş" of a stored 500-line sample waybill ("Numune çıkış", which
// becomes a sale), on SQLite and on PostgreSQL as user "99", against the
// statements it runs, bare on the same connection. Each run stores a fresh
// uninvoiced waybill with bare INSERTs and loads it as its form shows it
// (untimed).
//
// - …/FaturaGecis: the checks and the question (answered yes), the record
//   lock, then one transaction: the copier's conversion (the invoiced test,
//   the waybill read, the invoice's key, its STKFIS row, its account
//   movement, the lines moved), the invoice read back, and the waybill's own
//   save with the invoiced lock off (its checks, the completion and re-total
//   of the lines, the number and invoice tests, the "U" history row, the 500
//   lines rewritten, their serials, the counter lines deleted, the delivered orders and
//   requests, the header's UPDATE); the lock released.
// - …/BareStatements: the same statements from plain values: the invoiced
//   test, the waybill's row read, a key, the INSERT of the invoice, a key and
//   the INSERT of its movement, the UPDATE of the lines, the invoice read,
//   the number and invoice tests, the history row, the DELETE and 500
//   INSERTs of the lines, the lines' 500 serial DELETEs, the two DELETEs of the counter lines, the
//   deliveries, the UPDATE of the waybill, the lock.

#include "bench/benchmain.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/conversion/faturagecis.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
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
const QString Kind = u"Numune çıkış"_s;

void createItems(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"_s);
    db.exec(u"INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('120', 'Müşteri', 30)"_s);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV) VALUES ('VIDA', 'Vida', 'ADET', 20)"_s);
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
    tx.commit();
}

/// A new uninvoiced waybill of 500 lines, stored with bare INSERTs; its key.
double storeWaybill(core::Session &s)
{
    Database &db = s.DBConn;
    const QDateTime day(s.Bugun, QTime(0, 0), QTimeZone::utc());
    platform::Transaction tx(db);
    const double key = core::NoAlConn(db, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s);
    db.exec(u"INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, DEPOKOD, FATFISNO, FKDV, FISKONTO, SISKONTO, "
            "ARATUTAR, TOPTUTAR, GENTOP, GENTOPC, DOVKOD, FVADE) VALUES (:FISNO, :FISTURU, 'C', '120', :TARIH, :EVRAKNO, "
            "'D1', 0, 20, 0, 0, 5000, 5000, 6000, 6000, 'TL', :TARIH)"_s,
            {{u"FISNO"_s, key}, {u"FISTURU"_s, Kind}, {u"TARIH"_s, day}, {u"EVRAKNO"_s, u"N-%1"_s.arg(key)}});
    Query line(db, u"INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, IFISNO, FISTURU, GC, KODU, TARIH, STOKKOD, BIRIM, "
                   "BCARPAN, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD, DOVKUR, KDV, DEPOKOD, REFNOK, SIPHNO, TALEPNO, MD, "
                   "KAYNAK, KDVDAH) VALUES (:REFNO, :REFNO, 0, :IFISNO, :FISTURU, 'C', '120', :TARIH, 'VIDA', 'ADET', "
                   "1, 1, 10, 10, 10, 'TL', 1, 20, 'D1', 0, 0, 0, 'M', 'I', 'H')"_s);
    for (int i = 0; i < LineCount; ++i)
        line.bind(u"REFNO"_s, core::NoAlConn(db, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s))
            .bind(u"IFISNO"_s, key)
            .bind(u"FISTURU"_s, Kind)
            .bind(u"TARIH"_s, day)
            .exec();
    tx.commit();
    return key;
}

/// The waybill document and its editor, as the waybill form holds them.
struct WaybillWindow
{
    explicit WaybillWindow(core::Session &s)
        : document(s, invoicing::SlipOpening::waybill(Kind))
        , save(new invoicing::WaybillSave(s, document))
        , editor(s, document, std::unique_ptr<invoicing::DocumentSave>(save))
    {
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        s.slot<core::Formats>().CarDec = 2;
        document.lines.open();
        document.serials.open();
    }

    void load(core::Session &s, double key)
    {
        platform::QueryDataset row(s.DBConn);
        row.setSql(u"SELECT * FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        row.open();
        editor.editor().Data2Temp(row);
        document.loadLines();
    }

    invoicing::StockDocument document;
    invoicing::WaybillSave *save;
    invoicing::SlipEditor editor;
};

void faturaGecis(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    WaybillWindow window(s);
    double key = 0;
    for (auto _ : state) {
        bench::pauseTiming(state);
        key = storeWaybill(s);
        window.load(s, key);
        w.messages->clear();
        w.messages->answer(core::mesajSonucu::Evet);
        bench::resumeTiming(state);
        const double invoice = invoicing::faturaGecis(s, window.document, window.editor.editor(), [&] {
            window.save->lFatFisNoKont = false;
            window.editor.save();
            window.save->lFatFisNoKont = true;
        });
        if (invoice <= 0) {
            state.SkipWithError(("not converted: " + w.messages->lastText().toStdString()).c_str());
            return;
        }
    }
    Query moved(s.DBConn, u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :KEY AND FISNO > 0"_s);
    moved.exec({{u"KEY"_s, key}});
    if (!moved.next() || moved.value(0).toInt() != LineCount)
        state.SkipWithError("the lines were not moved");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    WaybillWindow window(s);
    const QList<core::TableDictionary::Column> columns = core::TableDictionary::read(db, u"STOKHAR"_s).columns();
    const QString sessionId = core::workstationSessionId(s);
    Query insert(db);
    core::InsertSQLAyarlaConn(u"STOKHAR"_s, insert, db);
    Query serialDelete(db, u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = :KEY OR STHARREFNO IN "
                           "(SELECT REFNO FROM STOKHAR WHERE REFNOK = :KEY)"_s);
    const int refno = int(std::find_if(columns.cbegin(), columns.cend(), [](const auto &c) { return c.name == u"REFNO"_s; })
                          - columns.cbegin());
    const QDateTime day(s.Bugun, QTime(0, 0), QTimeZone::utc());
    for (auto _ : state) {
        bench::pauseTiming(state);
        const double key = storeWaybill(s);
        window.load(s, key);
        const platform::Dataset &lines = window.document.lines;
        QList<QVariantList> rows;
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
            QVariantList row;
            for (const core::TableDictionary::Column &column : columns) {
                const platform::Field *field = lines.findField(column.name);
                row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
            }
            rows << row;
        }
        const SqlParams lock{{u"DOSYA"_s, u"IRSM"_s}, {u"XWHERE"_s, QString::number(key)}};
        bench::resumeTiming(state);
        db.exec(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM)"_s,
                lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
        {
            platform::Transaction tx(db);
            const SqlParams ofWaybill{{u"KEY"_s, key}};
            db.scalar(u"SELECT S.FISNO FROM STOKHAR S WHERE S.IFISNO = :KEY AND S.FISNO > 0"_s, ofWaybill);
            Query source(db, u"SELECT * FROM IRSM WHERE FISNO = :KEY"_s);
            source.exec(ofWaybill);
            source.next();
            const double invoice = core::NoAlConn(db, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
            db.exec(u"INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, TARIH, IRSNO, ITARIH, EVRAKNO, MD, KAPALI, KAPALIFAT, "
                    "FVADE, FKDV, ARATUTAR, TOPTUTAR, GENTOP, GENTOPC, DOVKOD, DEPOKOD) VALUES (:FISNO, 'Satış', 'C', "
                    ":KODU, :TARIH, :IRSNO, :ITARIH, '', 'M', 'H', 'H', :FVADE, :FKDV, :ARATUTAR, :TOPTUTAR, :GENTOP, "
                    ":GENTOPC, :DOVKOD, :DEPOKOD)"_s,
                    {{u"FISNO"_s, invoice},
                     {u"KODU"_s, source.value(u"KODU"_s)},
                     {u"TARIH"_s, day},
                     {u"IRSNO"_s, source.value(u"EVRAKNO"_s)},
                     {u"ITARIH"_s, source.value(u"TARIH"_s)},
                     {u"FVADE"_s, source.value(u"FVADE"_s)},
                     {u"FKDV"_s, source.value(u"FKDV"_s)},
                     {u"ARATUTAR"_s, source.value(u"ARATUTAR"_s)},
                     {u"TOPTUTAR"_s, source.value(u"TOPTUTAR"_s)},
                     {u"GENTOP"_s, source.value(u"GENTOP"_s)},
                     {u"GENTOPC"_s, source.value(u"GENTOPC"_s)},
                     {u"DOVKOD"_s, source.value(u"DOVKOD"_s)},
                     {u"DEPOKOD"_s, source.value(u"DEPOKOD"_s)}});
            db.exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, CACIKLAMA) "
                    "VALUES (:CREFNO, :HTARIH, '120', 'B', 6000, 6000, 'TL', 'F', :FISNO, '(Satış)')"_s,
                    {{u"CREFNO"_s, core::NoAlConn(db, u"CREFNO"_s, u"CARIHAR"_s, u"CREFNO"_s)},
                     {u"HTARIH"_s, day},
                     {u"FISNO"_s, invoice}});
            db.exec(u"UPDATE STOKHAR SET FISNO = :FISNO WHERE IFISNO = :KEY"_s, {{u"FISNO"_s, invoice}, {u"KEY"_s, key}});
            Query back(db, u"SELECT FISNO, EVRAKNO, TARIH FROM STKFIS WHERE FISNO = :FISNO"_s);
            back.exec({{u"FISNO"_s, invoice}});
            back.next();
            core::checkDocumentNumberFree(db, u"IRSM"_s, u"EVRAKNO"_s, source.value(u"EVRAKNO"_s).toString(),
                                          {u"FISNO"_s}, platform::SqlCondition::equals(u"FISTURU"_s, Kind), {key});
            db.scalar(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
            core::KayitLoglaConn(s, db, u"IRSM"_s, platform::SqlCondition(u"FISNO = :KEY1"_s, {{u"KEY1"_s, key}}), {},
                                 u"U"_s, 0);
            db.exec(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) = 0"_s, ofWaybill);
            for (const QVariantList &row : std::as_const(rows)) {
                for (int c = 0; c < columns.size(); ++c)
                    insert.bind(columns.at(c).name, columns.at(c).name == u"FISNO"_s ? QVariant(invoice) : row.at(c));
                insert.exec();
            }
            for (const QVariantList &row : std::as_const(rows))
                serialDelete.bind(u"KEY"_s, row.at(refno)).exec();
            db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN "
                    "(SELECT REFNO FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0)"_s,
                    ofWaybill);
            db.exec(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0"_s, ofWaybill);
            documents::SiparisTeslimGuncelle(s, documents::DocumentLink::Waybill, documents::OwnLines::Counted, key);
            documents::TalepKarsilamaGuncelle(s, documents::DocumentLink::Waybill, documents::OwnLines::Counted, key);
            db.exec(u"UPDATE IRSM SET FATFISNO = :FATFISNO, FATURANO = :FATURANO, FTARIH = :FTARIH WHERE FISNO = :KEY"_s,
                    {{u"FATFISNO"_s, invoice},
                     {u"FATURANO"_s, back.value(u"EVRAKNO"_s)},
                     {u"FTARIH"_s, back.value(u"TARIH"_s)},
                     {u"KEY"_s, key}});
            tx.commit();
        }
        db.exec(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
    }
    insert.finish();
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    bench::registerTimed(backend, std::make_shared<Workstation>(db, &messages),
                         {{"FaturaGecis/BareStatements", bareStatements}, {"FaturaGecis/FaturaGecis", faturaGecis}});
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
