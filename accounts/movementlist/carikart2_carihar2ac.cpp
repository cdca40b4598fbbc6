/*
 * Opens the movement list for one account and registers that function by name, so other modules
 * can call it without including this form.
 */
#include "accounts/movementlist/carikart2_carihar2ac.h"

#include "accounts/movementlist/tfcarikart2_carihar2.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/windowhost.h"

namespace vexa::accounts {

Tfcarikart2_carihar2 *carikart2_carihar2Ac(core::Session &session, const AccountListOpening &opening)
{
    auto *form = new Tfcarikart2_carihar2(session);
    framework::openChildWindow(form);
    form->ckodu = opening.cKodu;
    // FormShow comes last, when the form already has its account in ckodu.
    form->FormShow();
    return form;
}

void registerMovementList(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("carikart2_carihar2Ac"), &carikart2_carihar2Ac);
}

} // namespace vexa::accounts
