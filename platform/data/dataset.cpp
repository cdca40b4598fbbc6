/*
 * Keeps a set of records in memory with a cursor, lets one record be edited at a time and tells
 * listeners about every change. Opening calls openCursor, whose result rows pass through
 * addLoadedRows and loadValue into the row store. Edits collect in a buffer beside the stored row:
 * post writes to the source first and then copies the buffer into the row, cancel just drops it.
 * Moving the cursor first ends a running edit through checkBrowseMode. Notices go through notify,
 * which holds them back while controls are disabled.
 */
#include "platform/data/dataset.h"

#include "platform/data/fieldvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <algorithm>
#include <iterator>

namespace vexa::platform {

using Kind = DatasetChange::Kind;

namespace {

/// Adds column `column` of the row to the row being loaded as a field of
/// type `type` takes it: the common pairs straight from the result, the rest
/// through the field's conversion. False when the value does not convert.
bool loadValue(RowStore &row, FieldType type, const ResultValues &values, int column)
{
    using Kind = ResultValues::Kind;
    // A date the result can deliver directly is stored as its milliseconds; otherwise the value
    // takes the general path below.
    if (type == FieldType::DateTime) {
        if (const std::optional<qint64> msecs = values.civilDateTime(column)) {
            row.addInteger(*msecs);
            return true;
        }
    }
    const Kind kind = values.kind(column);
    switch (kind) {
    case Kind::Null:
        row.addNull();
        return true;
    case Kind::Text:
        if (fieldvalue::isText(type)) {
            row.addUtf8(values.utf8(column));
            return true;
        }
        // Leaving the switch means no direct way fits the pair, such as text for a number field,
        // and the value goes through the slower conversion.
        break;
    case Kind::Integer:
        if (type == FieldType::Integer) {
            row.addInteger(values.integer(column));
            return true;
        }
        if (type == FieldType::Float) {
            row.addReal(double(values.integer(column)));
            return true;
        }
        break;
    case Kind::Real:
        if (type == FieldType::Float) {
            row.addReal(values.real(column));
            return true;
        }
        break;
    case Kind::Other:
        break;
    }
    QVariant value = values.value(column);
    // Nothing has been added to the row at this point; addLoadedRows turns the false into an error
    // that names the field.
    if (!fieldvalue::normalize(value, type))
        return false;
    row.addValue(value);
    return true;
}

} // namespace

// The dataset owns this list and subscriptions only hold it weakly, so a subscription may outlive
// its dataset.
struct Dataset::Subscription::Listeners
{
    // Each listener sits in a shared pointer, so the copy made by notify is cheap and keeps a
    // listener alive that unsubscribes during its own call.
    std::vector<std::pair<int, std::shared_ptr<Listener>>> entries;
    // Starts at 1 because 0 marks a subscription that was reset or moved from.
    int nextId = 1;

    bool contains(int id) const
    {
        return std::any_of(entries.begin(), entries.end(), [id](const auto &e) { return e.first == id; });
    }
};

Dataset::Subscription::Subscription(std::weak_ptr<Listeners> listeners, int id)
    : m_listeners(std::move(listeners))
    , m_id(id)
{
}

Dataset::Subscription::Subscription(Subscription &&other) noexcept
    : m_listeners(std::move(other.m_listeners))
    , m_id(std::exchange(other.m_id, 0))
{
}

Dataset::Subscription &Dataset::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // The subscription held so far ends before the new one is taken over. Without the check
        // for self-assignment this would drop the very listener to be kept.
        reset();
        m_listeners = std::move(other.m_listeners);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Dataset::Subscription::~Subscription()
{
    reset();
}

void Dataset::Subscription::reset()
{
    // After the dataset is gone the lock fails and only the members are cleared, so calling this
    // repeatedly or late does no harm.
    if (const std::shared_ptr<Listeners> listeners = m_listeners.lock()) {
        auto &entries = listeners->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const auto &e) { return e.first == m_id; }),
                      entries.end());
    }
    m_listeners.reset();
    m_id = 0;
}

Dataset::Dataset()
    : m_listeners(std::make_shared<Subscription::Listeners>())
{
}

Dataset::~Dataset() = default;

Field &Dataset::addField(const QString &name, FieldType type, int size)
{
    // The row store has one column per field, so fields cannot be added while rows are loaded.
    if (isActive())
        throw LogicError(QStringLiteral("Açık bir veri kümesine alan eklenemez (%1)").arg(name));
    if (findField(name))
        throw LogicError(QStringLiteral("%1 alanı zaten var").arg(name));
    // The field's index is the count before it is added. Fields are held by pointer, so references
    // handed out stay valid as the list grows.
    m_fields.push_back(std::unique_ptr<Field>(new Field(*this, fieldCount(), name, type, size)));
    // Two indexes serve findField: one folded, which also makes names unique regardless of case,
    // and one as spelt for the quick path.
    m_fieldsByName.insert(name.toCaseFolded(), m_fields.back().get());
    m_fieldsBySpelling.insert(name, m_fields.back().get());
    return *m_fields.back();
}

void Dataset::clearFields()
{
    if (isActive())
        throw LogicError(QStringLiteral("Açık bir veri kümesinin alanları silinemez"));
    // The indexes hold bare pointers into m_fields and are emptied first. References obtained from
    // addField or fieldByName are dead afterwards.
    m_fieldsByName.clear();
    m_fieldsBySpelling.clear();
    m_fields.clear();
}

Field *Dataset::findField(const QString &name) const
{
    // Handlers name a field as it was made; folding the case costs a copy.
    if (Field *spelt = m_fieldsBySpelling.value(name, nullptr))
        return spelt;
    return m_fieldsByName.value(name.toCaseFolded(), nullptr);
}

// Widens a name of up to 64 characters on the stack, so the usual lookup by literal allocates
// nothing; longer names take an ordinary string.
Field *Dataset::findField(QLatin1StringView name) const
{
    char16_t text[64];
    if (name.size() > qsizetype(std::size(text)))
        return findField(QString(name));
    for (qsizetype i = 0; i < name.size(); ++i)
        text[i] = char16_t(uchar(name[i].toLatin1()));
    // Only looked up, so it may stand on the stack.
    return findField(QString::fromRawData(reinterpret_cast<const QChar *>(text), name.size()));
}

// For fields that must exist: a missing one throws, where findField answers nullptr.
Field &Dataset::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw LogicError(QStringLiteral("%1 alanı bulunamadı").arg(name));
    return *f;
}

Field &Dataset::fieldByName(QLatin1StringView name) const
{
    Field *f = findField(name);
    if (!f)
        throw LogicError(QStringLiteral("%1 alanı bulunamadı").arg(name));
    return *f;
}

void Dataset::open()
{
    if (isActive())
        return;
    try {
        // Prepares the store for fields defined beforehand. The second call after openCursor
        // covers fields that openCursor itself has added; with an unchanged count it does nothing.
        matchStoreColumns();
        openCursor();
        matchStoreColumns();
    } catch (...) {
        // Rows read before the failure are discarded. The state is still Inactive, so the dataset
        // counts as closed.
        m_rows.clear();
        throw;
    }
    // State, cursor and flags are complete before listeners and the afterOpen handler run, as both
    // may read records.
    m_state = State::Browse;
    m_cursor = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    notify(Kind::Reset);
    if (const auto handler = m_events.afterOpen)
        handler(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    // A running edit is thrown away here, neither posted nor announced as cancelled.
    m_state = State::Inactive;
    // Must come before m_buffer is cleared, because it reaches into the buffer by the assigned
    // field numbers.
    dropBuffer();
    m_buffer.clear();
    m_rows.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_modified = false;
    closeCursor();
    notify(Kind::Reset);
}

void Dataset::first()
{
    checkBrowseMode();
    moveTo(m_rows.empty() ? -1 : 0);
    // Set after moveTo, which clears both flags.
    m_bof = true;
    m_eof = m_rows.empty();
}

void Dataset::last()
{
    checkBrowseMode();
    // With no rows this gives -1, the cursor value for "no record".
    moveTo(m_rows.count() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

// On the last record the cursor stays and only the end flag is set. With three records, two calls
// move and the third raises the flag on record 3, so a loop until the end sees each record once.
void Dataset::next()
{
    checkBrowseMode();
    if (m_eof)
        return;
    if (m_cursor + 1 < recordCount()) {
        moveTo(m_cursor + 1);
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    if (m_bof)
        return;
    if (m_cursor > 0) {
        moveTo(m_cursor - 1);
    } else {
        m_eof = false;
        m_bof = true;
    }
}

void Dataset::setRecNo(int recNo)
{
    checkBrowseMode();
    // A number out of range leaves the cursor alone, though a running edit has already been ended.
    if (recNo >= 1 && recNo <= recordCount())
        moveTo(recNo - 1);
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    // An empty dataset has no record to edit, so a new one is begun instead.
    if (m_rows.empty()) {
        insert();
        return;
    }
    checkCanModify();
    // Runs before the buffer exists, so a handler that throws leaves the dataset browsing.
    if (const auto handler = m_events.beforeEdit)
        handler(*this);
    startBuffer();
    m_state = State::Edit;
    m_modified = false;
    notify(Kind::StateChanged, recNo());
}

void Dataset::insert()
{
    startInsert(false);
}

void Dataset::append()
{
    startInsert(true);
}

void Dataset::startInsert(bool atEnd)
{
    checkBrowseMode();
    checkCanModify();
    // An insert takes the current record's place and pushes it down, an append goes behind the
    // last. With five records and the cursor on the third, insert makes record 3 and append record
    // 6.
    const int index = atEnd || m_rows.empty() ? recordCount() : m_cursor;
    // Listeners are told both before and after the row appears, since a view's model has to
    // announce an insertion ahead of it.
    notify(Kind::RowAboutToBeInserted, index + 1);
    m_rows.insert(index, m_nextRowId++);
    notify(Kind::RowInserted, index + 1);
    startBuffer();
    m_state = State::Insert;
    // The new record is current even where the cursor's number stays.
    m_cursor = index;
    m_bof = m_eof = false;
    notify(Kind::Scrolled, recNo());
    notify(Kind::StateChanged, recNo());
    // A listener may have cancelled the new record already (a form that
    // refuses inserts); then there is no record for the handler.
    if (m_state != State::Insert)
        return;
    try {
        if (const auto handler = m_events.onNewRecord)
            handler(*this);
    } catch (...) {
        // A failing handler takes the half-made record out again. The state is reset first so that
        // the listeners called by removeRow do not see an insert in progress.
        m_state = State::Browse;
        dropBuffer();
        removeRow(index);
        notify(Kind::StateChanged, recNo());
        throw;
    }
    // Defaults filled in by onNewRecord do not count as changes, so checkBrowseMode cancels a new
    // record nobody touched instead of posting it.
    m_modified = false;
}

void Dataset::post(RowWrite write)
{
    checkEditing();
    checkCanModify();
    // Lets listeners hand in values still pending in their controls before the handler checks and
    // writes the record.
    updateRecord();
    // Fixed before BeforePost runs, because that handler may change the state.
    const WriteKind kind = m_state == State::Insert ? WriteKind::Insert : WriteKind::Modify;
    const auto work = [this, kind, write] {
        if (const auto handler = m_events.beforePost)
            handler(*this);
        if (write == RowWrite::ToSource)
            writeRow(kind);
    };
    // The handler and the write run together inside runWrite. If either throws, nothing below
    // happens: the edit continues with its buffer, and the stored row keeps its old values.
    write == RowWrite::ToSource ? runWrite(work) : work();
    if (!isEditing())
        return; // BeforePost ended the edit itself
    // Only assigned fields are copied, and only once the source has accepted them.
    for (const int field : m_assigned)
        m_rows.set(m_cursor, field, *m_buffer[std::size_t(field)]);
    dropBuffer();
    m_state = State::Browse;
    m_modified = false;
    notify(Kind::StateChanged, recNo());
    notify(Kind::RowChanged, recNo());
    if (const auto handler = m_events.afterPost)
        handler(*this);
}

void Dataset::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    // Remembered before the state changes. A cancelled insert must lose its row, whereas a
    // cancelled edit needs only the buffer dropped, as the stored row was never touched.
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    dropBuffer();
    m_modified = false;
    if (wasInsert)
        removeRow(m_cursor);
    else
        notify(Kind::RowChanged, recNo());
    notify(Kind::StateChanged, recNo());
    if (const auto handler = m_events.afterCancel)
        handler(*this);
}

void Dataset::deleteRecord(RowWrite write)
{
    checkActive();
    // A record still being inserted has not reached the source, so deleting it is just a cancel,
    // without the delete handlers.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw LogicError(QStringLiteral("Boş veri kümesinde kayıt silinemez"));
    checkCanModify();
    const auto work = [this, write] {
        if (const auto handler = m_events.beforeDelete)
            handler(*this);
        if (write == RowWrite::ToSource)
            writeRow(WriteKind::Delete);
    };
    // A refusal by the handler or the source leaves the row in place, because it is removed only
    // after this returns.
    write == RowWrite::ToSource ? runWrite(work) : work();
    const bool wasEditing = isEditing();
    m_state = State::Browse;
    dropBuffer();
    m_modified = false;
    removeRow(m_cursor);
    if (wasEditing)
        notify(Kind::StateChanged, recNo());
    if (const auto handler = m_events.afterDelete)
        handler(*this);
}

void Dataset::updateRecord()
{
    checkEditing();
    notify(Kind::UpdateRecord, recNo());
}

// Looks from the top for the first record that matches all the fields and moves there; without a
// match the cursor stays. A running edit is ended first, as with any move.
bool Dataset::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (fields.size() != values.size())
        throw LogicError(QStringLiteral("Aranan alan ve değer sayıları farklı (%1)").arg(fields.join(QLatin1Char(';'))));
    checkBrowseMode();

    struct Key
    {
        int field;
        bool text;
        QString textValue;
        QVariant value;
    };
    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // Key and stored text are folded by the same Turkish upper-casing, so both sides treat the
    // dotted and dotless i alike. A null text becomes empty and so matches an empty key.
    const auto textOf = [caseInsensitive](const QVariant &v) {
        const QString t = v.toString();
        return caseInsensitive ? turkish::toUpper(t) : t;
    };

    std::vector<Key> keys;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &f = fieldByName(fields[i]);
        if (fieldvalue::isText(f.type())) {
            keys.push_back({f.index(), true, textOf(values[i]), {}});
            continue;
        }
        // A value that cannot become the field's type cannot equal anything stored, so the search
        // ends as not found, without an error.
        const std::optional<QVariant> converted = fieldvalue::convert(values[i], f.type());
        if (!converted)
            return false;
        keys.push_back({f.index(), false, {}, *converted});
    }

    const auto matches = [&](int row) {
        for (const Key &key : keys) {
            const QVariant stored = m_rows.value(row, key.field);
            if (key.text) {
                const QString t = textOf(stored);
                // With a partial key the stored text only has to begin with it, so an empty key
                // matches every text.
                if (partial ? !t.startsWith(key.textValue) : t != key.textValue)
                    return false;
            } else if (stored.isNull() != key.value.isNull() || (!stored.isNull() && stored != key.value)) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < recordCount(); ++i) {
        if (matches(i)) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

bool Dataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

Bookmark Dataset::bookmark() const
{
    // Without a current record the bookmark stays invalid, and gotoBookmark then answers false.
    if (m_cursor < 0)
        return Bookmark();
    return Bookmark{m_rows.ids()[std::size_t(m_cursor)], m_cursor};
}

bool Dataset::gotoBookmark(const Bookmark &bookmark)
{
    checkBrowseMode();
    const int index = findRow(bookmark);
    if (index < 0)
        return false;
    moveTo(index);
    return true;
}

int Dataset::findRow(const Bookmark &bookmark) const
{
    if (!bookmark.isValid())
        return -1;
    const std::vector<quint64> &ids = m_rows.ids();
    // The remembered position is right as long as no rows shifted. Taken at index 5 with a row
    // inserted above since, the id there differs and the search below finds it at 6.
    if (bookmark.hint >= 0 && bookmark.hint < recordCount() && ids[std::size_t(bookmark.hint)] == bookmark.id)
        return bookmark.hint;
    const auto it = std::find(ids.begin(), ids.end(), bookmark.id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

// Calls nest: notices resume with the matching last enableControls.
void Dataset::disableControls()
{
    ++m_disabled;
}

void Dataset::enableControls()
{
    if (m_disabled == 0)
        throw LogicError(QStringLiteral("enableControls() disableControls() olmadan çağrıldı"));
    if (--m_disabled > 0)
        return;
    // What was held back is cleared before the notice goes out, so a listener that disables the
    // controls again starts afresh. A single Reset stands for however many changes were missed.
    switch (std::exchange(m_heldBack, HeldBack::Nothing)) {
    case HeldBack::Nothing:
        break;
    case HeldBack::Cursor:
        notify(Kind::Scrolled, recNo());
        break;
    case HeldBack::Everything:
        notify(Kind::Reset);
        break;
    }
}

// The caller has to keep the returned subscription, as destroying it removes the listener.
Dataset::Subscription Dataset::subscribe(Listener listener)
{
    const int id = m_listeners->nextId++;
    m_listeners->entries.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return Subscription(m_listeners, id);
}

QVariant Dataset::valueAt(int recNo, int field) const
{
    const int index = recNo - 1;
    if (index < 0 || index >= recordCount() || field < 0 || field >= fieldCount())
        return QVariant();
    // The record being edited shows its buffered values, so a grid displays what has been typed
    // but not yet posted.
    if (index == m_cursor && isEditing())
        return bufferedValue(field);
    return m_rows.value(index, field);
}

// Text and memo values are viewed right in the row store without a copy; anything else is written
// into `scratch`. The view therefore holds only while the rows and `scratch` stay unchanged.
QStringView Dataset::textViewAt(int recNo, int field, QString &scratch) const
{
    const int index = recNo - 1;
    if (index >= 0 && index < recordCount() && field >= 0 && field < fieldCount() && !(index == m_cursor && isEditing())
        && (this->field(field).type() == FieldType::Text || this->field(field).type() == FieldType::Memo))
        return m_rows.textView(index, field);
    scratch = valueTextAt(recNo, field);
    return scratch;
}

QString Dataset::bufferedValueText(int field) const
{
    const std::optional<QVariant> &slot = m_buffer[std::size_t(field)];
    // An empty slot means the field was not assigned in this edit, so the stored value still
    // counts. A slot holding null is an assigned null.
    return slot ? fieldvalue::text(*slot, this->field(field).type()) : m_rows.valueText(m_cursor, field);
}

void Dataset::dropBuffer()
{
    // Empties only the slots in use and keeps the buffer's size, so the cost follows the fields
    // changed, not the fields there are.
    for (const int field : m_assigned)
        m_buffer[std::size_t(field)].reset();
    m_assigned.clear();
}

// Shows a value that is already stored elsewhere: no edit is begun, no onChange runs and the
// record does not count as modified. A record number out of range is ignored.
void Dataset::setFollowingValue(int recNo, Field &field, const QVariant &value)
{
    const int index = recNo - 1;
    if (index < 0 || index >= recordCount())
        return;
    const std::optional<QVariant> converted = fieldvalue::convert(value, field.type());
    if (!converted)
        throw UserError(fieldvalue::refusalText(value, field.label()));
    // For the record under edit the value goes into the buffer, where an already assigned slot
    // would otherwise hide it.
    if (index == m_cursor && isEditing()) {
        std::optional<QVariant> &slot = m_buffer[std::size_t(field.index())];
        if (!slot)
            m_assigned.push_back(field.index());
        slot = *converted;
    } else
        m_rows.set(index, field.index(), *converted);
    notify(Kind::FieldChanged, recNo, &field);
}

void Dataset::matchStoreColumns()
{
    if (m_rows.width() == fieldCount())
        return;
    std::vector<FieldType> types;
    types.reserve(m_fields.size());
    for (const std::unique_ptr<Field> &f : m_fields)
        types.push_back(f->type());
    m_rows.reset(types);
}

// `columns` gives the result column for each field in field order, and a negative one loads null.
// Every row must receive exactly one value per field, as the store appends them in turn.
void Dataset::addLoadedRows(Query &rows, const std::vector<int> &columns, const SqlParams &params)
{
    const int count = fieldCount();
    if (int(columns.size()) != count)
        throw LogicError(QStringLiteral("%1 alanın %2 sütunu verildi").arg(count).arg(columns.size()));
    // Collected once, so the loop over the rows need not ask the fields again.
    std::vector<FieldType> types(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        types[std::size_t(i)] = field(i).type();
    rows.readRows([&](const ResultValues &values) {
        RowStore &row = addLoadedRow();
        for (int i = 0; i < count; ++i) {
            const int column = columns[std::size_t(i)];
            if (column < 0) {
                row.addNull();
                continue;
            }
            if (!loadValue(row, types[std::size_t(i)], values, column))
                throw DbError(DbError::Kind::Statement,
                              QStringLiteral("%1 alanının değeri \"%2\" okunamadı").arg(field(i).name(), values.value(column).toString()),
                              rows.sql(), params);
        }
    });
}

void Dataset::reloadRows()
{
    checkBrowseMode();
    // The key is read while the old rows are still in place, since it is what finds the current
    // record again afterwards.
    QVariantList keyValues;
    std::vector<int> keyFields;
    for (const std::unique_ptr<Field> &f : m_fields) {
        if (f->isKey()) {
            keyFields.push_back(f->index());
            keyValues << f->value();
        }
    }
    const bool byKey = !keyFields.empty() && m_cursor >= 0;
    const int oldIndex = m_cursor;

    RowStore previous;
    // The old rows are set aside, not discarded. If reading fails they are swapped back, and the
    // cursor, not yet touched, still fits them.
    std::swap(previous, m_rows);
    try {
        matchStoreColumns();
        openCursor();
        matchStoreColumns();
    } catch (...) {
        std::swap(previous, m_rows);
        throw;
    }

    int index = -1;
    if (byKey) {
        for (int i = 0; i < recordCount() && index < 0; ++i) {
            bool same = true;
            for (std::size_t k = 0; k < keyFields.size() && same; ++k)
                same = m_rows.value(i, keyFields[k]) == keyValues[qsizetype(k)];
            if (same)
                index = i;
        }
    }
    // Without a key match the cursor keeps its position as far as it exists: index 7 with five
    // rows left becomes 4, and -1 becomes 0.
    if (index < 0 && !m_rows.empty())
        index = std::clamp(oldIndex, 0, recordCount() - 1);
    m_cursor = index;
    m_bof = m_eof = m_rows.empty();
    notify(Kind::Reset);
}

QVariant Dataset::currentValue(int field) const
{
    if (isEditing())
        return bufferedValue(field);
    return storedValue(field);
}

QVariant Dataset::storedValue(int field) const
{
    if (m_cursor < 0)
        return QVariant();
    return m_rows.value(m_cursor, field);
}

void Dataset::assign(Field &field, const QVariant &value)
{
    checkEditing(&field);
    if (field.isReadOnly())
        throw LogicError(QStringLiteral("%1 alanı değiştirilemez").arg(field.label()));
    // Conversion comes before anything is changed, so a refused value leaves the field as it was.
    std::optional<QVariant> converted = fieldvalue::convert(value, field.type());
    if (!converted)
        throw UserError(fieldvalue::refusalText(value, field.label()));
    // Text beyond the field's size is cut without a message: "ABCD" in a field of size 3 becomes
    // "ABC". Size 0 sets no limit.
    if (field.size() > 0 && converted->toString().size() > field.size())
        converted = QVariant(converted->toString().left(field.size()));

    const int index = field.index();
    std::optional<QVariant> &slot = m_buffer[std::size_t(index)];
    // The earlier content is kept so that a throwing onChange can be undone; an empty one also
    // shows that the field is assigned for the first time.
    const std::optional<QVariant> previous = std::exchange(slot, std::move(*converted));
    if (!previous)
        m_assigned.push_back(index);
    if (const auto handler = field.onChange()) {
        try {
            // Runs with the new value in place but before FieldChanged goes out, so listeners see
            // what the handler has made of the record.
            handler(field);
        } catch (...) {
            // The buffer may have been reset by the handler (a cancel), so
            // restore only while the same edit is still going on.
            // The slot and the list of assigned fields stay in step, also
            // where the handler ended the edit and began another.
            if (isEditing()) {
                std::optional<QVariant> &restored = m_buffer[std::size_t(index)];
                if (previous && !restored)
                    m_assigned.push_back(index);
                else if (!previous && restored)
                    std::erase(m_assigned, index);
                restored = previous;
            }
            throw;
        }
    }
    m_modified = true;
    notify(Kind::FieldChanged, recNo(), &field);
}

void Dataset::notify(DatasetChange::Kind kind, int recNo, const Field *field)
{
    if (m_listeners->entries.empty())
        return;
    if (m_disabled > 0) {
        // Only cursor moves can be made good by one Scrolled. After a scroll, a row change and
        // another scroll the mark stays at Everything and ends in a Reset.
        m_heldBack = kind == Kind::Scrolled && m_heldBack != HeldBack::Everything ? HeldBack::Cursor : HeldBack::Everything;
        return;
    }
    const DatasetChange change{kind, recNo, field};
    // A listener may unsubscribe itself or another one while we call.
    const auto entries = m_listeners->entries;
    for (const auto &[id, listener] : entries) {
        // The loop runs over a copy, so a listener removed by an earlier one in the same round has
        // to be skipped here.
        if (m_listeners->contains(id))
            (*listener)(change);
    }
}

void Dataset::notifyLayout()
{
    notify(Kind::LayoutChanged);
}

void Dataset::checkActive() const
{
    if (!isActive())
        throw LogicError(QStringLiteral("Veri kümesi kapalı"));
}

void Dataset::checkEditing(const Field *field) const
{
    checkActive();
    if (isEditing())
        return;
    const QString text = QStringLiteral("Veri kümesi düzeltme ya da ekleme durumunda değil");
    throw LogicError(field ? text + QStringLiteral(" (%1)").arg(field->name()) : text);
}

// Ends a running edit before a move: changed records are posted, untouched ones cancelled. If the
// post throws, the exception reaches the caller and the move does not take place.
void Dataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    // Comes before the test, because values handed in by listeners are what set m_modified.
    updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::checkCanModify() const
{
    if (!canModify())
        throw LogicError(QStringLiteral("Bu veri kümesi salt okunur"));
}

void Dataset::throwFieldIndex(int index) const
{
    throw LogicError(QStringLiteral("Alan sırası %1 geçersiz (veri kümesinde %2 alan var)").arg(index).arg(fieldCount()));
}

void Dataset::removeRow(int index)
{
    notify(Kind::RowAboutToBeRemoved, index + 1);
    // After this the index names the following record. Removing the last of five, index 4, leaves
    // four records and puts the cursor on 3.
    m_rows.erase(index);
    // The record that took the removed one's place, or the new last one.
    m_cursor = m_rows.empty() ? -1 : std::min(index, recordCount() - 1);
    m_bof = m_eof = m_rows.empty();
    notify(Kind::RowRemoved, index + 1);
    // Sent even if the cursor's number is unchanged, since a different record now stands there.
    notify(Kind::Scrolled, recNo());
}

void Dataset::moveTo(int index)
{
    m_bof = m_eof = false;
    // No notice for a move to the same record, though the begin and end flags have been cleared.
    if (index == m_cursor)
        return;
    m_cursor = index;
    notify(Kind::Scrolled, recNo());
}

} // namespace vexa::platform
