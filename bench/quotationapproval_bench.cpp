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
// - QuotationApproval/BareStatements: the same statements on the raw driver
//   from plain lists; between runs the take-back's two rows are inserted.

#include "bench/benchmain.h"
#include "bench/storedquotation.h"
#include "bench/workstation.h"
#include "quotations/approval/quotationapproval.h"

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

// Seeds what both benchmarks share: the quotation's items, the preparer's personnel row and the
// two approval parameters.
void createItems(Database &db)
{
    bench::createQuotationItems(db);
    db.exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, DISKONTOMUS) VALUES ('P99', 'Hazırlayan', '99', '5')"_s);
    // Cleared first so that each of the two parameters ends up with exactly the row inserted next,
    // whatever the database held before.
    db.exec(u"DELETE FROM PARL WHERE PARKOD IN ('ISKONTOYETKI', 'TEKONAY')"_s);
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('ISKONTOYETKI', 'E'), ('TEKONAY', 'Onaylanmadı')"_s);
}

/// User "99" is the personnel P99.
void useApprover(core::Session &s)
{
    // The reader ignores its session and answers P99 on every call, so the personnel code doesn't
    // come from a lookup of the user. Both benchmarks set it before they build their quotation.
    s.registry().part<core::UserPersonnel>().setReader(
        [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P99"_s}); });
}

// Each pass leaves the quotation approved, and the next pass undoes that with the clock stopped
// before approving again. The first pass has nothing to undo, which is what the flag records.
void approve(benchmark::State &state, Workstation &w)
{
    useApprover(w.session);
    StoredQuotation quotation(w.session);
    // The save callback holds the quotation by reference, so the quotation must outlive the
    // approval. Being declared first, it is destroyed last.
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
            // SkipWithError only marks the run as failed and doesn't leave the loop, hence the
            // explicit break after it.
            state.SkipWithError("the approval was refused");
            break;
        }
    }
    if (w.failed(state))
        return;
    // The loop ends on an approval with no take-back after it, so the newest row of the chain must
    // be the "BB" follow-up.
    if (!approval.latest() || approval.latest()->ONAYKOD != u"BB"_s)
        state.SkipWithError("the approval left no pending print");
}

// Texts, fixed parameters and helpers are prepared before the loop, so the timed part is mainly
// the statements themselves. The chain is tracked by two keys: the pending row's, which moves on
// with each take-back, and that of the row before it, which stays the same.
void bareStatements(benchmark::State &state, Workstation &w)
{
    core::Session &s = w.session;
    Database &db = s.DBConn;
    useApprover(s);
    StoredQuotation quotation(s);
    bench::RawConnection raw(db);
    const double fisNo = quotation.key();
    // The record's condition as text, whole digits only: key 12 gives "FISNO=12". It is bound as a
    // value and compared with the XWHERE column, not spliced into the SQL.
    const QString xwhere = u"FISNO=%1"_s.arg(qint64(fisNo));
    const SqlParams chain{{u"DOSYA"_s, u"TEKLIF"_s}, {u"XWHERE"_s, xwhere}};
    const SqlParams key{{u"FISNO"_s, fisNo}}, account{{u"KODU"_s, u"120"_s}};
    const QString columns = u"SELECT REFNO, ONCEKIREFNO, PKODU, ONAYKOD, ACIKLAMA FROM KAYITONAY "_s;
    const QString row = columns + u"WHERE REFNO = :REFNO AND DOSYA = :DOSYA AND XWHERE = :XWHERE"_s;
    const QString participants = u"SELECT DISTINCT PKODU FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE "
                                 "AND COALESCE(PKODU, '') <> '' ORDER BY PKODU"_s;
    const QString person = u"SELECT ADSOYAD, USTYETKILI, DISKONTO, DISKONTOMUS, MAXISKSINIRI, FINANSELEMAN, SEVKENGELONAY "
                           "FROM PERS WHERE PKODU = :PKODU"_s;
    const SqlParams approver{{u"PKODU"_s, u"P99"_s}};
    bench::RawRecordLock lock(raw, u"TEKLIF"_s, QString::number(fisNo), s.KullaniciKodu, s.Bugun, core::workstationSessionId(s));
    bench::RawHistory history(raw, u"TEKLIF"_s, s.KullaniciKodu, {u"TEKHAR"_s, u"TEKHAROP"_s});
    bench::RawQuotationLines lines(raw, quotation);
    const auto parameter = [&](const QString &name) {
        raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s, {{u"PARKOD"_s, name}});
    };
    // Appends one row to the approval chain and returns its key, so that a later row can continue
    // it. The key is drawn before the INSERT, the time is read from the database by a statement of
    // its own, and an empty note is stored as NULL.
    const auto add = [&](const QString &code, const QString &note, double continues) {
        const double refno = bench::rawKey(raw, u"KAYITONAYNO"_s, u"KAYITONAY"_s, u"REFNO"_s);
        raw.run(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, TARIH, PKODU, ONAYKOD, ACIKLAMA) "
                "VALUES (:REFNO, :ONCEKIREFNO, :DOSYA, :XWHERE, :TARIH, :PKODU, :ONAYKOD, :ACIKLAMA)"_s,
                chain + approver
                    + SqlParams{{u"REFNO"_s, refno},
                                {u"ONCEKIREFNO"_s, continues},
                                {u"TARIH"_s, raw.scalar(u"SELECT GETDATE() AS BUGUN"_s)},
                                {u"ONAYKOD"_s, code},
                                {u"ACIKLAMA"_s, note.isEmpty() ? QVariant() : QVariant(note)}});
        return refno;
    };
    const auto items = [&] {
        raw.readAll(u"SELECT STOKKOD, CINSI, SGRUP1, USTOKKOD, URETICIKOD, OK2, MARKA, STOKDETAY, UKODU, UBBNO, KSAYFANO, "
                    "DEPOKOD FROM STOK WHERE (STOKKOD IN (:S1,:S2,:S3))"_s,
                    {{u"S1"_s, u"SOMUN"_s}, {u"S2"_s, u"VIDA"_s}, {u"S3"_s, u"KIT"_s}});
    };
    const QStringList written{u"VAZGECSEBEP"_s, u"RAKIPSATSEBEP"_s, u"RAKIPKOD"_s, u"KABULTAR"_s, u"KABULEDEN"_s,
                              u"BAYIKODU"_s,    u"ESTEKLIFACIK"_s,  u"AKTAR"_s,    u"AKTAR2"_s};
    QStringList assignments{u"ONAYKODU = :ONAYKODU"_s};
    SqlParams header;
    // One loop builds both the assignments and their bound values, so the two can't drift apart.
    // The values are those the document holds now, so each timed UPDATE writes the same ones back
    // and only ONAYKODU changes.
    for (const QString &column : written) {
        assignments << column + u" = :"_s + column;
        header.append({column, quotation.document.teklif.fieldByName(column).value()});
    }
    const QString headerUpdate = u"UPDATE TEKLIF SET %1 WHERE (FISNO = :FISNO)"_s.arg(assignments.join(u", "_s));
    // Takes the highest key as the pending row, which holds only while nothing has been added
    // after it.
    double pending = raw.number(u"SELECT MAX(REFNO) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE"_s, chain);
    const double before = raw.number(u"SELECT ONCEKIREFNO FROM KAYITONAY WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, pending}});
    bool approved = false;
    for (auto _ : state) {
        bench::pauseTiming(state);
        if (approved) {
            // The take-back: "V" continuing the approval, "-" again for P99.
            add(u"V"_s, u"Yeniden"_s, pending);
            // The "V" row above needs the old pending key, so it is added before this line
            // replaces it. With keys rising by one from pending 2 after row 1: the approval adds
            // "BB" as 3, the take-back adds "V" as 4 continuing 2 and "-" as 5 continuing 1, and 5
            // is the next to approve.
            pending = add(u"-"_s, QString(), before);
            raw.run(u"UPDATE TEKLIF SET ONAYKODU = 'Onaylanmadı' WHERE FISNO = :FISNO"_s, key);
        }
        bench::resumeTiming(state);
        // The user's card, the account's figures and the limit.
        parameter(u"ISKONTOYETKI"_s);
        raw.readAll(person, approver);
        raw.readAll(u"SELECT CKP, BISKONTO, DTS, EKISKONTO FROM KART WHERE KODU = :KODU"_s, account);
        // The lower bound is inclusive and the upper exclusive: 12994 falls in a band starting at
        // 12994, not in one ending there.
        raw.readAll(u"SELECT ISKORANMUS FROM KARTISK WHERE ALTSINIRMUS <= :ALT AND USTSINIRMUS > :UST "
                    "ORDER BY ALTSINIRMUS, BISKONTO"_s,
                    {{u"ALT"_s, 12994.0}, {u"UST"_s, 12994.0}});
        parameter(u"MAXISKONTO"_s);
        // Taken before the transaction opens and released after it has committed, so the lock
        // spans the whole write.
        lock.take();
        {
            bench::RawTransaction tx(raw);
            raw.readAll(u"SELECT ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = :FISNO"_s, key);
            raw.readAll(u"SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"_s, account);
            raw.readAll(row, chain + SqlParams{{u"REFNO"_s, pending}});
            raw.readAll(row, chain + SqlParams{{u"REFNO"_s, before}});
            raw.readAll(participants, chain);
            // Matches only while the row still holds "-". Once stamped "O" it wouldn't match
            // again, which is why every take-back must add a fresh pending row.
            raw.run(u"UPDATE KAYITONAY SET TARIH = :TARIH, PKODU = :PKODU, ACIKLAMA = :ACIKLAMA, ONAYKOD = :ONAYKOD "
                    "WHERE REFNO = :REFNO AND COALESCE(ONAYKOD, '') = :ONCEKI"_s,
                    approver
                        + SqlParams{{u"TARIH"_s, raw.scalar(u"SELECT GETDATE() AS BUGUN"_s)},
                                    {u"ACIKLAMA"_s, QVariant()},
                                    {u"ONAYKOD"_s, u"O"_s},
                                    {u"REFNO"_s, pending},
                                    {u"ONCEKI"_s, u"-"_s}});
            // Has to precede the "BB" row, whose higher key would otherwise be counted as a newer
            // one.
            raw.readAll(u"SELECT COUNT(*) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND REFNO > :REFNO"_s,
                        chain + SqlParams{{u"REFNO"_s, pending}});
            // Continues the row just stamped. Its key isn't kept, since the take-back works from
            // the pending row and its predecessor.
            add(u"BB"_s, QString(), pending);
            history.write(u" WHERE (FISNO = :FISNO)"_s, key, u"U"_s);
            lines.write();
            raw.run(headerUpdate, key + header + SqlParams{{u"ONAYKODU"_s, u"Onaylandı"_s}});
            tx.commit();
        }
        lock.release();
        benchmark::DoNotOptimize(lines.readBack());
        items();
        items();
        // The chain read again for the buttons.
        parameter(u"ISKONTOYETKI"_s);
        parameter(u"ISKONTOYETKI"_s);
        raw.readAll(u"SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"_s, account);
        // The newest row is now "BB"; the next statement reads the stamped row it continues.
        raw.readAll(columns + u"WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE ORDER BY REFNO DESC LIMIT 1"_s, chain);
        raw.readAll(row, chain + SqlParams{{u"REFNO"_s, pending}});
        raw.readAll(participants, chain);
        raw.readAll(person, approver);
        approved = true;
    }
}

// The workstation is shared so that the registered runs can hold it after this function returns.
// The messages are passed by address and must outlive them.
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
    // The messages live in main for the whole call and serve both backends. The lambda adds them
    // to the two arguments the callback receives.
    return bench::runOnBothBackends(
        argc, argv, createItems,
        [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); }, bench::FirmContent::Schema);
}
