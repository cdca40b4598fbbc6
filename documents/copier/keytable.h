#pragma once

#include <QString>
#include <optional>

namespace vexa::documents {

/// The counter (NOLAR flag) and key column of a table the copier writes.
struct CopyKey
{
    QString counter;
    QString column;
};

/// The key of `table` (exact upper-case name); none for a table the copier
/// does not write.
std::optional<CopyKey> copyKeyOf(const QString &table);

} // namespace vexa::documents
