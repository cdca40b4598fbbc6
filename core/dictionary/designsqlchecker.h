#pragma once

#include "core/dictionary/designdictionary.h"

#include <QString>
#include <QStringList>

namespace vexa::core {

/// Decides whether SQL text that a design gives may run: the text goes into
/// a statement of the program, so it may read the firm's data but never
/// call anything that acts. The text is parsed (with the layer's SQL
/// tokenizer) and accepted only when built of
///
/// - columns of the dictionary (of the statement's table unqualified, of any
///   table in scope or of a dictionary table qualified), text and number
///   literals, NULL;
/// - the operators + - * / % || = <> != < > <= >=, AND, OR, NOT, IS [NOT]
///   NULL, [NOT] LIKE … [ESCAPE …], [NOT] IN (…), [NOT] BETWEEN … AND …,
///   CASE, CAST(… AS type);
/// - the portable functions (the T-SQL ones both backends provide and the
///   native SUBSTRING, upper, lower, trim, ltrim, rtrim, replace, length,
///   abs, round, COALESCE, NULLIF);
///
/// and, in a list's expression "(expression) AS alias", also of COUNT, SUM,
/// AVG, MIN, MAX, EXISTS (…) and sub-selects of the same over dictionary
/// tables, views and derived tables (SELECT [DISTINCT] … FROM … [JOIN … ON
/// …] WHERE … GROUP BY … HAVING … ORDER BY … LIMIT n); in a filter, a
/// condition on the table's rows, also of `:NAME` placeholders.
///
/// Anything else is refused: other functions, WITH, a second statement,
/// comments, quoted names, texts a server reads otherwise than the tokenizer
/// ($$…$$, E'…'), a text longer than MaxLength characters and nesting deeper
/// than MaxDepth (the parser recurses as deep as the text nests). Pure: the
/// dictionary comes as data.
class DesignSqlChecker
{
public:
    static constexpr qsizetype MaxLength = 4000;
    static constexpr int MaxDepth = 64;

    /// `table` is the table the statement reads.
    DesignSqlChecker(const DesignDictionary &dictionary, const QString &table);

    /// True when a list design's field text is meant as an expression (it
    /// begins with a parenthesis) rather than a column name.
    static bool isExpression(const QString &saha);

    /// The alias of an accepted list expression, in upper case. A refused
    /// one throws platform::UserError saying why.
    QString alias(const QString &saha) const;

    /// The names of an accepted filter's placeholders, each once, in the
    /// order they first stand in the text. A refused one throws
    /// platform::UserError saying why.
    QStringList placeholders(const QString &condition) const;

private:
    DesignDictionary m_dictionary;
    QString m_table;
};

} // namespace vexa::core
