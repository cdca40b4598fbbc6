#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the projects' openers: the project card (`tekprojeAc`), the
/// workforce plan (`TekprjplnAc`) and the work-time sheets (`TekPrjsmAc`).
void registerProjectWindows(core::Registry &registry);

} // namespace vexa::quotations
