#include "framework/documents/paperrules.h"

#include "core/counters/counterlock.h"
#include "core/counters/documentnumbers.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

namespace vexa::framework {

std::optional<QString> completedEvrakNo(core::Session &session, const QString &typed, int size)
{
    const QString value = typed.trimmed();
    if (value.isEmpty() || !value.endsWith(QLatin1Char('-')) || (size > 0 && value.size() >= size))
        return std::nullopt;
    const QString prefix = value == QLatin1String("-") ? QString() : value;
    return prefix + core::EvrakNoSiraAl(session, prefix, QStringLiteral("EVRAKT"));
}

void checkEvrakNoFree(platform::Database &db, const QString &evrakNo, double refNo)
{
    if (evrakNo.trimmed().isEmpty())
        return;
    platform::Transaction tx(db);
    // The numbering lock of EVRAKT, the one the document-number routines take.
    core::lockCounter(db, QStringLiteral("EVRAKNO:EVRAKT"));
    const int count
        = db.scalar(QStringLiteral("SELECT COUNT(*) AS CNT FROM EVRAKT WHERE EVRAKNO = :EVRAKNO AND REFNO <> :REFNO"),
                    {{QStringLiteral("EVRAKNO"), evrakNo}, {QStringLiteral("REFNO"), refNo}})
              .toInt();
    tx.commit();
    if (count > 0)
        throw platform::UserError(QStringLiteral("Aynı evrak no mevcut"));
}

} // namespace vexa::framework
