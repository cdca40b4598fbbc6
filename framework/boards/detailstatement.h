#pragma once

#include "framework/boards/boarddescription.h"

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// A field the detail panel shows: its column and its label.
struct DetailField
{
    QString column;
    QString caption;
};

/// The detail panel's statement: the record's key bound as the key's name,
/// and the fields it shows in order.
struct DetailStatement
{
    QString sql;
    QList<DetailField> fields;
};

/// The detail panel's statement from the board's card-field rows (in their
/// key's order): a row of the record's table names one of its columns, a
/// row of a card-field source a column of the source's row for the record.
/// A row reaches the statement only when its column is one of its table's
/// in the dictionary; any other row, and a column named a second time, is
/// left out, label and all. Each label is the row's ACIKLAMA and " :".
DetailStatement detailStatement(platform::Database &db, const BoardDescription &board);

} // namespace vexa::framework
