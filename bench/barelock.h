#pragma once

// A document's record lock taken and released by bare statements, for the
// bare variants of the document saves.

#include "core/locks/workstationsession.h"
#include "core/session/session.h"
#include "platform/db/database.h"

#include <QString>

namespace vexa::bench {

/// The lock row of `table`'s record `key` in YKILIT for `session`'s user
/// and workstation, as the record editor takes it.
class BareLock
{
public:
    BareLock(core::Session &session, const QString &table, double key)
        : m_session(session)
        , m_row{{QStringLiteral("DOSYA"), table}, {QStringLiteral("XWHERE"), QString::number(key)}}
        , m_sessionId(core::workstationSessionId(session))
    {
    }

    void take()
    {
        m_session.DBConn.exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) "
                                             "VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM)"),
                              m_row + platform::SqlParams{{QStringLiteral("KNO"), m_session.KullaniciKodu},
                                                          {QStringLiteral("TARIH"), m_session.Bugun},
                                                          {QStringLiteral("OTURUM"), m_sessionId}});
    }

    void release()
    {
        m_session.DBConn.exec(QStringLiteral("DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"),
                              m_row + platform::SqlParams{{QStringLiteral("OTURUM"), m_sessionId}});
    }

private:
    core::Session &m_session;
    platform::SqlParams m_row;
    QString m_sessionId;
};

} // namespace vexa::bench
