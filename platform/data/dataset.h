#pragma once

#include "platform/data/bookmark.h"
#include "platform/data/datasetchange.h"
#include "platform/data/datasetevents.h"
#include "platform/data/field.h"
#include "platform/data/fieldtype.h"
#include "platform/data/locateoptions.h"
#include "platform/data/rowstore.h"
#include "platform/db/sqlparam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexa::platform {

class Query;

/// Named, typed fields over rows, a cursor, the browse/edit/insert states
/// and the events that forms bind. Rows are held compactly, column by
/// column in the fields' types (RowStore); the record being edited has a
/// separate buffer, so cancel restores the row and
/// `Field::oldValue()` is the row as stored.
///
/// Events (DatasetEvents) are single handlers; grids and data-aware widgets
/// follow through `subscribe` (DatasetChange). Both are plain callbacks, and
/// an Abort thrown from a `before…` handler, `onNewRecord` or a field's
/// change handler cancels the operation and reaches the caller.
///
/// Misuse is a programming mistake and throws LogicError: an unknown field
/// name or index, a closed dataset, assigning or posting while browsing,
/// changing a read-only dataset or field, deleting from an empty dataset.
/// What a user can cause (a value that does not convert) throws UserError.
class Dataset
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    /// Whether post() and deleteRecord() write the change where the rows
    /// come from, or take it as stored already by whoever wrote the row in
    /// statements of its own (a document's model).
    enum class RowWrite { ToSource, AlreadyStored };

    using Listener = std::function<void(const DatasetChange &)>;

    /// Keeps a listener subscribed while it lives; safe to outlive the dataset.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        ~Subscription();
        void reset();

    private:
        friend class Dataset;
        struct Listeners;
        Subscription(std::weak_ptr<Listeners> listeners, int id);
        std::weak_ptr<Listeners> m_listeners;
        int m_id = 0;
    };

    virtual ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    /// Adds a field; only while the dataset is closed. Names are unique
    /// ignoring case. The reference stays valid until the fields are cleared.
    Field &addField(const QString &name, FieldType type, int size = 0);
    void clearFields();
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields[checkedFieldIndex(index)]; }
    const Field &field(int index) const { return *m_fields[checkedFieldIndex(index)]; }
    /// The field of that name, ignoring case, or nullptr.
    Field *findField(const QString &name) const;
    /// The same for a name spelt in code, found without a string made on
    /// the heap (a fill names dozens of fields a line).
    Field *findField(QLatin1StringView name) const;
    /// The field of that name, ignoring case; throws LogicError when missing.
    Field &fieldByName(const QString &name) const;
    Field &fieldByName(QLatin1StringView name) const;

    void open();
    /// Drops the rows and any edit in progress (no events run).
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    /// True once a field of the record being edited was assigned.
    bool isModified() const { return m_modified; }
    /// A new record, or one in edit with a field assigned: the forms hold a
    /// shown record in edit, so only these are unsaved.
    bool hasUnsavedRecord() const { return m_state == State::Insert || (isEditing() && m_modified); }
    /// Whether rows may be edited, inserted and deleted at all.
    virtual bool canModify() const { return true; }

    // The cursor. Moving while editing first posts a modified record and
    // cancels an unmodified one, which the forms rely on.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    /// The current record, 1-based; 0 when there is none.
    int recNo() const { return m_cursor + 1; }
    /// Moves to a record; numbers outside 1..recordCount() are ignored.
    void setRecNo(int recNo);
    /// The rows, counting a new record not yet posted.
    int recordCount() const { return m_rows.count(); }
    bool isEmpty() const { return m_rows.empty(); }

    /// Starts editing the current record; on an empty dataset starts a new
    /// one instead. Nothing happens when already editing.
    void edit();
    /// Starts a new record before the current one.
    void insert();
    /// Starts a new record after the last one.
    void append();
    /// Writes the record being edited (only while editing). BeforePost may
    /// refuse it (Abort), and so may the write; either leaves the dataset
    /// editing, with the edits. AlreadyStored runs BeforePost and AfterPost
    /// and writes nothing.
    void post(RowWrite write = RowWrite::ToSource);
    /// Drops the edits (a new record disappears).
    void cancel();
    /// Deletes the current record (the dataset must have one); in insert
    /// state it cancels the new one. AlreadyStored runs BeforeDelete and
    /// AfterDelete and writes nothing.
    void deleteRecord(RowWrite write = RowWrite::ToSource);
    /// Asks the controls bound to the dataset to store what they are
    /// editing; post() does this first.
    void updateRecord();

    /// Moves to the first record whose fields equal the values (see
    /// LocateOption); the cursor stays when none does. A value that does not
    /// convert to its field's type matches nothing.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    Bookmark bookmark() const;
    /// Returns to the bookmarked record; false when it is gone.
    bool gotoBookmark(const Bookmark &bookmark);

    /// Holds back every notification until the matching enableControls();
    /// the last one sends one Reset when anything was held back, or only
    /// Scrolled when the cursor moved and nothing else happened (a walk
    /// over the rows). Nests; an enableControls() without its
    /// disableControls() is misuse.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    DatasetEvents &events() { return m_events; }
    const DatasetEvents &events() const { return m_events; }

    [[nodiscard]] Subscription subscribe(Listener listener);

    /// A field's value in any record (1-based), as grids read it: the edit
    /// buffer for the record being edited.
    QVariant valueAt(int recNo, int field) const;
    /// fieldvalue::text() of valueAt(), without making the QVariant (a
    /// grid reads every cell this way).
    QString valueTextAt(int recNo, int field) const
    {
        const int index = recNo - 1;
        if (index < 0 || index >= recordCount() || field < 0 || field >= fieldCount())
            return QString();
        if (index == m_cursor && isEditing())
            return bufferedValueText(field);
        return m_rows.valueText(index, field);
    }
    /// A float field's value in any record (1-based) as Field::asFloat()
    /// reads it there, without a QVariant (a totals walk reads every line
    /// this way); 0 outside the records. The edit buffer for the record
    /// being edited.
    double floatAt(int recNo, int field) const;
    /// Sets a value that follows other data (a lookup field's) in record
    /// `recNo`, the edit buffer's for the record being edited, without
    /// making the record modified; read-only fields take it too. Controls
    /// hear of it as of any change. A value that does not convert throws
    /// UserError.
    void setFollowingValue(int recNo, Field &field, const QVariant &value);

protected:
    enum class WriteKind { Insert, Modify, Delete };

    Dataset();

    /// Fills the rows on open and on reloadRows() (through addLoadedRow); may
    /// add fields when the dataset has none.
    virtual void openCursor() {}
    /// Runs after close() dropped the rows.
    virtual void closeCursor() {}
    /// Writes the change of the current record where the rows come from.
    /// While it runs, Field::value() gives the record's new values and
    /// Field::oldValue() the values as read.
    virtual void writeRow(WriteKind kind) { Q_UNUSED(kind); }
    /// Runs `work` (BeforePost or BeforeDelete, then writeRow) as one unit.
    virtual void runWrite(const std::function<void()> &work) { work(); }

    /// Starts a row at the end for openCursor() to fill: its values follow,
    /// one per field in field order, through the store's add… calls.
    RowStore &addLoadedRow()
    {
        // Fields may have been added by openCursor() just before.
        if (m_rows.width() != fieldCount())
            matchStoreColumns();
        m_rows.startRow(m_nextRowId++);
        return m_rows;
    }
    /// Adds every row the executed `rows` has left, field i read from its
    /// result column columns[i] (-1: it stays null) as the field's type
    /// stores it, for openCursor(); throws DbError, naming the statement and
    /// `params`, for a value its field cannot take.
    void addLoadedRows(Query &rows, const std::vector<int> &columns, const SqlParams &params = {});
    /// Reads the rows again and returns to the same record: the one with the
    /// same key field values when the dataset has key fields, else the same
    /// record number. A failure keeps the rows as they were.
    void reloadRows();

private:
    friend class Field;
    /// The field's value in the record being edited or at the cursor.
    QVariant currentValue(int field) const;
    QVariant storedValue(int field) const;
    /// fieldvalue::text() of the edit buffer's value.
    QString bufferedValueText(int field) const;
    /// True when the field's current value is read from the row store (not
    /// from the edit buffer): the fields' typed getters read it in place.
    bool readsStore(int field) const { return m_cursor >= 0 && (!isEditing() || !m_buffer[std::size_t(field)]); }
    /// The record being edited: the field's value in the buffer, or as
    /// stored when it was not assigned.
    QVariant bufferedValue(int field) const
    {
        const std::optional<QVariant> &slot = m_buffer[std::size_t(field)];
        return slot ? *slot : m_rows.value(m_cursor, field);
    }
    /// Starts the edit buffer empty, and ends it.
    void startBuffer() { m_buffer.resize(m_fields.size()); }
    void dropBuffer();
    /// Gives the store the fields' columns when it has other ones (only
    /// while it holds no rows).
    void matchStoreColumns();
    void assign(Field &field, const QVariant &value);
    void notify(DatasetChange::Kind kind, int recNo = 0, const Field *field = nullptr);
    void notifyLayout();
    void checkActive() const;
    void checkEditing(const Field *field = nullptr) const;
    void checkBrowseMode();
    void checkCanModify() const;
    void startInsert(bool atEnd);
    std::size_t checkedFieldIndex(int index) const
    {
        if (index < 0 || index >= fieldCount())
            throwFieldIndex(index);
        return std::size_t(index);
    }
    [[noreturn]] void throwFieldIndex(int index) const;
    void removeRow(int index);
    void moveTo(int index);
    int findRow(const Bookmark &bookmark) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    /// The fields by their case-folded names: the look-up by name every
    /// handler makes, without a walk over the fields.
    QHash<QString, Field *> m_fieldsByName;
    /// The same by the names as they were given.
    QHash<QString, Field *> m_fieldsBySpelling;
    RowStore m_rows;
    /// The edit buffer: the values assigned to the record being edited, by
    /// field; a field not assigned is read as the row stores it (a new
    /// record's row is all null), so an edit copies nothing and a post
    /// writes back only what was assigned. Outside an edit every slot is
    /// empty.
    std::vector<std::optional<QVariant>> m_buffer;
    /// The fields assigned in this edit, in order.
    std::vector<int> m_assigned;
    int m_cursor = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    State m_state = State::Inactive;
    quint64 m_nextRowId = 1;
    int m_disabled = 0;
    /// What the held notifications changed, the most of it.
    enum class HeldBack { Nothing, Cursor, Everything };
    HeldBack m_heldBack = HeldBack::Nothing;
    DatasetEvents m_events;
    std::shared_ptr<Subscription::Listeners> m_listeners;
};

} // namespace vexa::platform
