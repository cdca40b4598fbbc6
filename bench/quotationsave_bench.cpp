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
// - QuotationSave/BareStatements: the same statements on the raw driver
//   from plain lists: the checks' reads (the parameters, the account, the
//   number, the revisions, the three stocks, their prices and names, the
//   risk), the number test, the history rows (the header's and its lines'),
//   the lines by difference (their read and the changed line's UPDATE),
//   the components' DELETE, the kits' lines and their components read and
//   100 keys with their INSERTs, the header's UPDATE, the lock, and the 500
//   lines read back.

#include "bench/benchmain.h"
#include "bench/savedagain.h"
#include "bench/storedquotation.h"
#include "bench/workstation.h"

#include "core/locks/workstationsession.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/heappolicy.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::StoredQuotation;
using bench::Workstation;
using platform::Database;
using platform::Query;
using platform::SqlParams;

namespace {

int change = 0;

void quotationEditor(benchmark::State &state, Workstation &w)
{
    StoredQuotation quotation(w.session);
    if (!bench::saveAgain(state, quotation.document.teklif, quotation.document.tekhar, quotation.document.NoChange, change,
                          [&quotation] { quotation.editor.save(); })
        || w.failed(state))
        return;
    Query counted(w.session.DBConn, u"SELECT COUNT(*) FROM TEKHAR WHERE FISNO = :FISNO AND REFNOK <> 0"_s);
    counted.exec({{u"FISNO"_s, quotation.key()}});
    if (!counted.next() || counted.value(0).toInt() != bench::QuotationLines / 10 * 2)
        state.SkipWithError("the components were not written");
}

/// The header's columns the save writes again: the totals and the texts the
/// form leaves.
const QStringList WrittenHeader{
    u"ISKYUZDETOP"_s, u"ISKYUZDE"_s,    u"ARATUTAR"_s,    u"ISKTUTAR"_s,    u"SATISKTUT"_s,   u"KDVTOP"_s,   u"TOPTUTAR"_s,
    u"KKDV"_s,        u"FKDV"_s,        u"KDVTOP_1"_s,    u"KDVTOP_2"_s,    u"GENTOP"_s,      u"GENTOPC"_s,  u"TEVKDVPAY"_s,
    u"TEVKDVPAYDA"_s, u"TEVKDVTUTAR"_s, u"TAHKDVTUTAR"_s, u"GENTOP1"_s,     u"ISKTUTAR1"_s,   u"ARATUTAR1"_s, u"KDV1"_s,
    u"TOPTUTAR1"_s,   u"GENTOP2"_s,     u"ISKTUTAR2"_s,   u"ARATUTAR2"_s,   u"KDV2"_s,        u"TOPTUTAR2"_s, u"GENTOP3"_s,
    u"ISKTUTAR3"_s,   u"ARATUTAR3"_s,   u"KDV3"_s,        u"TOPTUTAR3"_s,   u"GENTOP4"_s,     u"ISKTUTAR4"_s, u"ARATUTAR4"_s,
    u"KDV4"_s,        u"TOPTUTAR4"_s,   u"VAZGECSEBEP"_s, u"RAKIPSATSEBEP"_s, u"RAKIPKOD"_s,  u"KABULTAR"_s, u"KABULEDEN"_s,
    u"BAYIKODU"_s,    u"ESTEKLIFACIK"_s, u"AKTAR"_s,      u"AKTAR2"_s};

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    StoredQuotation quotation(s);
    bench::RawConnection raw(s.DBConn);
    const double fisNo = quotation.key();
    const QString number = quotation.number();
    bench::RawRecordLock lock(raw, u"TEKLIF"_s, QString::number(fisNo), s.KullaniciKodu, s.Bugun, core::workstationSessionId(s));
    bench::RawHistory history(raw, u"TEKLIF"_s, s.KullaniciKodu, {u"TEKHAR"_s, u"TEKHAROP"_s});
    bench::RawQuotationLines lines(raw, quotation);
    const SqlParams key{{u"FISNO"_s, fisNo}}, account{{u"KODU"_s, u"120"_s}};
    QStringList assignments{u"ACIKLAMA = :ACIKLAMA"_s};
    SqlParams header;
    for (const QString &column : WrittenHeader) {
        assignments << column + u" = :"_s + column;
        header.append({column, quotation.document.teklif.fieldByName(column).value()});
    }
    const QString headerUpdate = u"UPDATE TEKLIF SET %1 WHERE (FISNO = :FISNO)"_s.arg(assignments.join(u", "_s));
    const auto numberTest = [&] {
        raw.run(u"INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) ON CONFLICT (FLAG) DO UPDATE SET FLAGNO = NOLAR.FLAGNO"_s,
                {{u"FLAG"_s, u"EVRAKNO:TEKLIF"_s}});
        raw.readAll(u"SELECT COUNT(*) AS CNT FROM TEKLIF WHERE ((EVRAKNO = :EVRAKNO) AND (NOT (FISNO = :FISNO)))"_s,
                    key + SqlParams{{u"EVRAKNO"_s, number}});
    };
    const QStringList stocks{u"VIDA"_s, u"SOMUN"_s, u"KIT"_s};
    for (auto _ : state) {
        bench::pauseTiming(state);
        ++change;
        lines.change(0, u"ACIKLAMA"_s, u"Düzeltildi %1"_s.arg(change));
        lock.take();
        bench::resumeTiming(state);
        for (const char *name : {"ISKONTOYETKI", "MAXISKONTO", "KARTISKFLD", "TEKEVRTEKRAR", "TEKEVRTEKRARREV",
                                 "TEKSTKODNOTNULL", "TEKGIRFIYAT", "STK_DIPFIYAT_KO", "ISKKUMULATIF", "TOPSIPISKFLD"})
            raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                        {{u"PARKOD"_s, QString::fromLatin1(name)}});
        raw.readAll(u"SELECT COUNT(*) AS CNT FROM KART WHERE (KODU = :KODU)"_s, account);
        {
            bench::RawTransaction tx(raw);
            numberTest();
            tx.commit();
        }
        raw.readAll(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'R' AND EVRAKNO = :EVRAKNO AND FISNO <> :FISNO"_s,
                    key + SqlParams{{u"EVRAKNO"_s, number}});
        for (const QString &stock : stocks)
            raw.readAll(u"SELECT COUNT(*) AS CNT FROM STOK WHERE (STOKKOD = :STOKKOD)"_s, {{u"STOKKOD"_s, stock}});
        raw.readAll(u"SELECT SEHIRDISI AS FLD FROM KART WHERE (KODU = :KODU) LIMIT 1"_s, account);
        for (const QString &stock : stocks)
            raw.readAll(u"SELECT GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI, ALISKATSAYI2 FROM STOK WHERE STOKKOD = :STOKKOD"_s,
                        {{u"STOKKOD"_s, stock}});
        for (int i = 0; i < 3; ++i)
            raw.readAll(u"SELECT STOKKOD, CINSI, SGRUP1, USTOKKOD, URETICIKOD, OK2, MARKA, STOKDETAY, UKODU, UBBNO, KSAYFANO, "
                        "DEPOKOD FROM STOK WHERE (STOKKOD IN (:S1,:S2,:S3))"_s,
                        {{u"S1"_s, u"SOMUN"_s}, {u"S2"_s, u"VIDA"_s}, {u"S3"_s, u"KIT"_s}});
        raw.readAll(u"SELECT RISKTEKISLEM AS RISKISLEM, RISKLIMITI FROM KART WHERE KODU = :KODU"_s, account);
        {
            bench::RawTransaction tx(raw);
            numberTest();
            history.write(u" WHERE (FISNO = :FISNO)"_s, key, u"U"_s);
            lines.write();
            raw.run(headerUpdate, key + header + SqlParams{{u"ACIKLAMA"_s, u"Kayıt %1"_s.arg(change)}});
            tx.commit();
        }
        lock.release();
        benchmark::DoNotOptimize(lines.readBack());
    }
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
        argc, argv, bench::createQuotationItems,
        [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); }, bench::FirmContent::Schema);
}
