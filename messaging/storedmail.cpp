/*
 * Builds a stored mail's file name; the subject is cut before trimming, and the cleaning covers
 * the time's colons too.
 */
#include "messaging/storedmail.h"

#include "core/text/textroutines.h"

namespace vexa::messaging {

QString storedMailFileName(const QString &subject, const QDateTime &serverTime)
{
    return core::DosyaAdiTemizle(subject.left(40).trimmed() + QLatin1Char('_')
                                 + serverTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(".eml"));
}

} // namespace vexa::messaging
