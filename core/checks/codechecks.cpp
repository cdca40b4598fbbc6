#include "core/checks/codechecks.h"

#include "core/messages/messageservice.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace vexa::core {

namespace {

bool hasRow(Session &session, const QString &sql, const platform::SqlParams &params)
{
    return session.DBConn.scalar(sql, params).toInt() > 0;
}

bool refuse(const QString &text)
{
    UyariGoster(text);
    return false;
}

} // namespace

bool ProjeNoKontrol(Session &session, double prjNo)
{
    if (prjNo == 0)
        return true;
    if (hasRow(session, QStringLiteral("SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO = :PRJNO"), {{QStringLiteral("PRJNO"), prjNo}}))
        return true;
    return refuse(QStringLiteral("Proje no bulunamadı"));
}

bool MasrafKoduKontrol(Session &session, const QString &masKod)
{
    if (masKod.isEmpty())
        return true;
    if (!hasRow(session, QStringLiteral("SELECT COUNT(*) FROM KASAMASRAF WHERE USTMASKOD = :MASKOD"),
                {{QStringLiteral("MASKOD"), masKod}}))
        return true;
    return refuse(QStringLiteral("Alt seviye masraf kodu giriniz"));
}

bool HesapKoduKontrol(Session &session, const QString &hesapKodu, Notify notify)
{
    if (hesapKodu.trimmed().isEmpty())
        return true;
    const QVariant alt = session.DBConn.scalar(QStringLiteral("SELECT ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU = :HESAPKODU"),
                                               {{QStringLiteral("HESAPKODU"), hesapKodu}});
    if (alt.toString() == QLatin1String("X"))
        return true;
    if (notify == Notify::Show)
        UyariGoster(QStringLiteral("Alt seviye hesap kodu giriniz\r\n") + hesapKodu);
    return false;
}

bool BankaDovizKontrol(Session &session, const QString &bankCode, const QString &currency)
{
    if (!bankCode.trimmed().isEmpty() && !currency.trimmed().isEmpty()
        && hasRow(session, QStringLiteral("SELECT COUNT(*) FROM BANKA WHERE BKODU = :BKODU AND DOVKOD = :DOVKOD"),
                  {{QStringLiteral("BKODU"), bankCode}, {QStringLiteral("DOVKOD"), currency}}))
        return true;
    return refuse(QStringLiteral("Banka kartı para birimi farklı"));
}

bool KaraListeKontrol(Session &session, const QString &serialNo)
{
    if (serialNo.trimmed().isEmpty())
        return false;
    platform::Query q(session.DBConn, QStringLiteral("SELECT ACIKLAMA FROM TEKNIKT_KLST WHERE SERINO = :SERINO"));
    q.bind(QStringLiteral("SERINO"), serialNo).exec();
    if (!q.next())
        return false;
    UyariGoster(serialNo + QStringLiteral(" seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\n") + q.text(QStringLiteral("ACIKLAMA")));
    return true;
}

bool RefnoKontrol(double refNo)
{
    if (refNo >= 1)
        return true;
    return refuse(QStringLiteral("Referans numarası problemi var.Kayıt iptali yapılamaz."));
}

bool MuhasebeFisKontrol(Session &session, double fisNo)
{
    const CheckMode mode = parameters::PostedRecordCheck.read(session);
    if (mode == CheckMode::Off
        || !hasRow(session, QStringLiteral("SELECT COUNT(*) FROM MHFISM WHERE FISNO = :FISNO"),
                   {{QStringLiteral("FISNO"), fisNo}}))
        return true;
    UyariGoster(QStringLiteral("Muhasebe fiş kaydı vardır"));
    return mode == CheckMode::Warn;
}

bool EmailKontrol(const QString &address)
{
    if (address.trimmed().isEmpty())
        return true;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 1)
        return false;
    // The dot must have a character after it: "a.b@c." is refused.
    return address.left(address.size() - 1).indexOf(QLatin1Char('.'), at + 1) >= 0;
}

} // namespace vexa::core
