#pragma once

#include "core/messages/scriptedmessages.h"
#include "core/session/datamodule.h"
#include "core/session/session.h"
#include "tests/support/backendtest.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vexa::testing {

/// A firm database with the full schema, and a Session connected to it
/// through its installation settings, with the message boxes scripted.
class SessionTest : public BackendTest
{
protected:
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Each test states the parameters it reads; none comes from the template.
        db().exec(QStringLiteral("DELETE FROM PARL"));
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

    /// Sets a firm parameter, replacing the value the firm was created with.
    void setParameter(const QString &key, const QVariant &value)
    {
        db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD = :PARKOD"), {{QStringLiteral("PARKOD"), key}});
        db().exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES (:PARKOD, :PARDATA)"),
                  {{QStringLiteral("PARKOD"), key}, {QStringLiteral("PARDATA"), value}});
    }

    core::ScriptedMessages messages;

private:
    QTemporaryDir m_config;
    int m_sessions = 0;
    std::unique_ptr<core::Session> m_session;
};

} // namespace vexa::testing
