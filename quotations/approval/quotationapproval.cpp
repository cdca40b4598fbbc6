/*
 * Carries out the approval steps of the quotation the document holds. refresh() reads the chain
 * and works out what the user may do; each step tests the workflow switch and its own conditions,
 * calls startStep for the user's current rights and hands the step with its header fields to
 * take(). take() writes both together, sends the notice and refreshes. The chain row last read is
 * shared state: it travels to the write as the expected one. Steps return false when refused or
 * cancelled, and true only once written.
 */
#include "quotations/approval/quotationapproval.h"

#include "quotations/approval/approvalmessages.h"
#include "quotations/approval/approvalparameters.h"
#include "quotations/approval/approver.h"
#include "quotations/approval/discountlimit.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/save/quotationgates.h"
#include "quotations/save/saveparameters.h"

#include "core/dictionary/tabledictionary.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "documents/approvals/approvalsteps.h"
#include "framework/dialogs/dialogroutines.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/invoicingmessages.h"
#include "platform/abort.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace steps = documents::steps;
using documents::ApprovalAction;
using documents::ApprovalStep;
using platform::Dataset;

struct QuotationApproval::Private
{
    Private(core::Session &s, QuotationDocument &doc, ApprovalSave save, ApprovalNotifier *notifier)
        : session(s)
        , document(doc)
        , save(std::move(save))
        , notifier(notifier)
    {
    }

    // 0 stands for no quotation, whether the dataset is closed or empty; callers test for values
    // above 0.
    double fisno() const
    {
        const Dataset &h = document.teklif;
        return h.isActive() && !h.isEmpty() ? h.fieldByName(u"FISNO"_s).asFloat() : 0;
    }

    core::Session &session;
    QuotationDocument &document;
    ApprovalSave save;
    ApprovalNotifier *notifier;
    /// The chain as refresh() read it, and what the user may do on it.
    void allowFor(const Approver &user)
    {
        approver = user;
        // Without a situation nothing is allowed, so a user without a readable chain gets no
        // rights.
        allowed = situation ? documents::allowedActions(*situation, approver.actor()) : documents::AllowedActions{};
    }

    /// What refresh() read: the user and the chain's latest row.
    Approver approver;
    std::optional<documents::ApprovalSituation> situation;
    std::optional<documents::ApprovalRow> latest;
    documents::AllowedActions allowed;
    // Set by refresh() and never cleared; until then startStep has to read the chain itself.
    bool read = false;
    // Set by take() after a successful step only; a refused one leaves the earlier number.
    double lastChanged = 0;
};

QuotationApproval::QuotationApproval(core::Session &session, QuotationDocument &document, ApprovalSave save,
                                     ApprovalNotifier *notifier)
    : d(std::make_unique<Private>(session, document, std::move(save), notifier))
{
}

QuotationApproval::~QuotationApproval() = default;

documents::AllowedActions QuotationApproval::refresh()
{
    // The old results are cleared before the test below, so its early return cannot leave rights
    // that belonged to another quotation.
    d->read = true;
    d->latest.reset();
    d->situation.reset();
    d->allowed = {};
    const Dataset &h = d->document.teklif;
    if (!parameters::ApprovalWorkflow.read(d->session) || d->fisno() <= 0 || h.state() == Dataset::State::Insert)
        return d->allowed;
    // Approval, closing and the shipping block are passed in along with the chain, since the
    // allowed actions depend on the whole situation.
    d->situation = approvalChain(d->session, d->fisno()).situation(isApproved(h), isClosed(h), shippingBlocked());
    d->latest = d->situation->latest;
    d->allowFor(currentApprover(d->session));
    return d->allowed;
}

// Rereads only the user's card once the chain has been read. The row the user was looking at stays
// the expected one, so take() can hand it over for comparison with the stored chain; a full
// refresh here would silently replace it.
void QuotationApproval::startStep()
{
    if (!d->read)
        refresh();
    else
        d->allowFor(currentApprover(d->session));
}

const std::optional<documents::ApprovalRow> &QuotationApproval::latest() const
{
    return d->latest;
}

double QuotationApproval::lastChanged() const
{
    return d->lastChanged;
}

bool QuotationApproval::unsaved() const
{
    // Without a callback the lines count as unmodified.
    return holdsUnsavedChanges(d->document.teklif, linesModified && linesModified());
}

bool QuotationApproval::shippingBlocked() const
{
    // Asked from the database at every call, so a block set or lifted meanwhile counts. An account
    // that is not found is not blocked.
    return d->session.DBConn
               .scalar(u"SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"_s,
                       {{u"KODU"_s, fieldText(d->document.teklif, u"KODU"_s).trimmed()}})
               .toString()
               .trimmed()
           == QLatin1String("E");
}

bool QuotationApproval::stepRefused()
{
    // The result is always false, so that a step can show the message and return in one statement.
    core::UyariGoster(messages::ApprovalChanged);
    return false;
}

// The common end of every step. An empty `header` means that only the chain changes: the write
// gets its own transaction and the form's record is not put into edit. Otherwise the quotation's
// save runs the write.
bool QuotationApproval::take(const ApprovalStep &step, const QList<std::pair<QString, QVariant>> &header)
{
    if (!d->latest)
        return stepRefused();
    core::Session &s = d->session;
    Dataset &h = d->document.teklif;
    const documents::ApprovalRow expected = *d->latest;
    const documents::ApprovalActor actor = d->approver.actor();
    documents::StepOutcome outcome;
    // The chain's step and the header's fields, inside the transaction that
    // writes them; the quotation's state as stored decides who may act.
    const auto write = [&] {
        const ApprovalState stored = storedApprovalState(s, h);
        // The chain goes first: if it refuses by throwing, the header's fields have not been
        // touched.
        outcome = approvalChain(s, d->fisno())
                      .take(expected, actor, step, isApproved(stored.onayKodu), isClosed(stored.kapali), shippingBlocked(),
                            messages::ApprovalChanged);
        const invoicing::NoChangeScope quiet(d->document.NoChange);
        for (const auto &[field, value] : header)
            h.fieldByName(field).setValue(value);
    };
    try {
        if (header.isEmpty()) {
            platform::Transaction tx(s.DBConn);
            write();
            tx.commit();
        } else {
            // The record must be in edit before the write assigns its fields.
            if (!h.isEditing())
                h.edit();
            d->save(write);
        }
    } catch (const platform::UserError &e) {
        // A refusal of a step that saves no header; the save tells its own.
        core::MesajGoster(e.text(), e.caption().isEmpty() ? u"Uyarı"_s : e.caption(), core::MesajTipi::Tamam);
        // Rereading after a failure makes the next attempt start from the chain as it now stands,
        // not from the row that was refused.
        refresh();
        return false;
    } catch (const platform::Abort &) {
        refresh();
        return false;
    }
    d->lastChanged = d->fisno();
    // Sent only after the write has gone through, so a failed step notifies nobody. An empty
    // notice means the step has none.
    if (!outcome.notice.isEmpty() && d->notifier)
        d->notifier->OnayBildirimGonder(outcome.notice);
    refresh();
    return true;
}

bool QuotationApproval::approve()
{
    core::Session &s = d->session;
    if (!parameters::ApprovalWorkflow.read(s))
        return false;
    // The limit is reckoned from the amounts in the form, so they have to be the stored ones.
    if (unsaved()) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    startStep();
    // Tested ahead of the general refusal, so that someone outside finance learns what the
    // quotation waits for instead of being told that the chain changed.
    if (d->latest && d->latest->ONAYKOD == steps::FinancePending && !d->approver.finance) {
        core::UyariGoster(messages::FinanceApprovalAwaited);
        return false;
    }
    if (!d->allowed.approve)
        return stepRefused();
    const Dataset &h = d->document.teklif;
    const DiscountLimit limit =
        discountLimit(discountFigures(s, h, d->approver), parameters::MaxDiscount.read(s), d->approver.MAXISKSINIRI);
    // A discount of 180 on 1000 is 18 percent; against a limit of 15 it does not hold, against 20
    // it does.
    const bool held = limit.holds(givenDiscount(fieldNumber(h, u"ISKTUTAR"_s), fieldNumber(h, u"TOPTUTAR"_s),
                                                s.slot<core::Formats>().CarDecTeklif));
    // Exceeding the limit does not stop the step: it is taken with `held` false, a reason for
    // forwarding and the superior's code, and the header is marked as not approved.
    const ApprovalStep step{.action = ApprovalAction::Approve,
                            .note = {},
                            .held = held,
                            .forwardReason = held ? QString() : messages::DiscountRightExceeded,
                            .superior = d->approver.USTYETKILI};
    return take(step, {{u"ONAYKODU"_s, held ? messages::Approved : messages::NotApprovedState}});
}

bool QuotationApproval::reject()
{
    if (!parameters::ApprovalWorkflow.read(d->session))
        return false;
    if (unsaved()) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    startStep();
    // The right is tested before the prompt, so nobody types a reason for a step that cannot be
    // taken.
    if (!d->allowed.reject)
        return stepRefused();
    QString reason;
    framework::u4InputBox(messages::ReasonCaption, messages::RejectReason, reason, framework::InputEditor::Line,
                          framework::InputEntry::Required);
    // A blank reason ends the step without a message and with nothing written.
    if (reason.trimmed().isEmpty())
        return false;
    return take({.action = ApprovalAction::Reject, .note = reason}, {{u"ONAYKODU"_s, messages::NotApprovedState}});
}

bool QuotationApproval::takeBack(const QString &reason)
{
    if (!parameters::ApprovalWorkflow.read(d->session))
        return false;
    startStep();
    // The chain's latest code decides which header fields have to be undone; it is empty when
    // there is no chain.
    const QString from = d->latest ? d->latest->ONAYKOD : QString();
    // From "GB" and "SB" only the chain changes.
    QList<std::pair<QString, QVariant>> header;
    // Undoing an order touches these flags and leaves ONAYKODU alone, so the approval itself
    // stands.
    if (from == steps::Ordered) {
        for (const QString &flag : {u"TAKIPTE2"_s, u"VAZGECILDI"_s, u"RAKIPSAT"_s, u"TEKKABUL"_s, u"ESTEKLIF"_s})
            header.append({flag, u"H"_s});
        header.prepend({u"TAKIPTE"_s, u"E"_s});
    } else if (from != steps::OrderPending && from != steps::SendPending) {
        header.append({u"ONAYKODU"_s, messages::NotApprovedState});
    }
    // Unsaved changes matter only when the step saves the header. A chain-only step leaves the
    // user's edits where they are.
    if (!header.isEmpty() && unsaved()) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    if (!d->allowed.takeBack)
        return stepRefused();
    QString why = reason;
    // The user is asked only if the caller gave no reason.
    if (why.trimmed().isEmpty())
        framework::u4InputBox(messages::ReasonCaption, messages::TakeBackReason, why, framework::InputEditor::Line,
                              framework::InputEntry::Required);
    if (why.trimmed().isEmpty())
        return false;
    return take({.action = ApprovalAction::TakeBack, .note = why}, header);
}

bool QuotationApproval::markPrinted()
{
    if (!parameters::ApprovalWorkflow.read(d->session))
        return false;
    startStep();
    // There is no test for unsaved changes, because the empty list keeps the header out of the
    // write.
    return d->allowed.printed ? take({.action = ApprovalAction::Printed}, {}) : stepRefused();
}

bool QuotationApproval::markSent()
{
    if (!parameters::ApprovalWorkflow.read(d->session))
        return false;
    startStep();
    // Writes the chain alone, as markPrinted does, so edits in the form may stay open.
    return d->allowed.sent ? take({.action = ApprovalAction::Sent}, {}) : stepRefused();
}

// Checks the fields in the parameter's order and stops at the first failure, so the user gets one
// message at a time. An empty parameter demands nothing.
bool QuotationApproval::orderFieldsFilled() const
{
    const Dataset &h = d->document.teklif;
    const core::TableDictionary columns = core::TableDictionary::read(d->session.DBConn, u"TEKLIF"_s);
    for (const QString &part : parameters::OrderRequiredFields.read(d->session).split(u';')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        // The name must be a column of TEKLIF as well as a field of the dataset, so a mistyped
        // name in the parameter blocks the order with its own message instead of being skipped.
        const platform::Field *field = columns.column(name) ? h.findField(name) : nullptr;
        if (!field) {
            core::UyariGoster(u"\""_s + name + u"\""_s + messages::NoSuchOrderField);
            return false;
        }
        // Text made of spaces counts as blank.
        if (field->isNull() || field->asString().trimmed().isEmpty()) {
            core::UyariGoster(u"\""_s + field->label() + u"\""_s + messages::FieldRequired);
            return false;
        }
    }
    return true;
}

bool QuotationApproval::order()
{
    core::Session &s = d->session;
    if (!parameters::ApprovalWorkflow.read(s))
        return false;
    if (unsaved()) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    if (!onay_kont(d->session, d->document.teklif))
        return false;
    startStep();
    if (!d->allowed.order)
        return stepRefused();
    if (!orderFieldsFilled())
        return false;
    // Reached only when the order is otherwise allowed and complete. Without the override right
    // the "SE" notice goes out and the order is refused; with it the user must still confirm, and
    // any answer but yes ends the step without a notice.
    if (shippingBlocked()) {
        if (!d->approver.overridesShippingBlock) {
            if (d->notifier)
                d->notifier->OnayBildirimGonder(u"SE"_s);
            core::UyariGoster(messages::ShippingBlocked);
            return false;
        }
        if (core::MesajGoster(messages::ShippingBlockQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
            return false;
    }
    // Accepted and closed in the step's own save: the header then holds
    // KAPALI as stored.
    return take({.action = ApprovalAction::Order},
                {{u"TAKIPTE"_s, u"H"_s},
                 {u"TAKIPTE2"_s, u"H"_s},
                 {u"VAZGECILDI"_s, u"H"_s},
                 {u"RAKIPSAT"_s, u"H"_s},
                 {u"ESTEKLIF"_s, u"H"_s},
                 {u"TEKKABUL"_s, u"E"_s},
                 {u"KABULTAR"_s, s.Bugun},
                 {u"KAPALI"_s, u"E"_s}});
}

// Adds the first row for a saved quotation that has none, and returns true only if it did. The
// workflow switch is not tested here; the caller does that.
bool QuotationApproval::startChain()
{
    core::Session &s = d->session;
    const double fisno = d->fisno();
    if (fisno <= 0 || d->document.teklif.state() == Dataset::State::Insert)
        return false;
    // The row is recorded under the user's personnel code, so a user without one cannot start a
    // chain.
    const QString personnel = currentApprover(s).PKODU;
    if (personnel.isEmpty())
        return false;
    // Opened before the chain is looked at, so the test for an existing row and the insert belong
    // to one transaction. Leaving early commits nothing, as nothing was written.
    platform::Transaction tx(s.DBConn);
    documents::ApprovalChain chain = approvalChain(s, fisno);
    if (chain.latest())
        return false;
    chain.KayitOnayEkle(steps::Created, personnel, QString(), 0);
    tx.commit();
    return true;
}

} // namespace vexa::quotations
