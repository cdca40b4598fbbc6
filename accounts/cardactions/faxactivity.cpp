#include "accounts/cardactions/faxactivity.h"

#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "framework/lookups/listedensec.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::accounts {

double recordFaxActivity(core::Session &session, const QString &kodu)
{
    const auto parameter = [&session](const char *key) {
        return core::parameterText(core::ParlOku(session, QLatin1String(key))).trimmed();
    };
    const QString cFaxIrtibat = parameter("IRTFAXKOD");
    const QString cFaxIslah = parameter("AKTFAXKOD");
    if (cFaxIrtibat.isEmpty() || cFaxIslah.isEmpty()) {
        core::UyariGoster(QStringLiteral("Lütfen \"Aktivite\" parametrelerini kontrol ediniz"));
        return 0;
    }
    framework::LookupRequest request;
    request.table = QStringLiteral("OKOD");
    request.filter = QStringLiteral("FALAN='AKTIVITE'");
    request.order = QStringLiteral("OKOD");
    request.keyField = QStringLiteral("OKOD");
    const framework::LookupResult chosen = framework::ListedenSec(session, request);
    if (!chosen || chosen->value(0).trimmed().isEmpty())
        return 0;

    const QString gorusmeler = QStringLiteral("GORUSMELER");
    platform::Transaction tx(session.DBConn);
    const double key = core::NoAl(session, QStringLiteral("GORUSNO"), gorusmeler, QStringLiteral("GORUSNO"));
    session.DBConn.exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN)"
                                       " VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, :AKTIVITE, :HANGI_YOLLA, :GORUSEN)"),
                        {{QStringLiteral("GORUSNO"), key},
                         {QStringLiteral("KODU"), kodu},
                         {QStringLiteral("ISLAH"), cFaxIslah},
                         {QStringLiteral("TARIH"), platform::civilDateTime(session.Bugun)},
                         {QStringLiteral("AKTIVITE"), chosen->value(0)},
                         {QStringLiteral("HANGI_YOLLA"), cFaxIrtibat},
                         {QStringLiteral("GORUSEN"), core::PersKoduAl(session)}});
    core::KayitLogla(session, gorusmeler, platform::SqlCondition::equals(QStringLiteral("GORUSNO"), key), {},
                     QStringLiteral("I"), 0);
    tx.commit();
    return key;
}

} // namespace vexa::accounts
