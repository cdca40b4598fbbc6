#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// The record lock of one row addressed by a single numeric key, for a
/// write made without a form (a movement's service, a board), released
/// when it goes. The key text is the one a form's lock on the same row
/// writes; a lock someone holds is refused naming its holder
/// (KayitKilitle's warning).
class KeyLock
{
public:
    KeyLock(Session &session, const QString &table, const QString &keyColumn, double key);
    ~KeyLock();
    KeyLock(const KeyLock &) = delete;
    KeyLock &operator=(const KeyLock &) = delete;

    bool held() const { return m_held; }

private:
    Session &m_session;
    QString m_table;
    QString m_keyColumn;
    double m_key;
    bool m_held = false;
};

} // namespace vexa::core
