/*
 * Counts the rows that hold a typed code and, when there are none, leads from a yes/no question to
 * the definition form of a new record. lookupExitCheck first resolves table, key and filter from
 * the registered rules; the same filter then serves both the count and the form. countCodes builds
 * the statement, and joinedParams merges the values of its FROM item with those of its WHERE part.
 * The form is asked for last, after a zero count, a Yes and a start value that carries no warning.
 */
#include "framework/lookups/lookupexitcheck.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/designfilter.h"
#include "core/dictionary/designstatement.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/logicerror.h"

#include <optional>

namespace vexa::framework {

using platform::SqlCondition;
using platform::SqlParams;

namespace {

/// The FROM item's values and the condition's in one list. Both are the
/// program's own (a count source, a condition built here), so one name
/// bound to two values is a program fault.
SqlParams joinedParams(SqlParams from, const SqlParams &condition)
{
    for (const platform::SqlParam &p : condition) {
        // Names that differ only in case count as one parameter. With A=1 from the FROM item, a
        // condition holding a=1 and B=2 gives A=1, B=2, while a=2 throws.
        const auto same = std::find_if(from.cbegin(), from.cend(),
                                       [&](const platform::SqlParam &q) { return q.name.compare(p.name, Qt::CaseInsensitive) == 0; });
        if (same == from.cend())
            from.append(p);
        else if (same->value != p.value)
            throw platform::LogicError(QStringLiteral("Sayım kaynağı ve süzgeç :%1 değerini farklı veriyor").arg(p.name));
    }
    return from;
}

/// How many rows of the count source hold `value` in the key and meet the filter.
int countCodes(platform::Database &db, const QString &table, const QString &key, const ExitCountSource *source,
               const platform::Dataset &record, const QString &value, const SqlCondition &filter)
{
    const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
    QString keySql = key;
    QVariant code = value;
    // For a table the dictionary knows, the code is bound in the key column's type, or as text
    // when that type has no mapping. For any other table it stays the typed text.
    if (dictionary.isKnown()) {
        keySql = dictionary.sqlColumn(key);
        const platform::FieldType type = core::fieldType(dictionary.column(key)->tip).value_or(platform::FieldType::Text);
        const std::optional<QVariant> typed = platform::fieldvalue::convert(value, type);
        // A code the key's type cannot hold names no row.
        if (!typed)
            return 0;
        code = *typed;
    } else {
        // The key becomes part of the SQL text and cannot be bound as a value, so it has to pass
        // as an identifier first.
        SqlCondition::checkIdentifier(key);
    }
    SqlCondition from;
    if (source && source->from) {
        from = source->from(record);
    } else {
        if (!dictionary.isKnown())
            SqlCondition::checkIdentifier(table);
        from = SqlCondition(dictionary.isKnown() ? dictionary.sqlTable() : table);
    }
    // XPARAM is the name of the code's own value. A FROM item that binds the same name to
    // something else ends in joinedParams' LogicError.
    const SqlCondition condition = SqlCondition(keySql + QLatin1String(" = :XPARAM"), {{QStringLiteral("XPARAM"), code}}) && filter;
    return core::designScalar(db, QLatin1String("SELECT COUNT(*) AS CNT FROM ") + from.sql() + condition.where(),
                              joinedParams(from.params(), condition.params()))
        .toInt();
}

} // namespace

LookupExit lookupExitCheck(core::Session &session, const LookupSettings &settings, const platform::Dataset *record,
                           const QString &value, QObject *sender)
{
    // The value is tested untrimmed, so a single space is still looked up.
    if (settings.table.trimmed().isEmpty() || !record || value.isEmpty())
        return LookupExit::Unchecked;

    const LookupExitRules &rules = session.registry().part<LookupExitRules>();
    const ExitCountSource *source = rules.countSource(settings.table);
    const QString table = source ? source->table : settings.table;
    const QString key = source && !source->key.isEmpty() ? source->key : settings.key;
    // A source with useFilter off leaves this condition empty for the definition form too, not
    // just for the count.
    const SqlCondition filter = !source || source->useFilter
                                    ? core::designFilter(session.DBConn, {settings.filterDesign, table, settings.filter}, record)
                                          && settings.condition
                                    : SqlCondition();

    if (countCodes(session.DBConn, table, key, source, *record, value, filter) > 0)
        return LookupExit::Exists;
    if (core::MesajGoster(value + QStringLiteral("\r\n\r\n Kod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return LookupExit::Kept;

    // Looked up by the resolved table, whereas the count source was found by the edit's lookup
    // table. Defaults must therefore be registered under the source's table.
    const LookupExitRules::Defaults *defaults = rules.defaults(table);
    const ExitDefault start = defaults ? (*defaults)(session, session.DBConn, *record, value) : ExitDefault{value, {}};
    if (!start.missing.isEmpty()) {
        core::MesajGoster(start.missing, QStringLiteral("Uyarı"), core::MesajTipi::Tamam);
        return LookupExit::Incomplete;
    }
    // The first part is the code: a start value of "K1;34" passes "K1" and "34" as two default
    // values.
    core::TanimFormuAc(session, table, filter, start.value.split(QLatin1Char(';')), QString(), sender);
    return LookupExit::Opened;
}

LookupExitRules::Defaults codeWithRecordField(const QString &field, const QString &missing)
{
    // Field and warning are captured by copy because the function is stored and runs long after
    // this call. The field's value is read from the record at each run.
    return [field, missing](core::Session &, platform::Database &, const platform::Dataset &record,
                            const QString &code) -> ExitDefault {
        const QString value = record.fieldByName(field).asString();
        if (value.trimmed().isEmpty())
            return {QString(), missing};
        return {code + QLatin1Char(';') + value, QString()};
    };
}

} // namespace vexa::framework
