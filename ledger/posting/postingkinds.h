#pragma once

#include <QString>
#include <span>

namespace vexa::ledger {

/// The posting rule of a record kind.
enum class PostingRule { AccountMovements, AccountTransfers, BankMovements, Cheques, Notes, CardSlips, Invoices };

/// A record kind of the posting batch (its opener's nIslem) as data: the
/// caption beside "Entegrasyona Girecek İşlem", the list layout, the rule,
/// the source letter of its vouchers (MHFISM.KAYNAK) and the table its
/// records are stamped in.
struct PostingKind
{
    int nIslem;
    QString menuCode;
    QString caption;
    QString layout;
    PostingRule rule;
    QString kaynak;
    QString table;
    QString keyColumn;
};

/// The kinds in their menu order.
std::span<const PostingKind> postingKinds();
/// The kind of `nIslem`; nullptr for none.
const PostingKind *postingKind(int nIslem);
/// Whether the batch knows the kind (a menu's nIslem may name none).
bool postingKindListed(int nIslem);

} // namespace vexa::ledger
