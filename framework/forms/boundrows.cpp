/*
 * Keeps detail queries in step with the current record of a header dataset. add registers a query
 * with the header fields it depends on; follow collects their values, compares them with those
 * last bound and opens, refreshes or closes the query.
 */
#include "framework/forms/boundrows.h"

#include "platform/data/field.h"
#include "platform/data/querydataset.h"

namespace vexa::framework {

void BoundRows::add(platform::QueryDataset &rows, const QString &sql, const QStringList &codes)
{
    rows.setSql(sql);
    m_entries.push_back({&rows, codes});
}

void BoundRows::follow(const platform::Dataset &header, bool all)
{
    const bool hasRecord = header.isActive() && !header.isEmpty();
    for (const Entry &entry : m_entries) {
        platform::QueryDataset &rows = *entry.rows;
        if (!hasRecord) {
            // Forgets the bound values along with closing the rows, so the next record is read
            // even if it has the same codes.
            m_boundCodes.remove(&rows);
            if (rows.isActive())
                rows.close();
            continue;
        }
        QVariantList codes;
        platform::SqlParams params;
        for (const QString &code : entry.codes) {
            const platform::Field &field = header.fieldByName(code);
            const QVariant value =
                field.isNull() ? (field.type() == platform::FieldType::Text ? QVariant(QString()) : QVariant(0)) : field.value();
            codes << value;
            params.append({code, value});
        }
        const auto known = m_boundCodes.constFind(&rows);
        // The comparison goes by position in entry.codes. A query that is not active is opened
        // even when its codes are unchanged.
        if (!all && rows.isActive() && known != m_boundCodes.cend() && *known == codes)
            continue;
        m_boundCodes.insert(&rows, codes);
        rows.setParams(params);
        if (rows.isActive())
            rows.refresh();
        else
            rows.open();
    }
}

} // namespace vexa::framework
