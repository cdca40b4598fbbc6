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
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfsorcbakiye"), [](core::Session &session) {
        auto form = std::make_unique<Tfsorcbakiye>(session);
        form->FormShow();
        return form.release();
    });
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("sorcbakiyelstAc"), [](const core::OpenerCall &c) { sorcbakiyelstAc(c.session); });
    openers.registerOpener(QStringLiteral("caricirosiraAc"), [](const core::OpenerCall &c) { caricirosiraAc(c.session); });
}

} // namespace vexa::accounts
