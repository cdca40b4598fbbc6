/*
 * Turns a design's filter text into a SqlCondition: DesignSqlChecker first accepts the text and
 * lists its placeholders, then each placeholder gets its value from the record.
 */
#include "core/dictionary/designfilter.h"

#include "core/dictionary/designdictionary.h"
#include "core/dictionary/designsqlchecker.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"

namespace vexa::core {

using platform::SqlCondition;
using platform::UserError;

SqlCondition designFilter(platform::Database &db, const DesignFilter &filter, const platform::Dataset *record)
{
    if (filter.text.trimmed().isEmpty())
        return {};
    const QString table = filter.table.trimmed().toUpper();
    QStringList placeholders;
    try {
        // The temporary dictionary lives until this full expression ends, which covers the whole
        // check.
        placeholders = DesignSqlChecker(DesignDictionary::readTable(db, table), table).placeholders(filter.text);
    } catch (const UserError &e) {
        const QString design = filter.design.isEmpty() ? QStringLiteral("%1 seçimi").arg(table) : filter.design;
        throw UserError(QStringLiteral("Tasarımdaki süzgeç kullanılamaz (%1): %2").arg(design, e.text()));
    }
    platform::SqlParams params;
    for (const QString &name : std::as_const(placeholders)) {
        const platform::Field *field = record ? record->findField(name) : nullptr;
        if (!field)
            throw UserError(QStringLiteral("Süzgeçteki :%1 değerini verecek alan yok: %2").arg(name, filter.text));
        params.append({name, field->value()});
    }
    // The text goes on unchanged; the values travel beside it as parameters and are not spliced
    // into it.
    return SqlCondition(filter.text, params);
}

} // namespace vexa::core
