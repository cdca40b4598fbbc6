#pragma once

#include <functional>

namespace vexa::platform {

class Dataset;

/// The handlers a form binds to a dataset, one per event. A `before…` handler or `onNewRecord` that throws Abort cancels the
/// operation: the dataset stays as it was and the Abort reaches the caller,
/// whose event dispatcher swallows it silently. The struct is copyable so
/// that code filling a dataset itself can save, clear and restore the
/// handlers.
struct DatasetEvents
{
    using Handler = std::function<void(Dataset &)>;

    Handler afterOpen;
    Handler beforeEdit;
    /// Runs in insert state right after a new row was started; field
    /// defaults set here do not mark the row modified.
    Handler onNewRecord;
    /// Runs inside the write's transaction when the dataset writes to a database.
    Handler beforePost;
    Handler afterPost;
    Handler afterCancel;
    /// Runs inside the write's transaction when the dataset writes to a
    /// database; the state is still edit when an edited row is deleted.
    Handler beforeDelete;
    Handler afterDelete;
};

} // namespace vexa::platform
