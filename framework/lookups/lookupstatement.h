#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// The pieces both lookup lists build their statements from.

/// `columnList` with the table's key columns (YINDFIELD rows of an index
/// "PK_…") that it lacks put in front; a column counts as present when a
/// column of the list has its name (an alias or the last part of a
/// qualified name), compared without case. A blank list or "*" stays "*".
QString withKeyColumns(platform::Database &db, const QString &table, const QString &columnList);

/// The rows of a listed table the session's user may see: the
/// authorisation-code condition for a table whose dictionary has a
/// YETKIKODU column, no condition for any other table.
platform::SqlCondition lookupRowFilter(const core::Session &session, platform::Database &db, const QString &table);

/// The caption of a code-list lookup: YOKOD.ACIKLAMA of the code group its
/// filter names (FALAN='GROUP', any case), empty when the filter names no
/// group or the group has no description.
QString codeListCaption(platform::Database &db, const QString &filter);

} // namespace vexa::framework
