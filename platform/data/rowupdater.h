#pragma once

namespace vexa::platform {

class Database;
class Dataset;

/// Writes a query dataset's changes back to its table. The dataset calls it
/// inside a Transaction on its database, after BeforePost or BeforeDelete,
/// with the changed record current: Field::value() gives the new values and
/// Field::oldValue() the values as read (null for a new record). A failure
/// throws (DbError) and leaves the dataset editing.
class RowUpdater
{
public:
    virtual ~RowUpdater() = default;

    virtual void insertRow(Database &db, const Dataset &dataset) = 0;
    virtual void modifyRow(Database &db, const Dataset &dataset) = 0;
    virtual void deleteRow(Database &db, const Dataset &dataset) = 0;
};

} // namespace vexa::platform
