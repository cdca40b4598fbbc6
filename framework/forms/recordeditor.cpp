/*
 * Runs the edit cycle of one record by hooking the dataset's events: starting an edit takes the
 * lock, field changes are gathered in a list, and in buffer mode without a writer the post turns
 * that list into an INSERT or UPDATE. save() wraps the post in one transaction and, when it fails,
 * puts the record back into editing from a snapshot. The post and delete handlers ask for the
 * lock's release, so save() and remove() postpone it until after the commit. setTable() has to
 * come before any statement or lock, as it supplies the table name and keys.
 */
#include "framework/forms/recordeditor.h"

#include "framework/forms/heldbackhandlers.h"

#include "core/history/recordhistory.h"
#include "core/locks/recordlocks.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDebug>
#include <QList>
#include <QVariant>
#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::Dataset;
using platform::Field;
using platform::FieldType;
using platform::SqlCondition;
using State = platform::Dataset::State;

namespace {

const QString Aborted = QStringLiteral("İşlem iptal edildi");
const QString Gone = QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir.");
const QString LineBreaks = QStringLiteral("\r\n\r\n");

/// A memo or blob holding nothing is left out of the write-back.
bool isEmptyBlob(const Field &field)
{
    if (field.type() != FieldType::Memo && field.type() != FieldType::Blob)
        return false;
    const QVariant value = field.value();
    return value.isNull() || (field.type() == FieldType::Memo ? value.toString().isEmpty() : value.toByteArray().isEmpty());
}

} // namespace

// What save() needs to bring a record back after a rollback: the field values by position, with
// the change list and new-record flag that a successful write clears.
struct RecordEditor::Snapshot
{
    State state = State::Inactive;
    QVariantList values;
    QList<const Field *> modified;
    bool newRecord = false;
};

RecordEditor::RecordEditor(core::Session &session, Dataset &record, EditMode mode)
    : m_session(session)
    , m_record(record)
    , m_mode(mode)
    , m_connection(&session.DBConn)
{
    // Changes arrive through this subscription and not through an event slot, so a form that
    // assigns its own handlers later takes over the locking and write-back calls, not the
    // recording of changes.
    m_subscription = record.subscribe([this](const platform::DatasetChange &change) { onChange(change); });
    platform::DatasetEvents &events = record.events();
    events.beforeEdit = [this](Dataset &) { beforeEdit(); };
    events.afterPost = [this](Dataset &) { afterPost(); };
    events.afterCancel = [this](Dataset &) { afterCancel(); };
    events.beforeDelete = [this](Dataset &) { beforeDelete(); };
    events.afterDelete = [this](Dataset &) { afterDelete(); };
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::setTable(const QString &table, platform::Database &connection)
{
    m_connection = &connection;
    m_dictionary = core::TableDictionary::read(connection, table);
    // A table the dictionary does not know goes by the caller's spelling, trimmed and in upper
    // case: " stok " becomes "STOK".
    m_table = m_dictionary.isKnown() ? m_dictionary.sqlTable() : table.trimmed().toUpper();
    m_keys = m_dictionary.keyColumns();
}

void RecordEditor::setKeyColumns(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    QStringList checked;
    // The names are mapped through the dictionary that setTable() read; calling setTable() again
    // puts the dictionary's key back in their place.
    for (const QString &key : keys)
        checked << m_dictionary.sqlColumn(key.trimmed());
    m_keys = checked;
}

void RecordEditor::onChange(const platform::DatasetChange &change)
{
    using Kind = platform::DatasetChange::Kind;
    // Only Insert and Edit set the flag. Other states leave it alone, so Temp2Data(), run from the
    // after-post handler, can still tell a new record from an existing one.
    if (change.kind == Kind::StateChanged) {
        if (m_record.state() == State::Insert)
            m_newRecord = true;
        else if (m_record.state() == State::Edit)
            m_newRecord = false;
        return;
    }
    // Loading and restoring set tempWorking; without this test the values they copy in would be
    // listed as the user's changes.
    if (change.kind != Kind::FieldChanged || tempWorking || !change.field)
        return;
    // Only the table's own columns are written back, not the form's lookups.
    if (m_dictionary.column(change.field->name()) && !m_modified.contains(change.field))
        m_modified << change.field;
}

SqlCondition RecordEditor::keyCondition(const Dataset &row) const
{
    // Named by position, so each statement keeps its text from one record
    // to the next and the connection reuses its prepared form.
    SqlCondition condition;
    // With keys FIRMA and KOD, the first is compared with :KEY1 and the second with :KEY2, each
    // bound to the value in the given row.
    int position = 0;
    for (const QString &key : keys()) {
        const QString name = QStringLiteral("KEY%1").arg(++position);
        condition = condition
                    && SqlCondition(m_dictionary.sqlColumn(key) + QLatin1String(" = :") + name, {{name, row.fieldByName(key).value()}});
    }
    return condition;
}

SqlCondition RecordEditor::keyCondition() const
{
    return keyCondition(m_record);
}

SqlCondition RecordEditor::storedKeyCondition() const
{
    // If the lock was taken while the code was A1 and the user has since typed A2, the statement
    // must still look for A1. Without a lock, as for a new record, the current values are the key.
    return m_lockHeld ? keyCondition(m_lockedKey) : keyCondition();
}

bool RecordEditor::keyExists()
{
    const SqlCondition where = keyCondition();
    return m_connection->scalar(QLatin1String("SELECT COUNT(*) FROM ") + m_table + where.where(), where.params()).toInt()
           != 0;
}

void RecordEditor::save(const std::function<void()> &check, const std::function<void()> &afterCommit)
{
    if (!m_record.isEditing())
        return;
    // Comes before the checks, which would otherwise miss a value still being typed.
    m_record.updateRecord();
    // The flag lasts until the buffer is next emptied or loaded, so the state is tested too: a new
    // record started after a missing row can still be saved.
    if (m_rowMissing && m_record.state() != State::Insert) {
        core::UyariGoster(Gone);
        throw platform::Abort();
    }
    if (checksKeys) {
        for (const QString &name : std::as_const(requiredFields)) {
            // A required name that matches no field is passed over, and a field holding only
            // spaces counts as blank.
            const Field *field = m_record.findField(name.trimmed());
            if (field && field->text().trimmed().isEmpty()) {
                core::UyariGoster(messageDetail == MessageDetail::Named
                                      ? QStringLiteral("Eksik bilgi girdiniz (%1)").arg(field->name())
                                      : QStringLiteral("Eksik bilgi girdiniz"));
                if (focusField)
                    focusField(*field);
                throw platform::Abort();
            }
        }
        // An edited record is exempt, because the count would find its own row.
        if (newKeyTest == NewKeyTest::Counted && m_record.state() == State::Insert && !keys().isEmpty()
            && keyExists()) {
            core::UyariGoster(QStringLiteral("Kod Mevcut"));
            throw platform::Abort();
        }
    }
    if (check)
        check();
    if (m_writer)
        m_writer->checkRecord(m_record);

    // Taken after the checks and before the first write, so a restored record keeps what the
    // checks changed in it and nothing that the transaction set.
    const Snapshot before = snapshot();
    // Read now because the post ends the Insert state, while the "I" history row is written after
    // it.
    const bool inserting = m_record.state() == State::Insert;
    const DeferredUnlock deferred(*this);
    std::optional<QString> failure;
    std::optional<platform::UserError> refusal;
    bool aborted = false;
    // A refusal is told alone; a UserError that wraps a database failure is
    // a failure.
    const auto refusing = [&refusal](const auto &step) {
        // Notes the refusal and throws on, so the transaction is abandoned either way. The post
        // and afterWrite are called without this wrapper, so their UserErrors are told as
        // failures, for example an insert with nothing entered.
        try {
            return step();
        } catch (const platform::UserError &e) {
            if (!e.cause())
                refusal = e;
            throw;
        }
    };
    try {
        // Lives inside the try block, so it has been rolled back by the time a handler below runs
        // and a message is shown.
        platform::Transaction transaction(*m_connection);
        if (beforeWrite)
            refusing(beforeWrite);
        // An existing record is logged before the write, while its stored key still finds the row;
        // a new one is logged after it, once there is a row to find.
        if (!inserting)
            core::KayitLoglaConn(m_session, *m_connection, m_table, storedKeyCondition(), {}, u"U"_s, 0);
        if (writeDetails)
            refusing(writeDetails);
        if (m_writer) {
            // The decided values are set first so that the record is posted with them. With a
            // writer afterPost() skips Temp2Data(), which otherwise clears the change list and the
            // new-record flag, so both are cleared here.
            takeDecided(refusing([&] { return m_writer->writeRecord(transaction, m_record); }));
            m_record.post(Dataset::RowWrite::AlreadyStored);
            m_modified.clear();
            m_newRecord = false;
        } else {
            m_record.post();
        }
        if (afterWrite)
            afterWrite();
        if (inserting)
            core::KayitLoglaConn(m_session, *m_connection, m_table, keyCondition(), {}, u"I"_s, 0);
        transaction.commit();
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Kayıt işlemi tamamlanamadı:" << e.details();
        failure = e.text();
    } catch (const platform::UserError &e) {
        if (e.cause())
            qWarning().noquote() << "Kayıt işlemi tamamlanamadı:" << e.details();
        failure = e.text();
    } catch (const platform::Abort &) {
        failure = Aborted;
        aborted = true;
    } catch (...) {
        // An exception of another kind goes to the caller without a message, but the record is
        // made editable again first.
        restore(before);
        throw;
    }
    if (failure) {
        // Done first, so that writeFailed and the warning already meet a record that is back in
        // editing.
        restore(before);
        if (!refusal && !aborted && writeFailed)
            writeFailed();
        if (refusal)
            core::MesajGoster(refusal->text(), refusal->caption().isEmpty() ? QStringLiteral("Uyarı") : refusal->caption(),
                              core::MesajTipi::Tamam);
        else
            core::UyariGoster(QStringLiteral("Kayıt işlemi tamamlanamadı\r\n\r\n") + *failure);
        throw platform::Abort();
    }
    // Saved: a failure from here on is no failed save.
    try {
        // The lock goes before the callbacks, so a list refresh that fails cannot keep it held.
        releaseDeferredLock();
        if (m_writer)
            m_writer->recordCommitted();
        if (afterCommit)
            afterCommit();
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Kayıttan sonra:" << e.details();
        core::UyariGoster(QStringLiteral("Kayıt yapıldı, ancak liste yenilenemedi\r\n\r\n") + e.text());
        throw platform::Abort();
    }
}

bool RecordEditor::remove()
{
    if (!m_record.isActive() || m_record.isEmpty())
        return false;
    // Taken now, so that a refusal is told before the transaction opens.
    if (!checkLocked([this] {
            if (m_writer)
                m_writer->checkRemoval(m_record);
        }))
        return false;
    const DeferredUnlock deferred(*this);
    QString failure;
    std::optional<platform::UserError> refusal;
    try {
        platform::Transaction transaction(*m_connection);
        if (beforeRemoveWrite) {
            try {
                beforeRemoveWrite();
            } catch (const platform::UserError &e) {
                if (!e.cause())
                    refusal = e;
                throw;
            }
        }
        // Built while the record is still there; the history row and the DELETE both use it. The
        // history row comes first, since after the DELETE the key would find nothing.
        const SqlCondition where = keyCondition();
        core::KayitLoglaConn(m_session, *m_connection, m_table, where, {}, u"D"_s, 0);
        if (m_writer)
            m_writer->removeRecord(transaction, m_record);
        else if (m_mode == EditMode::Buffer)
            m_connection->exec(QLatin1String("DELETE FROM ") + m_table + where.where(), where.params());
        if (beforeRemove)
            beforeRemove();
        m_record.deleteRecord(m_writer ? Dataset::RowWrite::AlreadyStored : Dataset::RowWrite::ToSource);
        transaction.commit();
        releaseDeferredLock();
        return true;
    } catch (const platform::DbError &e) {
        failure = e.text();
    } catch (const platform::UserError &e) {
        failure = e.text();
    } catch (const platform::Abort &) {
        failure = Aborted;
    }
    if (refusal) {
        core::MesajGoster(refusal->text(), refusal->caption().isEmpty() ? QStringLiteral("Uyarı") : refusal->caption(),
                          core::MesajTipi::Tamam);
        return false;
    }
    core::UyariGoster(messageDetail == MessageDetail::Named ? QStringLiteral("İptal işlemi tamamlanamadı") + LineBreaks + failure
                                                            : QStringLiteral("İptal işlemi tamamlanamadı"));
    return false;
}

bool RecordEditor::lock()
{
    // A row that is gone has nothing to lock, and no save writes it.
    if (m_lockHeld || m_rowMissing)
        return true;
    if (!core::KayitKilitle(m_session, m_table, m_record, keys()))
        return false;
    // The key it was taken on, for the release after the record has moved.
    m_lockedKey.close();
    // The key columns may have been changed since the last lock, so the fields are rebuilt each
    // time. The result is a one-row dataset that keyCondition() can read like any other record.
    m_lockedKey.clearFields();
    for (const QString &key : keys())
        m_lockedKey.addField(key, m_record.fieldByName(key).type(), m_record.fieldByName(key).size());
    m_lockedKey.open();
    m_lockedKey.append();
    for (const QString &key : keys())
        m_lockedKey.fieldByName(key).setValue(m_record.fieldByName(key).value());
    m_lockedKey.post();
    // Set last: from here on storedKeyCondition() and unlock() rely on the key copy being
    // complete.
    m_lockHeld = true;
    return true;
}

bool RecordEditor::checkLocked(const std::function<void()> &check)
{
    // Read before lock() sets the flag, so that only a lock taken by this call is given back when
    // the check throws.
    const bool held = m_lockHeld;
    if (!m_record.isEditing() && !lock())
        return false;
    try {
        check();
    } catch (...) {
        if (!held)
            unlock();
        throw;
    }
    return true;
}

void RecordEditor::unlock()
{
    if (!m_lockHeld)
        return;
    // The request is only noted and m_lockHeld stays true, so storedKeyCondition() keeps using the
    // locked key for the rest of the transaction.
    if (m_deferUnlock) {
        m_unlockPending = true;
        return;
    }
    core::KayitKilitCoz(m_session, m_table, m_lockedKey, keys());
    m_lockHeld = false;
}

void RecordEditor::releaseDeferredLock()
{
    // Cleared first, or unlock() would merely note the request again. For a save one level inside
    // a caller's transaction the depth is still 1 here, so the lock is kept although the request
    // is used up.
    m_deferUnlock = false;
    // Inside a caller's transaction the release would be the caller's to
    // undo: the lock stays held until the next release outside it.
    if (std::exchange(m_unlockPending, false) && m_connection->transactionDepth() == 0)
        unlock();
}

RecordEditor::DeferredUnlock::DeferredUnlock(RecordEditor &editor)
    : m_editor(editor)
{
    // A release written inside the transaction would come back with a
    // rollback of it, the caller's included: it waits for the commit.
    editor.m_deferUnlock = true;
    editor.m_unlockPending = false;
}

RecordEditor::DeferredUnlock::~DeferredUnlock()
{
    // After a failure this drops the noted request, so the lock stays with the record that goes
    // back to editing. After a success both flags are already false.
    m_editor.m_deferUnlock = false;
    m_editor.m_unlockPending = false;
}

void RecordEditor::beforeEdit()
{
    if (!lock())
        throw platform::Abort();
}

void RecordEditor::afterPost()
{
    // A writer has stored the record itself, and a post under tempWorking is a load, so neither is
    // written back. The write-back must precede unlock(): once the lock is gone,
    // storedKeyCondition() falls back to the current values and would miss a row whose key was
    // edited.
    if (m_mode == EditMode::Buffer && !tempWorking && !m_writer)
        Temp2Data();
    unlock();
}

void RecordEditor::afterCancel()
{
    unlock();
}

void RecordEditor::beforeDelete()
{
    // A record in Edit took its lock in beforeEdit(), and one in Insert has no stored row to lock.
    if (!m_record.isEditing() && !lock())
        throw platform::Abort();
}

void RecordEditor::afterDelete()
{
    unlock();
}

void RecordEditor::emptyBuffer()
{
    unlock();
    m_modified.clear();
    m_record.close();
    m_record.open();
    m_newRecord = false;
    m_rowMissing = false;
}

void RecordEditor::Data2Temp(const Dataset &listRow, MissingRow missing)
{
    // The entry page's controls show the row once it is in, not each step.
    const platform::HeldControls held(m_record);
    emptyBuffer();
    // The list row is read after the buffer has been emptied, so it must not be the buffer itself.
    const SqlCondition where = keyCondition(listRow);
    platform::Query row(*m_connection, QLatin1String("SELECT * FROM ") + m_table + where.where());
    row.exec(where.params());
    const bool found = row.next();
    // Leaves no rows and m_rowMissing false, so a record started next is locked and saved like any
    // other.
    if (!found && missing == MissingRow::Empty)
        return;
    // Keeps the copied values out of the change list and stops the post below from writing the row
    // straight back to the table.
    tempWorking = true;
    try {
        const HeldBackHandlers heldBack(m_record);
        m_record.append();
        // When the row is gone nothing is copied, and the post leaves one empty record.
        for (int i = 0; found && i < row.fieldCount(); ++i)
            m_record.fieldByName(row.fieldName(i).toUpper()).setValue(row.value(i));
        m_record.post();
    } catch (...) {
        tempWorking = false;
        throw;
    }
    tempWorking = false;
    m_rowMissing = !found;
}

void RecordEditor::Temp2Data()
{
    QStringList columns;
    platform::SqlParams values;
    // The two lists grow in step, so index i pairs a column with its parameter, as in KOD =
    // :V_KOD. The V_ prefix keeps these names apart from the :KEY1 style names that share the
    // UPDATE.
    for (const Field *field : std::as_const(m_modified)) {
        if (isEmptyBlob(*field))
            continue;
        columns << m_dictionary.sqlColumn(field->name());
        values.append({QLatin1String("V_") + field->name(), field->value()});
    }
    if (m_newRecord) {
        if (columns.isEmpty())
            throw platform::UserError(QStringLiteral("Kaydedilecek bilgi girilmemiş."));
        // With KOD and AD changed this gives (KOD, AD) VALUES (:V_KOD, :V_AD); columns the user
        // left alone are not named, so the table's own defaults apply.
        QStringList placeholders;
        for (const platform::SqlParam &value : std::as_const(values))
            placeholders << QLatin1Char(':') + value.name;
        m_connection->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m_table, columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
                           values);
        // If the surrounding save rolls back later, restore() brings back both the flag and the
        // list.
        m_newRecord = false;
        m_modified.clear();
        return;
    }
    // An existing record with no changes, or whose only changes are memos or blobs left empty, is
    // posted without an UPDATE.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns.at(i) + QLatin1String(" = :") + values.at(i).name;
    const SqlCondition where = storedKeyCondition();
    const QString sql = QLatin1String("UPDATE ") + m_table + QLatin1String(" SET ") + assignments.join(QLatin1String(", "))
                        + where.where();
    // No row met means the key is no longer in the table. The DbError makes save() roll back and
    // report a failure instead of passing over a write that stored nothing.
    if (m_connection->execCount(sql, values + where.params()) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement,
                                QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."), sql, values);
    // Written: what the buffer holds now is the table's.
    m_modified.clear();
}

void RecordEditor::takeDecided(const DecidedValues &values)
{
    for (const DecidedValue &decided : values)
        m_record.setFollowingValue(m_record.recNo(), m_record.fieldByName(decided.field), decided.value);
}

RecordEditor::Snapshot RecordEditor::snapshot() const
{
    Snapshot s;
    s.state = m_record.state();
    // Values are kept by position, so the record's fields must stay in the same order until
    // restore() has run.
    for (int i = 0; i < m_record.fieldCount(); ++i)
        s.values << m_record.field(i).value();
    s.modified = m_modified;
    s.newRecord = m_newRecord;
    return s;
}

void RecordEditor::restore(const Snapshot &before)
{
    // If the failure came before the post was through, the record is still editing and is left as
    // it is; a closed dataset has no record to edit.
    if (m_record.isEditing() || !m_record.isActive())
        return;
    // The post went through before the failure: the record edits again,
    // with the values the user gave it.
    const bool keepWorking = tempWorking;
    // Keeps the refilling below out of the change list; the earlier value is put back afterwards
    // because the flag may already have been on.
    tempWorking = true;
    {
        const HeldBackHandlers held(m_record);
        if (before.state == State::Insert) {
            // Nothing of the new record is stored: the rollback took it.
            if (m_mode == EditMode::Buffer || m_writer)
                m_record.deleteRecord(Dataset::RowWrite::AlreadyStored);
            else if (auto *table = dynamic_cast<platform::QueryDataset *>(&m_record))
                table->refresh();
            m_record.append();
        } else {
            m_record.edit();
        }
        for (int i = 0; i < m_record.fieldCount() && i < before.values.size(); ++i) {
            Field &field = m_record.field(i);
            // Read-only fields keep what the dataset gives them.
            if (!field.isReadOnly())
                field.setValue(before.values.at(i));
        }
    }
    tempWorking = keepWorking;
    // Put back last, because the append() or edit() above changes the state, and onChange() may
    // then overwrite the new-record flag.
    m_modified = before.modified;
    m_newRecord = before.newRecord;
}

} // namespace vexa::framework
