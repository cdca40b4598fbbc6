#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {

struct OpenerCall;

/// The arguments of an opener that takes only those every opener shares:
/// a filter dialog first, a new record, the fixed condition of its list,
/// the page to open and the form that asked. A call that names any other
/// is refused.
struct PlainOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *sender = nullptr;

    static PlainOpening fromCall(const OpenerCall &call);
};

} // namespace vexa::core
