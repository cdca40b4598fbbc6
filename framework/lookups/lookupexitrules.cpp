/*
 * Stores and finds the count sources and default-value functions that the exit check reads.
 * Registering a name again replaces its earlier entry.
 */
#include "framework/lookups/lookupexitrules.h"

namespace vexa::framework {

void LookupExitRules::registerCountSource(const QString &lookupTable, ExitCountSource source)
{
    m_sources.insert(lookupTable, std::move(source));
}

const ExitCountSource *LookupExitRules::countSource(const QString &lookupTable) const
{
    const auto it = m_sources.constFind(lookupTable);
    // Points into the hash itself, so it must not be kept across a later registration.
    return it == m_sources.cend() ? nullptr : &it.value();
}

void LookupExitRules::registerDefaults(const QString &table, Defaults defaults)
{
    m_defaults.insert(table, std::move(defaults));
}

const LookupExitRules::Defaults *LookupExitRules::defaults(const QString &table) const
{
    const auto it = m_defaults.constFind(table);
    return it == m_defaults.cend() ? nullptr : &it.value();
}

} // namespace vexa::framework
