/*
 * Turns the values of a new stock slip into one account movement and hands it to
 * AccountMovements::replace under a source linked to the slip's key. A slip with a blank KODU, or
 * of a kind outside the four listed, returns before a movement is built.
 */
#include "documents/copier/slipmovement.h"

#include "accounts/movements/accountmovements.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"

#include <QStringList>

namespace vexa::documents {

void postSlipMovement(core::Session &session, const QVariantMap &slip, double slipKey, const QString &sourceTable)
{
    static const QStringList postedKinds{QStringLiteral("Alış"), QStringLiteral("Satış"), QStringLiteral("İade alınan"),
                                         QStringLiteral("İade verilen")};
    const QString kodu = slip.value(QStringLiteral("KODU")).toString().trimmed();
    const QString kind = slip.value(QStringLiteral("FISTURU")).toString().trimmed();
    if (kodu.isEmpty() || !postedKinds.contains(kind))
        return;

    accounts::AccountMovement m;
    // The time of day is dropped, so the movement stands at midnight of the slip's date.
    m.HTARIH = QDateTime(platform::Query::toDateTime(slip.value(QStringLiteral("TARIH"))).date(), QTime(0, 0));
    // The code goes in untrimmed; the trimmed copy above only decides whether there is one.
    m.KODU = slip.value(QStringLiteral("KODU")).toString();
    m.BA = slip.value(QStringLiteral("GC")).toString() == QLatin1String("C") ? QStringLiteral("B") : QStringLiteral("A");
    m.TUTAR = slip.value(QStringLiteral("GENTOPC")).toDouble();
    m.TUTARTL = slip.value(QStringLiteral("GENTOP")).toDouble();
    // A DOVKOD that is blank after trimming gives way to DovKod1 of the session's formats.
    m.DOVKOD = slip.value(QStringLiteral("DOVKOD")).toString().trimmed();
    if (m.DOVKOD.isEmpty())
        m.DOVKOD = session.slot<core::Formats>().DovKod1;
    m.ICINSI = QStringLiteral("F");
    m.FISNO = slipKey;
    m.CACIKLAMA = QLatin1Char('(') + kind + QLatin1Char(')');
    if (sourceTable != QLatin1String("TEKLIF"))
        m.CVADE = platform::Query::toDateTime(slip.value(QStringLiteral("FVADE")));
    accounts::AccountMovements(session).replace(
        accounts::MovementSource::linked(QStringLiteral("F"), QStringLiteral("FISNO"), slipKey), {m});
}

} // namespace vexa::documents
