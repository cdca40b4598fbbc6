/*
 * Turns an opener call into a typed opening and brings up the quotation form for it. teklifAc
 * settles the kind and the mode first, then checks the right and asks the filter, and makes the
 * form last, so neither a refusal nor a cancel leaves a window behind. The two registrations at
 * the end make the form reachable by name and publish the rights table of the quotations.
 */
#include "quotations/form/teklifac.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "documents/quotes/quotationdraft.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/windowhost.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

QuotationOpening QuotationOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The braces are filled before checked() runs, so all the typed reads on `a` have been made by
    // the time it is called.
    return a.checked(QuotationOpening{
        .lsorgu = call.lsorgu,
        .lyeni = call.lyeni,
        .csorgu = call.csorgu,
        .nPrjNo = a.number<double>(u"nPrjNo"_s),
        .cActivePage = call.cActivePage,
        .cKodu = a.text(u"cKodu"_s),
        .dTarih = a.date(u"dTarih"_s),
        .SenderForm = call.sender,
        .cFisTuru = a.text(u"cFisTuru"_s),
        .cTakipRefno = a.text(u"cTakipRefno"_s),
        .taslak = a.value<std::shared_ptr<documents::QuotationDraftHandoff>>(
            QLatin1String(documents::QuotationDraftHandoff::extraName))});
}

QString quotationListTitle(const QString &fisTuru)
{
    return fisTuru == messages::Given ? messages::GivenTitle : messages::ReceivedTitle;
}

Tfteklif *teklifAc(core::Session &session, const QuotationOpening &opening)
{
    // A draft is a sales quotation still to be saved; any other opening
    // keeps to its kind, a blank one to the sales quotations.
    const QString kind = opening.taslak || opening.cFisTuru.trimmed().isEmpty() ? messages::Given
                                                                                 : opening.cFisTuru.trimmed();
    // A draft overrides both flags: called with lsorgu true and lyeni false, it still gives yeni
    // true and sorgu false.
    const bool yeni = opening.lyeni || opening.taslak;
    const bool sorgu = opening.lsorgu && !opening.taslak;
    core::requireDocumentRight(session, quotationModule(kind),
                               yeni ? core::DocumentAccess::Create : core::DocumentAccess::Open);
    const platform::SqlCondition visible = opening.csorgu && platform::SqlCondition::equals(u"FISTURU"_s, kind);
    const framework::CardFilter filter = framework::askCardFilter(session, sorgu, u"TEKLIF"_s, quotationListTitle(kind));
    if (filter.cancelled())
        return nullptr;
    auto *form = new Tfteklif(session, kind, opening.nPrjNo);
    framework::openChildWindow(form);
    framework::prepareCard(*form, sorgu, yeni, visible, filter);
    // Set before MasterShow, which writes the account, date and tracking reference into a new
    // record; set later they would miss it.
    form->cActivePage = opening.cActivePage;
    form->SenderForm = opening.SenderForm;
    form->FcKodu = opening.cKodu;
    form->FdTarih = opening.dTarih;
    form->cTakipRefno = opening.cTakipRefno;
    form->MasterShow();
    // Only after MasterShow, when the form is laid out and its save is bound.
    if (opening.taslak)
        form->document().takeDraft(opening.taslak->take());
    return form;
}

void registerQuotationForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"teklifAc"_s, &teklifAc);
    registry.part<core::DocumentRights>().registerTable(quotationDocuments());
}

} // namespace vexa::quotations
