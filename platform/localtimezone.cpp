/*
 * Sets an unset or empty TZ before tzset(), which takes the zone from it.
 */
#include "platform/localtimezone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vexa::platform {

void readLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace vexa::platform
