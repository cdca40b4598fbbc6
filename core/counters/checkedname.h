#pragma once

#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QRegularExpression>
#include <QString>

namespace vexa::core {

/// A table or column name that a caller passes to a routine that builds SQL
/// text: a plain identifier (else DbError), in upper case, quoted where
/// either server reserves the word.
inline QString checkedName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw platform::DbError(platform::DbError::Kind::Statement, QStringLiteral("Geçersiz ad: %1").arg(name));
    return platform::SqlDialect::identifier(name.toUpper());
}

} // namespace vexa::core
