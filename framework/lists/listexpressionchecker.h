#pragma once

#include "framework/lists/listdictionary.h"

#include <QString>

namespace vexa::framework {

/// Decides whether an expression of a list design may run: the design's
/// text goes into the list's statement, so it may read the firm's data but
/// never call anything that acts. The text is parsed (with the layer's SQL
/// tokenizer) and accepted only as "(expression) AS alias" built of
///
/// - columns of the dictionary (of the list's table unqualified, of any
///   table in scope or of a dictionary table qualified), text and number
///   literals, NULL;
/// - the operators + - * / % || = <> != < > <= >=, AND, OR, NOT, IS [NOT]
///   NULL, [NOT] LIKE … [ESCAPE …], [NOT] IN (…), [NOT] BETWEEN … AND …,
///   EXISTS (…), CASE, CAST(… AS type);
/// - COUNT, SUM, AVG, MIN, MAX and the portable functions (the T-SQL ones
///   both backends provide and the native SUBSTRING, upper, lower, trim,
///   ltrim, rtrim, replace, length, abs, round, COALESCE, NULLIF);
/// - sub-selects of the same over dictionary tables, views and derived
///   tables (SELECT [DISTINCT] … FROM … [JOIN … ON …] WHERE … GROUP BY …
///   HAVING … ORDER BY … LIMIT n).
///
/// Anything else is refused: other functions, WITH, a second statement,
/// comments, quoted names, parameters, and texts a server reads otherwise
/// than the tokenizer ($$…$$, E'…'). Pure: the dictionary comes as data.
class ListExpressionChecker
{
public:
    /// `listTable` is the table the list's statement reads.
    ListExpressionChecker(const ListDictionary &dictionary, const QString &listTable);

    /// True when a design's field text is meant as an expression (it begins
    /// with a parenthesis) rather than a column name.
    static bool isExpression(const QString &saha);

    /// The alias of an accepted expression, in upper case. A refused one
    /// throws platform::UserError saying why.
    QString alias(const QString &saha) const;

private:
    ListDictionary m_dictionary;
    QString m_listTable;
};

} // namespace vexa::framework
