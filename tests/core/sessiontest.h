#pragma once

#include "core/messages/scriptedmessages.h"
#include "core/session/datamodule.h"
#include "core/session/session.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vexa::testing {

/// A firm database with the few firm tables the session routines read, and a
/// Session connected to it through its installation settings, with the
/// message boxes scripted.
class SessionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        createTable(QStringLiteral("PARL"), {QStringLiteral("PARKOD V 30"), QStringLiteral("PARDATA V 255")});
        createTable(QStringLiteral("PARL2"), {QStringLiteral("KNO V 10"), QStringLiteral("PARGRP V 30"),
                                              QStringLiteral("PARKOD V 30"), QStringLiteral("PARDATA V 255")});
        createTable(QStringLiteral("DOVIZ"), {QStringLiteral("DOVKOD V 3"), QStringLiteral("DOVADI V 30")});
        createTable(QStringLiteral("SERVIS"), {QStringLiteral("FIRMAADI V 100"), QStringLiteral("VERSNO C 15")});
        createTable(QStringLiteral("KULLAN"), {QStringLiteral("KNO V 10"), QStringLiteral("ADI V 50")});

        m_session = newSession();
        m_session->KullaniciKodu = QStringLiteral("7");
    }

    void TearDown() override
    {
        m_session.reset();
        BackendTest::TearDown();
    }

    /// A session of its own (another workstation), connected to the firm.
    std::unique_ptr<core::Session> newSession()
    {
        auto s = std::make_unique<core::Session>(
            m_config.filePath(QStringLiteral("vexa%1.ini").arg(m_sessions++)));
        s->installation().setConnection(firm().settings());
        const platform::ConnectionSettings c = firm().settings();
        EXPECT_TRUE(core::VeritabaniBaglan(*s, QStringLiteral("TEST"), c.host, c.database)) << qPrintable(messages.lastText());
        return s;
    }

    core::Session &session() { return *m_session; }

    void setParameter(const QString &key, const QVariant &value)
    {
        db().exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES (:PARKOD, :PARDATA)"),
                  {{QStringLiteral("PARKOD"), key}, {QStringLiteral("PARDATA"), value}});
    }

    core::ScriptedMessages messages;

private:
    /// Columns as "NAME TYPE SIZE" with the dictionary's type letters.
    void createTable(const QString &table, const QStringList &columns)
    {
        QStringList defs;
        for (const QString &column : columns) {
            const QStringList p = column.split(QLatin1Char(' '));
            defs << p[0] + QLatin1Char(' ') + db().dialect().columnType(p[1][0], p[2].toInt());
        }
        db().exec(QLatin1String("CREATE TABLE ") + table + QLatin1String(" (") + defs.join(QLatin1String(", ")) + QLatin1Char(')'));
    }

    QTemporaryDir m_config;
    int m_sessions = 0;
    std::unique_ptr<core::Session> m_session;
};

} // namespace vexa::testing
