/*
 * Reads and extends the approval chain of one document in the table KAYITONAY. The reading methods
 * filter by the chain's DOSYA and XWHERE. A user's step goes through take(), which checks the
 * stored row, claims it and then hands over to followStamp() or takeBack(); both append their rows
 * through KayitOnayEkle(). The order inside take() matters, because the test for later rows proves
 * something only once the row is claimed. Keys come from a counter, so the row appended last
 * becomes the latest and decides what can be done next.
 */
#include "documents/approvals/approvalchain.h"

#include "documents/approvals/approvalsteps.h"

#include "core/connection/connection.h"
#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::documents {

namespace {

// rowOf reads these columns by name, so a column it needs has to be added here as well.
const QString Columns = u"SELECT REFNO, ONCEKIREFNO, PKODU, ONAYKOD, ACIKLAMA FROM KAYITONAY "_s;

// The two codes are trimmed here, which lets the callers compare them directly with the step
// codes. The note keeps its spaces.
ApprovalRow rowOf(const platform::Query &q)
{
    return {q.number(u"REFNO"_s), q.number(u"ONCEKIREFNO"_s), q.text(u"PKODU"_s).trimmed(), q.text(u"ONAYKOD"_s).trimmed(),
            q.text(u"ACIKLAMA"_s)};
}

/// The code a stamped step leaves in its row.
QString stampedCode(ApprovalAction action, const ApprovalActor &actor)
{
    // An approval by a finance user leaves "F" instead of "O". takeBack() relies on that
    // difference to know which pending row to put back. A take-back stamps nothing, so it has no
    // code.
    switch (action) {
    case ApprovalAction::Approve:
        return actor.finance ? steps::FinanceApproved : steps::Approved;
    case ApprovalAction::Reject:
        return steps::Rejected;
    case ApprovalAction::Printed:
        return steps::Printed;
    case ApprovalAction::Sent:
        return steps::Sent;
    case ApprovalAction::Order:
        return steps::Ordered;
    case ApprovalAction::TakeBack:
        break;
    }
    return {};
}

} // namespace

// The session is kept by reference and must outlive the chain. Nothing is read from the database
// yet.
ApprovalChain::ApprovalChain(core::Session &session, const QString &dosya, const QString &xwhere)
    : m_session(session)
    , m_dosya(dosya)
    , m_xwhere(xwhere)
{
}

QList<ApprovalRow> ApprovalChain::rows() const
{
    platform::Query q(m_session.DBConn, Columns + u"WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE ORDER BY REFNO"_s);
    q.exec({{u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}});
    QList<ApprovalRow> rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

std::optional<ApprovalRow> ApprovalChain::latest() const
{
    platform::Query q(m_session.DBConn,
                      Columns + u"WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE ORDER BY REFNO DESC LIMIT 1"_s);
    q.exec({{u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}});
    std::optional<ApprovalRow> found;
    if (q.next())
        found = rowOf(q);
    q.finish();
    return found;
}

std::optional<ApprovalRow> ApprovalChain::row(double refno) const
{
    // A first row carries 0 as the key it continues, so asking for its predecessor ends here
    // without a query.
    if (refno <= 0)
        return std::nullopt;
    // Kind and condition are tested along with the key, so the key of a row in another chain finds
    // nothing.
    platform::Query q(m_session.DBConn, Columns + u"WHERE REFNO = :REFNO AND DOSYA = :DOSYA AND XWHERE = :XWHERE"_s);
    q.exec({{u"REFNO"_s, refno}, {u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}});
    std::optional<ApprovalRow> found;
    if (q.next())
        found = rowOf(q);
    q.finish();
    return found;
}

QStringList ApprovalChain::participants() const
{
    platform::Query q(m_session.DBConn, u"SELECT DISTINCT PKODU FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE "
                                        "AND COALESCE(PKODU, '') <> '' ORDER BY PKODU"_s);
    q.exec({{u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}});
    QStringList people;
    while (q.next())
        people << q.text(u"PKODU"_s).trimmed();
    return people;
}

int ApprovalChain::countOf(const QString &code) const
{
    return m_session.DBConn
        .scalar(u"SELECT COUNT(*) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND ONAYKOD = :ONAYKOD"_s,
                {{u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}, {u"ONAYKOD"_s, code}})
        .toInt();
}

// Collects the latest row, the row it continues and the participants with separate queries. The
// three flags are passed through, because the chain's rows do not hold them. For an empty chain
// both rows stay unset.
ApprovalSituation ApprovalChain::situation(bool approved, bool closed, bool shippingBlock) const
{
    ApprovalSituation s;
    s.latest = latest();
    if (s.latest)
        s.continued = row(s.latest->ONCEKIREFNO);
    s.participants = participants();
    s.approved = approved;
    s.closed = closed;
    s.shippingBlock = shippingBlock;
    return s;
}

double ApprovalChain::KayitOnayEkle(const QString &step, const QString &personnel, const QString &note, double previous)
{
    // The time is read once, so a "Y" row and the pending row that follows it carry the same
    // TARIH.
    const QDateTime now = core::SunucuZamani(m_session);
    platform::Query insert(m_session.DBConn,
                           u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, TARIH, PKODU, ONAYKOD, ACIKLAMA) "
                           "VALUES (:REFNO, :ONCEKIREFNO, :DOSYA, :XWHERE, :TARIH, :PKODU, :ONAYKOD, :ACIKLAMA)"_s);
    const auto add = [&](const QString &code, const QString &text, double continues) {
        // A key is drawn for each row just before its insert; the second row of a "Y" step
        // therefore gets the later key and is the latest.
        const double refno = core::NoAl(m_session, u"KAYITONAYNO"_s, u"KAYITONAY"_s, u"REFNO"_s);
        insert.exec({{u"REFNO"_s, refno},
                     {u"ONCEKIREFNO"_s, continues},
                     {u"DOSYA"_s, m_dosya},
                     {u"XWHERE"_s, m_xwhere},
                     {u"TARIH"_s, now},
                     {u"PKODU"_s, personnel},
                     {u"ONAYKOD"_s, code},
                     {u"ACIKLAMA"_s, text}});
        return refno;
    };
    // If the counter gives 41 and 42, a "Y" step writes row 41 continuing `previous` and row 42
    // with "-" continuing 41, and 42 is returned. Other steps write one row and return its key.
    const double refno = add(step, note, previous);
    return step == steps::Created ? add(steps::Pending, QString(), refno) : refno;
}

StepOutcome ApprovalChain::take(const ApprovalRow &expected, const ApprovalActor &actor, const ApprovalStep &step,
                                bool approved, bool closed, bool shippingBlock, const QString &changed)
{
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    // Throws at each call, so the code after a failed test is not reached and `stored` can be
    // dereferenced below.
    const auto refuse = [&changed] { throw platform::UserError(changed); };
    const std::optional<ApprovalRow> stored = row(expected.REFNO);
    // rowOf has trimmed the stored code, so the expected one is trimmed for the comparison too.
    if (!stored || stored->ONAYKOD != expected.ONAYKOD.trimmed())
        refuse();
    // Built from the row the user chose on, not by situation(), which would take whatever row is
    // latest now. Whether this one still is the latest is tested after the claim.
    ApprovalSituation before;
    before.latest = stored;
    before.continued = row(stored->ONCEKIREFNO);
    before.participants = participants();
    before.approved = approved;
    before.closed = closed;
    before.shippingBlock = shippingBlock;
    if (!allowedActions(before, actor).allows(step.action))
        refuse();

    // The claim: a second workstation acting on this row waits here for the
    // first one's commit, and then finds its code changed or a later row.
    const platform::SqlParams claimed{{u"REFNO"_s, stored->REFNO}, {u"WAS"_s, stored->ONAYKOD}};
    ApprovalRow stamped = *stored;
    platform::Query claim(db);
    if (step.action == ApprovalAction::TakeBack) {
        // A take-back leaves the old row as it is and only appends. Setting the code to itself
        // claims the row the same way a stamp does without changing it.
        claim.prepare(u"UPDATE KAYITONAY SET ONAYKOD = :WAS WHERE REFNO = :REFNO AND COALESCE(ONAYKOD, '') = :WAS"_s);
        claim.exec(claimed);
    } else {
        // The stamp names the person who acted, which fills in a "FB" row that had no addressee.
        // The row's note is replaced: by the reason for a rejection, by nothing for the other
        // steps.
        stamped.PKODU = actor.personnel;
        stamped.ONAYKOD = stampedCode(step.action, actor);
        stamped.ACIKLAMA = step.action == ApprovalAction::Reject ? step.note : QString();
        claim.prepare(u"UPDATE KAYITONAY SET TARIH = :TARIH, PKODU = :PKODU, ACIKLAMA = :ACIKLAMA, ONAYKOD = :ONAYKOD "
                      "WHERE REFNO = :REFNO AND COALESCE(ONAYKOD, '') = :WAS"_s);
        claim.exec(claimed + platform::SqlParams{{u"TARIH"_s, core::SunucuZamani(m_session)},
                                                 {u"PKODU"_s, stamped.PKODU},
                                                 {u"ACIKLAMA"_s, stamped.ACIKLAMA},
                                                 {u"ONAYKOD"_s, stamped.ONAYKOD}});
    }
    // No row updated means that the code changed between the read above and the claim.
    if (claim.rowsAffected() != 1)
        refuse();
    // The code alone does not show a take-back by someone else, since that leaves the row's code
    // unchanged. The rows it appended have higher keys and are found here.
    if (db.scalar(u"SELECT COUNT(*) FROM KAYITONAY WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND REFNO > :REFNO"_s,
                  {{u"DOSYA"_s, m_dosya}, {u"XWHERE"_s, m_xwhere}, {u"REFNO"_s, stored->REFNO}})
            .toInt()
        != 0)
        refuse();

    // takeBack() gets the row as stored, while followStamp() gets the stamped copy, whose new code
    // becomes the outcome's `from`.
    const StepOutcome outcome = step.action == ApprovalAction::TakeBack ? takeBack(*stored, actor, step.note, changed)
                                                                        : followStamp(stamped, actor, step);
    tx.commit();
    return outcome;
}

StepOutcome ApprovalChain::followStamp(const ApprovalRow &stamped, const ApprovalActor &actor, const ApprovalStep &step)
{
    StepOutcome outcome{.from = stamped.ONAYKOD, .notice = {}};
    switch (step.action) {
    case ApprovalAction::Approve:
        // A held approval moves on to printing, handled by the approver. Otherwise the superior
        // gets a pending row with the reason. With neither, no row follows and the stamped one
        // stays the latest; the "O" notice is due in all three cases.
        if (step.held)
            KayitOnayEkle(steps::PrintPending, actor.personnel, QString(), stamped.REFNO);
        else if (!step.superior.trimmed().isEmpty())
            KayitOnayEkle(steps::Pending, step.superior.trimmed(), step.forwardReason, stamped.REFNO);
        outcome.notice = u"O"_s;
        break;
    // If A forwarded row 42 to B as row 43, B's rejection of 43 appends a "-" for A that continues
    // whatever 42 continued, so A decides again. When no forwarder's row is found, nothing is
    // appended.
    case ApprovalAction::Reject:
        // Back to the one who forwarded it, continuing the row before his.
        if (const std::optional<ApprovalRow> forwarder = row(stamped.ONCEKIREFNO))
            KayitOnayEkle(steps::Pending, forwarder->PKODU, QString(), forwarder->ONCEKIREFNO);
        break;
    case ApprovalAction::Printed:
        KayitOnayEkle(steps::SendPending, actor.personnel, QString(), stamped.REFNO);
        break;
    case ApprovalAction::Sent:
        KayitOnayEkle(steps::OrderPending, actor.personnel, QString(), stamped.REFNO);
        break;
    // An order is the end of the chain: it appends no row and only leaves its notice.
    case ApprovalAction::Order:
        outcome.notice = u"S"_s;
        break;
    case ApprovalAction::TakeBack:
        break;
    }
    return outcome;
}

// Undoes the last finished step by appending two rows, a "V" with the reason and the pending row
// that stood before that step. The old rows remain as history.
StepOutcome ApprovalChain::takeBack(const ApprovalRow &latest, const ApprovalActor &actor, const QString &reason,
                                    const QString &changed)
{
    const QString m = latest.ONAYKOD;
    // A pending row only waits, so the finished step is the one it continues; an "S" row is itself
    // that step.
    const std::optional<ApprovalRow> t = steps::isPending(m) ? row(latest.ONCEKIREFNO) : std::optional(latest);
    if (!t)
        throw platform::UserError(changed);
    const double u = t->ONCEKIREFNO;
    // The "V" row has to come first, so that the restored pending row gets the higher key and
    // counts as the latest.
    KayitOnayEkle(steps::TakenBack, actor.personnel, reason, t->REFNO);
    // Each branch goes back one stage. Take row 50 "G" continuing 49 and row 51 "SB" continuing
    // 50: t is 50, u is 49, and the new rows are "V" continuing 50 and "GB" continuing 49. For
    // "BB" the code of t decides: after "F" a "FB" without addressee returns, otherwise a "-" for
    // the actor, so the test for "F" has to come first.
    if (m == steps::Ordered)
        KayitOnayEkle(steps::OrderPending, actor.personnel, QString(), u);
    else if (m == steps::OrderPending)
        KayitOnayEkle(steps::SendPending, actor.personnel, QString(), u);
    else if (m == steps::SendPending)
        KayitOnayEkle(steps::PrintPending, actor.personnel, QString(), u);
    else if (m == steps::PrintPending && t->ONAYKOD == steps::FinanceApproved)
        KayitOnayEkle(steps::FinancePending, QString(), QString(), u);
    else if (m == steps::PrintPending)
        KayitOnayEkle(steps::Pending, actor.personnel, QString(), u);
    else if (m == steps::FinancePending || m == steps::Pending)
        KayitOnayEkle(steps::Pending, t->PKODU, QString(), u);
    return {.from = m, .notice = {}};
}

} // namespace vexa::documents
