/*
 * Builds the query for an owner's documents from its key value and the extensions registered for
 * the key column. Or conditions widen the inner bracket, while And conditions stand outside it and
 * so narrow every alternative.
 */
#include "framework/documents/documentlist.h"

#include "framework/documents/documentlistextensions.h"

#include "core/dictionary/tabledictionary.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace vexa::framework {

using Join = DocumentListExtension::Join;

SqlStatement documentListStatement(core::Session &session, const QStringList &documentKeys,
                                   const QStringList &ownerFields, const platform::Dataset &owner)
{
    const core::TableDictionary belge = core::TableDictionary::read(session.DBConn, QStringLiteral("BELGE"));
    const QString key = belge.sqlColumn(documentKeys.value(0).trimmed());
    const platform::Field &field = owner.fieldByName(ownerFields.value(0).trimmed());
    // The field's type picks both the bound value and the guard below, which keeps an owner with
    // key 0 or blank text from matching the rows that have no such owner.
    const bool number = field.type() == platform::FieldType::Float || field.type() == platform::FieldType::Integer;

    SqlStatement statement;
    const QString own = key + QLatin1String(" = :PARAM AND ")
        + (number ? QStringLiteral("COALESCE(%1, 0) <> 0") : QStringLiteral("COALESCE(%1, '') <> ''")).arg(key);
    statement.params.append({QStringLiteral("PARAM"), number ? QVariant(field.asFloat()) : QVariant(field.asString())});
    QString alternatives = QLatin1Char('(') + own + QLatin1Char(')');
    QString narrowing;
    for (const DocumentListExtension &extension : session.registry().part<DocumentListExtensions>().of(key)) {
        const QString condition = QLatin1Char('(') + extension.condition + QLatin1Char(')');
        if (extension.join == Join::Or)
            alternatives += QLatin1String(" OR ") + condition;
        else
            narrowing += QLatin1String(" AND ") + condition;
        for (const QString &name : extension.ownerFields) {
            // Several extensions may use the same owner field, so each name is bound once; PARAM
            // is already there.
            const bool bound = std::any_of(statement.params.cbegin(), statement.params.cend(),
                                           [&](const platform::SqlParam &p) { return p.name == name; });
            if (!bound)
                statement.params.append({name, owner.fieldByName(name).value()});
        }
    }
    // For text key KODU with one Or condition X: WHERE ((KODU = :PARAM AND COALESCE(KODU, '') <>
    // '') OR (X)) ORDER BY DOCNO.
    statement.sql = QStringLiteral("SELECT * FROM BELGE WHERE (%1)%2 ORDER BY DOCNO").arg(alternatives, narrowing);
    return statement;
}

} // namespace vexa::framework
