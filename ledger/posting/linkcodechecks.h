#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

/// Why a link row may not be saved: the message, and the field the save
/// clears (an account or cost centre that is not of the lowest level), or
/// empty.
struct LinkCodeRefusal
{
    QString message;
    QString clearedField;
};

/// The save checks of a link row of `module`, in order, the row's values
/// read by `value` (a column's name): the account must be a posting
/// account, the cost centre, when given, a posting cost centre; the codes
/// the module's rows name (bank range, account range and group, stock
/// range and group) must each, when given, exist. None when it may be saved.
std::optional<LinkCodeRefusal> linkCodeRefusal(core::Session &session, const QString &module,
                                               const std::function<QString(const QString &column)> &value);

} // namespace vexa::ledger
