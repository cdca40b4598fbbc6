// A stored sales quotation of 500 lines, every tenth a kit of two
// components, saved again on SQLite and on PostgreSQL as user "99",
// against the statements its save runs, bare on the same connection.
//
// - QuotationSave/QuotationEditor: each run puts the quotation into edit
//   (the lock taken, untimed), changes the header's text and one line's
//   (untimed) and saves it as the quotation form does: the checks, the
//   lines completed from the stock cards, the floor prices and the totals,
//   then one transaction with the number test, the "U" history row, the
//   lines, the 100 components regenerated and the header's UPDATE; the lock
//   released and the lines read back.
// - QuotationSave/BareStatements: the same statements from plain lists: the
//   checks' reads (the account, the number, the revisions, the three stocks,
//   the risk, the stock prices), the number test, the history row, the
//   DELETE and 500 INSERTs of the lines, the components' DELETE, the kits'
//   lines and their components read and 100 keys with their INSERTs, the
//   UPDATE, the lock, and the 500 lines read back.

#include "bench/benchmain.h"
#include "bench/workstation.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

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
const QStringList Stocks{u"VIDA"_s, u"SOMUN"_s};

void createItems(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI) "
            "VALUES ('VIDA', 'Vida', 'ADET', 'S', 2, 'TL', 3, 'TL', 1.5), ('SOMUN', 'Somun', 'ADET', 'S', 1, 'TL', 0, 'TL', 1.2), "
            "('KIT', 'Kit', 'ADET', 'P', 0, 'TL', 0, 'TL', 0)"_s);
    db.exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
            "('KIT', 'SOMUN', 2, 0.25)"_s);
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('SOMUN', 'ADET', 1), "
            "('KIT', 'ADET', 1)"_s);
    tx.commit();
}

void useFormats(core::Session &s)
{
    core::Formats &f = s.slot<core::Formats>();
    f.CarDec = 2;
    f.CarDecTeklif = 2;
    f.DovKod1 = u"TL"_s;
    s.DonemBaslangic = QDate(2024, 1, 1);
    s.DonemBitis = QDate(2024, 12, 31);
}

QString stockOf(int line)
{
    return line % 10 == 0 ? u"KIT"_s : Stocks.at(line % 2);
}

/// A sales quotation in memory, its lines filled as the line editor leaves
/// them, and stored once.
struct StoredQuotation
{
    explicit StoredQuotation(core::Session &s)
        : document(s, u"Verilen"_s)
        , editor(s, document)
    {
        useFormats(s);
        platform::Dataset &h = document.teklif;
        h.open();
        document.tekhar.open();
        h.append();
        h.fieldByName(u"KODU"_s).setValue(u"120"_s);
        static int stored = 0;
        h.fieldByName(u"EVRAKNO"_s).setValue(u"B-%1"_s.arg(++stored));
        platform::Dataset &l = document.tekhar;
        for (int i = 1; i <= LineCount; ++i) {
            l.append();
            document.NoChange = true;
            const double price = 10 + i % 7;
            const QList<std::pair<QString, QVariant>> values{
                {u"STOKKOD"_s, stockOf(i)}, {u"BIRIM"_s, u"ADET"_s}, {u"MIKTAR"_s, 2},         {u"FIYAT"_s, price},
                {u"TUTAR"_s, 2 * price},    {u"TUTARTL"_s, 2 * price}, {u"ISKONTO"_s, i % 3}, {u"ACIKLAMA"_s, u"Satır %1"_s.arg(i)}};
            for (const auto &[field, value] : values)
                l.fieldByName(field).setValue(value);
            document.NoChange = false;
            l.post();
        }
        editor.save();
    }

    double key() const { return document.teklif.fieldByName(u"FISNO"_s).asFloat(); }
    QString number() const { return document.teklif.fieldByName(u"EVRAKNO"_s).asString(); }

    quotations::QuotationDocument document;
    quotations::QuotationEditor editor;
};

int change = 0;

void quotationEditor(benchmark::State &state, Workstation &w)
{
    StoredQuotation quotation(w.session);
    platform::Dataset &header = quotation.document.teklif;
    platform::Dataset &lines = quotation.document.tekhar;
    for (auto _ : state) {
        state.PauseTiming();
        header.edit();
        header.fieldByName(u"ACIKLAMA"_s).setValue(u"Kayıt %1"_s.arg(++change));
        quotation.document.NoChange = true;
        lines.first();
        lines.edit();
        lines.fieldByName(u"ACIKLAMA"_s).setValue(u"Düzeltildi %1"_s.arg(change));
        lines.post();
        quotation.document.NoChange = false;
        state.ResumeTiming();
        try {
            quotation.editor.save();
        } catch (const platform::Abort &) {
            state.SkipWithError("the save was refused");
            break;
        }
    }
    if (w.failed(state))
        return;
    Query counted(w.session.DBConn, u"SELECT COUNT(*) FROM TEKHAR WHERE FISNO = :FISNO AND REFNOK <> 0"_s);
    counted.exec({{u"FISNO"_s, quotation.key()}});
    if (!counted.next() || counted.value(0).toInt() != LineCount / 10 * 2)
        state.SkipWithError("the components were not written");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    StoredQuotation quotation(s);
    const double fisNo = quotation.key();
    const QString number = quotation.number();
    const platform::Dataset &lines = quotation.document.tekhar;
    const QList<core::TableDictionary::Column> columns = core::TableDictionary::read(db, u"TEKHAR"_s).columns();
    QList<QVariantList> rows;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        QVariantList row;
        for (const core::TableDictionary::Column &column : columns) {
            const platform::Field *field = lines.findField(column.name);
            row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
        }
        rows << row;
    }
    const QString sessionId = core::workstationSessionId(s);
    const SqlParams lock{{u"DOSYA"_s, u"TEKLIF"_s}, {u"XWHERE"_s, QString::number(fisNo)}};
    const platform::SqlCondition key(u"FISNO = :KEY1"_s, {{u"KEY1"_s, fisNo}});
    const SqlParams ofQuotation{{u"FISNO"_s, fisNo}};
    Query insert(db);
    core::InsertSQLAyarlaConn(u"TEKHAR"_s, insert, db);
    Query stockExists(db, u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    Query stockPrices(db, u"SELECT GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI, ALISKATSAYI2 FROM STOK "
                          "WHERE STOKKOD = :STOKKOD"_s);
    Query packageLines(db, u"SELECT H.REFNO, H.MIKTAR, H.FIYAT, H.TUTAR FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                           "WHERE H.FISNO = :FISNO AND S.STOKTIPI = 'P' ORDER BY H.REFNO"_s);
    Query components(db, u"SELECT P.ALTSTOKKOD, S.BIRIM, P.MIKTAR, P.ORAN FROM STOKPAKET P LEFT OUTER JOIN STOK S ON "
                         "S.STOKKOD = P.ALTSTOKKOD WHERE P.STOKKOD = (SELECT STOKKOD FROM TEKHAR WHERE REFNO = :REFNO) "
                         "ORDER BY P.ALTSTOKKOD"_s);
    Query component(db, u"INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, TUTAR) "
                        "VALUES (:REFNO, :FISNO, :REFNOK, :STOKKOD, :MIKTAR, :BIRIM, 1, :FIYAT, :TUTAR)"_s);
    Query readBack(db, u"SELECT * FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) = 0 ORDER BY SIRANO"_s);
    for (auto _ : state) {
        state.PauseTiming();
        ++change;
        db.exec(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM)"_s,
                lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
        state.ResumeTiming();
        db.scalar(u"SELECT COUNT(*) FROM KART WHERE KODU = '120'"_s);
        core::documentNumberTaken(db, u"TEKLIF"_s, u"EVRAKNO"_s, number, {u"FISNO"_s}, {}, {fisNo});
        db.scalar(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'R' AND EVRAKNO = :EVRAKNO AND FISNO <> :FISNO"_s,
                  ofQuotation + SqlParams{{u"EVRAKNO"_s, number}});
        for (const QString &stock : {u"VIDA"_s, u"SOMUN"_s, u"KIT"_s}) {
            stockExists.exec({{u"STOKKOD"_s, stock}});
            stockExists.next();
            stockExists.finish();
        }
        db.scalar(u"SELECT RISKTEKISLEM, RISKLIMITI FROM KART WHERE KODU = '120'"_s);
        db.scalar(u"SELECT SEHIRDISI FROM KART WHERE KODU = '120'"_s);
        for (const QString &stock : {u"VIDA"_s, u"SOMUN"_s, u"KIT"_s}) {
            stockPrices.exec({{u"STOKKOD"_s, stock}});
            stockPrices.next();
            stockPrices.finish();
        }
        {
            platform::Transaction tx(db);
            core::documentNumberTaken(db, u"TEKLIF"_s, u"EVRAKNO"_s, number, {u"FISNO"_s}, {}, {fisNo});
            core::KayitLoglaConn(s, db, u"TEKLIF"_s, key, {}, u"U"_s, 0);
            db.exec(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) = 0"_s, ofQuotation);
            for (const QVariantList &row : std::as_const(rows)) {
                for (int c = 0; c < columns.size(); ++c)
                    insert.bind(columns.at(c).name, row.at(c));
                insert.exec();
            }
            db.exec(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) <> 0"_s, ofQuotation);
            QList<QVariantList> kits;
            packageLines.exec(ofQuotation);
            while (packageLines.next())
                kits << QVariantList{packageLines.value(0), packageLines.value(1), packageLines.value(2), packageLines.value(3)};
            packageLines.finish();
            for (const QVariantList &kit : std::as_const(kits)) {
                QList<QVariantList> parts;
                components.exec({{u"REFNO"_s, kit.at(0)}});
                while (components.next())
                    parts << QVariantList{components.value(0), components.value(1), components.value(2), components.value(3)};
                components.finish();
                for (const QVariantList &part : std::as_const(parts)) {
                    component.exec({{u"REFNO"_s, core::NoAlConn(db, u"TEKHARREFNO"_s, u"TEKHAR"_s, u"REFNO"_s)},
                                    {u"FISNO"_s, fisNo},
                                    {u"REFNOK"_s, kit.at(0)},
                                    {u"STOKKOD"_s, part.at(0)},
                                    {u"MIKTAR"_s, kit.at(1).toDouble() * part.at(2).toDouble()},
                                    {u"BIRIM"_s, part.at(1)},
                                    {u"FIYAT"_s, kit.at(2).toDouble() * part.at(3).toDouble() / part.at(2).toDouble()},
                                    {u"TUTAR"_s, kit.at(3).toDouble() * part.at(3).toDouble()}});
                }
            }
            db.exec(u"UPDATE TEKLIF SET ACIKLAMA = :ACIKLAMA WHERE FISNO = :KEY1"_s,
                    {{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}, {u"KEY1"_s, fisNo}});
            tx.commit();
        }
        db.exec(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
        QList<QVariantList> stored;
        readBack.exec(ofQuotation);
        while (readBack.next()) {
            QVariantList row;
            for (int c = 0; c < readBack.fieldCount(); ++c)
                row << readBack.value(c);
            stored << row;
        }
        readBack.finish();
        benchmark::DoNotOptimize(stored);
    }
    insert.finish();
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"QuotationSave/BareStatements", bareStatements},
                             {"QuotationSave/QuotationEditor", quotationEditor},
                         });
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
