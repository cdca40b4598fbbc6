#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// What a lookup is asked for: the launcher's arguments, typed. An empty
/// text means the argument is not given.
struct LookupRequest
{
    /// The table or view listed; it also names the default list design
    /// "L_" + table.
    QString table;
    /// An extra condition (design text, no "where"); its `:NAME`
    /// placeholders take the typed values of the same-named fields of
    /// `dataset` (designFilter).
    QString filter;
    /// Where `filter` was written (a screen's item, a dictionary column),
    /// named when it is refused; empty: this lookup.
    QString filterDesign;
    /// A condition whose values are bound already (a core::CodeLookup's),
    /// joined to `filter` with AND. With a select text, its values are the
    /// values of the select text's placeholders.
    platform::SqlCondition condition;
    /// Order column(s), for the sub-rows and the older list.
    QString order;
    /// The column returned when no return fields are given.
    QString keyField;
    /// The columns whose values are returned; none: the key field.
    QStringList returnFields;
    /// A whole SELECT of the program's own that replaces the generated one
    /// (never text a user or a design gave).
    QString selectText;
    /// The caller's record, whose fields the filter's placeholders name.
    const platform::Dataset *dataset = nullptr;
    /// Put into the search box when the list opens.
    QString searchText;
    /// The list design to use instead of "L_" + table; for the chart of
    /// accounts the selection mode.
    QString listCode;
    /// The window's caption when the list design gives none.
    QString caption;

    /// The return fields, or the key field alone.
    QStringList fieldsReturned() const { return returnFields.isEmpty() ? QStringList{keyField} : returnFields; }
};

/// What a lookup gives back: the values of the return fields of the chosen
/// row, in the order asked (an empty value keeps its place); none when
/// nothing was chosen, so that the caller keeps what it had.
using LookupResult = std::optional<QStringList>;

} // namespace vexa::framework
