#pragma once

namespace vexa::accounts {

/// "Min.Tutar TL" of the collection lists: the amount typed, made its
/// absolute value, and 0.01 when that is 0. An account lists by its
/// balance rounded to the account decimals, at least the amount or above
/// it as the list's rule says. The statement narrows by a bound a little
/// below the amount, so that no balance whose rounding reaches it is left
/// out on the server; the rounded comparison then decides.
class MinimumBalance
{
public:
    enum class Rule { AtLeast, Above };

    MinimumBalance(double typed, Rule rule, int decimals);

    /// The amount of what was typed, as the window then shows it.
    static double amountOf(double typed);

    double amount() const { return m_amount; }
    /// What the statement binds as MINVALUE: the amount less a little more
    /// than half a unit of the decimals (Yuvarla takes a value within a
    /// hundredth of a unit of a half for the half).
    double serverBound() const;
    /// Whether a balance lists, once rounded.
    bool admits(double balance) const;

private:
    double m_amount;
    Rule m_rule;
    int m_decimals;
};

} // namespace vexa::accounts
