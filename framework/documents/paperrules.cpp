/*
 * Completes a typed prefix with the next EVRAKT running number, asked for only once the text has
 * proved to be a prefix.
 */
#include "framework/documents/paperrules.h"

#include "core/counters/documentnumbers.h"

namespace vexa::framework {

std::optional<QString> completedEvrakNo(core::Session &session, const QString &typed, int size)
{
    const std::optional<QString> prefix = core::typedNumberPrefix(typed, size);
    // Tests presence, not emptiness: an empty prefix still goes on to be numbered.
    if (!prefix)
        return std::nullopt;
    return *prefix + core::EvrakNoSiraAl(session, *prefix, QStringLiteral("EVRAKT"));
}

} // namespace vexa::framework
