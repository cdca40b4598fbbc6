/*
 * Checks SQL text from a design with a small recursive-descent parser and throws UserError at the
 * first thing the grammar or the dictionary does not admit. The Parser constructor tokenizes the
 * text and opens scope 0 over the statement's own table. alias() or placeholders() then walks the
 * tokens once, adding a scope for each sub-select and noting column names as references, which are
 * resolved after the last token. The walk uses up the parser's state, so a Parser serves one call.
 */
#include "core/dictionary/designsqlchecker.h"

#include "platform/db/sqldialect.h"
#include "platform/db/sqllexer.h"
#include "platform/usererror.h"

#include <QList>
#include <initializer_list>

namespace vexa::core {

namespace {

using platform::SqlToken;
using platform::UserError;
using Kind = SqlToken::Kind;

QSet<QString> textSet(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// LEFT and RIGHT are reserved words as well: LEFT(KOD, 3) is read as a call because operand()
// looks for the parenthesis before it tries a column name.
const QSet<QString> &portableFunctions()
{
    static const QSet<QString> names = textSet({"ISNULL", "GETDATE", "LEFT", "RIGHT", "LEN", "CHARINDEX", "DATEADD",
                                                   "DATEDIFF", "DATEPART", "YEAR", "MONTH", "DAY", "SUBSTRING", "UPPER",
                                                   "LOWER", "TRIM", "LTRIM", "RTRIM", "REPLACE", "LENGTH", "ABS",
                                                   "ROUND", "COALESCE", "NULLIF"});
    return names;
}

// Admitted in list expressions only; in a filter call() finds them in no set it may use and
// refuses them.
const QSet<QString> &aggregates()
{
    static const QSet<QString> names = textSet({"COUNT", "SUM", "AVG", "MIN", "MAX"});
    return names;
}

/// "." joins a qualified name and "*" also stands for every column.
const QSet<QString> &operators()
{
    // readTokens() refuses operators outside this set, so isBinaryOperator() can accept whatever
    // is left except ".".
    static const QSet<QString> names =
        textSet({"+", "-", "*", "/", "%", "||", "=", "<>", "!=", "<", ">", "<=", ">=", "."});
    return names;
}

/// The words of the grammar, the words that would end or extend a query in
/// a way the grammar does not follow, and the words that a server reads as a
/// value rather than a name: none of them names a column, table or alias.
const QSet<QString> &reservedWords()
{
    // isAlias() and name() consult this set. Without UNION in it, "FROM T UNION" would take UNION
    // for the alias of T.
    static const QSet<QString> names = textSet(
        {"SELECT", "DISTINCT", "ALL", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "ASC", "DESC", "LIMIT",
         "OFFSET", "AS", "AND", "OR", "NOT", "IS", "NULL", "LIKE", "ESCAPE", "IN", "BETWEEN", "EXISTS", "CASE", "WHEN",
         "THEN", "ELSE", "END", "CAST", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "ON",
         "UNION", "INTERSECT", "EXCEPT", "WITH", "FOR", "OVER", "FILTER", "COLLATE",
         "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME", "LOCALTIMESTAMP",
         "CURRENT_USER", "SESSION_USER", "USER", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG", "SYSTEM_USER"});
    return names;
}

// DOUBLE is only half a type name; castType() demands PRECISION after it.
const QSet<QString> &castTypes()
{
    static const QSet<QString> names = textSet({"VARCHAR", "CHAR", "DECIMAL", "NUMERIC", "INTEGER", "INT", "BIGINT",
                                                   "SMALLINT", "FLOAT", "REAL", "DOUBLE", "TEXT", "DATE", "TIMESTAMP"});
    return names;
}

/// The names a FROM item offers. `any`: names the dictionary does not
/// describe (a view, a table it does not know, a derived table that
/// selects "*").
struct Columns
{
    bool any = false;
    QSet<QString> names;

    // Compares exactly, so `name` must already be upper case, as the parser's names are.
    bool has(const QString &name) const { return any || names.contains(name); }
};

struct Source
{
    // The alias if one is given, otherwise the table's name. It stays empty for a derived table
    // without an alias, whose columns can then be reached only unqualified.
    QString name;
    Columns columns;
    /// The scope of a derived table, whose output gives its columns.
    int derived = -1;
};

/// One query level: what its FROM reads and what it selects. Scope 0 is the
/// level of the statement the text goes into, which reads its table.
struct Scope
{
    // Index of the enclosing level in m_scopes; -1 ends the outward search in resolves().
    int parent = -1;
    QList<Source> sources;
    // Filled while the select list is read and used only when this level is a derived table.
    Columns outputs;
};

/// A column named at some level, resolved once every level is read: a
/// select list comes before the FROM that gives its names.
struct Reference
{
    int scope = 0;
    QString qualifier;
    QString column;
};

/// What a text is: a list's "(expression) AS alias", or a filter's
/// condition, which reads only the statement's table and may take values.
enum class Grammar { ListExpression, Filter };

class Parser
{
public:
    // Keeps a reference to `dictionary`, which must outlive the parser. The length is checked
    // before any token is made, and m_grammar must be set before readTokens() runs, since that
    // decides whether parameters are allowed.
    Parser(const DesignDictionary &dictionary, const QString &table, const QString &text, Grammar grammar)
        : m_dictionary(dictionary)
        , m_grammar(grammar)
    {
        if (text.size() > DesignSqlChecker::MaxLength)
            throw UserError(QStringLiteral("İfade en çok %1 karakter olabilir").arg(DesignSqlChecker::MaxLength));
        readTokens(text);
        Scope statement;
        // Scope 0 has the statement's table as its one source, so names that no inner level offers
        // can still resolve to it.
        statement.sources << Source{table, columnsOfTable(table)};
        m_scopes << statement;
    }

    // Accepts exactly one parenthesised expression or sub-select, AS and a name: "(SELECT
    // MAX(X.KOD) FROM T X) AS SON" returns SON. Tokens after the name are refused, so nothing can
    // follow the alias.
    QString alias()
    {
        if (!take(Kind::Open))
            throw shapeRefusal();
        if (isWord("SELECT"))
            subselect(0);
        else
            expression(0);
        expect(Kind::Close);
        if (!takeWord("AS"))
            throw shapeRefusal();
        const QString alias = name();
        if (!atEnd())
            throw shapeRefusal();
        // Comes after the end check, when the sources and outputs of every scope are complete.
        resolveReferences();
        return alias;
    }

    // The names were gathered by readTokens() in the constructor. This walk proves that the text
    // is one whole condition whose columns exist; an empty text is refused by operand(), which
    // finds nothing to read.
    QStringList placeholders()
    {
        expression(0);
        if (!atEnd())
            unexpected();
        resolveReferences();
        return m_placeholders;
    }

private:
    // `text` keeps the spelling for messages, SqlDialect's identifier check and operator
    // comparison; `upper` is what words and names are compared by.
    struct Token
    {
        Kind kind;
        QString text;
        QString upper;
    };

    /// Counts one level of the parser's recursion while it lives: every
    /// cycle of it runs through expression() or subselect().
    class Nesting
    {
    public:
        explicit Nesting(Parser &parser)
            : m_parser(parser)
        {
            // A throw here skips this object's destructor and leaves m_depth one too high, which
            // does not matter because the exception abandons the parser.
            if (++m_parser.m_depth > DesignSqlChecker::MaxDepth)
                throw UserError(QStringLiteral("İfade en çok %1 düzey iç içe yazılabilir").arg(DesignSqlChecker::MaxDepth));
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    static UserError shapeRefusal()
    {
        return UserError(QStringLiteral("İfade parantez içinde yazılmalı ve AS ile bir adla bitmeli"));
    }

    // Used for the statement's own table only. A table with no described columns, known or not,
    // accepts any plain name here, whereas fromItem() refuses a table that the dictionary does not
    // list.
    Columns columnsOfTable(const QString &table) const
    {
        Columns c;
        c.names = m_dictionary.tables.value(table);
        c.any = c.names.isEmpty();
        return c;
    }

    /// Keeps the tokens the grammar reads; refuses at once what no grammar
    /// rule may take, and texts that a server could read otherwise than the
    /// tokenizer does, so that the parse is the servers' parse.
    void readTokens(const QString &text)
    {
        const platform::SqlTokens tokens = platform::tokenizeSql(text);
        const SqlToken *previous = nullptr;
        for (const SqlToken &t : tokens) {
            const QString s = t.text(text).toString();
            switch (t.kind) {
            case Kind::Comment:
                throw UserError(QStringLiteral("İfadede açıklama kullanılamaz"));
            case Kind::Semicolon:
                throw UserError(QStringLiteral("Noktalı virgül yalnızca tırnak içindeki metinde yazılabilir"));
            case Kind::QuotedName:
                throw UserError(QStringLiteral("Tırnak içinde ad kullanılamaz: %1").arg(s));
            case Kind::Parameter:
                if (m_grammar != Grammar::Filter)
                    throw UserError(QStringLiteral("Parametre kullanılamaz: %1").arg(s));
                // Drops the marker in front, so that ":KOD" is recorded as KOD.
                addPlaceholder(s.sliced(1));
                break;
            // A prefix shows as a word or number ending exactly where the text begins: in N'abc'
            // the N covers offset 0 and the text begins at 1. The rule reaches keywords too, so
            // LIKE'A%' is refused while LIKE 'A%' passes.
            case Kind::Text:
                if (t.unterminated)
                    throw UserError(QStringLiteral("Metnin tırnağı kapanmamış"));
                // $$…$$ and E'…', N'…', X'…' are read differently by each server.
                if (!s.startsWith(QLatin1Char('\''))
                    || (previous && (previous->kind == Kind::Word || previous->kind == Kind::Number)
                        && previous->begin + previous->length == t.begin))
                    throw UserError(QStringLiteral("Bu metin yazımı kullanılamaz: %1").arg(s));
                break;
            case Kind::Operator:
                if (!operators().contains(s))
                    throw UserError(QStringLiteral("%1 işleci kullanılamaz").arg(s));
                break;
            // Other kinds are kept for the grammar, where unexpected() refuses whatever no rule
            // takes.
            default:
                break;
            }
            // Blanks are left out of m_tokens, so the grammar can look ahead by position, but they
            // still count as `previous` for the adjacency test above.
            if (!t.isBlank())
                m_tokens << Token{t.kind, s, s.toUpper()};
            previous = &t;
        }
    }

    void addPlaceholder(const QString &name)
    {
        // ":KOD" and ":kod" are one placeholder, listed under the spelling met first.
        if (!m_placeholders.contains(name, Qt::CaseInsensitive))
            m_placeholders << name;
    }

    bool atEnd() const { return m_at >= m_tokens.size(); }
    // False beyond the last token, so lookahead needs no end check of its own.
    bool is(Kind kind, qsizetype ahead = 0) const
    {
        return m_at + ahead < m_tokens.size() && m_tokens[m_at + ahead].kind == kind;
    }
    // `word` must be given in upper case.
    bool isWord(const char *word, qsizetype ahead = 0) const
    {
        return is(Kind::Word, ahead) && m_tokens[m_at + ahead].upper == QLatin1String(word);
    }
    bool isOperator(const char *op) const
    {
        return is(Kind::Operator) && m_tokens[m_at].text == QLatin1String(op);
    }
    // Arithmetic, comparison, AND and OR share one level: the parser only accepts or refuses and
    // builds no tree, so precedence makes no difference. "." is left out because column() reads
    // it, which also makes a three-part name such as A.B.C fail.
    bool isBinaryOperator() const
    {
        return (is(Kind::Operator) && m_tokens[m_at].text != QLatin1String(".")) || isWord("AND") || isWord("OR");
    }
    /// A word that may follow an item as its alias.
    bool isAlias() const { return is(Kind::Word) && !reservedWords().contains(m_tokens[m_at].upper); }

    bool take(Kind kind)
    {
        if (!is(kind))
            return false;
        ++m_at;
        return true;
    }
    bool takeWord(const char *word)
    {
        if (!isWord(word))
            return false;
        ++m_at;
        return true;
    }
    void expect(Kind kind)
    {
        if (!take(kind))
            unexpected();
    }
    void expectWord(const char *word)
    {
        if (!takeWord(word))
            unexpected();
    }
    // Does not return, so callers may go on as if the expected token were there. The end is tested
    // first because m_tokens[m_at] does not exist then.
    [[noreturn]] void unexpected() const
    {
        if (atEnd())
            throw UserError(QStringLiteral("İfade eksik"));
        throw UserError(QStringLiteral("Beklenmeyen sözcük: %1").arg(m_tokens[m_at].text));
    }

    /// A plain name that is no word of the grammar, in upper case.
    QString name()
    {
        // isAlias() is false at the end of the text, so the token is not read there.
        if (!isAlias() || !platform::SqlDialect::isIdentifier(m_tokens[m_at].text))
            unexpected();
        return m_tokens[m_at++].upper;
    }

    // Reads one SELECT as a new scope inside `outer` and returns its index, by which a derived
    // table later finds its outputs. Clauses are taken in this fixed order and each is optional
    // after the select list; one out of order is left over and refused by the caller.
    int subselect(int outer)
    {
        const Nesting nesting(*this);
        // Gives a filter's sub-select a message of its own; no filter gets past this point with a
        // SELECT.
        if (m_grammar == Grammar::Filter && isWord("SELECT"))
            throw UserError(QStringLiteral("Süzgeçte alt sorgu kullanılamaz: %1").arg(m_tokens[m_at].text));
        expectWord("SELECT");
        // Held as an index because nested sub-selects append to m_scopes, which may move its
        // elements and would leave a reference dangling.
        const int scope = int(m_scopes.size());
        Scope level;
        level.parent = outer;
        m_scopes << level;
        if (!takeWord("DISTINCT"))
            takeWord("ALL");
        do {
            // `continue` in a do-while jumps to the comma test, so "*, KOD" goes on to KOD. Only a
            // bare "*" is read here; in "T.*" name() refuses the star after the dot.
            if (isOperator("*")) {
                ++m_at;
                m_scopes[scope].outputs.any = true;
                continue;
            }
            // An alias overrides the column's own name. "SELECT T.KOD, SUM(X) TOPLAM" offers KOD
            // and TOPLAM; a computed item without an alias adds no name, so an outer level cannot
            // refer to it.
            QString output = expression(scope);
            if (takeWord("AS") || isAlias())
                output = name();
            if (!output.isEmpty())
                m_scopes[scope].outputs.names.insert(output);
        } while (take(Kind::Comma));
        if (takeWord("FROM"))
            fromList(scope);
        if (takeWord("WHERE"))
            expression(scope);
        if (takeWord("GROUP")) {
            expectWord("BY");
            expressionList(scope);
        }
        if (takeWord("HAVING"))
            expression(scope);
        if (takeWord("ORDER")) {
            expectWord("BY");
            do {
                expression(scope);
                if (!takeWord("ASC"))
                    takeWord("DESC");
            } while (take(Kind::Comma));
        }
        if (takeWord("LIMIT")) {
            // Only a literal number is taken, neither an expression nor a parameter.
            expect(Kind::Number);
            if (takeWord("OFFSET"))
                expect(Kind::Number);
        }
        return scope;
    }

    // Reads comma-separated items, each with any number of joins. INNER, LEFT and plain JOIN are
    // known, and each must have its ON condition; RIGHT JOIN matches no branch and ends as an
    // unexpected word.
    void fromList(int scope)
    {
        do {
            fromItem(scope);
            for (;;) {
                if (takeWord("INNER")) {
                    expectWord("JOIN");
                } else if (takeWord("LEFT")) {
                    takeWord("OUTER");
                    expectWord("JOIN");
                } else if (!takeWord("JOIN")) {
                    break;
                }
                fromItem(scope);
                expectWord("ON");
                expression(scope);
            }
        } while (take(Kind::Comma));
    }

    void fromItem(int scope)
    {
        Source source;
        // A parenthesis here must hold a sub-select; a parenthesised join is refused by
        // subselect().
        if (take(Kind::Open)) {
            // A derived table sees the levels around it, not its siblings.
            source.derived = subselect(m_scopes[scope].parent);
            expect(Kind::Close);
        } else {
            if (!isAlias())
                unexpected();
            // The reference stays valid because m_tokens no longer changes once the constructor
            // has run.
            const Token &table = m_tokens[m_at++];
            source.name = table.upper;
            if (m_dictionary.tables.contains(table.upper))
                source.columns.names = m_dictionary.tables.value(table.upper);
            else if (m_dictionary.views.contains(table.upper))
                source.columns.any = true;
            else
                throw UserError(QStringLiteral("%1 tablosu sözlükte yok").arg(table.text));
        }
        // The alias replaces the table's name: after "FROM T X" this source answers to X, not to
        // T.
        if (takeWord("AS") || isAlias())
            source.name = name();
        m_scopes[scope].sources << source;
    }

    void expressionList(int scope)
    {
        do
            expression(scope);
        while (take(Kind::Comma));
    }

    /// Returns the column's name when the expression is one column alone
    /// (the name it gives a derived table), else empty text.
    QString expression(int scope)
    {
        const Nesting nesting(*this);
        // `lone` holds the latest operand's name, and `single` tells whether it was the whole
        // expression: KOD returns KOD, KOD + 1 returns empty text.
        QString lone;
        bool single = true;
        for (;;) {
            while (takeWord("NOT"))
                single = false;
            lone = operand(scope);
            // Reads the tests that follow an operand. "A = 1 AND B NOT IN (2, 3)" takes A, =, 1
            // and AND in turns of the outer loop, then B with its NOT IN list here.
            for (;;) {
                if (takeWord("IS")) {
                    takeWord("NOT");
                    expectWord("NULL");
                } else {
                    // NOT is consumed only when one of these words follows, so one of the branches
                    // below is sure to match. Any other NOT after an operand stays unread and is
                    // refused.
                    if (isWord("NOT") && (isWord("LIKE", 1) || isWord("IN", 1) || isWord("BETWEEN", 1)))
                        ++m_at;
                    if (takeWord("LIKE")) {
                        operand(scope);
                        if (takeWord("ESCAPE"))
                            operand(scope);
                    } else if (takeWord("IN")) {
                        expect(Kind::Open);
                        if (isWord("SELECT"))
                            subselect(scope);
                        else
                            expressionList(scope);
                        expect(Kind::Close);
                    } else if (takeWord("BETWEEN")) {
                        // The bounds are single operands because expression() would swallow the
                        // AND between them. "BETWEEN A AND B + 1" passes, with + 1 read by the
                        // outer loop; "BETWEEN A + 1 AND B" needs parentheses round A + 1.
                        operand(scope);
                        expectWord("AND");
                        operand(scope);
                    } else {
                        break;
                    }
                }
                single = false;
            }
            if (!isBinaryOperator())
                break;
            ++m_at;
            single = false;
        }
        return single ? lone : QString();
    }

    // Reads one value with any signs before it and returns a name only for a plain, unsigned
    // column. Literals, parentheses, CASE, CAST, EXISTS and calls return empty text, so they give
    // a derived table no column name without an alias.
    QString operand(int scope)
    {
        bool signedOperand = false;
        while (isOperator("-") || isOperator("+")) {
            ++m_at;
            signedOperand = true;
        }
        if (take(Kind::Number) || take(Kind::Text) || take(Kind::Parameter) || takeWord("NULL"))
            return QString();
        if (take(Kind::Open)) {
            if (isWord("SELECT"))
                subselect(scope);
            else
                expression(scope);
            expect(Kind::Close);
            return QString();
        }
        if (!is(Kind::Word))
            unexpected();
        if (takeWord("CASE")) {
            // Without WHEN next this is the form that compares a value, as in CASE KOD WHEN 1 THEN
            // 'A' END. The loop below demands at least one WHEN in both forms.
            if (!isWord("WHEN"))
                expression(scope);
            do {
                expectWord("WHEN");
                expression(scope);
                expectWord("THEN");
                expression(scope);
            } while (isWord("WHEN"));
            if (takeWord("ELSE"))
                expression(scope);
            expectWord("END");
            return QString();
        }
        if (takeWord("CAST")) {
            expect(Kind::Open);
            expression(scope);
            expectWord("AS");
            castType();
            expect(Kind::Close);
            return QString();
        }
        if (takeWord("EXISTS")) {
            expect(Kind::Open);
            subselect(scope);
            expect(Kind::Close);
            return QString();
        }
        // Has to come after CASE, CAST and EXISTS, since each of those may also stand before a
        // parenthesis and would be looked up as a function.
        if (is(Kind::Open, 1)) {
            call(scope);
            return QString();
        }
        const QString column = this->column(scope);
        return signedOperand ? QString() : column;
    }

    // Expects m_at on the function's name with the parenthesis right after it, as operand() has
    // checked, and steps over both. The function must be on a list; the number of its arguments is
    // not checked.
    void call(int scope)
    {
        const Token function = m_tokens[m_at];
        m_at += 2;
        if (m_grammar == Grammar::ListExpression && aggregates().contains(function.upper)) {
            takeWord("DISTINCT");
            // The star is an argument of COUNT only; in SUM(*) expressionList() meets it as an
            // operand and refuses it.
            if (function.upper == QLatin1String("COUNT") && isOperator("*"))
                ++m_at;
            else
                expressionList(scope);
        } else if (portableFunctions().contains(function.upper)) {
            // Allows an empty argument list, as in GETDATE().
            if (!is(Kind::Close))
                expressionList(scope);
        } else {
            throw UserError(QStringLiteral("%1 işlevi kullanılamaz").arg(function.text));
        }
        expect(Kind::Close);
    }

    // Reads KOD or T.KOD, notes it for resolveReferences() and returns the column part alone, the
    // name under which a derived table would offer it.
    QString column(int scope)
    {
        // Taken before name() moves on and gives upper case, so the message can show the original
        // spelling.
        const QString written = m_tokens[m_at].text;
        Reference r{scope, QString(), name()};
        if (isOperator(".")) {
            ++m_at;
            // The first name was stored as the column; the dot shows that it was the qualifier.
            r.qualifier = r.column;
            const QString member = is(Kind::Word) ? m_tokens[m_at].text : QString();
            r.column = name();
            // A schema-qualified function, such as pg_catalog.pg_sleep(…).
            if (is(Kind::Open))
                throw UserError(QStringLiteral("%1.%2 işlevi kullanılamaz").arg(written, member));
        }
        m_references << r;
        return r.column;
    }

    void castType()
    {
        if (!is(Kind::Word) || !castTypes().contains(m_tokens[m_at].upper)) {
            if (atEnd())
                unexpected();
            throw UserError(QStringLiteral("%1 türüne dönüştürülemez").arg(m_tokens[m_at].text));
        }
        if (m_tokens[m_at++].upper == QLatin1String("DOUBLE"))
            expectWord("PRECISION");
        // Takes an optional length or precision and scale, such as (20) or (18, 2), after any
        // type, as literal numbers only.
        if (take(Kind::Open)) {
            expect(Kind::Number);
            if (take(Kind::Comma))
                expect(Kind::Number);
            expect(Kind::Close);
        }
    }

    // A derived table's names stay in its own scope and are looked up through the index, so they
    // need no copy in the Source.
    const Columns &columnsOf(const Source &source) const
    {
        return source.derived >= 0 ? m_scopes[source.derived].outputs : source.columns;
    }

    // Must run after the whole text is read; the first name that does not resolve throws.
    void resolveReferences() const
    {
        for (const Reference &r : m_references) {
            if (!resolves(r))
                throw UserError(QStringLiteral("%1 alanı bulunamadı")
                                    .arg(r.qualifier.isEmpty() ? r.column : r.qualifier + QLatin1Char('.') + r.column));
        }
    }

    // Searches from the reference's own level outwards to scope 0. An unqualified name may come
    // from any source on the way, and a name that two sources share is not refused.
    bool resolves(const Reference &r) const
    {
        for (int s = r.scope; s >= 0; s = m_scopes[s].parent) {
            for (const Source &source : m_scopes[s].sources) {
                if (r.qualifier.isEmpty()) {
                    if (columnsOf(source).has(r.column))
                        return true;
                } else if (source.name == r.qualifier) {
                    // The nearest source with this name decides: if it lacks the column, the
                    // search stops, even if an outer source of the same name has it.
                    return columnsOf(source).has(r.column);
                }
            }
        }
        // A list's statement may read more tables than its own: their
        // columns, qualified, are the dictionary's (a filter's dictionary
        // holds its own table alone).
        return !r.qualifier.isEmpty()
            && (m_dictionary.tables.value(r.qualifier).contains(r.column) || m_dictionary.views.contains(r.qualifier));
    }

    const DesignDictionary &m_dictionary;
    const Grammar m_grammar;
    QList<Token> m_tokens;
    // Index of the next unread token; it only moves forward.
    qsizetype m_at = 0;
    int m_depth = 0;
    QList<Scope> m_scopes;
    QList<Reference> m_references;
    QStringList m_placeholders;
};

} // namespace

// Brings the table into the upper-case form of the dictionary's keys; otherwise a described table
// would look unknown and accept any name.
DesignSqlChecker::DesignSqlChecker(const DesignDictionary &dictionary, const QString &table)
    : m_dictionary(dictionary)
    , m_table(table.trimmed().toUpper())
{
}

bool DesignSqlChecker::isExpression(const QString &saha)
{
    // Looks at the first character only, to tell an expression from a plain column name; alias()
    // does the full check.
    return saha.trimmed().startsWith(QLatin1Char('('));
}

QString DesignSqlChecker::alias(const QString &saha) const
{
    return Parser(m_dictionary, m_table, saha, Grammar::ListExpression).alias();
}

QStringList DesignSqlChecker::placeholders(const QString &condition) const
{
    return Parser(m_dictionary, m_table, condition, Grammar::Filter).placeholders();
}

} // namespace vexa::core
