#pragma once

#include "platform/data/dataset.h"

namespace vexa::platform {

/// Puts a dataset on the row whose `field` starts with `value` (without
/// case) for a scope, opening it when it was closed; at the end of the
/// scope a dataset that was closed is closed again and an open one goes
/// back to the row it was on. A null dataset does nothing.
class LocatedRow
{
public:
    LocatedRow(Dataset *set, const QString &field, const QVariant &value)
        : m_set(set)
        , m_field(field)
    {
        if (!m_set)
            return;
        m_wasOpen = m_set->isActive();
        if (!m_wasOpen)
            m_set->open();
        else if (const Field *f = m_set->findField(m_field); f && !m_set->isEmpty())
            m_key = f->asString();
        m_set->locate(m_field, value, Options);
    }
    ~LocatedRow()
    {
        if (!m_set)
            return;
        if (!m_wasOpen)
            m_set->close();
        else if (!m_key.isEmpty())
            m_set->locate(m_field, m_key, Options);
    }
    LocatedRow(const LocatedRow &) = delete;
    LocatedRow &operator=(const LocatedRow &) = delete;

private:
    static constexpr LocateOptions Options{LocateOption::CaseInsensitive | LocateOption::PartialKey};
    Dataset *m_set;
    QString m_field;
    QString m_key;
    bool m_wasOpen = false;
};

} // namespace vexa::platform
