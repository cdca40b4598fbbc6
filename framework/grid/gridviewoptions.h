#pragma once

namespace vexa::framework {

/// What a user may do in the view of a grid level. The defaults are the
/// read-only list; the grid-view list builder switches editing on.
struct GridViewOptions
{
    /// A change typed into a cell of a browsing dataset starts editing the
    /// record; without it a cell takes a change only while the dataset edits.
    bool autoEdit = false;
    /// A row header marking the rows.
    bool indicator = false;
    /// Cells of writable fields are editable.
    bool allowEdit = false;
    /// The Insert key starts a new record before the current one.
    bool allowInsert = false;
    /// Down on the last record starts a new record after it.
    bool allowAppend = false;
    /// Ctrl+Delete deletes the current record.
    bool allowDelete = false;
    /// Deleting asks first.
    bool confirmDelete = true;
};

} // namespace vexa::framework
