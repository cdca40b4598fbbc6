/*
 * Stands between the record editor's dataset record and the checks and writes of AccountMovements.
 * A record is copied into header and row, the entry rules work on that copy, and a comparison with
 * a snapshot tells which columns they changed. checkRecord puts those changes into the record
 * itself, while writeRecord returns them to its caller. header and row are shared by all these
 * steps, so a later call overwrites what an earlier one left there.
 */
#include "accounts/movements/movementmodel.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::accounts {

namespace {

/// The columns in which `after` differs from `before`, with their new values.
framework::DecidedValues changedColumns(const AccountMovement &before, const AccountMovement &after)
{
    // Values are paired by position, so params() must list the same columns in the same order for
    // both movements.
    const platform::SqlParams was = before.params();
    const platform::SqlParams is = after.params();
    framework::DecidedValues changed;
    for (qsizetype i = 0; i < is.size(); ++i)
        if (is[i].value != was[i].value)
            changed.append({is[i].name, is[i].value});
    return changed;
}

} // namespace

MovementModel::MovementModel(core::Session &session)
    : m_movements(session)
{
}

void MovementModel::checkSave()
{
    m_movements.checkEntry(header);
}

void MovementModel::write(platform::Transaction &)
{
    m_movements.checkEntryNumber(header);
    m_movements.writeEntry(header, row);
}

void MovementModel::checkErase()
{
    m_movements.checkErase(header);
}

void MovementModel::erase(platform::Transaction &)
{
    m_movements.eraseEntry(header);
}

void MovementModel::takeRecord(const platform::Dataset &record)
{
    header = AccountMovement::fromRecord(record);
    // Only the Insert state makes a new row; a record in another state counts as stored.
    row = record.state() == platform::Dataset::State::Insert ? EntryRow::New : EntryRow::Stored;
}

void MovementModel::checkRecord(platform::Dataset &record)
{
    takeRecord(record);
    // The snapshot comes before checkSave, which changes header in place; taken later, it would
    // show no differences.
    const AccountMovement entered = header;
    checkSave();
    // What the checks normalised follows them into the record, without the
    // record's change handlers (which would compute it again).
    for (const framework::DecidedValue &value : changedColumns(entered, header))
        record.setFollowingValue(record.recNo(), record.fieldByName(value.field), value.value);
}

framework::DecidedValues MovementModel::writeRecord(platform::Transaction &transaction, const platform::Dataset &record)
{
    // The header is built again from the record, which already carries what checkRecord
    // normalised.
    takeRecord(record);
    const AccountMovement entered = header;
    write(transaction);
    return changedColumns(entered, header);
}

void MovementModel::checkRemoval(const platform::Dataset &record)
{
    if (record.state() == platform::Dataset::State::Insert)
        return;
    header = m_movements.load(record.fieldByName(QStringLiteral("CREFNO")).asFloat());
    if (header.CREFNO > 0)
        checkErase();
}

void MovementModel::removeRecord(platform::Transaction &transaction, const platform::Dataset &record)
{
    if (record.state() == platform::Dataset::State::Insert)
        return;
    // Read again under the delete's transaction: what is erased is what is stored.
    header = m_movements.load(record.fieldByName(QStringLiteral("CREFNO")).asFloat());
    erase(transaction);
}

} // namespace vexa::accounts
