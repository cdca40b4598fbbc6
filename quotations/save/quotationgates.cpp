/*
 * Answers from the approval and closed states whether a quotation may be output, deleted or
 * approved, and builds the key and chain for its approval rows. Functions that take a header alone
 * judge it as loaded, while storedApprovalState reads the row again for decisions that must not
 * rest on an old copy. The onay_kont functions also show the refusal, so their callers only have
 * to stop.
 */
#include "quotations/save/quotationgates.h"

#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"
#include "quotations/approval/approver.h"

#include "documents/approvals/approvalsteps.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool isApproved(const QString &onayKodu)
{
    // Both sides pass through the same upper-casing, which in Turkish turns i into İ and ı into I,
    // so that letter case does not matter in the comparison.
    return core::TurkceBuyukHarf(onayKodu.trimmed()) == core::TurkceBuyukHarf(messages::Approved);
}

bool isApproved(const platform::Dataset &header)
{
    return isApproved(header.fieldByName(u"ONAYKODU"_s).asString());
}

bool isApproved(core::Session &session, const QString &onayKodu)
{
    // The parameter is read only for a blank state. Any other text that is not the approved one
    // fails with the workflow on or off.
    return isApproved(onayKodu) || (onayKodu.trimmed().isEmpty() && !parameters::ApprovalWorkflow.read(session));
}

bool isClosed(const QString &kapali)
{
    return kapali.trimmed() == QLatin1String("E");
}

bool isClosed(const platform::Dataset &header)
{
    return isClosed(header.fieldByName(u"KAPALI"_s).asString());
}

ApprovalState storedApprovalState(core::Session &session, const platform::Dataset &header)
{
    // The loaded values are the starting point: they are returned as they are for a new quotation,
    // and also when no row with this FISNO is found.
    ApprovalState state{header.fieldByName(u"ONAYKODU"_s).asString(), header.fieldByName(u"KAPALI"_s).asString()};
    if (header.state() == platform::Dataset::State::Insert)
        return state;
    platform::Query stored(session.DBConn, u"SELECT ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = :FISNO"_s);
    stored.exec({{u"FISNO"_s, header.fieldByName(u"FISNO"_s).value()}});
    if (stored.next())
        state = {stored.text(u"ONAYKODU"_s), stored.text(u"KAPALI"_s)};
    stored.finish();
    return state;
}

bool onay_kont(core::Session &session, const platform::Dataset &header)
{
    // No quotation at all (a list page's) is none of no state.
    if (header.isActive() && !header.isEmpty() && isApproved(session, header.fieldByName(u"ONAYKODU"_s).asString()))
        return true;
    core::UyariGoster(messages::NotApproved);
    return false;
}

bool onay_kont2(core::Session &session, const platform::Dataset &header)
{
    // The form of isApproved without a session is used on purpose of the rule here: a blank state
    // is not an approval and does not bar the deletion. With the workflow off the stored row is
    // not even read.
    if (!parameters::ApprovalWorkflow.read(session) || !isApproved(storedApprovalState(session, header).onayKodu))
        return true;
    core::UyariGoster(messages::AlreadyApproved);
    return false;
}

void warnIfClosed(core::Session &session, const platform::Dataset &header)
{
    if (parameters::ApprovalWorkflow.read(session) && isClosed(header))
        core::UyariGoster(messages::ClosedWarning);
}

QString approvalKey(double fisno)
{
    // Format 'f' without decimals keeps large keys whole: 1234567 gives "FISNO=1234567", where the
    // default format would give "1.23457e+06" and match no rows.
    return u"FISNO="_s + QString::number(fisno, 'f', 0);
}

documents::ApprovalChain approvalChain(core::Session &session, double fisno)
{
    return documents::ApprovalChain(session, u"TEKLIF"_s, approvalKey(fisno));
}

bool holdsUnsavedChanges(const platform::Dataset &header, bool linesModified)
{
    // A new quotation counts as unsaved even when untouched. Changed lines count only while the
    // header is being edited, so a header in browse state gives false whatever linesModified says.
    return header.state() == platform::Dataset::State::Insert || (header.isEditing() && (header.isModified() || linesModified));
}

bool mayApprove(core::Session &session, const platform::Dataset &header)
{
    if (!parameters::ApprovalWorkflow.read(session))
        return false;
    // The approved and closed states are taken from the header as loaded, so the answer is only as
    // fresh as that record.
    const documents::ApprovalSituation chain =
        approvalChain(session, header.fieldByName(u"FISNO"_s).asFloat()).situation(isApproved(header), isClosed(header), false);
    return documents::allowedActions(chain, currentApprover(session).actor()).approve;
}

void writeCreationRows(core::Session &session, double fisno, const QString &personnel)
{
    approvalChain(session, fisno).KayitOnayEkle(documents::steps::Created, personnel, QString(), 0);
}

} // namespace vexa::quotations
