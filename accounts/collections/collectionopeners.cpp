/*
 * Opens the two account windows, either by direct call or by registered name. Each opener creates
 * the form, hands it to openChildWindow, fills in the account code (for the detailed list also its
 * kind) and calls FormShow last, so that the values are in place when it runs. registerCollections
 * files both functions in the registry's FormOpeners part under the names callers use.
 */
#include "accounts/collections/collectionopeners.h"

#include "accounts/collections/tfcari_tah_sor.h"
#include "accounts/collections/tfcari_tah_sor_norm.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "framework/forms/windowhost.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

// The braces are evaluated first, so both arguments have been read before checked is called.
CollectionListOpening CollectionListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(CollectionListOpening{.cLisTur = a.text(u"cLisTur"_s), .cKodu = a.text(u"cKodu"_s)});
}

Tfcari_tah_sor *cari_tah_sorAc(core::Session &session, const CollectionListOpening &opening)
{
    auto *form = new Tfcari_tah_sor(session);
    framework::openChildWindow(form);
    form->Firma_Kodu = opening.cKodu;
    form->cLisTur = opening.cLisTur;
    form->FormShow();
    return form;
}

Tfcari_tah_sor_norm *cari_tah_sor_normAc(core::Session &session, const AccountListOpening &opening)
{
    auto *form = new Tfcari_tah_sor_norm(session);
    framework::openChildWindow(form);
    form->cFirma_Kodu = opening.cKodu;
    form->FormShow();
    return form;
}

void registerCollections(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("cari_tah_sorAc"), &cari_tah_sorAc);
    openers.registerOpener(QStringLiteral("cari_tah_sor_normAc"), &cari_tah_sor_normAc);
}

} // namespace vexa::accounts
