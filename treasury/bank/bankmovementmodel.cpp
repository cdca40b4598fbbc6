#include "treasury/bank/bankmovementmodel.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

/// The columns in which `after` differs from `before`, with their new values.
framework::DecidedValues changedColumns(const BankMovement &before, const BankMovement &after)
{
    const platform::SqlParams was = before.params();
    const platform::SqlParams is = after.params();
    framework::DecidedValues changed;
    for (qsizetype i = 0; i < is.size(); ++i)
        if (is[i].value != was[i].value)
            changed.append({is[i].name, is[i].value});
    return changed;
}

bool inserting(const platform::Dataset &record)
{
    return record.state() == platform::Dataset::State::Insert;
}

} // namespace

BankMovementModel::BankMovementModel(core::Session &session)
    : m_movements(session)
{
}

void BankMovementModel::checkRecord(platform::Dataset &record)
{
    const BankMovement entered = BankMovement::fromRecord(record);
    BankMovement m = entered;
    m_movements.checkEntry(m);
    // What the checks normalised follows them into the record, without the
    // record's change handlers (which would compute it again).
    for (const framework::DecidedValue &value : changedColumns(entered, m))
        record.setFollowingValue(record.recNo(), record.fieldByName(value.field), value.value);
}

framework::DecidedValues BankMovementModel::writeRecord(platform::Transaction &, const platform::Dataset &record)
{
    const BankMovement entered = BankMovement::fromRecord(record);
    BankMovement m = entered;
    m_movements.writeEntry(m, inserting(record) ? BankRow::New : BankRow::Stored);
    return changedColumns(entered, m);
}

void BankMovementModel::checkRemoval(const platform::Dataset &record)
{
    if (!inserting(record))
        m_movements.checkErase(BankMovement::fromRecord(record));
}

void BankMovementModel::removeRecord(platform::Transaction &, const platform::Dataset &record)
{
    if (inserting(record))
        return;
    // Read again under the delete's transaction: what is erased is what is stored.
    const BankMovement stored = m_movements.load(record.fieldByName(u"BREFNO"_s).asFloat());
    m_movements.eraseEntry(stored.BREFNO != 0 ? stored : BankMovement::fromRecord(record));
}

} // namespace vexa::treasury
