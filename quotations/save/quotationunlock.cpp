/*
 * Reopens a locked quotation by setting one header flag and leaving the storing to the function
 * passed in. Each condition that fails returns false before the header is touched. The question
 * comes last, so the user is not asked about an unlock that would then be turned down.
 */
#include "quotations/save/quotationunlock.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"
#include "quotations/save/quotationgates.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "invoicing/invoicingmessages.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool TeklifKilidiniAc(core::Session &session, const QString &module, QuotationDocument &document, bool linesModified,
                      const std::function<void()> &save)
{
    if (!parameters::ApprovalWorkflow.read(session))
        return false;
    // The rights test is kept silent because NoUnlockRight is shown here instead.
    if (!core::IslemYetkisi(session, module, u"TEKLIF_KILITAC"_s, core::Notify::Silent)) {
        core::UyariGoster(messages::NoUnlockRight);
        return false;
    }
    platform::Dataset &header = document.teklif;
    if (holdsUnsavedChanges(header, linesModified)) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return false;
    }
    if (core::MesajGoster(messages::UnlockQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return false;
    // Edit starts after the test for unsaved changes, so the unlock's own change is not taken for
    // one of the user's.
    if (!header.isEditing())
        header.edit();
    header.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    save();
    return true;
}

} // namespace vexa::quotations
