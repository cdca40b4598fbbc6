#pragma once

#include "messaging/sms/postaguvercinigate.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace vexa::testing {

/// What a scripted POSTAGUVERCINI library keeps between its objects: the
/// calls made, in order, and the answers the test gives.
struct PostaGuverciniScript
{
    QStringList calls;
    /// Numbers handed over by each session that ended, in order.
    QList<QStringList> sessions;
    /// The texts of the SMSInsert calls, in order.
    QStringList texts;
    /// The error a session ends with (0 none), and its text.
    int error = 0;
    QString errorText = QStringLiteral("Yetkisiz kullanıcı");
    double balance = 1500;
    QString identity = QStringLiteral("VEXA TİCARET");
    QList<std::pair<QString, QString>> states;
    int inserted = 0;
};

/// The library's object over a script: each SMSInsert gets the identifier
/// "PG" + its running number.
class ScriptedPostaGuvercini final : public messaging::PostaGuverciniGate
{
public:
    explicit ScriptedPostaGuvercini(PostaGuverciniScript &script) : m_script(script) {}

    void Start(const QString &user, const QString &) override
    {
        m_script.calls << QStringLiteral("Start ") + user;
        m_numbers.clear();
        m_first = m_script.inserted + 1;
    }
    void End() override
    {
        m_script.calls << QStringLiteral("End");
        if (!m_numbers.isEmpty())
            m_script.sessions << m_numbers;
    }
    void SMSInsert(const QString &number, const QString &text, const QVariant &sendTime) override
    {
        m_script.calls << QStringLiteral("SMSInsert ") + number + QLatin1Char(' ') + sendTime.toString();
        m_script.texts << text;
        m_numbers << number;
        ++m_script.inserted;
    }
    void CreditBalance() override { m_script.calls << QStringLiteral("CreditBalance"); }
    void IdentityCheck() override { m_script.calls << QStringLiteral("IdentityCheck"); }
    void SmsStatus(const QString &identifier) override { m_script.calls << QStringLiteral("SmsStatus ") + identifier; }
    int ErrorOccurred() override { return m_script.error; }
    QString ErrorString(int) override { return m_script.errorText; }
    QString ResultOfInsert(int index) override { return QStringLiteral("PG%1").arg(m_first + index); }
    double ResultOfBalance() override { return m_script.balance; }
    QString ResultOfIdentity() override { return m_script.identity; }
    int ResultOfStatusCount() override { return int(m_script.states.size()); }
    std::pair<QString, QString> ResultOfStatus(int index) override { return m_script.states.at(index); }

private:
    PostaGuverciniScript &m_script;
    QStringList m_numbers;
    int m_first = 1;
};

/// A factory for the library's part of the registry.
inline messaging::PostaGuverciniLibrary::Factory scriptedLibrary(PostaGuverciniScript &script)
{
    return [&script] { return std::make_unique<ScriptedPostaGuvercini>(script); };
}

} // namespace vexa::testing
