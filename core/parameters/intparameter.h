#pragma once

#include "core/parameters/parameterdeclarations.h"

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// A firm parameter that is a whole number (a count, a width, a number of
/// decimals), declared by the subsystem that reads it. A text that is no
/// whole number (blank, "1.5", a missing row) reads as 0, or throws
/// UserError naming the key where the work cannot go on without it.
struct IntParameter
{
    enum class Invalid { ReadsZero, Refused };

    QString key;
    Invalid invalid = Invalid::ReadsZero;

    int read(Session &session) const;
    /// The value's text, trimmed, for a reader that tells what is wrong
    /// with it in words of its own.
    QString text(Session &session) const;
    /// The value when it is a whole number, on `db` (the login reads the
    /// firm's parameters before the session is on the firm).
    std::optional<int> number(platform::Database &db) const;
    ParameterDeclaration declaration() const
    {
        return {key, ParameterDeclaration::Kind::Number, {}, invalid == Invalid::Refused};
    }
};

} // namespace vexa::core
