#pragma once

#include <QVariant>
#include <functional>
#include <optional>
#include <string_view>

namespace vexa::platform {

/// The values of the row a whole-result read stands on, taken where the
/// driver keeps them: the server's C interface where the dialect reads it,
/// so that a reader that knows the types it wants boxes nothing. `kind`
/// tells which getter holds the value; Other values (and any value) come
/// through `value`, as Query::value gives them.
class ResultValues
{
public:
    enum class Kind { Null, Integer, Real, Text, Other };

    virtual Kind kind(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    /// A Text value's UTF-8 bytes, valid until the read moves on.
    virtual std::string_view utf8(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    /// The value as a civil date-time's milliseconds (civiltime.h) where the
    /// result holds one in the server's own form; nullopt otherwise.
    virtual std::optional<qint64> civilDateTime(int column) const = 0;

protected:
    ~ResultValues() = default;
};

/// Called once per row of a whole-result read.
using ResultRowReader = std::function<void(const ResultValues &)>;

} // namespace vexa::platform
