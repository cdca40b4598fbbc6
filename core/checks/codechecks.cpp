/*
 * Checks a project number against the database, and a record key and an e-mail address on their
 * value alone. A failed project or key check returns through refuse(), which shows the message
 * before the caller gets false; the e-mail check just returns its result.
 */
#include "core/checks/codechecks.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/database.h"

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

bool RefnoKontrol(double refNo)
{
    if (refNo >= 1)
        return true;
    return refuse(QStringLiteral("Referans numarası problemi var.Kayıt iptali yapılamaz."));
}

bool EmailKontrol(const QString &address)
{
    if (address.trimmed().isEmpty())
        return true;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The position is -1 without an "@" and 0 for "@b.c", so both are refused here.
    if (at < 1)
        return false;
    // The dot must have a character after it: "a.b@c." is refused.
    return address.left(address.size() - 1).indexOf(QLatin1Char('.'), at + 1) >= 0;
}

} // namespace vexa::core
