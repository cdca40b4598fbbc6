#include "edocuments/edocumentsmodule.h"

#include "core/openers/menuentries.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "edocuments/edocumentsparameters.h"

namespace vexa::edocuments {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("2201", "efaturaAc", 0, text("cVergiNo", "X")),
        opener("2202", "eArsivAc", 0),
        opener("2203", "eirsaliyeAc", 0, text("cVergiNo", "X")),
        opener("2204", "eDefterAc", 0),
        opener("2206", "stokbirimefAc", Query | Sender),
        opener("2207", "stokkodefAc", Query),
    };
    return codes;
}

} // namespace

void EDocumentsModule::registerInto(core::Registry &registry)
{
    parameters::declareEDocumentsParameters(registry.part<core::ParameterDeclarations>());
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::edocuments
