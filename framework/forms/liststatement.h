#pragma once

#include "platform/db/sqlcondition.h"
#include "platform/db/sqlparam.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::framework {

/// A statement and the values of its placeholders.
struct SqlStatement
{
    QString sql;
    platform::SqlParams params;
};

/// What a single-table list selects, as its opener and its form set it.
struct ListSource
{
    /// The table, as it stands in SQL.
    QString table;
    /// The design's column list, the key columns added ("*" for none).
    QString columns = QStringLiteral("*");
    /// The condition every list of the form carries (`csorgu`).
    platform::SqlCondition fixed;
    /// Filter mode (`lsorgu`): the filter dialog's condition and row limit.
    bool filterMode = false;
    platform::SqlCondition filter;
    std::optional<int> maxRecords;
    /// The form's own statement (`cSelect`); it replaces everything above.
    std::optional<SqlStatement> select;
};

/// The statement of a list before its order (what the form keeps as
/// `cM_Sql`) and its row limit, which stays bound after any order.
class ListStatement
{
public:
    /// The opening's statement: the form's own, the filter mode's, or the
    /// table's columns under the fixed condition.
    static ListStatement of(const ListSource &source);
    /// The filter mode's statement (FiltreSorgusuOlustur): the filter and
    /// the fixed condition ANDed, at most `maxRecords` rows.
    static ListStatement filtered(const ListSource &source);

    /// The statement to run, ordered by `column` (blank: unordered), in
    /// descending order when asked. The column must be a plain name.
    SqlStatement ordered(const QString &column, bool descending = false) const;

    const QString &text() const { return m_text; }
    const platform::SqlParams &params() const { return m_params; }
    std::optional<int> limit() const { return m_limit; }

private:
    QString m_text;
    platform::SqlParams m_params;
    std::optional<int> m_limit;
};

/// `columns` with each key column that it does not select put in front
/// ("NO," + …), so a list always carries its rows' keys. A column counts
/// by its name: the alias of an expression, or the last part of a
/// qualified name, compared without case; "*" selects every key.
QString withKeyColumns(const QString &columns, const QStringList &keys);

} // namespace vexa::framework
