/*
 * Checks which approval actions a user may take, as a pure function of the chain's situation and
 * the actor, without a database or session. row() and chain() build a situation from step codes
 * and persons, documents::allowedActions judges it, and shown() turns the answer into a text to
 * compare. The situation carries the latest row, the row it continues, the participants and the
 * document's flags, and the cases vary these to show what each action depends on.
 */
#include "documents/approvals/approvalrights.h"
#include "documents/approvals/approvalsteps.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using documents::AllowedActions;
using documents::ApprovalActor;
using documents::ApprovalRow;
using documents::ApprovalSituation;

namespace {

// A chain row with only its code and person filled in. The keys stay 0, so no expected result here
// rests on them.
ApprovalRow row(const QString &code, const QString &person)
{
    return {.REFNO = 0, .ONCEKIREFNO = 0, .PKODU = person, .ONAYKOD = code, .ACIKLAMA = {}};
}

/// A chain whose latest row is `code` for `person`, continuing `before`.
ApprovalSituation chain(const QString &code, const QString &person, std::optional<ApprovalRow> before, bool approved,
                        QStringList participants = {u"P1"_s})
{
    // The document is open and has no shipping block unless a case changes that afterwards; only
    // `approved` is left to the caller.
    return {.latest = row(code, person),
            .continued = std::move(before),
            .participants = std::move(participants),
            .approved = approved,
            .closed = false,
            .shippingBlock = false};
}

// The first flag marks a finance user, the second one who may override a shipping block.
const ApprovalActor Preparer{u"P1"_s, false, false};
const ApprovalActor Superior{u"P2"_s, false, false};
const ApprovalActor Finance{u"F1"_s, true, false};
const ApprovalActor Outsider{u"X"_s, false, false};
// Has the Outsider's code and differs only in the flag, so whatever he may do beyond the Outsider
// comes from that flag.
const ApprovalActor Overrider{u"X"_s, false, true};

// The allowed actions as their names joined by commas, empty when there are none. The order is
// fixed by the list in the loop, so an expected text must follow it: "Geri Al, Basıldı", not the
// reverse.
QString shown(const AllowedActions &a)
{
    QStringList on;
    // The first pair is spelled out because the braced ones after it take their type from it. The
    // names hold Turkish letters, hence fromUtf8 below.
    for (const auto &[set, name] : {std::pair{a.approve, "Onayla"}, {a.reject, "Reddet"}, {a.takeBack, "Geri Al"},
                                    {a.printed, "Basıldı"}, {a.sent, "Gönderildi"}, {a.order, "Sipariş"}})
        if (set)
            on << QString::fromUtf8(name);
    return on.join(u", "_s);
}

// The chain table of the workflow, row by row: each pending step opens its
// action to those it names and to nobody else.
TEST(ApprovalRights, EachStepIsOpenToItsActorsOnly)
{
    using namespace documents::steps;
    // Cases that do not name a list have P1 as their sole participant. Being in the list matters:
    // at a pending print P1 may mark a row that stands for P2 once he is a participant, but taking
    // it back stays with P2's side of the step.
    const QStringList both{u"P1"_s, u"P2"_s};
    const QStringList withFinance{u"P1"_s, u"F1"_s};
    // The same step as the plain pending order, with the block added. The pair shows that the
    // override right opens the order to a non-participant only while a block exists.
    ApprovalSituation blocked = chain(OrderPending, u"P1"_s, row(Sent, u"P1"_s), true);
    blocked.shippingBlock = true;
    // The same ordered row is also tested on an open document, where P1 may take it back; closing
    // the document is the only difference and removes that action.
    ApprovalSituation closed = chain(Ordered, u"P1"_s, row(Sent, u"P1"_s), true);
    closed.closed = true;
    // Many cases share a situation and change just the actor. Rejecting depends on the continued
    // row as well: after "Created" P1 may only approve, while after P1's "Approved" the addressee
    // P2 may also reject. In the last case both the pending person and the actor's code are empty;
    // two empty codes are equal, yet this must not count as his step.
    const struct
    {
        const char *what;
        ApprovalSituation situation;
        ApprovalActor actor;
        QString allowed;
    } cases[] = {
        {"his own first step: the preparer approves", chain(Pending, u"P1"_s, row(Created, u"P1"_s), false), Preparer,
         u"Onayla"_s},
        {"his own first step: nobody else", chain(Pending, u"P1"_s, row(Created, u"P1"_s), false), Superior, {}},
        {"his own first step: not even finance", chain(Pending, u"P1"_s, row(Created, u"P1"_s), false), Finance, {}},
        {"forwarded: the addressee approves or rejects", chain(Pending, u"P2"_s, row(Approved, u"P1"_s), false, both),
         Superior, u"Onayla, Reddet"_s},
        {"forwarded: the forwarder takes it back", chain(Pending, u"P2"_s, row(Approved, u"P1"_s), false, both), Preparer,
         u"Geri Al"_s},
        {"forwarded: an outsider nothing", chain(Pending, u"P2"_s, row(Approved, u"P1"_s), false, both), Outsider, {}},
        {"returned after a rejection: the preparer approves, cannot reject",
         chain(Pending, u"P1"_s, row(Created, u"P1"_s), false, both), Preparer, u"Onayla"_s},
        {"finance pending: any finance user", chain(FinancePending, {}, row(Created, u"P1"_s), false), Finance,
         u"Onayla, Reddet"_s},
        {"finance pending: the preparer waits", chain(FinancePending, {}, row(Created, u"P1"_s), false), Preparer, {}},
        {"print pending: the approver marks it or takes it back", chain(PrintPending, u"P1"_s, row(Approved, u"P1"_s), true),
         Preparer, u"Geri Al, Basıldı"_s},
        {"print pending: another participant marks it",
         chain(PrintPending, u"P2"_s, row(Approved, u"P2"_s), true, both), Preparer, u"Basıldı"_s},
        {"print pending after finance: the finance approver only takes back",
         chain(PrintPending, u"F1"_s, row(FinanceApproved, u"F1"_s), true, withFinance), Finance, u"Geri Al"_s},
        {"print pending after finance: the preparer marks it",
         chain(PrintPending, u"F1"_s, row(FinanceApproved, u"F1"_s), true, withFinance), Preparer, u"Basıldı"_s},
        {"print pending: an outsider nothing", chain(PrintPending, u"P1"_s, row(Approved, u"P1"_s), true), Outsider, {}},
        {"send pending: a participant", chain(SendPending, u"P1"_s, row(Printed, u"P1"_s), true), Preparer,
         u"Geri Al, Gönderildi"_s},
        {"send pending: a finance participant nothing",
         chain(SendPending, u"P1"_s, row(Printed, u"P1"_s), true, withFinance), Finance, {}},
        {"order pending: a participant", chain(OrderPending, u"P1"_s, row(Sent, u"P1"_s), true), Preparer,
         u"Geri Al, Sipariş"_s},
        {"order pending: a finance participant orders only",
         chain(OrderPending, u"P1"_s, row(Sent, u"P1"_s), true, withFinance), Finance, u"Sipariş"_s},
        {"order pending: an outsider nothing", chain(OrderPending, u"P1"_s, row(Sent, u"P1"_s), true), Outsider, {}},
        {"order pending with a shipping block: its overrider orders", blocked, Overrider, u"Sipariş"_s},
        {"order pending without a block: the overrider nothing", chain(OrderPending, u"P1"_s, row(Sent, u"P1"_s), true),
         Overrider, {}},
        {"ordered and reopened: a participant takes back", chain(Ordered, u"P1"_s, row(Sent, u"P1"_s), true), Preparer,
         u"Geri Al"_s},
        {"ordered and closed: nothing", closed, Preparer, {}},
        {"over the limit without a superior: nothing is pending", chain(Approved, u"P1"_s, row(Created, u"P1"_s), false),
         Preparer, {}},
        {"a revision's row: nothing", chain({}, u"P1"_s, row(PrintPending, u"P1"_s), false), Preparer, {}},
        {"a user without a personnel code: nothing", chain(Pending, {}, row(Created, {}), false), ApprovalActor{}, {}},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the case's description tells which
    // one it was.
    for (const auto &c : cases)
        EXPECT_EQ(shown(documents::allowedActions(c.situation, c.actor)), c.allowed) << c.what;
    // A default situation has no latest row at all, so the function must answer with no actions
    // rather than read one.
    EXPECT_EQ(documents::allowedActions({}, Preparer), AllowedActions{}) << "a chain without rows";
}

} // namespace
