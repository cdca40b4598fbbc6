/*
 * Makes the balance windows reachable by name through the registry.
 */
#include "accounts/balances/balancelists.h"

#include "accounts/balances/tfcaricirosira.h"
#include "accounts/balances/tfsorcbakiye.h"
#include "accounts/balances/tfsorcbakiyelst.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"

#include <memory>

namespace vexa::accounts {

void registerBalanceLists(core::Registry &registry)
{
    // FormShow runs while the unique_ptr still owns the form, so an exception there destroys it.
    // After release the caller owns a form that has already been through FormShow.
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfsorcbakiye"), [](core::Session &session) {
        auto form = std::make_unique<Tfsorcbakiye>(session);
        form->FormShow();
        return form.release();
    });
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    // Openers are registered as plain functions; caricirosiraAc places its window in the host
    // itself, whereas the class factory above only returns the form.
    openers.registerOpener(QStringLiteral("sorcbakiyelstAc"), &sorcbakiyelstAc);
    openers.registerOpener(QStringLiteral("caricirosiraAc"), &caricirosiraAc);
}

} // namespace vexa::accounts
