/*
 * Builds SQL conditions as text plus a list of named values, so that a value given to a helper is
 * bound and not written into the text. The helpers check the column name, take fresh placeholder
 * names from one process-wide counter and return a new object. Conditions are joined by combine,
 * which settles placeholder names that clash, and where() turns the result into a clause.
 */
#include "platform/db/sqlcondition.h"

#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QStringList>

namespace vexa::platform {

SqlCondition::SqlCondition(const QString &sql, const SqlParams &params)
    : m_sql(sql)
    , m_params(params)
{
}

QString SqlCondition::nextParamName()
{
    // Gives VXC0, VXC1 and so on across the whole process, so conditions built apart can be
    // joined. Threads need only distinct numbers from it, hence the relaxed add.
    static QAtomicInt serial;
    return QStringLiteral("VXC%1").arg(serial.fetchAndAddRelaxed(1));
}

void SqlCondition::checkIdentifier(const QString &name)
{
    // "KODU" gives one part and "K.KODU" two; "A.B.C" fails on the count, "K." on its empty second
    // part.
    const QStringList parts = name.split(QLatin1Char('.'));
    const bool plain = parts.size() <= 2
        && std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) { return SqlDialect::isIdentifier(part); });
    if (!plain)
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz alan adı: %1").arg(name));
}

SqlCondition SqlCondition::equals(const QString &column, const QVariant &value)
{
    checkIdentifier(column);
    const QString p = nextParamName();
    return SqlCondition(column + QLatin1String(" = :") + p, {{p, value}});
}

SqlCondition SqlCondition::in(const QString &column, const QVariantList &values)
{
    checkIdentifier(column);
    // PostgreSQL does not parse an empty IN (). This text also negates rightly: NOT (1 = 0) holds
    // for every row.
    if (values.isEmpty())
        return SqlCondition(QStringLiteral("1 = 0"));
    QStringList placeholders;
    SqlParams params;
    for (const QVariant &v : values) {
        const QString p = nextParamName();
        placeholders << QLatin1Char(':') + p;
        params.append({p, v});
    }
    return SqlCondition(column + QLatin1String(" IN (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')'), params);
}

QList<SqlCondition> SqlCondition::inParts(const QString &column, const QVariantList &values)
{
    constexpr qsizetype PerPart = 500;
    QList<SqlCondition> parts;
    // 1200 values give parts of 500, 500 and 200. A value repeated in two parts can bring its row
    // twice when the results are put together.
    for (qsizetype from = 0; from < values.size(); from += PerPart)
        parts << in(column, values.mid(from, PerPart));
    return parts;
}

SqlCondition SqlCondition::likeCondition(const QString &column, const QString &pattern, bool escaped)
{
    checkIdentifier(column);
    const QString p = nextParamName();
    QString sql = column + QLatin1String(" LIKE :") + p;
    // SQLite has no escape character unless the statement names one; without this clause it would
    // take the backslashes of escapeLike as text to match.
    if (escaped)
        sql += QLatin1String(" ESCAPE '") + QChar(LikeEscape) + QLatin1Char('\'');
    return SqlCondition(sql, {{p, pattern}});
}

SqlCondition SqlCondition::like(const QString &column, const QString &pattern)
{
    return likeCondition(column, pattern, false);
}

SqlCondition SqlCondition::startsWith(const QString &column, const QString &userText)
{
    // Escaping comes before the wildcard is added: "50%" becomes "50\%%", where only the last % is
    // a wildcard.
    return likeCondition(column, escapeLike(userText) + QLatin1Char('%'), true);
}

SqlCondition SqlCondition::contains(const QString &column, const QString &userText)
{
    return likeCondition(column, QLatin1Char('%') + escapeLike(userText) + QLatin1Char('%'), true);
}

SqlCondition SqlCondition::isNull(const QString &column)
{
    checkIdentifier(column);
    return SqlCondition(column + QLatin1String(" IS NULL"));
}

QString SqlCondition::escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(LikeEscape))
            out += QChar(LikeEscape);
        out += c;
    }
    return out;
}

QString SqlCondition::where() const
{
    // The parentheses let a caller append " AND ..." without an OR inside the condition splitting
    // it.
    return isEmpty() ? QString() : QLatin1String(" WHERE (") + m_sql + QLatin1Char(')');
}

SqlCondition SqlCondition::operator!() const
{
    if (isEmpty())
        return *this;
    return SqlCondition(QLatin1String("NOT (") + m_sql + QLatin1Char(')'), m_params);
}

std::optional<QVariant> SqlCondition::boundValue(const QString &name) const
{
    for (const SqlParam &p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return std::nullopt;
}

SqlCondition SqlCondition::combine(const SqlCondition &other, const QString &op) const
{
    // An empty side drops out for OR as well: it does not count as a condition that every row
    // meets.
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    QString right = other.m_sql;
    SqlParams params = m_params;
    for (const SqlParam &p : other.m_params) {
        auto same = std::find_if(params.cbegin(), params.cend(), [&](const SqlParam &q) {
            return q.name.compare(p.name, Qt::CaseInsensitive) == 0;
        });
        if (same == params.cend()) {
            params.append(p);
        } else if (same->value != p.value) {
            // Two hand-written conditions chose one name for different values.
            const QString renamed = nextParamName();
            // With X = 1 on the left and x = 2 on the right, ":x" becomes a fresh name such as
            // ":VXC7" on the right only. The \b keeps :X from matching the start of :X1. Equal
            // values need no rename and share one placeholder.
            right.replace(QRegularExpression(QLatin1Char(':') + QRegularExpression::escape(p.name) + QLatin1String("\\b"),
                                             QRegularExpression::CaseInsensitiveOption),
                          QLatin1Char(':') + renamed);
            params.append({renamed, p.value});
        }
    }
    return SqlCondition(QLatin1Char('(') + m_sql + QLatin1String(") ") + op + QLatin1String(" (") + right + QLatin1Char(')'),
                        params);
}

} // namespace vexa::platform
