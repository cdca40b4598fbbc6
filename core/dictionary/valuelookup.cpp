/*
 * Reads single values and checks codes against a table, with names taken from its dictionary. A
 * value lookup turns the requested expression into checked SQL, runs it for at most one row and
 * writes the result as text. A code check counts the rows holding the code; if there are none
 * where one is needed, the user may go on to a definition form, filled with the defaults
 * registered for it. requireCode turns a missing code into Abort, and codeWithFilterValue builds
 * one such rule for defaults.
 */
#include "core/dictionary/valuelookup.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

#include <QRegularExpression>
#include <optional>

namespace vexa::core {

using platform::FieldType;
using platform::SqlCondition;

namespace {

/// An allowed DegerAl expression as SQL, and the type of its value.
struct Expression
{
    QString sql;
    // Decides how valueOf converts the value it has read and writes it as text.
    FieldType type;
};

// Accepts a column name or one of five aggregates over a column or *, and throws DbError for the
// rest. "sum( tutar )" gives SUM over the dictionary's column TUTAR, with that column's type.
Expression checkedExpression(const TableDictionary &dictionary, const QString &expression)
{
    // The anchors make the pattern cover the whole text, so nothing but spaces may stand before or
    // after the call.
    static const QRegularExpression aggregate(
        QStringLiteral("^\\s*(COUNT|SUM|MAX|MIN|AVG)\\s*\\(\\s*(\\*|[A-Za-z_][A-Za-z0-9_]*)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = aggregate.match(expression);
    if (!m.hasMatch()) {
        // Tested ahead of the dictionary, so that text which is no name at all is reported as an
        // unsupported expression and not as an unknown column.
        if (!platform::SqlDialect::isIdentifier(expression.trimmed()))
            throw platform::DbError(platform::DbError::Kind::Statement,
                                    QStringLiteral("Desteklenmeyen ifade: %1").arg(expression));
        // Braced initialisers are evaluated left to right, so sqlColumn has already thrown for an
        // unknown column when the pointer from column() is dereferenced.
        return {dictionary.sqlColumn(expression), fieldType(dictionary.column(expression)->tip).value_or(FieldType::Text)};
    }
    const QString function = m.captured(1).toUpper();
    const QString argument = m.captured(2);
    // The pattern lets * through for all five functions, but only COUNT can take it: SUM(*) is
    // refused here.
    if (argument == QLatin1String("*")) {
        if (function != QLatin1String("COUNT"))
            throw platform::DbError(platform::DbError::Kind::Statement,
                                    QStringLiteral("Desteklenmeyen ifade: %1").arg(expression));
        return {QStringLiteral("COUNT(*)"), FieldType::Integer};
    }
    const QString column = dictionary.sqlColumn(argument);
    const FieldType columnType = fieldType(dictionary.column(argument)->tip).value_or(FieldType::Text);
    // COUNT of a text column is still a whole number, and the average of the integers 1 and 2
    // needs a fraction, so these two do not take the column's type. SUM, MAX and MIN do.
    const FieldType type = function == QLatin1String("COUNT") ? FieldType::Integer
        : function == QLatin1String("AVG")                    ? FieldType::Float
                                                              : columnType;
    return {function + QLatin1Char('(') + column + QLatin1Char(')'), type};
}

int countRows(Session &session, const TableDictionary &dictionary, const QString &keyColumn,
              const SqlCondition &filter, const QString &code)
{
    // Must run first: it throws for an unknown column, and the lookup below dereferences column()
    // without a check.
    const QString key = dictionary.sqlColumn(keyColumn);
    // A code that the key column's type cannot hold names no row.
    const std::optional<QVariant> value = platform::fieldvalue::convert(code, fieldType(dictionary.column(keyColumn)->tip).value_or(FieldType::Text));
    if (!value)
        return 0;
    // The caller's filter narrows the count, so a code that exists only in rows outside the filter
    // counts as 0.
    const SqlCondition condition = SqlCondition(key + QLatin1String(" = :XPARAM"), {{QStringLiteral("XPARAM"), *value}}) && filter;
    return session.DBConn
        .scalar(QLatin1String("SELECT COUNT(*) AS CNT FROM ") + dictionary.sqlTable() + condition.where(), condition.params())
        .toInt();
}

} // namespace

namespace {

QString valueOf(const TableDictionary &dictionary, const QString &expression, const SqlCondition &condition,
                platform::Database &db)
{
    const QString from = dictionary.sqlTable();
    const Expression e = checkedExpression(dictionary, expression);
    // There is no ORDER BY, so when several rows match a plain column, the server chooses which
    // one is read.
    platform::Query q(db, QLatin1String("SELECT ") + e.sql + QLatin1String(" AS FLD FROM ") + from + condition.where()
                              + QLatin1String(" LIMIT 1"));
    q.exec(condition.params());
    // No matching row gives a null text. An aggregate still returns a row then, so COUNT(*) over
    // nothing gives "0".
    if (!q.next())
        return QString();
    QVariant value = q.value(0);
    if (e.type == FieldType::DateTime)
        value = platform::Query::toDateTime(value);
    const std::optional<QVariant> stored = platform::fieldvalue::convert(value, e.type);
    // A value that does not fit the expected type is given as the driver's own text instead of
    // being dropped.
    return stored ? platform::fieldvalue::text(*stored, e.type) : value.toString();
}

} // namespace

// Reads the dictionary anew on the given connection, which need not be the session's; DegerAl uses
// the session's stored dictionaries instead.
QString DegerAlConn(const QString &table, const QString &expression, const SqlCondition &condition, platform::Database &db)
{
    return valueOf(TableDictionary::read(db, table), expression, condition, db);
}

QString DegerAl(Session &session, const QString &table, const QString &expression, const SqlCondition &condition)
{
    return valueOf(TableDictionary::ofSession(session, table), expression, condition, session.DBConn);
}

// Unchanged means the code passed in either mode: no row for MustBeNew, at least one for
// MustExist. Missing is returned even after the definition form has been opened, because the code
// is not counted again; a caller that needs the new record has to check once more.
CodeCheckResult KodKontrol(Session &session, const QString &table, const QString &keyColumn, const SqlCondition &filter,
                           const QString &extra, QObject *sender, CodeCheck mode, const QString &code)
{
    // Only a truly empty code is skipped here. A code of spaces is looked up, unless the call
    // comes through requireCode, which filters it out.
    if (code.isEmpty())
        return CodeCheckResult::Unchanged;
    const TableDictionary dictionary = TableDictionary::ofSession(session, table);
    const int count = countRows(session, dictionary, keyColumn, filter, code);

    if (mode == CodeCheck::MustBeNew) {
        if (count == 0)
            return CodeCheckResult::Unchanged;
        MesajGoster(code + QLatin1String("\n\n Kod mevcut"), QString(), MesajTipi::Tamam);
        return CodeCheckResult::Taken;
    }
    if (count != 0)
        return CodeCheckResult::Unchanged;
    if (MesajGoster(code + QStringLiteral("\n\n Kod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"), MesajTipi::EvetHayir)
        != mesajSonucu::Evet)
        return CodeCheckResult::Missing;
    const DefinitionForms &forms = session.registry().part<DefinitionForms>();
    // Without defaults the form stays closed, as when the rule from codeWithFilterValue has
    // already warned the user.
    if (const std::optional<QStringList> defaults = forms.defaults({session, table, filter, extra, code}))
        TanimFormuAc(session, table, filter, *defaults, QString(), sender);
    return CodeCheckResult::Missing;
}

// A blank code passes, so whether the field may be left empty is for another check. Abort also
// follows when the user agreed to create the record, since KodKontrol answers Missing then too.
void requireCode(Session &session, const QString &table, const QString &keyColumn, const QString &code,
                 const SqlCondition &filter, const QString &extra, QObject *sender)
{
    if (!code.trimmed().isEmpty()
        && KodKontrol(session, table, keyColumn, filter, extra, sender, CodeCheck::MustExist, code) == CodeCheckResult::Missing)
        throw platform::Abort();
}

// The returned function holds its own copies of both texts, so it can outlive this call. With
// column GRUP, code "10" and extra "A", a filter that names GRUP gives {"10", "A"} and one that
// does not gives {"10"}.
DefinitionForms::Defaults codeWithFilterValue(const QString &column, const QString &missing)
{
    return [column, missing](const NewRecordRequest &r) -> std::optional<QStringList> {
        if (!r.filter.sql().contains(column, Qt::CaseInsensitive))
            return QStringList{r.code};
        if (r.extra.trimmed().isEmpty()) {
            UyariGoster(missing);
            return std::nullopt;
        }
        return QStringList{r.code, r.extra};
    };
}

} // namespace vexa::core
