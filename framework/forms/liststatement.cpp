/*
 * Builds the SELECT text and bound values of a single-table list in two stages. A ListStatement
 * holds the text up to its conditions and keeps the row limit apart, and ordered() adds the order
 * and then the limit to a copy, so one statement can be sorted again and again. The column list
 * can first go through withKeyColumns, which scans its tokens to learn which names it already
 * selects.
 */
#include "framework/forms/liststatement.h"

#include "platform/db/sqldialect.h"
#include "platform/db/sqllexer.h"

namespace vexa::framework {

using platform::SqlToken;

namespace {

// Used both for the placeholder in the text and for its value, so the two cannot drift apart.
const QString LimitParam = QStringLiteral("LISTE_SINIRI");

/// The name each top-level item of a column list selects: its alias, or
/// the last word of a plain or qualified column; empty for an expression
/// without an alias.
QStringList selectedNames(const QString &columns)
{
    QStringList names;
    QString last;
    bool lastIsName = true;
    int depth = 0;
    const auto endItem = [&] {
        names << (lastIsName ? last : QString());
        last.clear();
        lastIsName = true;
    };
    for (const SqlToken &token : platform::tokenizeSql(columns)) {
        if (token.isBlank())
            continue;
        if (token.kind == SqlToken::Kind::Open)
            ++depth;
        else if (token.kind == SqlToken::Kind::Close)
            --depth;
        // Tokens inside parentheses, commas included, belong to one item. For "COUNT(*) AS ADET"
        // the parentheses mark an expression, AS is skipped and ADET makes it a name again;
        // without the alias the item ends as an empty name.
        if (depth > 0 || token.kind == SqlToken::Kind::Close) {
            lastIsName = false;
            continue;
        }
        switch (token.kind) {
        case SqlToken::Kind::Comma:
            endItem();
            break;
        case SqlToken::Kind::Word:
            if (!token.isWord(columns, QLatin1StringView("AS"))) {
                last = token.text(columns).toString();
                lastIsName = true;
            }
            break;
        case SqlToken::Kind::QuotedName:
            last = token.text(columns).sliced(1, token.length - 2).toString();
            lastIsName = true;
            break;
        case SqlToken::Kind::Operator:
            // "K.KODU" keeps its last part; any other operator makes an expression.
            if (token.text(columns) != QLatin1StringView("."))
                lastIsName = false;
            break;
        default:
            lastIsName = false;
            break;
        }
    }
    // No comma follows the last item, so it is closed here.
    endItem();
    return names;
}

} // namespace

ListStatement ListStatement::of(const ListSource &source)
{
    // The form's own statement takes neither the fixed condition nor maxRecords, even in filter
    // mode.
    if (source.select) {
        ListStatement statement;
        statement.m_text = source.select->sql;
        statement.m_params = source.select->params;
        return statement;
    }
    if (source.filterMode)
        return filtered(source);
    ListStatement statement;
    statement.m_text = QLatin1String("SELECT ") + source.columns + QLatin1String(" FROM ") + source.table
                       + source.fixed.where();
    statement.m_params = source.fixed.params();
    return statement;
}

ListStatement ListStatement::filtered(const ListSource &source)
{
    const platform::SqlCondition where = source.filter && source.fixed;
    ListStatement statement;
    statement.m_text = QLatin1String("SELECT ") + source.columns + QLatin1String(" FROM ") + source.table + where.where();
    statement.m_params = where.params();
    // Kept out of the text because LIMIT has to follow the ORDER BY that is only known in
    // ordered().
    statement.m_limit = source.maxRecords;
    return statement;
}

SqlStatement ListStatement::ordered(const QString &column, bool descending) const
{
    SqlStatement statement{m_text, m_params};
    if (!column.trimmed().isEmpty()) {
        // A column name cannot be bound as a value, so it goes into the text and has to pass the
        // identifier check.
        statement.sql += QLatin1String(" ORDER BY ") + platform::SqlDialect::checkedIdentifier(column.trimmed());
        if (descending)
            statement.sql += QLatin1String(" DESC");
    }
    // Tests whether a limit is set, not its value: a limit of 0 is bound too.
    if (m_limit) {
        statement.sql += QLatin1String(" LIMIT :") + LimitParam;
        statement.params.append({LimitParam, *m_limit});
    }
    return statement;
}

QString withKeyColumns(const QString &columns, const QStringList &keys)
{
    if (columns.trimmed() == QLatin1String("*"))
        return columns;
    const QStringList selected = selectedNames(columns);
    QString result = columns;
    // Each missing key goes in front of the result so far, so keys NO and SIRA over "ADI" give
    // "SIRA,NO,ADI".
    for (const QString &key : keys) {
        if (!selected.contains(key, Qt::CaseInsensitive))
            result = key + QLatin1Char(',') + result;
    }
    return result;
}

} // namespace vexa::framework
