/*
 * Makes the import windows known to the program's registry: their menu codes, the document folder
 * of a file, the definition card of ITHM and the functions that open the windows. Menu entries and
 * the definition card refer to an opener by name, so a name changed in one place must be changed
 * in the others as well.
 */
#include "orders/imports/importwindows.h"

#include "orders/imports/importcardopening.h"
#include "orders/imports/tfithdosya.h"
#include "orders/imports/tfithfatmasraf.h"
#include "orders/imports/tfithmasraf.h"
#include "orders/imports/tfithsiptoplam.h"
#include "orders/imports/tfkargo.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

std::span<const core::MenuEntry> importCodes()
{
    using namespace core::menu;
    // Static, because the returned span merely points at the array; a local one would be gone when
    // the function returns.
    static constexpr core::MenuEntry codes[] = {
        opener("2101", "ithdosyaAc", Sender),
        opener("2102", "ithmasrafAc", Sender),
        opener("2103", "ithOdmPlnAc", Sender),
        report("210901", "R_ITHLST", "M_ITHLST"),
        report("210902", "R_ITHMOLST", "M_ITHMOLST"),
        report("210903", "R_ITHMAS", "M_ITHMAS"),
        report("210904", "R_SIPITH_RAP", "M_SIPITH_RAP"),
        opener("210905", "ithsiptoplamAc", 0),
    };
    return codes;
}

} // namespace

void registerImportWindows(core::Registry &registry)
{
    registry.part<core::MenuEntries>().add(importCodes());
    registry.part<framework::DocumentKinds>().addFolder(
        {240, u"ITHKODU"_s, u"DOCFOLDITH"_s, framework::DocumentKind::Key::Text});
    // The parameter name has to match the one ImportCardOpening::fromCall reads, or the code would
    // not reach the new record.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"ITHM"_s, .opener = u"ithdosyaAc"_s, .defaultParameter = u"cDefDeger"_s});
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"ithdosyaAc"_s, &ithdosyaAc);
    openers.registerOpener(u"ithmasrafAc"_s, &ithmasrafAc);
    openers.registerOpener(u"ithOdmPlnAc"_s, &ithOdmPlnAc);
    // This opener and kargoAc have no entry in importCodes; here they are registered by name
    // alone.
    openers.registerOpener(u"ithfatmasrafAc"_s, &ithfatmasrafAc);
    openers.registerOpener(u"ithsiptoplamAc"_s, &ithsiptoplamAc);
    openers.registerOpener(u"kargoAc"_s, &kargoAc);
}

} // namespace vexa::orders
