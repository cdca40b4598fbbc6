/*
 * A strict less-than over two voucher lines that compares one key after another and goes on only
 * when the last one ties, so a full tie answers false both ways.
 */
#include "ledger/vouchers/lineorder.h"

namespace vexa::ledger {

bool lineBefore(parameters::VoucherLineOrder order, const VoucherLine &a, const VoucherLine &b)
{
    using Order = parameters::VoucherLineOrder;
    if (order == Order::Entry)
        return false;
    const auto textLess = [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) < 0; };
    if (a.BA != b.BA)
        return a.BA < b.BA;
    if (a.HESAPKODU.compare(b.HESAPKODU, Qt::CaseInsensitive) != 0)
        return textLess(a.HESAPKODU, b.HESAPKODU);
    if (order == Order::AccountAmountText) {
        // Of two debits on one account, BORCTL 100 goes before 250 whatever their texts say.
        if (a.BORCTL != b.BORCTL)
            return a.BORCTL < b.BORCTL;
        if (a.ALACAKTL != b.ALACAKTL)
            return a.ALACAKTL < b.ALACAKTL;
        return textLess(a.ACIKLAMA, b.ACIKLAMA);
    }
    if (order == Order::AccountTextAmount) {
        if (a.ACIKLAMA.compare(b.ACIKLAMA, Qt::CaseInsensitive) != 0)
            return textLess(a.ACIKLAMA, b.ACIKLAMA);
        if (a.BORCTL != b.BORCTL)
            return a.BORCTL < b.BORCTL;
        return a.ALACAKTL < b.ALACAKTL;
    }
    // Side and account are the only keys here.
    return false;
}

} // namespace vexa::ledger
