#include "platform/db/sqldialect.h"

#include "platform/db/postgresdialect.h"
#include "platform/db/sqlitedialect.h"

#include <QDate>
#include <QDateTime>

namespace vexa::platform {

SqlDialect::~SqlDialect() = default;

QVariant SqlDialect::toDriver(const QVariant &value) const
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00.000"));
    default:
        return value;
    }
}

std::unique_ptr<SqlDialect> SqlDialect::create(Backend backend)
{
    if (backend == Backend::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

} // namespace vexa::platform
