#pragma once

#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::accounts {

/// The arguments of an opener of one account's statement or lists: the
/// account `cKodu` (empty: every account, as from the menu) and the window
/// it is opened from.
struct AccountListOpening
{
    QString cKodu{};
    QObject *sender = nullptr;

    static AccountListOpening fromCall(const core::OpenerCall &call);
};

} // namespace vexa::accounts
