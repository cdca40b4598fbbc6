/*
 * Connects menu codes to cards in two steps: a menu entry holds an opener's name as text, and the
 * opener registry maps that name to a function. The two spellings must agree, or the menu code
 * finds no card. Both e-document entries share one opener and differ just in the group they pass
 * as `fistipi`.
 */
#include "framework/codelists/codelistcards.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/codelists/addresscards.h"
#include "framework/codelists/tfodemesekli.h"
#include "framework/codelists/tfozelkod.h"

namespace vexa::framework {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static storage is required: the returned span points at this array and is read after the
    // function has returned.
    static constexpr core::MenuEntry codes[] = {
        // The e-documents' code lists open the code-list card on their group.
        opener("2208", "ozelkodAc", 0, text("fistipi", "EFODMKOD")),
        opener("2209", "ozelkodAc", 0, text("fistipi", "EFISTKOD")),
        opener("331712", "ulkeAc", 0),
        opener("331713", "sehirAc", 0),
        opener("331714", "ilceAc", 0),
        opener("331715", "semtAc", 0),
        opener("331718", "odemesekliAc", 0),
    };
    return codes;
}

} // namespace

void CodeListCards::registerInto(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("ozelkodAc"), &ozelkodAc);
    openers.registerOpener(QStringLiteral("ulkeAc"), &ulkeAc);
    openers.registerOpener(QStringLiteral("sehirAc"), &sehirAc);
    openers.registerOpener(QStringLiteral("ilceAc"), &ilceAc);
    openers.registerOpener(QStringLiteral("semtAc"), &semtAc);
    openers.registerOpener(QStringLiteral("odemesekliAc"), &odemesekliAc);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::framework
