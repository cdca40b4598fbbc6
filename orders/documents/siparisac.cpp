/*
 * Turns an opener call into typed arguments and opens the order window from them. The steps depend
 * on their order: the right is checked, then the filter dialog is asked, and only then is a form
 * created, so a refusal or a cancel leaves no window behind. The form's fields are set before it
 * is shown, and a draft is handed over last.
 */
#include "orders/documents/siparisac.h"

#include "orders/documents/orderdocument.h"
#include "orders/documents/orderlist.h"
#include "orders/documents/tfsiparis.h"
#include "orders/kinds/orderkinds.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "documents/orders/orderdraft.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/windowhost.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

OrderFormOpening OrderFormOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(OrderFormOpening{
        .lsorgu = call.lsorgu,
        .lyeni = call.lyeni,
        .csorgu = call.csorgu,
        .cActivePage = call.cActivePage,
        .SenderForm = call.sender,
        .cDefKodu = a.text(u"cDefKodu"_s),
        .nFisNo = a.number<double>(u"nFisNo"_s),
        .nPrjNo = a.number<double>(u"nPrjNo"_s),
        .cFisTuru = a.text(u"cFisTuru"_s),
        .cFisTuru2 = a.text(u"cFisTuru2"_s),
        .lHesap = a.flag(u"lHesap"_s),
        .taslak = a.value<std::shared_ptr<documents::OrderDraftHandoff>>(
            QLatin1String(documents::OrderDraftHandoff::extraName))});
}

Tfsiparis *siparisAc(core::Session &session, const OrderFormOpening &opening)
{
    // A draft overrides the caller's flags: it forces a new order and drops the filter dialog.
    const bool yeni = opening.lyeni || opening.taslak;
    const bool sorgu = opening.lsorgu && !opening.taslak;
    const QString kind = opening.cFisTuru.trimmed();
    const QString mark = opening.cFisTuru2.trimmed();
    const OrderKind *orderKind = orderKindOf(kind, mark);
    core::requireDocumentRight(session, orderKind ? orderKind->module : QString(),
                               yeni ? core::DocumentAccess::Create : core::DocumentAccess::Open);
    // Here && joins two SQL conditions into one; it is not a test for true or false.
    const platform::SqlCondition visible =
        opening.csorgu && orderListCondition(session, kind, mark, opening.nFisNo, yeni);
    const framework::CardFilter filter = framework::askCardFilter(session, sorgu, u"SIPM"_s, orderListTitle(kind, mark));
    if (filter.cancelled())
        return nullptr;
    auto *form = new Tfsiparis(session, OrderOpening{kind, mark, opening.nPrjNo});
    framework::openChildWindow(form);
    framework::prepareCard(*form, sorgu, yeni, visible, filter);
    const bool alone = !yeni && opening.nFisNo > 0;
    form->cActivePage = alone ? u"1"_s : opening.cActivePage;
    form->SenderForm = opening.SenderForm;
    form->Fnwfisno = alone ? opening.nFisNo : 0;
    form->FcDefKodu = opening.cDefKodu;
    form->lHesap = opening.lHesap;
    // MasterShow reads Fnwfisno, FcDefKodu and lHesap, so the assignments above must come before
    // it.
    form->MasterShow();
    // Taken after set-up, since the draft's lines go into the new record that opening has started.
    if (opening.taslak)
        form->takeDraft(*opening.taslak);
    return form;
}

void registerOrderForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"siparisAc"_s, &siparisAc);
    registry.part<core::DocumentRights>().registerTable(orderDocuments());
}

} // namespace vexa::orders
