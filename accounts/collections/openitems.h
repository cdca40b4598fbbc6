#pragma once

#include <QDate>
#include <QDateTime>

namespace vexa::accounts {

/// An account's balance on one side laid over its movements of that side,
/// as the collection lists attribute it: movements are taken to be settled
/// oldest first, so the balance L is made of the newest ones, the oldest of
/// them perhaps only in part. The movements come newest first (a later
/// HTARIH, on one day the greater CREFNO, first); S is the sum of those
/// taken before, the later ones. The open part of a movement of amount T is
/// min(L, T) while S is 0 (or below), min(L - S, T) while S is below L, and
/// 0 once S reaches L, so the open parts add up to L when the movements
/// cover it. Every amount is rounded to the account decimals (Yuvarla)
/// before it is compared, and every result after, so that a binary residue
/// never leaves a 0,00 item open.
class OpenItems
{
public:
    OpenItems(double balance, int decimals);

    /// Takes the next movement, newer ones first, and gives its open part
    /// (0 for a movement that is settled, and for a negative one).
    double take(double amount);
    /// Whether the movements taken cover the balance: no older one is open.
    bool covered() const { return m_later >= m_balance; }
    /// L, rounded.
    double balance() const { return m_balance; }

private:
    int m_decimals;
    double m_balance;
    double m_later = 0;
};

/// Whether a movement's CVADE is set: a date after day 0 of the date system.
bool hasDueDate(const QDateTime &cvade);
/// A movement's due date: its CVADE when that is set, else its HTARIH.
QDateTime dueDate(const QDateTime &cvade, const QDateTime &htarih);
/// GUN: the days from the report date to the due date, negative once the
/// due date has passed.
int dueDays(const QDate &reportDate, const QDateTime &due);
/// TOPVADETUT: GUN times the open part, rounded to the decimals.
double weightedAmount(int days, double open, int decimals);
/// D, the amount-weighted days of open items: their TOPVADETUT sum V over
/// their open sum T, truncated towards zero, when T is above 0; else V.
int weightedDays(double weighted, double open);

} // namespace vexa::accounts
