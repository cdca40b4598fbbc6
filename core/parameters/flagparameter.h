#pragma once

#include "core/parameters/parameterdeclarations.h"
#include "core/parameters/parameters.h"

namespace vexa::core {

class Session;

/// A firm parameter that switches something on or off, declared by the
/// subsystem that reads it. Its row offers two texts, `on` and `off`
/// ("E" and "H" unless it says otherwise); a text that is neither (a blank
/// value, a missing row) reads as `otherwise` says:
///
///     inline const core::FlagParameter CodesChangeable{.key = u"OKODCHNGE"_s, .text = core::StoredText::Trimmed,
///                                                      .otherwise = core::FlagParameter::Otherwise::On};
struct FlagParameter
{
    enum class Otherwise { Off, On };

    QString key;
    StoredText text = StoredText::AsStored;
    Otherwise otherwise = Otherwise::Off;
    QString on = QStringLiteral("E");
    QString off = QStringLiteral("H");

    bool read(Session &session) const { return isOn(parameterText(session, key, text)); }
    /// Whether a text, taken as `text` says, switches the flag on.
    bool isOn(const QString &value) const
    {
        return value == on || (otherwise == Otherwise::On && value != off);
    }
    ParameterDeclaration declaration() const { return {key, ParameterDeclaration::Kind::Flag, {on, off}}; }
};

} // namespace vexa::core
