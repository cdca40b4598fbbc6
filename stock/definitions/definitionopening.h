#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
class FormOpeners;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::stock {

/// How the definition cards of depots, shelves, batches, cartons, price
/// codes and competitor cards are opened: with `lsorgu` the filter dialog
/// first; `lyeni` a new row; `csorgu` narrows the list; `cActivePage` "1"
/// the entry page alone; `cDefDeger` the code a new row starts with (a
/// batch's "batch;stock").
struct DefinitionOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cDefDeger{};

    static DefinitionOpening fromCall(const core::OpenerCall &call);
};

/// Registers the openers of the seven definition cards.
void registerDefinitionOpeners(core::FormOpeners &openers);

} // namespace vexa::stock
