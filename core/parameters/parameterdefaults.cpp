/*
 * Maps parameter keys to functions computing their defaults. Keys are trimmed and upper-cased
 * alike on storing and lookup, so both must keep the same folding.
 */
#include "core/parameters/parameterdefaults.h"

#include "platform/db/turkishtext.h"

namespace vexa::core {

void ParameterDefaults::add(const QString &key, Value value)
{
    m_values.insert(platform::turkish::toUpper(key.trimmed()), std::move(value));
}

QString ParameterDefaults::of(Session &session, const QString &key) const
{
    const auto found = m_values.constFind(platform::turkish::toUpper(key.trimmed()));
    return found == m_values.cend() ? QString() : (*found)(session);
}

} // namespace vexa::core
