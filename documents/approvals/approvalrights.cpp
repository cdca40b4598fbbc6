/*
 * Decides from a chain's situation and the acting user which steps are open to him, without
 * touching the database. allowedActions() starts with nothing allowed and switches on single flags
 * by the latest row's code, and allows() looks up one of them for a chosen step.
 * ApprovalChain::take() calls both again on the stored chain before it writes.
 */
#include "documents/approvals/approvalrights.h"

#include "documents/approvals/approvalsteps.h"

namespace vexa::documents {

bool AllowedActions::allows(ApprovalAction action) const
{
    switch (action) {
    case ApprovalAction::Approve:
        return approve;
    case ApprovalAction::Reject:
        return reject;
    case ApprovalAction::TakeBack:
        return takeBack;
    case ApprovalAction::Printed:
        return printed;
    case ApprovalAction::Sent:
        return sent;
    case ApprovalAction::Order:
        return order;
    }
    return false;
}

AllowedActions allowedActions(const ApprovalSituation &situation, const ApprovalActor &actor)
{
    AllowedActions allowed;
    if (situation.closed || !situation.latest)
        return allowed;
    // A user without a personnel code must match nobody. Hence the tests for an empty code below:
    // otherwise he would count as the addressee of a row with a blank PKODU.
    const QString me = actor.personnel.trimmed();
    const QString code = situation.latest->ONAYKOD.trimmed();
    const QString addressee = situation.latest->PKODU.trimmed();
    const bool mine = !me.isEmpty() && addressee == me;
    const bool continuesMine = !me.isEmpty() && situation.continued && situation.continued->PKODU.trimmed() == me;
    bool participant = false;
    for (const QString &person : situation.participants)
        participant = participant || (!me.isEmpty() && person.trimmed() == me);
    const bool staff = participant && !actor.finance;

    if (!situation.approved) {
        if (code == steps::FinancePending && actor.finance) {
            allowed.approve = allowed.reject = true;
            return allowed;
        }
        if (code == steps::Pending && mine) {
            allowed.approve = true;
            allowed.reject = !(situation.continued && situation.continued->ONAYKOD.trimmed() == steps::Created);
        } else if (code == steps::Pending && continuesMine) {
            // Reached only when the row is addressed to someone else. The creator, whose "-"
            // continues his own "Y", is its addressee and so gets approval, not a take-back.
            allowed.takeBack = true;
        }
        return allowed;
    }
    if (code == steps::PrintPending) {
        allowed.printed = staff;
        allowed.takeBack = continuesMine;
    } else if (code == steps::SendPending) {
        allowed.sent = staff;
    } else if (code == steps::OrderPending) {
        allowed.order = participant || (situation.shippingBlock && actor.overridesShippingBlock);
    }
    // "BB" is missing here on purpose: its take-back belongs to the person it continues and was
    // set above.
    if (code == steps::SendPending || code == steps::OrderPending || code == steps::Ordered)
        allowed.takeBack = staff;
    return allowed;
}

} // namespace vexa::documents
