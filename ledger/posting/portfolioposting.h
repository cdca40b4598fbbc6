#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <span>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

class PostingList;
class PostingLog;
class VoucherAssembly;

/// Where a side of a cheque or note movement posts: nowhere, a link
/// module, a bank module with the item's or the voucher's bank, the
/// voucher's account, or the cash account parameter (no cost centre).
enum class PortfolioSideKind { Empty, Module, ItemBank, VoucherBank, Account, CashAccount };
/// Whose own codes a module or bank side takes: the movement's or the voucher's.
enum class OwnCodes { Line, Voucher };

struct PortfolioSide
{
    PortfolioSideKind kind = PortfolioSideKind::Empty;
    /// The module for cheques and for notes.
    QString chequeModule{};
    QString noteModule{};
    OwnCodes own = OwnCodes::Line;
};

/// The sides of a movement by the state of its voucher (ISLEMTUR), for the
/// firm's own items, the others' or both (`ownItem` unset); `aDebit`: side
/// A debited and B credited, else the other way round.
struct PortfolioPostingState
{
    QString ISLEMTUR;
    std::optional<bool> ownItem;
    PortfolioSide a;
    PortfolioSide b;
    bool aDebit;
    bool notesOnly = false;
};

std::span<const PortfolioPostingState> portfolioPostingStates();
/// The state's row for an item of the firm (FIRCEK "E") or not; nullptr
/// for a state that posts nothing.
const PortfolioPostingState *portfolioPostingState(const QString &islemtur, bool ownItem, bool note);

/// The rules of the cheque and the note vouchers: two lines per movement
/// whose item exists. A voucher with a movement whose item is gone makes
/// no line and stays unposted, with a warning naming it.
void mhCekEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
              PostingLog &log);
void mhSenEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
              PostingLog &log);

} // namespace vexa::ledger
