#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::orders {

/// The import files' menu codes, openers, document folder and definition
/// card, and the cargo card's opener (its menu code is the messaging's).
void registerImportWindows(core::Registry &registry);

} // namespace vexa::orders
