#pragma once

#include "platform/db/sqlcondition.h"

#include <QPointer>
#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::treasury {

/// The arguments of the treasury's card openers (`kasamAc`, `masrafmerAc`,
/// `MasrafAvansAc`, `MasrafGirisAc`, `MasrafGirisTekAc`): the filter dialog
/// first, a new record, the list's fixed condition, the page, the code a new
/// record opens with and the form that asked.
struct TreasuryCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString FDefDeger{};
    QObject *SenderForm = nullptr;

    static TreasuryCardOpening fromCall(const core::OpenerCall &call);
};

} // namespace vexa::treasury
