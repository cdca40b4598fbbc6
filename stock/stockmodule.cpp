#include "stock/stockmodule.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"

namespace vexa::stock {

void StockModule::registerInto(core::Registry &registry)
{
    // A lot lives under its stock code.
    registry.part<core::DefinitionForms>().registerDefaults(
        QStringLiteral("STOKLOT"), core::codeWithFilterValue(QStringLiteral("STOKKOD"), QStringLiteral("Stok kodu girilmemiş")));
}

} // namespace vexa::stock
