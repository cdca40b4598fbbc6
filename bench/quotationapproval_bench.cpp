// The approval of a stored sales quotation of 500 lines, every tenth a kit
// of two components, by its preparer P99 (user "99") within his limit, on
// SQLite and on PostgreSQL, against the statements it runs, bare on the
// same connection.
//
// - QuotationApproval/Approve: each run approves the quotation ("Onayla")
//   as its form does: the user's card, the account's figures and the limit,
//   the lock, then one transaction with the quotation's state read, the
//   chain's rows read, its pending row stamped by a conditional UPDATE and
//   checked to be the latest, the follow-up row "BB", the "U" history row,
//   the lines, the 100 components regenerated and the header's UPDATE; the
//   lock released, the lines read back and the chain read again for the
//   buttons. Between runs (untimed) the approval is taken back.
// - QuotationApproval/BareStatements: the same statements from plain lists;
//   between runs the take-back's two rows are inserted.

#include "bench/benchmain.h"
#include "bench/storedquotation.h"
#include "bench/workstation.h"
#include "quotations/approval/quotationapproval.h"

#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/registry/registry.h"
#include "core/users/userpersonnel.h"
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

void createItems(Database &db)
{
    bench::createQuotationItems(db);
    db.exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, DISKONTOMUS) VALUES ('P99', 'Hazırlayan', '99', '5')"_s);
    db.exec(u"DELETE FROM PARL WHERE PARKOD IN ('ISKONTOYETKI', 'TEKONAY')"_s);
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('ISKONTOYETKI', 'E'), ('TEKONAY', 'Onaylanmadı')"_s);
}

/// User "99" is the personnel P99.
void useApprover(core::Session &s)
{
    s.registry().part<core::UserPersonnel>().setReader(
        [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P99"_s}); });
}

void approve(benchmark::State &state, Workstation &w)
{
    useApprover(w.session);
    StoredQuotation quotation(w.session);
    quotations::QuotationApproval approval(
        w.session, quotation.document,
        [&quotation](const std::function<void()> &step) { quotation.editor.saveQuietly(step); });
    bool approved = false;
    for (auto _ : state) {
        bench::pauseTiming(state);
        if (approved && !approval.takeBack(u"Yeniden"_s)) {
            state.SkipWithError("the take-back was refused");
            break;
        }
        bench::resumeTiming(state);
        approved = approval.approve();
        if (!approved) {
            state.SkipWithError("the approval was refused");
            break;
        }
    }
    if (w.failed(state))
        return;
    if (!approval.latest() || approval.latest()->ONAYKOD != u"BB"_s)
        state.SkipWithError("the approval left no pending print");
}

void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    useApprover(s);
    StoredQuotation quotation(s);
    const double fisNo = quotation.key();
    const QString xwhere = u"FISNO=%1"_s.arg(qint64(fisNo));
    const QString sessionId = core::workstationSessionId(s);
    const SqlParams lock{{u"DOSYA"_s, u"TEKLIF"_s}, {u"XWHERE"_s, QString::number(fisNo)}};
    const SqlParams chain{{u"DOSYA"_s, u"TEKLIF"_s}, {u"XWHERE"_s, xwhere}};
    const platform::SqlCondition key(u"FISNO = :KEY1"_s, {{u"KEY1"_s, fisNo}});
    const QString columns = u"SELECT REFNO, ONCEKIREFNO, PKODU, ONAYKOD, ACIKLAMA FROM KAYITONAY "_s;
    Query parameter(db, u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s);
    Query person(db, u"SELECT ADSOYAD, USTYETKILI, DISKONTO, DISKONTOMUS, MAXISKSINIRI, FINANSELEMAN, SEVKENGELONAY "
                     "FROM PERS WHERE PKODU = 'P99'"_s);
    Query row(db, columns + u"WHERE REFNO = :REFNO AND DOSYA = :DOSYA AND XWHERE = :XWHERE"_s);
    Query latest(db, columns + u"WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE ORDER BY REFNO DESC LIMIT 1"_s);
    Query participants(db, u"SELECT DISTINCT PKODU FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE "
                           "AND COALESCE(PKODU, '') <> '' ORDER BY PKODU"_s);
    Query addRow(db, u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, TARIH, PKODU, ONAYKOD, ACIKLAMA) "
                     "VALUES (:REFNO, :ONCEKIREFNO, :DOSYA, :XWHERE, :TARIH, 'P99', :ONAYKOD, :ACIKLAMA)"_s);
    bench::BareQuotationLines lines(db, quotation);
    const auto read = [](Query &q, const SqlParams &params) {
        q.exec(params);
        while (q.next())
            benchmark::DoNotOptimize(q.value(0));
        q.finish();
    };
    const auto add = [&](const QString &code, const QString &note, double continues) {
        const double refno = core::NoAlConn(db, u"KAYITONAYNO"_s, u"KAYITONAY"_s, u"REFNO"_s);
        addRow.exec(chain + SqlParams{{u"REFNO"_s, refno},
                                      {u"ONCEKIREFNO"_s, continues},
                                      {u"TARIH"_s, db.serverNow()},
                                      {u"ONAYKOD"_s, code},
                                      {u"ACIKLAMA"_s, note}});
        return refno;
    };
    const auto pendingRow = [&] {
        return db.scalar(u"SELECT MAX(REFNO) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE"_s, chain).toDouble();
    };
    double pending = pendingRow();
    double before = db.scalar(u"SELECT ONCEKIREFNO FROM KAYITONAY WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, pending}}).toDouble();
    bool approved = false;
    for (auto _ : state) {
        bench::pauseTiming(state);
        if (approved) {
            // The take-back: "V" continuing the approval, "-" again for P99.
            add(u"V"_s, u"Yeniden"_s, pending);
            pending = add(u"-"_s, QString(), before);
            db.exec(u"UPDATE TEKLIF SET ONAYKODU = 'Onaylanmadı' WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}});
        }
        bench::resumeTiming(state);
        read(parameter, {{u"PARKOD"_s, u"ISKONTOYETKI"_s}});
        read(person, {});
        db.scalar(u"SELECT CKP, BISKONTO, DTS, EKISKONTO FROM KART WHERE KODU = '120'"_s);
        db.scalar(u"SELECT ISKORANMUS FROM KARTISK WHERE ALTSINIRMUS <= :ALT AND USTSINIRMUS > :UST "
                  "ORDER BY ALTSINIRMUS, BISKONTO"_s,
                  {{u"ALT"_s, 1000}, {u"UST"_s, 1000}});
        read(parameter, {{u"PARKOD"_s, u"MAXISKONTO"_s}});
        {
            platform::Transaction locking(db);
            db.scalar(u"SELECT KNO FROM YKILIT WHERE DOSYA = 'TEKLIF' AND XWHERE = 'TEKLIF'"_s);
            db.exec(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM)"_s,
                    lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
            locking.commit();
        }
        {
            platform::Transaction tx(db);
            db.scalar(u"SELECT ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}});
            db.scalar(u"SELECT SEVKENGEL FROM KART WHERE KODU = '120'"_s);
            read(row, chain + SqlParams{{u"REFNO"_s, pending}});
            read(row, chain + SqlParams{{u"REFNO"_s, before}});
            read(participants, chain);
            db.exec(u"UPDATE KAYITONAY SET TARIH = :TARIH, PKODU = 'P99', ACIKLAMA = '', ONAYKOD = 'O' "
                    "WHERE REFNO = :REFNO AND COALESCE(ONAYKOD, '') = '-'"_s,
                    {{u"TARIH"_s, db.serverNow()}, {u"REFNO"_s, pending}});
            db.scalar(u"SELECT COUNT(*) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND REFNO > :REFNO"_s,
                      chain + SqlParams{{u"REFNO"_s, pending}});
            add(u"BB"_s, QString(), pending);
            core::KayitLoglaConn(s, db, u"TEKLIF"_s, key, {}, u"U"_s, 0);
            lines.write();
            db.exec(u"UPDATE TEKLIF SET ONAYKODU = 'Onaylandı' WHERE FISNO = :KEY1"_s, {{u"KEY1"_s, fisNo}});
            tx.commit();
        }
        db.exec(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
        lines.readBack();
        read(parameter, {{u"PARKOD"_s, u"ISKONTOYETKI"_s}});
        db.scalar(u"SELECT SEVKENGEL FROM KART WHERE KODU = '120'"_s);
        read(latest, chain);
        read(row, chain + SqlParams{{u"REFNO"_s, pending}});
        read(participants, chain);
        read(person, {});
        approved = true;
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto workstation = std::make_shared<Workstation>(db, &messages);
    bench::registerTimed(backend, workstation,
                         {
                             {"QuotationApproval/BareStatements", bareStatements},
                             {"QuotationApproval/Approve", approve},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepFreedHeap();
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createItems,
        [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); }, bench::FirmContent::Schema);
}
