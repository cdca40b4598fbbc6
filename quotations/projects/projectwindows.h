#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::quotations {

/// Registers the projects' openers: the project card (`tekprojeAc`).
void registerProjectWindows(core::Registry &registry);

} // namespace vexa::quotations
