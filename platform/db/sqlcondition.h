#pragma once

#include "platform/db/sqlparam.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::platform {

/// A condition passed between routines: SQL text with `:NAME` placeholders
/// and the typed values bound to them. Values never become SQL text.
///
///     auto c = SqlCondition::equals("KODU", kod) && SqlCondition::startsWith("ADI", typed);
///     Query q(db, "SELECT KODU FROM KART" + c.where());
///     q.bind(c.params()).exec();
///
/// Column names given to the helpers must be plain identifiers (optionally
/// qualified, "K.KODU"); anything else throws DbError.
class SqlCondition
{
public:
    /// No condition: `where()` is empty and `&&` with it gives the other side.
    SqlCondition() = default;
    /// Hand-written SQL with its placeholders' values.
    explicit SqlCondition(const QString &sql, const SqlParams &params = {});

    static SqlCondition equals(const QString &column, const QVariant &value);
    /// `column IN (...)`; an empty list gives a condition that no row meets.
    static SqlCondition in(const QString &column, const QVariantList &values);
    /// `in` over `values` some hundred at a time, so that no statement
    /// outgrows a server's placeholders; none for no values.
    static QList<SqlCondition> inParts(const QString &column, const QVariantList &values);
    /// LIKE with a pattern whose `%` and `_` are wildcards (the caller's own).
    static SqlCondition like(const QString &column, const QString &pattern);
    /// LIKE on text a user typed: `%`, `_` and the escape character in it
    /// match themselves.
    static SqlCondition startsWith(const QString &column, const QString &userText);
    static SqlCondition contains(const QString &column, const QString &userText);
    /// `column IS NULL`.
    static SqlCondition isNull(const QString &column);

    bool isEmpty() const { return m_sql.trimmed().isEmpty(); }
    QString sql() const { return m_sql; }
    const SqlParams &params() const { return m_params; }
    /// The value bound to the placeholder `name` (compared without case), or
    /// none.
    std::optional<QVariant> boundValue(const QString &name) const;

    /// " WHERE (<sql>)", or empty for no condition.
    QString where() const;

    SqlCondition operator&&(const SqlCondition &other) const { return combine(other, QStringLiteral("AND")); }
    SqlCondition operator||(const SqlCondition &other) const { return combine(other, QStringLiteral("OR")); }
    SqlCondition operator!() const;

    /// The escape character used for user text in LIKE patterns.
    static constexpr char16_t LikeEscape = u'\\';
    /// `text` with `%`, `_` and the escape character escaped.
    static QString escapeLike(const QString &text);
    /// Throws DbError unless `name` is a plain, optionally qualified identifier.
    static void checkIdentifier(const QString &name);

private:
    SqlCondition combine(const SqlCondition &other, const QString &op) const;
    static QString nextParamName();
    static SqlCondition likeCondition(const QString &column, const QString &pattern, bool escaped);

    QString m_sql;
    SqlParams m_params;
};

} // namespace vexa::platform
