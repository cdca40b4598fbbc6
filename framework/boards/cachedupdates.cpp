/*
 * Defers row edits by noting just the keys of changed rows, then writes those rows in one
 * transaction when apply runs. The new values stay in the dataset, so apply needs the one that was
 * edited, still holding those rows.
 */
#include "framework/boards/cachedupdates.h"

#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"

namespace vexa::framework {

CachedUpdates::CachedUpdates(std::unique_ptr<platform::StatementUpdater> statements, const QString &keyColumn)
    : m_statements(std::move(statements))
    , m_key(keyColumn)
{
}

CachedUpdates::~CachedUpdates() = default;

void CachedUpdates::insertRow(platform::Database &, const platform::Dataset &)
{
    throw platform::LogicError(QStringLiteral("Önbellekli güncellemeye yeni kayıt eklenemez"));
}

void CachedUpdates::modifyRow(platform::Database &, const platform::Dataset &dataset)
{
    const platform::Field &key = dataset.fieldByName(m_key);
    // apply finds rows by the noted key, so the key must keep its old value.
    if (key.value() != key.oldValue())
        throw platform::LogicError(QStringLiteral("Önbellekli güncellemede anahtar değiştirilemez"));
    // Editing row "7" twice notes it once; apply then writes its latest values in one call.
    m_changed.insert(key.asString());
}

void CachedUpdates::deleteRow(platform::Database &, const platform::Dataset &)
{
    throw platform::LogicError(QStringLiteral("Önbellekli güncellemeden kayıt silinemez"));
}

void CachedUpdates::apply(platform::QueryDataset &dataset)
{
    if (m_changed.isEmpty())
        return;
    const int current = dataset.recNo();
    platform::Transaction tx(dataset.database());
    for (int recNo = 1; recNo <= dataset.recordCount(); ++recNo) {
        dataset.setRecNo(recNo);
        if (m_changed.contains(dataset.fieldByName(m_key).asString()))
            m_statements->modifyRow(dataset.database(), dataset);
    }
    tx.commit();
    // Forgotten only after the commit: if a statement throws, the keys remain for another apply.
    m_changed.clear();
    dataset.setRecNo(current);
}

} // namespace vexa::framework
