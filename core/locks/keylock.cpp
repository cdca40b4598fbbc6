#include "core/locks/keylock.h"

#include "core/locks/recordlocks.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <functional>

namespace vexa::core {

namespace {

// The locks address a record through a dataset standing on it.
void withRecord(const QString &keyColumn, double key, const std::function<void(const platform::Dataset &)> &use)
{
    platform::MemoryDataset record;
    record.addField(keyColumn, platform::FieldType::Float);
    record.open();
    record.append();
    record.fieldByName(keyColumn).setValue(key);
    record.post();
    use(record);
}

} // namespace

KeyLock::KeyLock(Session &session, const QString &table, const QString &keyColumn, double key)
    : m_session(session)
    , m_table(table)
    , m_keyColumn(keyColumn)
    , m_key(key)
{
    withRecord(m_keyColumn, m_key, [this](const platform::Dataset &record) {
        m_held = KayitKilitle(m_session, m_table, record, {m_keyColumn});
    });
}

KeyLock::~KeyLock()
{
    if (!m_held)
        return;
    try {
        withRecord(m_keyColumn, m_key,
                   [this](const platform::Dataset &record) { KayitKilitCoz(m_session, m_table, record, {m_keyColumn}); });
    } catch (...) {
        // A lock that cannot be released now goes with the program's start-up clean-up.
    }
}

} // namespace vexa::core
