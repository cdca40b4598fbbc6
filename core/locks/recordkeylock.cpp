#include "core/locks/recordkeylock.h"

#include "core/locks/recordlocks.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <functional>

namespace vexa::core {

namespace {

// The locks address a record through a dataset standing on it: one field
// of the key's type, holding the key.
void withRecord(const QString &keyColumn, const QVariant &key, const std::function<void(const platform::Dataset &)> &use)
{
    platform::MemoryDataset record;
    const bool number = key.typeId() == QMetaType::Double || key.typeId() == QMetaType::Int
                        || key.typeId() == QMetaType::LongLong;
    record.addField(keyColumn, number ? platform::FieldType::Float : platform::FieldType::Text);
    record.open();
    record.append();
    record.fieldByName(keyColumn).setValue(key);
    record.post();
    use(record);
}

} // namespace

RecordKeyLock::RecordKeyLock(Session &session, const QString &table, const QString &keyColumn, const QVariant &key,
                             Notify notify)
    : m_session(session)
    , m_table(table)
    , m_keyColumn(keyColumn)
    , m_key(key)
{
    withRecord(m_keyColumn, m_key, [this, notify](const platform::Dataset &record) {
        m_held = takeRecordLock(m_session, m_table, record, {m_keyColumn}, notify, &m_holder);
    });
}

RecordKeyLock::~RecordKeyLock()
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
