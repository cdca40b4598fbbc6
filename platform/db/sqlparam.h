#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::platform {

/// One named value bound to a `:NAME` placeholder (the name is given
/// without the colon).
struct SqlParam
{
    QString name;
    QVariant value;
};

using SqlParams = QList<SqlParam>;

} // namespace vexa::platform
