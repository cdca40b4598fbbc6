/*
 * Both functions ask ParlOku at every call and compare the text exactly, so another case or
 * spelling counts as off.
 */
#include "core/checks/checkmode.h"

#include "core/parameters/parameters.h"

namespace vexa::core {

CheckMode checkMode(Session &session, const QString &key)
{
    const QString value = parameterText(ParlOku(session, key));
    if (value == QStringLiteral("Kullanıcıyı uyar"))
        return CheckMode::Warn;
    if (value == QStringLiteral("İşlemi durdur"))
        return CheckMode::Stop;
    return CheckMode::Off;
}

// A small "e" is off too.
bool parameterOn(Session &session, const QString &key)
{
    return parameterText(ParlOku(session, key)) == QLatin1String("E");
}

} // namespace vexa::core
