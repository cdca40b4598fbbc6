#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the projects' openers: the project card (`tekprojeAc`) and
/// the workforce plan (`TekprjplnAc`).
void registerProjectWindows(core::Registry &registry);

} // namespace vexa::quotations
