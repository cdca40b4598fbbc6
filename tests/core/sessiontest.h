#pragma once

#include "core/connection/connection.h"
#include "core/connection/sqlfunctions.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vexa::testing {

/// A firm database with the full schema, a Session of user "7" connected to
/// it through its installation settings (working date 5 March 2024), and the
/// message boxes scripted. The firm has the SQL functions of the modules
/// that the test names (addSqlFunctions), as the upgrade makes them.
class SessionTest : public BackendTest
{
protected:
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        core::SqlFunctions functions;
        addSqlFunctions(functions);
        functions.install(db());
        m_session = newSession(QStringLiteral("7"));
    }

    /// The SQL functions of the modules the test reaches, added as those
    /// modules add them; a session of the test registers them before it
    /// connects.
    virtual void addSqlFunctions(core::SqlFunctions &) {}

    void TearDown() override
    {
        m_session.reset();
        BackendTest::TearDown();
    }

    /// A session of its own (another workstation), connected to the firm.
    std::unique_ptr<core::Session> newSession(const QString &user)
    {
        auto s = std::make_unique<core::Session>(m_config.filePath(QStringLiteral("vexa%1.ini").arg(m_sessions++)));
        addSqlFunctions(s->registry().part<core::SqlFunctions>());
        s->installation().setConnection(firm().settings());
        const platform::ConnectionSettings c = firm().settings();
        EXPECT_TRUE(core::VeritabaniBaglan(*s, QStringLiteral("TEST"), c.host, c.database)) << qPrintable(messages.lastText());
        s->KullaniciKodu = user;
        s->Bugun = QDate(2024, 3, 5);
        return s;
    }

    core::Session &session() { return *m_session; }

    /// A table made anew, columns as "NAME TYPE SIZE, …" with the
    /// dictionary's type letters; "key" after a column makes it the primary
    /// key.
    void createTable(const QString &name, const QString &columns)
    {
        // The dialect's drop takes the firm's views over the table with it
        // (PostgreSQL refuses to drop a table a view reads); a view of the
        // firm's that the test stands a table in place of goes as a view.
        // A view that other views read takes them with it on PostgreSQL.
        const QString cascade = db().backend() == platform::Backend::Postgres ? QStringLiteral(" CASCADE") : QString();
        if (db().dialect().tableExists(db(), name) && !db().tryExec(QStringLiteral("DROP VIEW ") + name + cascade))
            db().exec(db().dialect().dropTableSql(name));
        QStringList defs;
        for (const QString &column : columns.split(QStringLiteral(", "))) {
            const QStringList p = column.split(QLatin1Char(' '));
            defs << p[0] + QLatin1Char(' ') + db().dialect().columnType(p[1][0], p[2].toInt())
                    + (p.value(3) == QLatin1String("key") ? QStringLiteral(" PRIMARY KEY") : QString());
        }
        db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QLatin1String(", "))));
    }

    /// Sets a firm parameter, replacing the value the firm was created with.
    void setParameter(const QString &key, const QVariant &value)
    {
        db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD = :PARKOD"), {{QStringLiteral("PARKOD"), key}});
        db().exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES (:PARKOD, :PARDATA)"),
                  {{QStringLiteral("PARKOD"), key}, {QStringLiteral("PARDATA"), value}});
    }

    /// Removes the parameters the firm was created with, for tests that
    /// state every parameter they read.
    void clearParameters() { db().exec(QStringLiteral("DELETE FROM PARL")); }

    /// Grants user "7" the menu right of `module` and its actions, replacing
    /// the actions it held there: a document's opener asks both.
    void grant(const QString &module, const QStringList &actions)
    {
        db().exec(QStringLiteral("DELETE FROM YETKI WHERE KNO = '7' AND MODUL = :MODUL"), {{QStringLiteral("MODUL"), module}});
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :MODUL, 'E')"),
                  {{QStringLiteral("MODUL"), module}});
        db().exec(QStringLiteral("DELETE FROM YETKIH WHERE MODUL = :MODUL"), {{QStringLiteral("MODUL"), module}});
        for (const QString &action : actions)
            db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', :MODUL, :YETKIKODU, 'E')"),
                      {{QStringLiteral("MODUL"), module}, {QStringLiteral("YETKIKODU"), action}});
    }

    /// Every table, view and function of the database, to show that a run
    /// leaves the catalogue as it was.
    QStringList catalogue()
    {
        const QString sql = db().backend() == platform::Backend::Sqlite
            ? QStringLiteral("SELECT type || ' ' || name AS N FROM sqlite_master ORDER BY 1")
            : QStringLiteral("SELECT 'table ' || table_name AS N FROM information_schema.tables WHERE table_schema = current_schema() "
                             "UNION ALL SELECT 'routine ' || routine_name FROM information_schema.routines "
                             "WHERE routine_schema = current_schema() ORDER BY 1");
        QStringList names;
        platform::Query q(db(), sql);
        q.exec();
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    /// A value read through the session's own connection, as the forms see it.
    QString text(const QString &sql) { return session().DBConn.scalar(sql).toString(); }
    int count(const QString &sql) { return session().DBConn.scalar(sql).toInt(); }
    /// The rows of `sql` on the test's connection, each its columns joined
    /// by "|".
    QStringList rows(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        QStringList out;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.fieldCount(); ++i)
                columns << q.value(i).toString();
            out << columns.join(u'|');
        }
        return out;
    }

    /// Runs a handler as a button does; false when it ended in a silent abort.
    template<typename Handler>
    static bool run(Handler handler)
    {
        try {
            handler();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    core::ScriptedMessages messages;

private:
    QTemporaryDir m_config;
    int m_sessions = 0;
    std::unique_ptr<core::Session> m_session;
};

} // namespace vexa::testing
