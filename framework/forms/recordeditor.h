#pragma once

#include "core/dictionary/tabledictionary.h"
#include "framework/forms/recordwriter.h"
#include "platform/data/dataset.h"
#include "platform/data/memorydataset.h"
#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Field;
} // namespace vexa::platform

namespace vexa::framework {

/// How a form edits its table's record: in an edit buffer, a copy of the
/// row read by its key that the editor writes back itself, or in place, on
/// a table dataset that writes its rows through its updater.
enum class EditMode { Buffer, InPlace };

/// How the editor's messages name what went wrong.
enum class MessageDetail {
    /// A single-table form's: "Eksik bilgi girdiniz", and "İptal işlemi
    /// tamamlanamadı" alone.
    Short,
    /// A document's: the blank field's name in brackets, and the delete's
    /// error after two line breaks.
    Named,
};

/// Who tests, on a save, that a new record's key is not taken.
enum class NewKeyTest {
    /// The editor counts the rows of the key and warns "Kod Mevcut".
    Counted,
    /// The form's own checks do, with their own message (a code that is
    /// free within the row's stock card only).
    FormsChecks,
};

/// What the buffer holds when the list's row is gone.
enum class MissingRow {
    /// Nothing: an edit then starts a new record.
    Empty,
    /// One empty row, which takes no lock and which no save writes.
    Refused,
};

/// The edit cycle of one record of one table, without a window: the checks
/// and the one transaction of a save, with the history rows around the
/// write; the delete; the record lock; and, in buffer mode, the copy of the
/// row into the buffer and the write-back of the fields that changed.
///
/// Checks that may show a message run before the transaction; nothing shows
/// a message while it is open (an SQLite write transaction holds the whole
/// file). A save inside a caller's transaction is a savepoint of it: it
/// never commits or rolls back the caller's work.
///
/// A form whose document has a model gives it as the writer: the model then
/// stores and deletes the record in place of the buffer's or the table
/// dataset's statements, and the editor keeps the rest of the cycle.
class RecordEditor
{
public:
    /// `record` is the buffer (a memory dataset with the table's fields) or
    /// the table dataset edited in place; it must outlive the editor.
    RecordEditor(core::Session &session, platform::Dataset &record, EditMode mode);
    ~RecordEditor();

    RecordEditor(const RecordEditor &) = delete;
    RecordEditor &operator=(const RecordEditor &) = delete;

    /// The table and the connection of its statements (the transaction,
    /// history and locks included). Reads the table's dictionary: its
    /// columns and its key.
    void setTable(const QString &table, platform::Database &connection);
    const core::TableDictionary &dictionary() const { return m_dictionary; }
    /// The columns that address the record (`cPKey`): the dictionary's key
    /// unless setKeyColumns gave others.
    const QStringList &keys() const { return m_keys; }
    /// Addresses the record by `keys` (after setTable), each a column of the
    /// table; empty keeps the dictionary's.
    void setKeyColumns(const QStringList &keys);
    platform::Database &connection() const { return *m_connection; }
    platform::Dataset &record() const { return m_record; }
    EditMode mode() const { return m_mode; }
    /// The model that stores and deletes the record (not owned; it outlives
    /// the editor), or nullptr for the record's own statements.
    void setWriter(RecordWriter *writer) { m_writer = writer; }
    RecordWriter *writer() const { return m_writer; }

    /// The required-field and duplicate-key tests of a save run only for a
    /// form whose screen comes from a design (`objkod` set).
    bool checksKeys = false;
    /// Who tests that a new record's key is free.
    NewKeyTest newKeyTest = NewKeyTest::Counted;
    /// The fields a save needs filled (`aNotNull`).
    QStringList requiredFields;
    /// Puts the focus on the control of the blank required field a save
    /// names, once its message has been shown; none: the focus stays.
    std::function<void(const platform::Field &)> focusField;
    /// While true the editor records no changed fields and a post writes
    /// nothing back (`TempWorking`).
    bool tempWorking = false;
    /// How much the save's and the delete's messages say.
    MessageDetail messageDetail = MessageDetail::Short;
    /// Runs first inside the save's transaction, before its history row and
    /// the write, in a form without a writer: the tests that must see what
    /// other workstations have committed, under the lock that keeps them out
    /// until this save ends (a document number that must be free, the
    /// firm's periods). A refusal throws UserError, whose text is shown
    /// alone once the transaction has rolled back. A model makes these tests
    /// first in its own write.
    std::function<void()> beforeWrite;
    /// Runs inside the save's transaction after the "U" history row, before
    /// the record is written: the lines the document base declares and what
    /// the document writes after them, so that the record, written last,
    /// carries what they decided (a posting's key).
    std::function<void()> writeDetails;
    /// Runs inside the save's transaction once the record is written, before
    /// a new record's "I" history row.
    std::function<void()> afterWrite;
    /// Runs first inside the delete's transaction, before its history row
    /// and any write: as `beforeWrite` for the save, the tests that must see
    /// what other workstations have committed, under the lock that keeps
    /// them out until the delete ends (an order's delivered lines). A
    /// refusal throws UserError, whose text is shown alone once the
    /// transaction has rolled back.
    std::function<void()> beforeRemoveWrite;
    /// Runs inside the delete's transaction after the "D" history row (and,
    /// in buffer mode, the row's DELETE), before the record is deleted: the
    /// lines the document base declares.
    std::function<void()> beforeRemove;
    /// Runs when a save's write fails (a database failure, not a refusal or
    /// an abort), after the rollback and before the failure's warning.
    std::function<void()> writeFailed;

    /// Saves the record being edited: the value being typed goes into its
    /// field; with `checksKeys` the first blank required field warns "Eksik
    /// bilgi girdiniz" and takes the focus (`focusField`), and a new record
    /// whose key exists warns "Kod Mevcut" (unless `newKeyTest` leaves that
    /// to the form's checks); then
    /// `check` (the form's hooks, which refuse by their message and Abort),
    /// then the writer's checks. A row that was gone when the buffer was
    /// read is refused ("Kayıt bulunamadı; başka bir kullanıcı silmiş
    /// olabilir."). In one transaction: `beforeWrite`, the "U" history row
    /// of an existing record, `writeDetails`, the post (whose handlers write the buffer
    /// back, afterPost) or, with a writer, its write, the values it decided
    /// set in the record and a post that writes nothing; `afterWrite`, the
    /// "I" history row of a new one. A UserError of `beforeWrite` or of the
    /// writer is a refusal: it rolls back and warns its text alone. A
    /// failure (a DbError, a UserError carrying one, anything else) rolls
    /// back, warns "Kayıt işlemi tamamlanamadı", two line breaks and the
    /// error's text. Either leaves the record editing with its values and
    /// its lock.
    ///
    /// Once the transaction has committed the record is saved, whatever
    /// follows: the lock is released (inside a caller's transaction, at the
    /// next release outside it), the writer takes what it decided into its
    /// other rows, and `afterCommit` runs (the list's refresh, the hooks
    /// that read what was saved). A database failure there warns
    /// "Kayıt yapıldı, ancak liste yenilenemedi", two line breaks and the
    /// error's text, and the record stays as saved; it is never told as a
    /// failed save. A refusal, a failure, or a failure after the commit
    /// ends in Abort, so the caller's next step (a new record, going back,
    /// closing) does not run.
    void save(const std::function<void()> &check, const std::function<void()> &afterCommit = {});

    /// Deletes the current record: the lock, the writer's checks (a refusal
    /// throws, the lock taken here released), then one transaction with
    /// `beforeRemoveWrite` and its "D" history row first: with a writer, its delete and then the
    /// record, which writes nothing; in buffer mode the row of the table,
    /// then `beforeRemove` and the buffer's record; in place `beforeRemove`,
    /// then the table dataset deletes it. A failure rolls back and warns
    /// "İptal işlemi tamamlanamadı", a refusal of `beforeRemoveWrite` its
    /// text alone; returns whether it was deleted.
    bool remove();

    /// Takes the record's lock (YKILIT); a lock someone holds is refused
    /// with its holder's message and false.
    bool lock();
    /// Releases it (nothing when it is not held).
    void unlock();
    /// Runs a deletion's checks under the lock: taken unless the record is
    /// edited (refused: false), released again when `check` throws, unless
    /// it was held before.
    bool checkLocked(const std::function<void()> &check);

    /// What the form's dataset handlers do in the base: beforeEdit takes
    /// the lock (refused: Abort); afterPost writes the buffer back (buffer
    /// mode without a writer, unless `tempWorking`) and releases the lock; afterCancel and
    /// afterDelete release it; beforeDelete takes it unless it is held.
    /// The editor binds them to the record until the form binds its own.
    void beforeEdit();
    void afterPost();
    void afterCancel();
    void beforeDelete();
    void afterDelete();
    /// Whether this editor holds the record's lock.
    bool holdsLock() const { return m_lockHeld; }
    /// Whether the table holds a row with the key of the record's current
    /// values.
    bool keyExists();

    // Buffer mode.

    /// Loads the buffer with the row of the table whose keys are those of
    /// `listRow`'s current record, read afresh; when the row is gone the
    /// buffer holds what `missing` says. Releases the lock and forgets the
    /// changed fields. The buffer's handlers and the change list are held
    /// back while it fills.
    void Data2Temp(const platform::Dataset &listRow, MissingRow missing = MissingRow::Empty);
    /// Empties the buffer for a record to come, the lock released.
    void emptyBuffer();
    /// Writes the changed fields of the buffer's record: an INSERT for a
    /// new record (refused when nothing was entered), an UPDATE on the key
    /// for an existing one (nothing when no field changed). An existing key is refused by the database, and an
    /// UPDATE that meets no row throws; nothing is overwritten.
    void Temp2Data();
    /// The fields changed since the row was read or last written
    /// (`FModifiedFields`), in order of their first change.
    const QList<const platform::Field *> &modifiedFields() const { return m_modified; }
    /// Whether the buffer's record is one the table does not have yet.
    bool isNewRecord() const { return m_newRecord; }

private:
    struct Snapshot;
    /// Holds back the release of the lock while a save or delete runs.
    class DeferredUnlock
    {
    public:
        explicit DeferredUnlock(RecordEditor &editor);
        ~DeferredUnlock();

    private:
        RecordEditor &m_editor;
    };
    void releaseDeferredLock();
    Snapshot snapshot() const;
    void restore(const Snapshot &before);
    /// Each key column equal to the value of `row`'s current record (the
    /// record's when none is given), bound.
    platform::SqlCondition keyCondition(const platform::Dataset &row) const;
    platform::SqlCondition keyCondition() const;
    /// The stored row of the record being edited: the key its lock was
    /// taken on, which a card that lets its code be changed no longer
    /// shows.
    platform::SqlCondition storedKeyCondition() const;
    void onChange(const platform::DatasetChange &change);
    /// Sets what the writer decided in the record being edited, as values
    /// that follow the write: the record's change list is not theirs.
    void takeDecided(const DecidedValues &values);

    core::Session &m_session;
    platform::Dataset &m_record;
    EditMode m_mode;
    platform::Database *m_connection = nullptr;
    RecordWriter *m_writer = nullptr;
    QString m_table;
    core::TableDictionary m_dictionary;
    QStringList m_keys;
    QList<const platform::Field *> m_modified;
    bool m_newRecord = false;
    bool m_rowMissing = false;
    bool m_lockHeld = false;
    bool m_deferUnlock = false;
    bool m_unlockPending = false;
    /// The key values the lock was taken on.
    platform::MemoryDataset m_lockedKey;
    platform::Dataset::Subscription m_subscription;
};

} // namespace vexa::framework
