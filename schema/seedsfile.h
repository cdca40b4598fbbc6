#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// When the seed rows of a set go into a firm.
enum class SeedRule {
    /// Each row whose key the firm's table lacks.
    EachMissingRow,
    /// All of them, and only when the firm has no row of the set's group.
    EmptyGroup,
    /// All of them, and only when the firm's table has no row at all.
    EmptyTable,
};

/// Rows a firm starts with, kept in the system-definition file: the file's
/// table `table` holds the seed rows of the firm's table of that name.
/// `group` picks the set's rows from it and, for EmptyGroup, the firm's rows
/// that make up the group; `key` names the columns by which EachMissingRow
/// finds a row.
struct SeedSet
{
    QString table;
    SeedRule rule = SeedRule::EachMissingRow;
    QStringList key;
    platform::SqlCondition group;
};

/// What insertMissingSeeds did.
struct SeedOutcome
{
    int added = 0;
    /// The errors of the rows the firm refused, in their order.
    QStringList refusals;
};

/// Adds the rows of `set` that its rule asks for, in the file's order, in
/// one transaction (a savepoint inside a caller's). A row that cannot be
/// written is logged as "<step>: <error>" and the others go in; a row the
/// firm has is never changed. Throws DbError when the firm's table cannot
/// be read, UserError when the file's dictionary does not know the table.
SeedOutcome insertMissingSeeds(platform::Database &firm, SystemDefinition &file, const SeedSet &set, UpgradeLog &log,
                               const QString &step);

} // namespace vexa::schema
