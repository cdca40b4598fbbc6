#pragma once

#include "core/registry/registry.h"
#include "core/users/userpersonnel.h"
#include "messaging/sms/postaguvercinigate.h"
#include "messaging/sms/smsservice.h"
#include "platform/db/query.h"
#include "quality/personnel/personnelregister.h"
#include "tests/core/sessiontest.h"
#include "tests/messaging/scriptedpostaguvercini.h"
#include "tests/support/loopbackhttp.h"

#include <QSettings>

namespace vexa::testing {

/// A firm that sends text messages to gateways of the test's own: an SMS
/// account "VEXA" (user "kasa", password sealed), user "7" with the
/// personnel code "P7", the activity codes of the SMS settings, and the
/// installation's gateway servers pointing at loopback servers.
class SmsSessionTest : public SessionTest
{
protected:
    static inline const QString Password = QStringLiteral("gizli&Şifre");

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        setParameter(QStringLiteral("SMSLOGBILGI"), QStringLiteral("E"));
        setParameter(QStringLiteral("AKTSMSKOD"), QStringLiteral("Tamam"));
        setParameter(QStringLiteral("IRTSMSKOD"), QStringLiteral("SMS"));
        setParameter(QStringLiteral("SMSBAYIKODU"), QStringLiteral("12"));
        db().exec(QStringLiteral("INSERT INTO SMS (SMSACCOUNT, SMSUSER, SMSPASS) VALUES ('VEXA', 'kasa', :PASS)"),
                  {{QStringLiteral("PASS"), session().installation().encipherSecret(Password)}});
        db().exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Kasa Yedi', '7')"));
        // The user's personnel code as the personnel subsystem reads it.
        session().registry().part<core::UserPersonnel>().setReader(quality::userPersonnel);
        setting(QStringLiteral("Sms/TotalTimeout"), 2);
    }

    void setting(const QString &key, const QVariant &value)
    {
        QSettings file(session().installation().filePath(), QSettings::IniFormat);
        file.setValue(key, value);
    }

    void useMobilus(const LoopbackHttp &server)
    {
        setParameter(QStringLiteral("SMSSERVERTIP"), QStringLiteral("MOBILUS"));
        setting(QStringLiteral("Sms/MobilusServer"), server.server());
    }
    void useCorvass(const LoopbackHttp &server)
    {
        setParameter(QStringLiteral("SMSSERVERTIP"), QStringLiteral("CORVASS"));
        setting(QStringLiteral("Sms/CorvassServer"), server.server());
    }
    void usePostaGuvercini(PostaGuverciniScript &script)
    {
        setParameter(QStringLiteral("SMSSERVERTIP"), QStringLiteral("POSTAGUVERCINI"));
        session().registry().part<messaging::PostaGuverciniLibrary>().setFactory(scriptedLibrary(script));
    }

    /// A MOBILUS server that gives `credit` to the credit requests and
    /// `answer` to every other.
    static LoopbackHttp::Responder mobilus(const QByteArray &answer, const QByteArray &credit = "1500\r\nVEXA\r\n")
    {
        return [answer, credit](const LoopbackHttp::Request &r) {
            return LoopbackHttp::ok(r.body.contains("<Action>4</Action>") ? credit : answer);
        };
    }
    /// The bodies of the requests that were no credit requests.
    static QByteArrayList sends(const LoopbackHttp &server)
    {
        QByteArrayList bodies;
        for (const LoopbackHttp::Request &r : server.requests())
            if (!r.body.contains("<Action>4</Action>"))
                bodies << r.body;
        return bodies;
    }

    void addAccount(const QString &code, const QString &firma, const QString &mobile = QString())
    {
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CEPTEL) VALUES (:KODU, :FIRMA, :CEPTEL)"),
                  {{QStringLiteral("KODU"), code}, {QStringLiteral("FIRMA"), firma}, {QStringLiteral("CEPTEL"), mobile}});
    }

    /// The SMSH rows as "CEPTEL SMSNO DURUM", in key order.
    QStringList logged()
    {
        QStringList rows;
        platform::Query q(db(), QStringLiteral("SELECT CEPTEL, SMSNO, DURUM FROM SMSH ORDER BY REFNO"));
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.text(QStringLiteral("CEPTEL")), q.text(QStringLiteral("SMSNO")),
                                                   q.text(QStringLiteral("DURUM")));
        return rows;
    }

    /// A recorded message, as SMSH would hold it after a send.
    void addLogged(double refNo, const QString &smsNo, const QString &ceptel, const QString &durum,
                   const QDateTime &tarih = QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC),
                   const QString &kno = QStringLiteral("7"))
    {
        db().exec(QStringLiteral("INSERT INTO SMSH (REFNO, SMSNO, TARIH, KNO, CEPTEL, SMSTEXT, DURUM) VALUES "
                                 "(:REFNO, :SMSNO, :TARIH, :KNO, :CEPTEL, 'Merhaba', :DURUM)"),
                  {{QStringLiteral("REFNO"), refNo},
                   {QStringLiteral("SMSNO"), smsNo},
                   {QStringLiteral("TARIH"), tarih},
                   {QStringLiteral("KNO"), kno},
                   {QStringLiteral("CEPTEL"), ceptel},
                   {QStringLiteral("DURUM"), durum}});
    }
    QString stateOf(double refNo)
    {
        return session()
            .DBConn.scalar(QStringLiteral("SELECT DURUM FROM SMSH WHERE REFNO = :REFNO"), {{QStringLiteral("REFNO"), refNo}})
            .toString();
    }
};

/// A send's window as a test drives it: it may stop the send before a row,
/// and keeps the credits it was told.
class ScriptedSendObserver final : public messaging::SmsSendObserver
{
public:
    /// 0: never stops.
    int stopBefore = 0;
    QStringList credits;

    bool rowStarts(int position, int) override { return position != stopBefore; }
    void creditChecked(const messaging::SmsCredit &credit) override { credits << credit.credit; }
};

} // namespace vexa::testing
