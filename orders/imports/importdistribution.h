#pragma once

#include <QString>

namespace vexa::core {
class Session;
struct Formats;
} // namespace vexa::core

namespace vexa::orders {

/// What an import file's order amount and expenses give as its expense
/// coefficient (MKATSAYI): 1 + the expenses ÷ the order amount in the local
/// currency, in the local currency's decimals (CarDec, by Yuvarla). The
/// amount is `ithsiptutar` in the local currency or at a rate of 0 or less,
/// else times `dovkur`. 0 unless both the expenses and the amount are above 0.
double expenseCoefficient(double expenses, double ithsiptutar, const QString &dovkod, double dovkur,
                          const core::Formats &formats);

/// "Masraf Dağıtımı Uygula" (`Masraf1Click`) without the window: spreads
/// the file's expenses (Σ ITHMS.TUTARTL) over its sharing lines
/// (sharingLines) by their net amounts, each share rounded to 2 decimals
/// (the shares are not adjusted to add up), closes the invoices of those
/// lines that were open, naming the file as the one that closed them
/// (STKFIS.ITHKAPATAN), and writes the file's coefficient. One transaction
/// under the file's record lock: a lock held elsewhere is told and ends in
/// Abort; lines whose net amounts sum to 0 (or no lines) are refused with
/// messages::NoNetAmount before anything is written; a failure part-way
/// leaves every share, invoice and coefficient as it was.
void applyExpenseDistribution(core::Session &session, const QString &ithkodu);

/// "Masraf Dağıtımı  İptal" (`MasrafDatmptal1Click`) without the window:
/// the sharing lines' shares back to 0, the invoices this file's
/// distribution closed reopened (one that still carries another file's
/// shares stays closed, now in that file's name), the coefficient 0. One
/// transaction under the file's record lock.
void cancelExpenseDistribution(core::Session &session, const QString &ithkodu);

} // namespace vexa::orders
