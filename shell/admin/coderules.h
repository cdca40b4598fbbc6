#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace vexa::shell {

/// The rules a code must pass on the card of its table, registered by the
/// subsystem that owns the card (the account card refuses "\", "/" and
/// control characters), a part of the application's registry. The code
/// rename gives a code a new value only when the card would take it.
class CodeRules
{
public:
    /// The message that refuses `code`, or none when the card takes it.
    using Rule = std::function<std::optional<QString>(const QString &code)>;

    /// Sets the rule of `table` (upper case), replacing any earlier one.
    void registerRule(const QString &table, Rule rule);
    /// The refusal of `code` by the rule of `table`; none for a table
    /// without a rule.
    std::optional<QString> refusal(const QString &table, const QString &code) const;

private:
    QHash<QString, Rule> m_rules;
};

} // namespace vexa::shell
