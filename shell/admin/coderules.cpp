/*
 * Keeps one rule per table under its upper-case name; refusal also trims the name, so " kart "
 * finds the rule of "KART".
 */
#include "shell/admin/coderules.h"

namespace vexa::shell {

void CodeRules::registerRule(const QString &table, Rule rule)
{
    m_rules.insert(table.toUpper(), std::move(rule));
}

std::optional<QString> CodeRules::refusal(const QString &table, const QString &code) const
{
    const auto rule = m_rules.constFind(table.trimmed().toUpper());
    if (rule == m_rules.cend())
        return std::nullopt;
    return (*rule)(code);
}

} // namespace vexa::shell
