#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QRegularExpression>
#include <QStringList>

namespace vexa::testing {

/// The firm's document tables: the header ORNEKBELGE (key BELGENO; EVRAKNO,
/// ACIKLAMA, TARIH; history kept; screen 9003 with BELGENO and EVRAKNO
/// required, ACIKLAMA defaulting to "Yeni"; list L_ORNEKBELGE of EVRAKNO,
/// ACIKLAMA) and its lines ORNEKBELGEH (key BELGENO, SIRANO; MALZEME,
/// MIKTAR; history kept under the header's), with documents 1 to 3, "E1" …
/// "E3", of two lines each, and user "7" holding the rights a test grants.
class DocumentTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (int no : {1, 2, 3}) {
            insertDocument(no, QStringLiteral("E%1").arg(no), QStringLiteral("Belge %1").arg(no));
            insertLine(no, 1, QStringLiteral("A%1").arg(no), 1.5);
            insertLine(no, 2, QStringLiteral("B%1").arg(no), 2);
        }
    }

    /// The session's connection, which the forms write on.
    platform::Database &conn() { return session().DBConn; }

    void insertDocument(int no, const QString &evrakno, const QString &aciklama)
    {
        conn().exec(QStringLiteral("INSERT INTO ORNEKBELGE (BELGENO, EVRAKNO, ACIKLAMA) VALUES (:NO, :EVRAKNO, :ACIKLAMA)"),
                    {{QStringLiteral("NO"), no}, {QStringLiteral("EVRAKNO"), evrakno}, {QStringLiteral("ACIKLAMA"), aciklama}});
    }

    void insertLine(int no, int sirano, const QString &malzeme, double miktar)
    {
        conn().exec(QStringLiteral("INSERT INTO ORNEKBELGEH (BELGENO, SIRANO, MALZEME, MIKTAR) VALUES (:NO, :SIRANO, :MALZEME, :MIKTAR)"),
                    {{QStringLiteral("NO"), no},
                     {QStringLiteral("SIRANO"), sirano},
                     {QStringLiteral("MALZEME"), malzeme},
                     {QStringLiteral("MIKTAR"), miktar}});
    }

    /// Rows of a statement as texts of their columns joined by " ".
    QStringList rows(const QString &sql, const platform::SqlParams &params = {})
    {
        QStringList result;
        platform::Query q(conn(), sql);
        q.exec(params);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << (q.value(i).isNull() ? QString() : q.value(i).toString());
            result << values.join(QLatin1Char(' '));
        }
        return result;
    }

    /// The lines of document `no` as "SIRANO MALZEME MIKTAR", in line order.
    QStringList lines(int no)
    {
        return rows(QStringLiteral("SELECT SIRANO, MALZEME, MIKTAR FROM ORNEKBELGEH WHERE BELGENO = :NO ORDER BY SIRANO"),
                    {{QStringLiteral("NO"), no}});
    }

    /// The history rows as "LOGTIP BELGENO" (headers) and "LOGTIP BELGENO
    /// SIRANO" (lines, under their header's row), in order.
    QStringList history()
    {
        return rows(QStringLiteral("SELECT H.LOGTIP, H.BELGENO, L.SIRANO FROM ORNEKBELGE_LOG H "
                                   "LEFT JOIN ORNEKBELGEH_LOG L ON L.LOGREFNOUST = H.LOGREFNO "
                                   "ORDER BY H.LOGREFNO, L.SIRANO"))
            .replaceInStrings(QRegularExpression(QStringLiteral("\\s+$")), QString());
    }

    int locks() { return count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")); }
};

} // namespace vexa::testing
