#pragma once

#include <QtGlobal>

namespace vexa::platform {

/// A way back to one record of a dataset. It names the record itself, not its
/// position, so it survives inserts and deletes of other records; it is no
/// longer valid once its record is deleted or the dataset is closed or
/// re-read.
struct Bookmark
{
    quint64 id = 0;
    /// Where the record was when the bookmark was taken (0-based), tried first.
    int hint = -1;

    bool isValid() const { return id != 0; }
};

} // namespace vexa::platform
