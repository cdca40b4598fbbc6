#include "framework/documents/paperrules.h"

#include "core/counters/documentnumbers.h"

namespace vexa::framework {

std::optional<QString> completedEvrakNo(core::Session &session, const QString &typed, int size)
{
    const QString value = typed.trimmed();
    if (value.isEmpty() || !value.endsWith(QLatin1Char('-')) || (size > 0 && value.size() >= size))
        return std::nullopt;
    const QString prefix = value == QLatin1String("-") ? QString() : value;
    return prefix + core::EvrakNoSiraAl(session, prefix, QStringLiteral("EVRAKT"));
}

} // namespace vexa::framework
