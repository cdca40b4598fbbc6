#pragma once

#include "framework/lookups/lookuprequest.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class QueryDataset;
class SqlCondition;
}

namespace vexa::framework {

/// How the lookup list shows one table, as the table's owner registers it.
struct LookupListRules
{
    /// A condition (design text) on the rows of the top level: the device
    /// list shows top-level devices only.
    QString topLevelCondition;
    /// Sub-rows under each row: the rows of the same table whose
    /// `detailKey` holds the row's `masterKey`. None when `masterKey` is
    /// empty.
    QString masterKey;
    QString detailKey;
    /// A column whose value, when the list's filter binds it, the sub-rows
    /// are restricted to as well (one account's devices and their
    /// sub-devices).
    QString sharedColumn;
    /// Runs once the list's statement stands and before the list shows (the
    /// device list warns of broken device links); `filter` is the list's
    /// condition with its bound values.
    std::function<void(core::Session &, platform::Database &, const platform::SqlCondition &filter)> beforeShow;
    /// The background of a row's cells, or an invalid colour for the usual one.
    std::function<QColor(const core::Session &, const QVariantMap &row)> rowColour;
};

/// The lookups of tables whose owners know more than the list does, a part
/// of the application's registry: a lookup of its own in place of the list
/// (the product tree, the chart of accounts), the rules of a table's list,
/// and the balance window the list's right button opens. Tables are matched
/// exactly.
class LookupTables
{
public:
    using Lookup = std::function<LookupResult(core::Session &, const LookupRequest &, platform::Database &)>;
    /// Opens the balance window of the list's table for the focused row of
    /// `rows` (the stock and account lists; nothing for other tables).
    using BalanceWindow = std::function<void(core::Session &, const QString &table, const platform::QueryDataset &rows)>;

    void registerLookup(const QString &table, Lookup lookup);
    /// The table's own lookup, or nullptr.
    const Lookup *lookup(const QString &table) const;

    void registerListRules(const QString &table, LookupListRules rules);
    /// The table's rules; empty rules for a table without any.
    LookupListRules listRules(const QString &table) const;

    void registerBalanceWindow(const QString &table, BalanceWindow window);
    /// Opens the table's balance window for the focused row of `rows`;
    /// false for a table without one.
    bool openBalanceWindow(core::Session &session, const QString &table, const platform::QueryDataset &rows) const;

private:
    QHash<QString, Lookup> m_lookups;
    QHash<QString, LookupListRules> m_rules;
    QHash<QString, BalanceWindow> m_balances;
};

} // namespace vexa::framework
