#pragma once

#include "core/parameters/parameterdeclarations.h"
#include "core/parameters/parameters.h"

namespace vexa::core {

class Session;

/// A firm parameter of free text (a folder, a default code, a caption),
/// declared by the subsystem that reads it:
///
///     inline const core::TextParameter DocumentRoot{u"DOCPATH"_s, core::StoredText::Trimmed};
struct TextParameter
{
    QString key;
    StoredText text = StoredText::AsStored;

    /// The value; empty when the firm has no such row.
    QString read(Session &session) const { return parameterText(session, key, text); }
    ParameterDeclaration declaration() const { return {key, ParameterDeclaration::Kind::Text}; }
};

} // namespace vexa::core
