#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <QStringList>

namespace vexa::framework {

class FilterDictionary;

/// A condition a report's user writes on one column of a table: a column
/// of the table's dictionary, an operator and a value typed as text.
struct FreeCondition
{
    QString column;
    QString op;
    QString value;
};

/// The operators of a free condition in the order their list shows them:
/// "İÇİNDE", "=", "<>", "<=", ">=", "<", ">"; a new condition takes the first.
QStringList freeConditionOperators();

/// The condition of `c` on the table of `fields`, the column qualified by
/// `alias` when that is not blank. A value blank after trimming adds
/// nothing. The trimmed value is read by the column's type: a Turkish
/// number ("1.000,5") compared as COALESCE(column, 0), a date
/// ("5.3.2024") compared by whole days, a text compared as if NULL were the
/// empty text; "İÇİNDE" is SqlCondition::contains on a text column (its
/// wildcards match themselves). A column outside the dictionary, an
/// operator outside the list, "İÇİNDE" on a number or a date and a value
/// its column cannot read are refused with UserError "Hatalı bilgi
/// girdiniz": what reaches SQL is a dictionary name and bound values.
platform::SqlCondition freeCondition(const FilterDictionary &fields, const FreeCondition &c, const QString &alias);

} // namespace vexa::framework
