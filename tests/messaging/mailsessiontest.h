#pragma once

#include "framework/dialogs/scripteddialogs.h"
#include "tests/core/sessiontest.h"
#include "tests/messaging/loopbacksmtp.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace vexa::testing {

/// A firm whose mail goes to loopback servers: the installation trusts the
/// run's test certificate, the document store's root and the work folder
/// are folders of the test's own, and the small dialogs are scripted.
class MailSessionTest : public SessionTest
{
protected:
    static inline const QString Password = QStringLiteral("gizli Şifre 1");

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        QSettings file(session().installation().filePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Mail/CAFile"), TestCertificate::instance().certificateFile);
        session().GenelYol = m_work.path();
        setParameter(QStringLiteral("DOCPATH"), m_store.path());
        setParameter(QStringLiteral("DOCFOLDMAIL"), QStringLiteral("Mail"));
        setParameter(QStringLiteral("MAILRECIPCNT"), 10);
        setParameter(QStringLiteral("MAILAKTIVITE"), QStringLiteral("H"));
        setParameter(QStringLiteral("MAILGIZLI"), QStringLiteral("H"));
    }

    /// An account of `owner` on the loopback server at `port`, its password
    /// sealed as the editor stores it.
    void addAccount(double refNo, const QString &owner, quint16 port, int smtpSsl = 2,
                    const QString &address = QStringLiteral("kasa@example.com"), const QString &secret = Password)
    {
        db().exec(QStringLiteral("INSERT INTO MAILACCOUNT (REFNO, KNO, SMTPSERVER, SMTPPORT, SMTPSSL, SMTPLOGIN, "
                                 "POP3USER, POP3PASS, SMTPFROMNAME) VALUES (:REFNO, :KNO, '127.0.0.1', :PORT, :SSL, 'E', "
                                 ":USER, :PASS, 'Öz Kasa')"),
                  {{QStringLiteral("REFNO"), refNo},
                   {QStringLiteral("KNO"), owner},
                   {QStringLiteral("PORT"), int(port)},
                   {QStringLiteral("SSL"), smtpSsl},
                   {QStringLiteral("USER"), address},
                   {QStringLiteral("PASS"), session().installation().encipherSecret(secret)}});
    }

    /// The files of the stored mails' folder.
    QStringList storedMails() const
    {
        return QDir(m_store.filePath(QStringLiteral("Mail"))).entryList(QDir::Files | QDir::Hidden);
    }
    QString storedMailPath(const QString &name) const
    {
        return m_store.filePath(QStringLiteral("Mail/") + name);
    }
    /// The work folder (GenelYol), where the signature lies.
    QString workFile(const QString &name) const { return m_work.filePath(name); }

    framework::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_work;
    QTemporaryDir m_store;
};

} // namespace vexa::testing
