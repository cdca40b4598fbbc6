/*
 * Binds the opener names to the functions that open the depot windows, so that a call by name
 * reaches them. Four are registered directly; the container list needs a wrapper, as its function
 * takes a parent widget and returns a choice.
 */
#include "stock/depots/depotopeners.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "stock/depots/tfkonteylist.h"
#include "stock/depots/tfsordepodurum.h"
#include "stock/depots/tfsordepodurumraf.h"
#include "stock/depots/tfsorkonteybakiye.h"
#include "stock/depots/tfstokkonsinye.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::stock {

void registerDepotBalances(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"sordepodurumAc"_s, &sordepodurumAc);
    openers.registerOpener(u"sordepodurumrafAc"_s, &sordepodurumrafAc);
    openers.registerOpener(u"sorkonteybakiyeAc"_s, &sorkonteybakiyeAc);
    openers.registerOpener(u"StokKonsinyeAc"_s, &StokKonsinyeAc);
    // The menu's list picks for nobody; the document lines call it themselves.
    openers.registerOpener(u"konteylistAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments(call).refuseUnread();
        // A sender that is no widget casts to null, and the dialog then opens without a parent.
        konteylistAc(call.session, qobject_cast<QWidget *>(call.sender));
    });
}

} // namespace vexa::stock
