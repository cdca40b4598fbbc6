#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the openers of the quotations' text windows: the description
/// texts (`teklifnotAc`, menu codes "331723" and "331724") and the
/// alternative layouts (`alttektanimAc`, "331725").
void registerTextWindows(core::Registry &registry);

} // namespace vexa::quotations
