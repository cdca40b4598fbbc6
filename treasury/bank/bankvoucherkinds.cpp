/*
 * Keeps the six bank voucher kinds in a fixed table and finds one by its code. The rows are put
 * together from the shared sides below: for "82" a new line starts as Outgoing, a credit amount
 * makes it Outgoing, and a debit amount is refused because that side is None.
 */
#include "treasury/bank/bankvoucherkinds.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const BankVoucherSide None{};
const BankVoucherSide Deposit{u"31"_s, u"B"_s, u"BCHS"_s};
const BankVoucherSide Withdrawal{u"32"_s, u"A"_s, u"ACHS"_s};
const BankVoucherSide Incoming{u"35"_s, u"B"_s, u"BCHS"_s};
const BankVoucherSide Outgoing{u"36"_s, u"A"_s, u"ACHS"_s};
const BankVoucherSide OpeningDebit{u"37"_s, u"B"_s, u"BCHS"_s};
const BankVoucherSide OpeningCredit{u"38"_s, u"A"_s, u"ACHS"_s};
const BankVoucherSide Charges{u"39"_s, u"A"_s, u"ACHS"_s};
const BankVoucherSide Income{u"40"_s, u"B"_s, u"BCHS"_s};

const std::array<BankVoucherKind, 6> &voucherKinds()
{
    static const std::array<BankVoucherKind, 6> table{{
        {u"80"_s, None, Deposit, Withdrawal, true},
        {u"81"_s, Incoming, Incoming, None},
        {u"82"_s, Outgoing, None, Outgoing},
        {u"83"_s, None, OpeningDebit, OpeningCredit},
        {u"84"_s, Charges, None, Charges},
        {u"85"_s, Income, Income, None},
    }};
    return table;
}

} // namespace

const BankVoucherKind *bankVoucherKind(const QString &code)
{
    const auto &all = voucherKinds();
    // Blanks around the code are ignored, so " 84 " finds the row of "84". The pointer returned
    // below leads into a function-local static and stays valid until the program ends.
    const auto it = std::find_if(all.begin(), all.end(), [&](const BankVoucherKind &k) { return k.code == code.trimmed(); });
    return it == all.end() ? nullptr : &*it;
}

} // namespace vexa::treasury
