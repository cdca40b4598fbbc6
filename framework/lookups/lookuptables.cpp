/*
 * Keeps what table owners register in three separate hashes keyed by table name, and answers for
 * an unknown table with a null pointer, default rules or false. Registering a table again replaces
 * its earlier entry.
 */
#include "framework/lookups/lookuptables.h"

namespace vexa::framework {

void LookupTables::registerLookup(const QString &table, Lookup lookup)
{
    m_lookups.insert(table, std::move(lookup));
}

// The pointer leads into the hash itself, so it must not be kept across a later registerLookup,
// which may move the entries.
const LookupTables::Lookup *LookupTables::lookup(const QString &table) const
{
    const auto it = m_lookups.constFind(table);
    return it == m_lookups.cend() ? nullptr : &it.value();
}

void LookupTables::registerListRules(const QString &table, LookupListRules rules)
{
    m_rules.insert(table, std::move(rules));
}

LookupListRules LookupTables::listRules(const QString &table) const
{
    return m_rules.value(table);
}

void LookupTables::registerBalanceWindow(const QString &table, BalanceWindow window)
{
    m_balances.insert(table, std::move(window));
}

bool LookupTables::openBalanceWindow(core::Session &session, const QString &table,
                                     const platform::QueryDataset &rows) const
{
    const auto it = m_balances.constFind(table);
    if (it == m_balances.cend())
        return false;
    it.value()(session, table, rows);
    return true;
}

} // namespace vexa::framework
