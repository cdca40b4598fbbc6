#pragma once

#include <memory>

namespace vexa::core {
class Registry;
}

namespace vexa::app {

/// The program's subsystems, in the order of building, registered into the
/// application's registry; they live as long as this object. The one list
/// of them: the program and the tests that run the whole program use it.
class ProgramModules
{
public:
    explicit ProgramModules(core::Registry &registry);
    ~ProgramModules();
    ProgramModules(const ProgramModules &) = delete;
    ProgramModules &operator=(const ProgramModules &) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::app
