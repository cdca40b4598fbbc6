/*
 * Turns filter rows into one SQL condition with bound values. For each row buildFilter() looks up
 * the field, given() reduces the editor's value to a typed one or to nothing, and rowCondition()
 * forms the column name and picks the date, number or text comparison. compareField() enters at
 * rowCondition() directly, so its value skips the test for blanks. The comparison helpers rely on
 * these two callers to have ruled out missing values, and withRowFilters() narrows a finished
 * condition by the user's rights.
 */
#include "framework/filter/filterbuilder.h"

#include "core/rights/rights.h"
#include "framework/filter/filterdictionary.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace vexa::framework {

namespace {

using platform::SqlCondition;
using Value = std::optional<QVariant>;

// The zero date of the firm's server, the lower end of a range without a
// first date.
const QDate ZeroDate(1899, 12, 30);

QVariant boundNumber(double number)
{
    // A whole number binds as one, so that it compares with integer columns
    // on every server.
    double whole = 0;
    // 5.0 binds as the integer 5, 2.5 stays a double. The limit keeps the cast within qint64 and
    // within the whole numbers a double holds exactly; infinity, whose fraction is 0, fails it as
    // well.
    if (std::modf(number, &whole) == 0 && std::abs(number) < 1e15)
        return QVariant(qint64(number));
    return QVariant(number);
}

Value givenNumber(const QVariant &value)
{
    // A null or unreadable value converts to 0 and so counts as not given.
    const double number = value.toDouble();
    if (number == 0)
        return std::nullopt;
    return boundNumber(number);
}

Value givenDate(const QVariant &value)
{
    // Any time of day is dropped, since date conditions work on whole days.
    const QDate date = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return date.isValid() ? Value(date) : std::nullopt;
}

Value givenText(const QVariant &value)
{
    // Trimming serves the test only: the text is bound with its spaces.
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? std::nullopt : Value(text);
}

Value given(FilterFieldKind kind, const QVariant &value)
{
    switch (kind) {
    case FilterFieldKind::Number: return givenNumber(value);
    case FilterFieldKind::Date: return givenDate(value);
    case FilterFieldKind::Text:
    case FilterFieldKind::Lookup: break;
    }
    return givenText(value);
}

/// The placeholders of one row.
struct Names
{
    QString a;
    QString b;
};

QVariant dayStart(const QDate &day)
{
    return platform::civilDateTime(day);
}

// Bounds are starts of days and the upper one is exclusive, so a time within the day still
// matches. "=" 05.03.2024 becomes >= 05.03 and < 06.03, ">" becomes >= 06.03 and "<=" becomes <
// 06.03.
SqlCondition dateCondition(const QString &c, FilterOperator op, const Value &first, const Value &second, const Names &n)
{
    const QString from = c + QLatin1String(" >= :") + n.a;
    const QString before = c + QLatin1String(" < :") + n.a;
    const QString orNull = QLatin1String("(") + c + QLatin1String(" IS NULL OR ");
    // From buildFilter() only "ARASINDA" arrives without a first value. Its lower bound is then
    // the zero date, and a NULL date does not match.
    const QDate d = first ? first->toDate() : ZeroDate;
    const QVariant day = dayStart(d);
    const QVariant next = dayStart(d.addDays(1));
    switch (op) {
    case FilterOperator::Between:
        // `second` is set here: buildFilter() refuses a first value alone and skips a row with
        // neither, and compareField() refuses the operator.
        return SqlCondition(from + QLatin1String(" AND ") + c + QLatin1String(" < :") + n.b,
                            {{n.a, day}, {n.b, dayStart(second->toDate().addDays(1))}});
    case FilterOperator::Equal:
        return SqlCondition(from + QLatin1String(" AND ") + c + QLatin1String(" < :") + n.b, {{n.a, day}, {n.b, next}});
    case FilterOperator::Greater: return SqlCondition(from, {{n.a, next}});
    case FilterOperator::GreaterOrEqual: return SqlCondition(from, {{n.a, day}});
    // A NULL date counts as earlier than every day, so "<", "<=" and "<>" have to name it; a plain
    // comparison with NULL is never true.
    case FilterOperator::Less: return SqlCondition(orNull + before + QLatin1Char(')'), {{n.a, day}});
    case FilterOperator::LessOrEqual: return SqlCondition(orNull + before + QLatin1Char(')'), {{n.a, next}});
    case FilterOperator::NotEqual:
        return SqlCondition(orNull + before + QLatin1String(" OR ") + c + QLatin1String(" >= :") + n.b
                                + QLatin1Char(')'),
                            {{n.a, day}, {n.b, next}});
    case FilterOperator::Contains: break;
    }
    throw platform::LogicError(QStringLiteral("Tarih alanı için geçersiz işlem: %1").arg(operatorText(op)));
}

SqlCondition numberCondition(const QString &c, FilterOperator op, const Value &first, const Value &second,
                             const Names &n)
{
    const QString value = QLatin1String("COALESCE(") + c + QLatin1String(",0)");
    // Only "ARASINDA" can lack a first value, so `first` is set here. The operator's text is valid
    // SQL as it stands because rowCondition() has already refused "İÇİNDE".
    if (op != FilterOperator::Between)
        return SqlCondition(value + QLatin1Char(' ') + operatorText(op) + QLatin1String(" :") + n.a, {{n.a, *first}});
    // An open lower end starts at 0, so negative numbers do not match.
    if (!first)
        return SqlCondition(value + QLatin1String(" BETWEEN 0 AND :") + n.b, {{n.b, *second}});
    return SqlCondition(value + QLatin1String(" BETWEEN :") + n.a + QLatin1String(" AND :") + n.b,
                        {{n.a, *first}, {n.b, *second}});
}

/// COALESCE(c, '') compared with a value that is not blank, written out so
/// that the comparison keeps the column's own collation: on SQLite an
/// expression around a column would compare as binary text, not by the
/// Turkish rules. A NULL text is the empty text, before every value.
SqlCondition textCondition(const QString &c, FilterOperator op, const Value &first, const Value &second, const Names &n)
{
    const QString orNull = QLatin1String("(") + c + QLatin1String(" IS NULL OR ");
    const auto compared
        = [&](const QString &sqlOp) -> QString { return c + QLatin1Char(' ') + sqlOp + QLatin1String(" :") + n.a; };
    switch (op) {
    case FilterOperator::Contains: return SqlCondition::contains(c, first->toString());
    case FilterOperator::Equal:
    case FilterOperator::Greater:
    case FilterOperator::GreaterOrEqual: return SqlCondition(compared(operatorText(op)), {{n.a, *first}});
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessOrEqual:
        return SqlCondition(orNull + compared(operatorText(op)) + QLatin1Char(')'), {{n.a, *first}});
    case FilterOperator::Between:
        // With no first value the range starts at the empty text, so NULL is included and only the
        // upper bound is compared.
        if (!first)
            return SqlCondition(orNull + c + QLatin1String(" <= :") + n.b + QLatin1Char(')'), {{n.b, *second}});
        return SqlCondition(c + QLatin1String(" BETWEEN :") + n.a + QLatin1String(" AND :") + n.b,
                            {{n.a, *first}, {n.b, *second}});
    }
    // Each operator returns above; only a value outside the enum gets here.
    return SqlCondition();
}

SqlCondition rowCondition(const FilterField &field, const QString &alias, FilterOperator op, const Value &first,
                          const Value &second, const Names &n)
{
    const QString name = field.SADI.trimmed().toUpper();
    // SADI "kod" with the alias "C" gives "C.KOD".
    const QString column = alias.isEmpty() ? name : alias + QLatin1Char('.') + name;
    // A column name cannot be bound and goes into the SQL as text, so it is checked before any
    // helper concatenates it.
    SqlCondition::checkIdentifier(column);
    switch (field.kind()) {
    case FilterFieldKind::Date: return dateCondition(column, op, first, second, n);
    case FilterFieldKind::Number:
        if (op == FilterOperator::Contains)
            throw platform::LogicError(QStringLiteral("Sayı alanı için geçersiz işlem: %1").arg(operatorText(op)));
        return numberCondition(column, op, first, second, n);
    case FilterFieldKind::Text:
    case FilterFieldKind::Lookup: break;
    }
    return textCondition(column, op, first, second, n);
}

} // namespace

SqlCondition buildFilter(const FilterDictionary &fields, const QList<FilterRow> &rows)
{
    // Rows without a value count towards the limit too.
    if (rows.size() > MaxFilterFields)
        throw platform::UserError(QStringLiteral("9 adetten fazla alan seçemezsiniz."));
    // Stays an empty condition when no row has a value.
    SqlCondition where;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FilterRow &row = rows.at(i);
        const FilterField *field = fields.field(row.field);
        // Tested before the value, so an unknown field fails even in a blank row.
        if (!field)
            throw platform::DbError(platform::DbError::Kind::Statement,
                                    QStringLiteral("Sözlükte bulunmayan alan: %1.%2").arg(fields.table(), row.field));
        const FilterFieldKind kind = field->kind();
        const Value first = given(kind, row.first);
        // A second value left over from another operator is ignored.
        const Value second = row.op == FilterOperator::Between ? given(kind, row.second) : std::nullopt;
        if (row.op == FilterOperator::Between && first && !second)
            throw platform::UserError(
                QStringLiteral("\"%1\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş")
                    .arg(field->label()));
        // "ARASINDA" with only a second value goes on, as a range with an open lower end.
        if (!first && !second)
            continue;
        // Numbered by the row's position, skipped rows included, which keeps placeholders unique:
        // rows 0 and 2 use FLT0A and FLT2A.
        const QString prefix = QStringLiteral("FLT%1").arg(i);
        where = where
            && rowCondition(*field, QString(), row.op, first, second, {prefix + QLatin1Char('A'), prefix + QLatin1Char('B')});
    }
    return where;
}

SqlCondition compareField(const FilterField &field, const QString &alias, FilterOperator op, const QVariant &value,
                          const QString &prefix)
{
    if (op == FilterOperator::Between)
        throw platform::LogicError(QStringLiteral("Tek değerle \"ARASINDA\" karşılaştırılamaz"));
    const bool number = field.kind() == FilterFieldKind::Number;
    // boundNumber() is called without givenNumber()'s zero test, so 0 is compared like any other
    // number.
    const Value given = number ? Value(boundNumber(value.toDouble())) : Value(value);
    return rowCondition(field, alias, op, given, std::nullopt, {prefix + QLatin1Char('A'), prefix + QLatin1Char('B')});
}

SqlCondition withRowFilters(const core::Session &session, const FilterDictionary &fields, const SqlCondition &where)
{
    // Each filter is added only if the dictionary has its column, since the statement would fail
    // on a column the table lacks. The conditions are ANDed, so they can only narrow `where`.
    SqlCondition result = where;
    if (fields.field(QStringLiteral("YETKIKODU")))
        result = result && core::YetkiKoduFiltre(session, QString());
    if (fields.field(QStringLiteral("KASAKOD")))
        result = result && core::KasaKoduFiltre(session, QString());
    return result;
}

} // namespace vexa::framework
