#pragma once

#include "core/registry/typedparts.h"

namespace vexa::core {

/// What the subsystems make known to the rest of the program: each kind of
/// registration is a part of its own type (the definition-form openers, the
/// menu openers, the start-up jobs, …). One object, owned by the
/// application and filled by the modules at start-up (see Module); a test
/// builds its own with the parts it needs. Nothing of it is process-wide.
///
///     registry.part<DefinitionForms>().registerOpener("SEMT", openSemtCard);
class Registry
{
public:
    template<typename Part>
    Part &part()
    {
        return m_parts.get<Part>();
    }

private:
    TypedParts m_parts;
};

} // namespace vexa::core
