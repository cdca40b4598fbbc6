#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {

/// A list of codes whose use the user rights limit: the codes in
/// `codeColumn` of a table, the core's or a subsystem's, within `listed`;
/// and the core's user-rights table that holds each user's own codes
/// (KULLANH, KULLANHK, KULLANHD, KULLANHR). The subsystem of the code
/// table declares it; the rights routines (rights.h) read it.
struct CodeRight
{
    QString codeTable;
    QString codeColumn;
    platform::SqlCondition listed;
    QString rightsTable;
    QString rightsColumn;
};

} // namespace vexa::core
