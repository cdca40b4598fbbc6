#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::treasury {

// The rules of the cash desk card (KASAM). Each refusal tells its message
// and throws the silent platform::Abort.

/// What the ledger, a later module, checks of a desk's ledger account: that
/// it is of the lowest level, its refusal told. The ledger module fills it;
/// unfilled, the account need only exist.
struct CashDeskLedgerCheck
{
    std::function<bool(core::Session &, const QString &account)> lowestLevelAccount;
};

/// A new desk: the user's authorisation code (YETKIKODUOTM "E").
void newCashDesk(core::Session &session, platform::Dataset &desk);
/// The save: the user holds its authorisation code; its ledger account
/// exists and is of the lowest level; its cost centre exists. Blank codes
/// pass.
void checkCashDeskSave(core::Session &session, const platform::Dataset &desk, const CashDeskLedgerCheck &ledger,
                       QObject *sender);
/// The delete: a desk that any cash line names stays ("Kasa kartı hareket
/// kayıtları var!").
void checkCashDeskDelete(core::Session &session, const QString &code);

} // namespace vexa::treasury
