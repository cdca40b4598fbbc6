#include "framework/codelists/codelistcards.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/codelists/addresscards.h"
#include "framework/codelists/tfodemesekli.h"
#include "framework/codelists/tfozelkod.h"

namespace vexa::framework {

namespace {

const QString DefDeger = QStringLiteral("DefDeger");

/// An opener of the address vocabulary, called with what every one of them takes.
template<typename Card>
core::FormOpeners::Opener addressOpener(Card *(*opener)(core::Session &, bool, bool, const platform::SqlCondition &,
                                                        const QString &))
{
    return [opener](const core::OpenerCall &call) {
        opener(call.session, call.lsorgu, call.lyeni, call.csorgu, call.extra(DefDeger));
    };
}

} // namespace

void CodeListCards::registerInto(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("ozelkodAc"), [](const core::OpenerCall &call) {
        ozelkodAc(call.session, call.lyeni, call.extra(QStringLiteral("fistipi")), call.extra(DefDeger),
                  call.extra(QStringLiteral("cMarvekMarkaDef")));
    });
    openers.registerOpener(QStringLiteral("ulkeAc"), addressOpener(&ulkeAc));
    openers.registerOpener(QStringLiteral("sehirAc"), addressOpener(&sehirAc));
    openers.registerOpener(QStringLiteral("ilceAc"), addressOpener(&ilceAc));
    openers.registerOpener(QStringLiteral("semtAc"), addressOpener(&semtAc));
    openers.registerOpener(QStringLiteral("odemesekliAc"), [](const core::OpenerCall &call) {
        odemesekliAc(call.session, call.lyeni, call.csorgu, call.cActivePage, call.extra(DefDeger));
    });
}

} // namespace vexa::framework
