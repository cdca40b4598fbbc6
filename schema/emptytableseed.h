#pragma once

#include "schema/rowcopy.h"

#include <QString>
#include <functional>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;

/// Writes the file's rows of `table` into the firm's table of that name, in
/// the file's order, and only while the firm's table has no row, so that
/// what the users changed or emptied stays as they left it. `adjust` may
/// change the rows before they are written. One transaction: a failing row
/// leaves the table empty. Returns the number of rows written; throws
/// DbError, or UserError when the file's dictionary does not know the table.
int seedEmptyTable(platform::Database &firm, SystemDefinition &file, const QString &table,
                   const std::function<void(QList<RowCopy::Row> &rows)> &adjust = {});

} // namespace vexa::schema
