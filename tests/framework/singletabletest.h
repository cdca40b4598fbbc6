#pragma once

#include "core/messages/messageservice.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimeZone>

namespace vexa::testing {

/// The actions a test grants the forms' modules, and the question a form
/// asks before it drops unsaved changes.
inline const QStringList AllActions = {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")};
inline const QString SaveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");

/// The firm's table ORNEKFIS (key NO; FISNO, ADI, TUTAR, TARIH; history
/// kept; screen 9002 with NO and FISNO required, ADI defaulting to "Yeni";
/// list L_ORNEKFIS of FISNO, ADI, TUTAR, descending) with three rows, and
/// user "7" holding the rights a test grants.
class SingleTableTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (int no : {1, 2, 3})
            insertRow(no, QStringLiteral("F%1").arg(no), QStringLiteral("Satır %1").arg(no), no * 10.5);
    }

    /// The session's connection, which the forms write on.
    platform::Database &conn() { return session().DBConn; }

    void insertRow(int no, const QString &fisno, const QString &adi, double tutar)
    {
        conn().exec(QStringLiteral("INSERT INTO ORNEKFIS (NO, FISNO, ADI, TUTAR, TARIH) VALUES (:NO, :FISNO, :ADI, :TUTAR, :TARIH)"),
                  {{QStringLiteral("NO"), no},
                   {QStringLiteral("FISNO"), fisno},
                   {QStringLiteral("ADI"), adi},
                   {QStringLiteral("TUTAR"), tutar},
                   {QStringLiteral("TARIH"), QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::utc())}});
    }

    /// The history rows of ORNEKFIS as "LOGTIP NO ADI", in order.
    QStringList history()
    {
        QStringList rows;
        platform::Query q(conn(), QStringLiteral("SELECT LOGTIP, NO, ADI FROM ORNEKFIS_LOG ORDER BY LOGREFNO"));
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.text(QStringLiteral("LOGTIP")), q.text(QStringLiteral("NO")),
                                                    q.text(QStringLiteral("ADI")));
        return rows;
    }
};

/// A message service that answers from the scripted one and remembers, for
/// each box, whether a transaction was open on the session's connection.
class TransactionWatch final : public core::MessageService
{
public:
    TransactionWatch(core::MessageService &answers, platform::Database &db)
        : m_answers(answers)
        , m_db(db)
    {
        core::setMessageService(this);
    }
    ~TransactionWatch() override { core::setMessageService(&m_answers); }

    int show(const QString &text, const QString &caption, int kind) override
    {
        if (m_db.transactionDepth() > 0)
            shownInTransaction << text;
        return m_answers.show(text, caption, kind);
    }

    QStringList shownInTransaction;

private:
    core::MessageService &m_answers;
    platform::Database &m_db;
};

} // namespace vexa::testing
