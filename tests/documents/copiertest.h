#pragma once

#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "tests/accounts/accountmovementtest.h"

#include <QStringList>
#include <QVariantMap>

namespace vexa::testing {

/// The accounts firm with documents written row by row, and what the copier
/// leaves behind read back. Every document the copier makes is of one
/// module of the test's, which user "7" may add to; the documents' own
/// rights are their modules' (tests/app/documentrights_test.cpp).
class CopierTest : public AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *table : {"ARZ", "FIRSAT", "IRSM", "MHFISM", "SEREGITIM", "SIPM", "STKFIS", "TEKLIF"})
            session().registry().part<core::DocumentRights>().registerTable(
                {QLatin1String(table), {}, [](const core::DocumentKindName &) { return QStringLiteral("M_KOPYA"); }});
        grant(QStringLiteral("M_KOPYA"), {QStringLiteral("INS")});
    }

    /// The session's connection: the copier's, and the caller's transaction.
    platform::Database &conn() { return session().DBConn; }

    void insert(const QString &table, const QVariantMap &row)
    {
        platform::SqlParams params;
        for (auto it = row.begin(); it != row.end(); ++it)
            params.append({it.key(), it.value()});
        const QStringList names = row.keys();
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                      .arg(table, names.join(QLatin1Char(',')), names.join(QStringLiteral(",:"))),
                  params);
    }

    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    QVariant value(const QString &table, const QString &column, const QString &where)
    {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where));
    }

    /// Every counter as "FLAG=value", to compare before and after.
    QStringList counters()
    {
        QStringList out;
        platform::Query q(conn(), QStringLiteral("SELECT * FROM NOLAR"));
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    static QDateTime at(int year, int month, int dayOfMonth)
    {
        return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
    }
};

} // namespace vexa::testing
