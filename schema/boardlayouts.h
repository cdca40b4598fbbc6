#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;

/// Writes the default layout of a tracking board's table (a column table
/// such as EKIPM, a card-field table such as EKIPMH or a screen-set table
/// such as TEKSTEPEKR): the file's rows of
/// the table, in their order, and only into a table without rows, so that
/// a board the users changed keeps its layout. A column table's EKIPRENK
/// is `contentColour` on every row. One transaction: a failing row leaves
/// the table empty. Returns the number of rows written; throws DbError, or
/// UserError when the file's dictionary does not know the table.
int seedBoardLayout(platform::Database &firm, SystemDefinition &file, const QString &table, int contentColour);

} // namespace vexa::schema
