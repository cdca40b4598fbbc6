#include "core/dictionary/designfilter.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/sqllexer.h"
#include "platform/usererror.h"

#include <algorithm>

namespace vexa::core {

using platform::SqlCondition;
using platform::SqlToken;
using platform::UserError;

SqlCondition designFilter(const QString &text, const platform::Dataset *record)
{
    if (text.trimmed().isEmpty())
        return {};
    platform::SqlParams params;
    for (const SqlToken &token : platform::tokenizeSql(text)) {
        if (token.unterminated)
            throw UserError(QStringLiteral("Süzgeçte kapanmamış tırnak veya açıklama var: %1").arg(text));
        if (token.kind == SqlToken::Kind::Semicolon || token.kind == SqlToken::Kind::Comment)
            throw UserError(QStringLiteral("Süzgeçte ';' ve açıklama kullanılamaz: %1").arg(text));
        if (token.kind != SqlToken::Kind::Parameter)
            continue;
        const QString name = token.text(text).sliced(1).toString();
        const bool bound = std::any_of(params.cbegin(), params.cend(),
                                       [&](const platform::SqlParam &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (bound)
            continue;
        const platform::Field *field = record ? record->findField(name) : nullptr;
        if (!field)
            throw UserError(QStringLiteral("Süzgeçteki :%1 değerini verecek alan yok: %2").arg(name, text));
        params.append({name, field->value()});
    }
    return SqlCondition(text, params);
}

} // namespace vexa::core
