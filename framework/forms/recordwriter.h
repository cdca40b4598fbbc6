#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::platform {
class Dataset;
class Transaction;
} // namespace vexa::platform

namespace vexa::framework {

/// A value that a write decided for one of the record's fields: a key it
/// gave, a link it wrote.
struct DecidedValue
{
    QString field;
    QVariant value;
};
using DecidedValues = QList<DecidedValue>;

/// What stores a form's record in place of its dataset's own statements: a
/// document's model, bound as the RecordEditor's writer. The editor keeps
/// the rest of the edit cycle as it is for every form: the lock, the one
/// transaction with its history rows ("U" before the write, "I" after it),
/// what it tells and when, the record restored when the save fails. It
/// takes the values the write decided into the record and posts the record
/// without writing it, so the form never reads the row again to learn them.
///
/// The checks run before the transaction and refuse by throwing
/// (core::refuse: the message shown, then Abort). The writes run inside the
/// save's or delete's transaction, show nothing and throw: a UserError is a
/// refusal, told alone once the transaction has rolled back; a DbError, or
/// a UserError carrying one, is a failure.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;

    /// The save's checks that may speak, on the record being edited; what
    /// they normalise they set in the record.
    virtual void checkRecord(platform::Dataset &record) = 0;
    /// Stores the record being edited inside `transaction`, the save's.
    virtual DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) = 0;
    /// Once the save has committed: what the write decided for the model's
    /// other rows (a document's lines) goes into them. Nothing here.
    virtual void recordCommitted() {}
    /// The delete's checks that may speak, on the stored record.
    virtual void checkRemoval(const platform::Dataset &record) = 0;
    /// Deletes the record and what lives with it inside `transaction`, the
    /// delete's.
    virtual void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) = 0;
};

} // namespace vexa::framework
