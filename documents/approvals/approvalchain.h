#pragma once

#include "documents/approvals/approvalrights.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// A step a user takes on a chain, with what it carries.
struct ApprovalStep
{
    ApprovalAction action = ApprovalAction::Approve;
    /// The reason of a rejection or a take-back.
    QString note{};
    /// An approval: whether it held (the approver's limit was kept), else
    /// why it goes on to the superior, and who that is (blank: none).
    bool held = false;
    QString forwardReason{};
    QString superior{};
};

/// What a step leaves for its document to do.
struct StepOutcome
{
    /// The code of the latest row the step started from.
    QString from{};
    /// The notices due ("O" after an approval, "S" after an order); empty
    /// for none.
    QString notice{};
};

/// The approval chain of one document: the rows of KAYITONAY of its kind
/// (DOSYA: "TEKLIF", "KYSBELGE") and key condition (XWHERE), each step one
/// row, REFNO rising with time from the counter "KAYITONAYNO", so the
/// highest REFNO is the latest step. A pending row is stamped in place when
/// its step is done; every other change appends rows.
///
/// take() is the one way a user acts on the chain: inside the caller's
/// transaction (a savepoint of it, or its own without one), it claims the
/// latest row the user's choice was made on by a conditional UPDATE on its
/// REFNO and code, so that of two workstations acting on one chain the
/// second waits for the first and then finds the chain changed; it checks
/// that no later row exists and that the user may take the step on the
/// chain as stored (allowedActions); otherwise it refuses with `changed`
/// (a platform::UserError, nothing written). Then it stamps and appends
/// the rows of the step (KayitOnayGuncelle, OnayGeriAl).
class ApprovalChain
{
public:
    ApprovalChain(core::Session &session, const QString &dosya, const QString &xwhere);

    const QString &dosya() const { return m_dosya; }
    const QString &xwhere() const { return m_xwhere; }

    /// The rows, oldest first.
    QList<ApprovalRow> rows() const;
    std::optional<ApprovalRow> latest() const;
    std::optional<ApprovalRow> row(double refno) const;
    /// The distinct personnel codes of the rows, blanks left out.
    QStringList participants() const;
    /// How many rows carry `code`.
    int countOf(const QString &code) const;
    /// The chain as allowedActions reads it, with what the document says
    /// of itself.
    ApprovalSituation situation(bool approved, bool closed, bool shippingBlock) const;

    /// KayitOnayEkle: appends a row of `step` for `personnel` continuing
    /// `previous`, at the server's time; a "Y" row is followed by a pending
    /// "-" for the same person continuing it. Returns the last key written.
    /// Database errors pass to the caller.
    double KayitOnayEkle(const QString &step, const QString &personnel, const QString &note, double previous);

    /// Takes `step` for `actor` on the chain whose latest row was `expected`
    /// when the user chose it; the document's state as stored now is
    /// `approved`, `closed`, `shippingBlock`. See the class comment.
    StepOutcome take(const ApprovalRow &expected, const ApprovalActor &actor, const ApprovalStep &step, bool approved,
                     bool closed, bool shippingBlock, const QString &changed);

private:
    /// KayitOnayGuncelle's follow-up rows of a stamped step.
    StepOutcome followStamp(const ApprovalRow &stamped, const ApprovalActor &actor, const ApprovalStep &step);
    /// OnayGeriAl's rows.
    StepOutcome takeBack(const ApprovalRow &latest, const ApprovalActor &actor, const QString &reason,
                         const QString &changed);

    core::Session &m_session;
    QString m_dosya;
    QString m_xwhere;
};

} // namespace vexa::documents
