#pragma once

#include <QString>

namespace vexa::framework {

class GridLevel;

/// Which values of a record the grid search tests.
enum class SearchScope {
    /// The text occurs anywhere in any column's text.
    AllColumns,
    /// The text begins the named column's text.
    OneColumn,
};

/// Where the grid search starts.
enum class SearchStart {
    /// At the focused record itself (search by typing).
    AtFocused,
    /// At the record after it (the find-next button).
    AfterFocused,
    /// At the first record (search by typing that starts over at each
    /// change); without a match the focus stays where it was.
    AtFirst,
};

/// Finds the next record from the focused one whose text matches, walking the
/// top level's records in order and each record's detail records beneath it,
/// and wrapping around to the top once. Case is ignored with Turkish rules;
/// both texts are trimmed. On success the record (and its master record) is
/// focused; without a match nothing moves.
bool CxGridAra(GridLevel &top, const QString &text, const QString &fieldName, SearchScope scope, SearchStart start);

} // namespace vexa::framework
