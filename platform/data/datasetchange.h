#pragma once

namespace vexa::platform {

class Field;

/// A notification that a dataset sends to the grids and data-aware widgets
/// following it. `recNo` is the 1-based record the change concerns (0 when
/// none); `field` is set for `FieldChanged`.
struct DatasetChange
{
    enum class Kind {
        /// Anything may have changed: fields, rows, cursor, state (open,
        /// close, refresh, and the end of a batch under disabled controls).
        Reset,
        RowAboutToBeInserted,
        RowInserted,
        RowAboutToBeRemoved,
        RowRemoved,
        /// The record's values changed as a whole (post, cancel of an edit).
        RowChanged,
        /// One field of the current record was assigned.
        FieldChanged,
        /// The cursor moved to another record.
        Scrolled,
        StateChanged,
        /// A field's label, visibility or display format changed.
        LayoutChanged,
        /// Controls must move what they are editing into their fields now
        /// (sent before a post).
        UpdateRecord,
    };

    Kind kind;
    int recNo = 0;
    const Field *field = nullptr;
};

} // namespace vexa::platform
