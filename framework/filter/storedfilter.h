#pragma once

#include "framework/filter/filterbuilder.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class FilterDictionary;

/// One condition row as text, as the dialog keeps it while it rebuilds its
/// rows and as a stored filter file holds it: the field's name, the
/// operator's text and the texts of the two value editors.
struct FilterLine
{
    QString field;
    QString op;
    QString first;
    QString second;
};

/// The conditions a user stored for a table: the row limit and the rows in
/// their order on screen.
struct StoredFilter
{
    int maxRecords = DefaultMaxRecords;
    QList<FilterLine> lines;
};

/// The stored filter file of the session's user and `table`: SistemYolu,
/// the user code, the table and ".flt" ("99TEKLIF.flt"). Throws UserError
/// when the user code or the table would name a file outside SistemYolu.
QString storedFilterPath(const core::Session &session, const QString &table);

/// Reads a stored filter file (code page 1254, lines ended by CR LF; a lone
/// LF or CR ends a line too). Line 1 is the limit, after its first ";" when
/// it has one; without a whole number there the limit is DefaultMaxRecords.
/// Every further line is "field;operator;first;second", split at the first
/// three ";". A line whose field `fields` lacks, or names a field a line
/// before it named, is skipped, and so is every line after the first
/// MaxFilterFields; names take the dictionary's spelling. A
/// missing file is an empty filter; one that cannot be read throws UserError.
StoredFilter readStoredFilter(const QString &path, const FilterDictionary &fields);
/// Writes `filter` to `path`, replacing the file: the limit line, then one
/// line per row, each ended by CR LF, in code page 1254. Throws UserError
/// when the file cannot be written.
void writeStoredFilter(const QString &path, const StoredFilter &filter);

} // namespace vexa::framework
