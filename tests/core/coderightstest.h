#pragma once

#include "core/rights/codelookup.h"
#include "core/rights/rights.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/core/sessiontest.h"

#include <functional>
#include <initializer_list>

namespace vexa::testing {

/// The firm's right views, and the session's user "7" in the groups G1 and
/// G2, for the rights of the core and the code rights the subsystems declare
/// over its rights tables (core::CodeRight). The code list of OKOD is empty;
/// a test empties the other code tables it reads (emptyCodeTable).
class CodeRightsTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        emptyCodeTable(QStringLiteral("OKOD"), QStringLiteral("FALAN V 20, OKOD V 20"));
        insert(QStringLiteral("KULGRUP"), QStringLiteral("GRUPKOD, KNO"), {QStringLiteral("G1"), QStringLiteral("7")});
        insert(QStringLiteral("KULGRUP"), QStringLiteral("GRUPKOD, KNO"), {QStringLiteral("G2"), QStringLiteral("7")});
    }

    /// An empty table, without the codes a new firm is seeded with; made
    /// when the schema lacks it with columns as "NAME TYPE SIZE, …" in the
    /// dictionary's type letters.
    void emptyCodeTable(const QString &table, const QString &columns)
    {
        if (db().dialect().tableExists(db(), table)) {
            db().exec(QLatin1String("DELETE FROM ") + table);
            return;
        }
        QStringList defs;
        for (const QString &column : columns.split(QStringLiteral(", "))) {
            const QStringList p = column.split(QLatin1Char(' '));
            defs << p[0] + QLatin1Char(' ') + db().dialect().columnType(p[1][0], p[2].toInt());
        }
        db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QLatin1String(", "))));
    }

    void insert(const QString &table, const QString &columns, const QVariantList &values)
    {
        QStringList names = columns.split(QStringLiteral(", "));
        QStringList placeholders;
        platform::SqlParams params;
        for (qsizetype i = 0; i < names.size(); ++i) {
            placeholders << QLatin1Char(':') + names[i];
            params.append({names[i], values[i]});
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, placeholders.join(QLatin1Char(','))),
                  params);
    }

    /// The first column of a query, in its order.
    QStringList column(const QString &sql, const platform::SqlParams &params = {})
    {
        QStringList values;
        platform::Query q(db(), sql);
        q.exec(params);
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    void dropRightTables()
    {
        db().exec(QStringLiteral("DROP VIEW YETKI_FUNC"));
        db().exec(QStringLiteral("DROP VIEW YETKIH_FUNC"));
        for (const char *table : {"YETKI", "YETKIH", "KULGRUP", "KULLANH", "KULLANHK", "KULLANHD", "KULLANHR"})
            db().exec(QLatin1String("DROP TABLE ") + QLatin1String(table));
    }

    /// A code check and the rights table whose rows hold each user's codes.
    struct CodeCheckCase
    {
        const char *name;
        std::function<bool(core::Session &, const QString &, core::Notify)> check;
        const char *heldTable;
        const char *column;
        const char *refusal; ///< empty: the code followed by " için yetkiniz yoktur"
    };

    /// The user "7" holds C1, the user "8" C2: the user's own code passes, the
    /// other's is refused, told only when asked.
    void expectOrdinaryUsersOwnCodes(std::initializer_list<CodeCheckCase> cases)
    {
        for (const CodeCheckCase &c : cases) {
            SCOPED_TRACE(c.name);
            insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + QLatin1String(c.column),
                   {QStringLiteral("7"), QStringLiteral("C1")});
            insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + QLatin1String(c.column),
                   {QStringLiteral("8"), QStringLiteral("C2")});
            messages.clear();

            EXPECT_TRUE(c.check(session(), QStringLiteral("  "), core::Notify::Show));
            EXPECT_TRUE(c.check(session(), QStringLiteral("C1"), core::Notify::Show));
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_FALSE(c.check(session(), QStringLiteral("C2"), core::Notify::Silent));
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_FALSE(c.check(session(), QStringLiteral("C2"), core::Notify::Show));
            EXPECT_EQ(messages.lastText(), *c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("C2 için yetkiniz yoktur"));
            EXPECT_EQ(messages.shown().size(), 1);
        }
    }

    /// The rows of `heldTable` for the lookups: the user "7" holds the code
    /// of `column`'s first letter and 2, the user "8" that of 1.
    void holdLookupCodes(const QString &heldTable, const QString &column)
    {
        insert(heldTable, QStringLiteral("KNO, ") + column, {QStringLiteral("7"), QString(column.left(1) + QLatin1Char('2'))});
        insert(heldTable, QStringLiteral("KNO, ") + column, {QStringLiteral("8"), QString(column.left(1) + QLatin1Char('1'))});
    }

    /// A code lookup and the codes it offers the administrator and the user "7".
    struct LookupCase
    {
        const char *name;
        std::function<core::CodeLookup(const core::Session &)> setup;
        QStringList administrator;
        QStringList user;
    };

    void expectLookups(std::initializer_list<LookupCase> cases)
    {
        const auto offered = [this](const core::CodeLookup &l) {
            EXPECT_EQ(l.order, l.key);
            return column(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(l.key, l.table, l.filter.where(), l.order),
                          l.filter.params());
        };
        for (const LookupCase &c : cases) {
            SCOPED_TRACE(c.name);
            session().KullaniciKodu = QStringLiteral("99");
            EXPECT_EQ(offered(c.setup(session())), c.administrator);
            session().KullaniciKodu = QStringLiteral("7");
            EXPECT_EQ(offered(c.setup(session())), c.user);
        }
    }
};

} // namespace vexa::testing
