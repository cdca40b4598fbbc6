/*
 * Opens the slip form for callers that know it by name or call it directly. An opener call is
 * first unpacked into a SlipFormOpening; then the right is checked, the visible slips are narrowed
 * by conditions, the filter may be asked for, and only then is the form created and shown.
 * Registration makes the opener and the slips' rights known to the registry.
 */
#include "invoicing/slipform/furetimharac.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "framework/forms/cardopening.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

// Takes the common values straight from the call and the rest by name from its arguments. The
// whole opening is built before checked() receives it, so each named argument has been read by
// then.
SlipFormOpening SlipFormOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SlipFormOpening{.lsorgu = call.lsorgu,
                                     .lyeni = call.lyeni,
                                     .csorgu = call.csorgu,
                                     .cActivePage = call.cActivePage,
                                     .SenderForm = call.sender,
                                     .cno = a.text(u"cno"_s),
                                     .cObjKod = a.text(u"cObjKod"_s),
                                     .cFisturu2 = a.text(u"cFisturu2"_s),
                                     .cDepoKod = a.text(u"cDepoKod"_s),
                                     .cDepoKodK = a.text(u"cDepoKodK"_s),
                                     .cAfisSisNo = a.text(u"cAfisSisNo"_s),
                                     .nPrjNo = a.number<double>(u"nPrjNo"_s),
                                     .nAfis = a.number<double>(u"nAfis"_s)});
}

Turetimhar *furetimharAc(core::Session &session, const SlipFormOpening &opening)
{
    // A code of blanks alone also counts as missing and becomes "04".
    const QString code = opening.cno.trimmed().isEmpty() ? u"04"_s : opening.cno;
    // An unknown code gives a null kind, which each use below has to allow for: the right and the
    // filter's name become empty and no kind condition is added.
    const SlipKind *kind = slipKindOfCode(code);
    core::requireDocumentRight(session, kind ? slipKindRight(*kind, opening.cFisturu2) : QString(),
                               opening.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open);
    // The && joins SQL conditions into one; it is not a boolean test, so both filters are built
    // each time.
    platform::SqlCondition visible =
        opening.csorgu && core::YetkiKoduFiltre(session, QString()) && core::KasaKoduFiltre(session, QString());
    if (kind)
        visible = visible && slipKindListCondition(*kind, opening.cFisturu2);
    const framework::CardFilter filter =
        framework::askCardFilter(session, opening.lsorgu, u"STKFIS"_s, kind ? kind->name : QString());
    // Leaving here, before the form is created, means a cancelled dialog has nothing to clean up.
    if (filter.cancelled())
        return nullptr;
    const SlipOpening slip{.code = code,
                           .objectCode = opening.cObjKod,
                           .fisTuru2 = opening.cFisturu2,
                           .depot = opening.cDepoKod,
                           .counterDepot = opening.cDepoKodK,
                           .deviceNo = opening.cAfisSisNo,
                           .project = opening.nPrjNo};
    auto *form = new Turetimhar(session, slip);
    framework::openChildWindow(form);
    framework::prepareCard(*form, opening.lsorgu, opening.lyeni, visible, filter);
    // The page and the sender are set before MasterShow so that they are in place when the form
    // shows its data.
    form->cActivePage = opening.cActivePage;
    form->SenderForm = opening.SenderForm;
    form->MasterShow();
    return form;
}

void registerSlipForm(core::Registry &registry)
{
    // The text is the key callers open the form by, so it must stay the same even if the function
    // is renamed.
    registry.part<core::FormOpeners>().registerOpener(u"furetimharAc"_s, &furetimharAc);
    registry.part<core::DocumentRights>().registerTable(slipDocuments());
}

} // namespace vexa::invoicing
