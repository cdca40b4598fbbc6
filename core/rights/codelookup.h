#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {

/// What a code lookup offers the current user: the lookup edit's table,
/// filter, order and key. The filter carries its values bound, so a lookup
/// appends it to its own query as it is.
struct CodeLookup
{
    QString table;
    platform::SqlCondition filter;
    QString order;
    QString key;
};

} // namespace vexa::core
