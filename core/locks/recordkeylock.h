#pragma once

#include "core/rights/rights.h"

#include <QString>
#include <QVariant>

namespace vexa::core {

class Session;

/// The record lock (KayitKilitle) of the row of `table` whose key column
/// `keyColumn` holds `key`, for a model that edits the row without a form
/// standing on it: taken when it is made, released when it goes. A lock
/// someone holds is told with its holder (KayitKilitle's message; nothing
/// with Notify::Silent) and is not held. The key text is the one a form's
/// lock on the same row writes.
class RecordKeyLock
{
public:
    RecordKeyLock(Session &session, const QString &table, const QString &keyColumn, const QVariant &key,
                  Notify notify = Notify::Show);
    ~RecordKeyLock();
    RecordKeyLock(const RecordKeyLock &) = delete;
    RecordKeyLock &operator=(const RecordKeyLock &) = delete;

    bool held() const { return m_held; }
    /// Who holds it when it was refused; empty otherwise.
    const QString &holder() const { return m_holder; }

private:
    Session &m_session;
    QString m_table;
    QString m_keyColumn;
    QVariant m_key;
    bool m_held = false;
    QString m_holder;
};

} // namespace vexa::core
