/*
 * Passes an expense batch's check and store calls to the expenselines functions, using the batch
 * and lines given at construction, and refuses removal.
 */
#include "treasury/expenses/expensebatch.h"

#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/expenses/expenselines.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

ExpenseBatch::ExpenseBatch(core::Session &session, platform::Dataset &batch, platform::MemoryDataset &lines)
    : m_session(session)
    , m_batch(batch)
    , m_lines(lines)
{
}

void ExpenseBatch::checkRecord(platform::Dataset &)
{
    checkExpenseBatch(m_session, m_batch, m_lines);
}

framework::DecidedValues ExpenseBatch::writeRecord(platform::Transaction &, const platform::Dataset &)
{
    // Either condition alone makes the store treat the batch as new.
    storeExpenseBatch(m_session, m_batch, m_lines,
                      openedNew || m_batch.state() == platform::Dataset::State::Insert);
    // Read after the store, so the caller gets the number the batch holds by then.
    return {{u"TAKIPREFNO"_s, m_batch.fieldByName(u"TAKIPREFNO"_s).value()}};
}

void ExpenseBatch::checkRemoval(const platform::Dataset &)
{
    throw platform::Abort();
}

void ExpenseBatch::removeRecord(platform::Transaction &, const platform::Dataset &)
{
    // Throws like checkRemoval, so a removal that skips the check still stops here.
    throw platform::Abort();
}

} // namespace vexa::treasury
