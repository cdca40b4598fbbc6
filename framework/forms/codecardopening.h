#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {

/// The arguments of a code card's opener (the village and the address
/// vocabulary's countries, cities, districts and neighbourhoods): with
/// `lsorgu` the filter dialog first, `lyeni` a new record, `csorgu` narrows
/// every list, `DefDeger` fills the code of a new record ("code;city" for a
/// district or a neighbourhood).
struct CodeCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString DefDeger{};

    static CodeCardOpening fromCall(const core::OpenerCall &call);
};

} // namespace vexa::framework
