#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// What kind of code a rename changes, a row of the list "Kod Değiştirme":
/// its caption, the master table and its key column, and for a code of a
/// code list (OKOD) the list it belongs to. The list is the rename's extra
/// condition, FALAN equal to it; every other master has none.
struct RenameTarget
{
    QString caption;
    QString table;
    QString keyColumn;
    QString codeList;

    /// The master rows' extra condition, bound; none without a code list.
    platform::SqlCondition extraCondition() const;
    /// The same condition as the dictionary writes it in YSAHA.DSART on the
    /// columns that hold the list's codes ("FALAN='YETKIKODU'"), empty
    /// without a code list. It is only ever compared with DSART, never run.
    QString dictionaryCondition() const;
};

/// The fixed rows of the list, from the account code to the route regions;
/// the user code closes them for the administrator "99" only.
QList<RenameTarget> fixedRenameTargets(const QString &userCode);

/// One row per list of the code-list catalogue YOKOD (SIRA not "00"), in
/// the catalogue's order (GRUP, SIRA): the group's caption, " -> " and the
/// list's, on OKOD's key.
QList<RenameTarget> codeListRenameTargets(platform::Database &db);

} // namespace vexa::shell
