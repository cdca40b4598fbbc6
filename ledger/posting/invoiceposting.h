#pragma once

#include <QList>
#include <QString>
#include <span>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

class PostingList;
class PostingLog;
class VoucherAssembly;

/// How an invoice kind posts (STKFIS.FISTURU, an import purchase by its
/// FISTURU2 "T"): the side of its account line and the link modules of its
/// stock lines, its VAT lines by the line's rate, and by the withheld rate.
struct InvoicePostingKind
{
    QString FISTURU;
    bool import;
    bool purchase;
    QString stockModule;
    QString vatModule;
    QString withheldVatModule;
};

/// The kinds in the order they are looked up.
std::span<const InvoicePostingKind> invoicePostingKinds();
/// The kind of an invoice; nullptr for a kind that posts nothing.
const InvoicePostingKind *invoicePostingKind(const QString &fisturu, const QString &fisturu2);

/// The posting rule of the purchase, sales and expense invoices (mhFatEnt):
/// for each of `rows` of `list`, the account line of the grand total, a
/// stock and a VAT line per invoice line, the VAT adjustment and the extra
/// amounts, all under one line counter of the run.
void mhFatEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
              PostingLog &log);

} // namespace vexa::ledger
