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
// - …/BareStatements: the same statements on the raw driver from plain
//   values: the invoiced test, the waybill's fields and row read, a key and
//   the INSERT of the invoice's movement, a key and the INSERT of the
//   invoice, the UPDATE of the lines, the invoice read, the save's checks
//   and number tests, the history row, the lines by difference (500
//   UPDATEs of their totals), the two DELETEs of the counter lines, the
//   deliveries, the UPDATE of the waybill, the lock.

#include "bench/benchmain.h"
#include "bench/rawlines.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/conversion/faturagecis.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/counters/keys.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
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

/// The waybill's header columns the copier reads and the invoice's header
/// takes over.
const QString CopiedHeader = QStringLiteral(
    "KODU,GC,ODEMESEKLI,PKODU,SIPVEREN,SIPNO,SEVKTAR,ACIKLAMA,TAKIPREFNO,ADRESKOD,SEVKADR1,SEVKADR2,SEVKADR3,FISACIK,"
    "YETKIKODU,DEPOKOD,DEPOKODK,FISKONTO,FISKONTO2,FISKONTO3,FISKONTO4,FISKONTO5,SISKONTO,TOPTUTAR,KDVFARK,KDVFARK2,"
    "KDVTOP,GENTOP,FKDV,GENTOPC,DOVKOD,SATISKTUT,ISKYUZDE,ISKTUTAR,ARATUTAR,KDVTOP_1,KDVTOP_2,KKDV,ARATUTAR1,ARATUTAR2,"
    "ARATUTAR3,ARATUTAR4,KDV1,KDV2,KDV3,KDV4,TOPTUTAR1,TOPTUTAR2,TOPTUTAR3,TOPTUTAR4,GENTOP1,GENTOP2,GENTOP3,GENTOP4,"
    "ISKTUTAR1,ISKTUTAR2,ISKTUTAR3,ISKTUTAR4,TAHKDVPAY,TAHKDVPAYDA,TAHKDVTUTAR,TEVKDVPAY,TEVKDVPAYDA,TEVKDVTUTAR");

/// The conversion's statements on the raw driver from plain values: the
/// record lock, then in one transaction the copier's (the invoiced test, the
/// waybill's fields and row, the invoice's key, its account movement with
/// its key, its STKFIS row, the lines moved), the invoice read back, and the
/// waybill's own save (its checks, the number test, the "U" history row, the
/// lines by difference with their totals, the counter lines' DELETEs, the
/// deliveries, the header's UPDATE); the lock released.
void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    WaybillWindow window(s);
    bench::RawConnection raw(db);
    bench::RawHistory history(raw, u"IRSM"_s, s.KullaniciKodu);
    const QStringList copied = CopiedHeader.split(u',');
    const QStringList rest{u"FISTURU"_s, u"TARIH"_s, u"MD"_s,     u"KAPALI"_s, u"KAPALIFAT"_s, u"KAPCREFNO"_s,
                           u"IRSNO"_s,   u"ITARIH"_s, u"EVRAKNO"_s, u"SIPTAR"_s, u"EFATKES"_s,  u"FVADE"_s};
    QStringList invoiceHolders;
    for (const QString &column : copied + rest)
        invoiceHolders << u':' + column;
    const QString invoiceInsert = u"INSERT INTO STKFIS (FISNO,%1,%2) VALUES (:FISNO,%3)"_s.arg(CopiedHeader, rest.join(u','),
                                                                                              invoiceHolders.join(u','));
    const QString movementColumns = u"CREFNO,HTARIH,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,KA,CEVRAK,CACIKLAMA,CVADE,KHKODU,"
                                    "KHREFNO,OZELKOD,OZELKOD2,PRJNO,KASAKOD,MASKOD,MUHKODU,MASMERKOD,MHFISNO,YETKIKODU,CFISNO,"
                                    "FISNO,BREFNO,KREFNO,AKTAR2"_s;
    QStringList headerAssignments{u"FATFISNO = :FATFISNO"_s, u"FATURANO = :FATURANO"_s, u"FTARIH = :FTARIH"_s};
    for (const QString &column : bench::HeaderTotalColumns + QStringList{u"AKTAR"_s, u"AKTAR2"_s, u"TAKIPREFNO"_s})
        headerAssignments << column + u" = :"_s + column;
    const QString headerUpdate = u"UPDATE IRSM SET %1 WHERE (FISNO = :KEY)"_s.arg(headerAssignments.join(u", "_s));
    const QString sessionId = core::workstationSessionId(s);
    const QDateTime day(s.Bugun, QTime(0, 0), QTimeZone::utc());
    const auto parameter = [&](const char *name) {
        raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                    {{u"PARKOD"_s, QString::fromLatin1(name)}});
    };
    for (auto _ : state) {
        bench::pauseTiming(state);
        const double key = storeWaybill(s);
        window.load(s, key);
        // The lines as the save leaves them: completed and totalled.
        window.document.retotal();
        bench::RawLines lines(raw, u"STOKHAR"_s, u"IFISNO"_s, key, window.document.lines, u"COALESCE(REFNOK, 0) = 0"_s);
        SqlParams header;
        for (const QString &column : bench::HeaderTotalColumns + QStringList{u"AKTAR"_s, u"AKTAR2"_s, u"TAKIPREFNO"_s})
            header.append({column, window.document.header.fieldByName(column).value()});
        bench::RawRecordLock lock(raw, u"IRSM"_s, QString::number(key), s.KullaniciKodu, s.Bugun, sessionId);
        bench::resumeTiming(state);
        const SqlParams ofWaybill{{u"KEY"_s, key}}, account{{u"KODU"_s, u"120"_s}};
        lock.take();
        double invoice = 0;
        {
            bench::RawTransaction tx(raw);
            raw.readAll(u"SELECT S.FISNO, F.EVRAKNO FROM STOKHAR S LEFT OUTER JOIN STKFIS F ON F.FISNO = S.FISNO WHERE "
                        "S.IFISNO = :KEY AND S.FISNO > 0 ORDER BY S.FISNO"_s,
                        ofWaybill);
            for (const char *field : {"FISTURU", "KODU"})
                raw.readAll(u"SELECT %1 AS FLD FROM IRSM WHERE (FISNO = :KEY) LIMIT 1"_s.arg(QLatin1String(field)), ofWaybill);
            raw.readAll(u"SELECT EFATKES AS FLD FROM KART WHERE (KODU = :KODU) LIMIT 1"_s, account);
            raw.readAll(u"SELECT FVADE FROM IRSM WHERE FISNO = :KEY"_s, ofWaybill);
            bench::rawDictionary(raw, u"STKFIS"_s);
            SqlParams source;
            raw.run(u"SELECT %1,EVRAKNO,TARIH,FATURANO,SIPTARIH,FVADE FROM IRSM WHERE FISNO = :KEY"_s.arg(CopiedHeader),
                    ofWaybill, [&](const bench::RawRow &row) {
                        for (int c = 0; c < row.columnCount(); ++c)
                            source.append({row.name(c), row.value(c)});
                    });
            const auto of = [&source](const QString &name) {
                for (const platform::SqlParam &p : source)
                    if (p.name == name)
                        return p.value;
                return QVariant();
            };
            invoice = bench::rawKey(raw, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
            raw.readAll(u"SELECT %1 FROM CARIHAR WHERE ((KA = :KA) AND (FISNO = :FISNO))"_s.arg(movementColumns),
                        {{u"KA"_s, u"F"_s}, {u"FISNO"_s, invoice}});
            parameter("MUH_ENT_KONT");
            const QVariant none;
            raw.runPositional(u"INSERT INTO CARIHAR (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s.arg(
                                  movementColumns),
                              {bench::rawKey(raw, u"CREFNO"_s, u"CARIHAR"_s, u"CREFNO"_s), day, u"120"_s, u"B"_s, of(u"GENTOP"_s),
                               of(u"GENTOP"_s), u"TL"_s, u"F"_s, u"F"_s, none, u"(Satış)"_s, of(u"FVADE"_s), none, 0.0, none,
                               none, 0.0, none, none, none, none, 0.0, none, 0.0, invoice, 0.0, 0.0, none});
            SqlParams values{{u"FISNO"_s, invoice}};
            for (const QString &column : copied)
                values.append({column, of(column)});
            values += SqlParams{{u"FISTURU"_s, u"Satış"_s}, {u"TARIH"_s, day},         {u"MD"_s, u"M"_s},
                                {u"KAPALI"_s, u"H"_s},     {u"KAPALIFAT"_s, u"H"_s},  {u"KAPCREFNO"_s, 0.0},
                                {u"IRSNO"_s, of(u"EVRAKNO"_s)}, {u"ITARIH"_s, of(u"TARIH"_s)}, {u"EVRAKNO"_s, none},
                                {u"SIPTAR"_s, none},       {u"EFATKES"_s, none},      {u"FVADE"_s, of(u"FVADE"_s)}};
            raw.run(invoiceInsert, values);
            raw.readAll(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :KEY"_s, ofWaybill);
            raw.run(u"UPDATE STOKHAR SET FISNO = :FISNO WHERE IFISNO = :KEY AND COALESCE(FISNO, 0) = 0"_s,
                    ofWaybill + SqlParams{{u"FISNO"_s, invoice}});
            SqlParams back;
            raw.run(u"SELECT FISNO, EVRAKNO, TARIH FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, invoice}},
                    [&](const bench::RawRow &row) {
                        back = {{u"FATFISNO"_s, row.value(0)}, {u"FATURANO"_s, row.text(1)}, {u"FTARIH"_s, row.value(2)}};
                    });
            // The waybill's own save.
            parameter("MASRAFKDV");
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM KART WHERE (KODU = :KODU)"_s, account);
            bench::rawDictionary(raw, u"DEPO"_s);
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM DEPO WHERE (DEPOKOD = :DEPOKOD)"_s, {{u"DEPOKOD"_s, u"D1"_s}});
            for (int i = 0; i < 2; ++i) {
                raw.run(u"INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) ON CONFLICT (FLAG) DO UPDATE SET FLAGNO = "
                        "NOLAR.FLAGNO"_s,
                        {{u"FLAG"_s, u"EVRAKNO:IRSM"_s}});
                raw.readAll(u"SELECT COUNT(*) AS CNT FROM IRSM WHERE (((EVRAKNO = :EVRAKNO) AND (FISTURU = :FISTURU)) AND "
                            "(NOT (FISNO = :KEY)))"_s,
                            ofWaybill + SqlParams{{u"EVRAKNO"_s, of(u"EVRAKNO"_s)}, {u"FISTURU"_s, Kind}});
            }
            raw.readAll(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISKOD = :FISKOD"_s, {{u"FISKOD"_s, Kind}});
            parameter("IRSHNOTNULL");
            raw.readAll(u"SELECT STOKKOD, SERINOKNT FROM STOK WHERE (STOKKOD IN (:S1))"_s, {{u"S1"_s, u"VIDA"_s}});
            for (const char *name : {"STK_BAKIYE_KONT", "STK_BAKIYE_UYAR", "STK_ASGARI", "STK_DIPFIYAT_KO"})
                parameter(name);
            raw.readAll(u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD IN (:S1) ORDER BY STOKKOD, BIRIM"_s,
                        {{u"S1"_s, u"VIDA"_s}});
            benchmark::DoNotOptimize(raw.scalar(u"SELECT GETDATE() AS BUGUN"_s));
            history.write(u" WHERE (FISNO = :KEY)"_s, ofWaybill, u"U"_s);
            // The copier moved the lines to the invoice, in the document too.
            for (int r = 0; r < lines.size(); ++r)
                lines.change(r, u"FISNO"_s, invoice);
            lines.write();
            parameter("STK_BAKIYE_KONT");
            raw.run(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE IFISNO = :KEY AND "
                    "COALESCE(REFNOK, 0) <> 0)"_s,
                    ofWaybill);
            raw.run(u"DELETE FROM STOKHAR WHERE IFISNO = :KEY AND COALESCE(REFNOK, 0) <> 0"_s, ofWaybill);
            parameter("AFIYATDEGIRS2");
            parameter("SISAKTAR");
            raw.readAll(u"SELECT DISTINCT SIPNO FROM SIPH WHERE SIPHNO IN (SELECT SIPHNO FROM STOKHAR WHERE IFISNO = :KEY AND "
                        "COALESCE(SIPHNO, 0) > 0) ORDER BY SIPNO"_s,
                        ofWaybill);
            const QString ofRequests =
                u"SELECT TALEPNO FROM STOKHAR WHERE COALESCE(IFISNO, 0) = :KEY AND COALESCE(TALEPNO, 0) > 0"_s;
            raw.run(u"UPDATE TALEP SET KARSILANAN = (SELECT COALESCE(SUM(S.MIKTAR * S.BCARPAN), 0) FROM STOKHAR S WHERE "
                    "S.TALEPNO = TALEP.REFNO AND COALESCE(S.REFNOK, 0) = 0) WHERE REFNO IN (%1)"_s.arg(ofRequests),
                    ofWaybill);
            raw.run(u"UPDATE TALEP SET KAPALI = CASE WHEN KARSILANAN + COALESCE(IPTALEDILEN, 0) >= MIKTAR THEN 'E' WHEN "
                    "KARSILANAN + COALESCE(IPTALEDILEN, 0) > 0 AND KARSILANAN + COALESCE(IPTALEDILEN, 0) < MIKTAR THEN "
                    "'K' ELSE 'H' END WHERE REFNO IN (%1)"_s.arg(ofRequests),
                    ofWaybill);
            raw.run(headerUpdate, ofWaybill + back + header);
            tx.commit();
        }
        lock.release();
        if (invoice <= 0) {
            state.SkipWithError("not converted");
            return;
        }
    }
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
