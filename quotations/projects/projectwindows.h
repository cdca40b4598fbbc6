#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the projects' openers: the project card (`tekprojeAc`), the
/// workforce plan (`TekprjplnAc`), the work-time sheets (`TekPrjsmAc`) and
/// the project activity list (`ProjeAktListeAc`).
void registerProjectWindows(core::Registry &registry);

} // namespace vexa::quotations
