#pragma once

namespace vexa::core {

class Registry;

/// One subsystem of the program as the application sees it: at start-up it
/// registers into the application's registry what the rest of the program
/// reaches it by (its openers by menu code, its definition cards, its
/// start-up jobs and batch switches, …). Its tables, designs and menu rows
/// come with its system-definition file, which its directory's build names
/// (docs/modules.md). app/main.cpp lists the modules; nothing else knows
/// them.
class Module
{
public:
    virtual ~Module() = default;
    virtual void registerInto(Registry &registry) = 0;
};

} // namespace vexa::core
