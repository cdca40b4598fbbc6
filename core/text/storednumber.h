#pragma once

#include <QString>

namespace vexa::core {

/// What a number written into an F column stands for, and so the range it
/// must lie in. Every writer of amounts, quantities and rates checks its
/// values with checkStoredNumber() where it writes its rows, so that no
/// table ever holds an infinity, a NaN or a value no sum or conversion can
/// carry.
enum class StoredNumber {
    /// An amount of money: at most AmountLimit either side of 0.
    Amount,
    /// A quantity of goods or work: the same range as an amount.
    Quantity,
    /// An exchange rate in local-currency units for one unit: 0 to RateLimit.
    Rate,
};

/// The largest amount or quantity a table takes, ten trillion. A double
/// still tells a thousandth apart there (its spacing is 1/512), so every
/// amount rounded to cents keeps its cents; from 2^46 (about 7×10^13) on,
/// neighbouring cents share one double.
constexpr double AmountLimit = 1e13;
/// The largest exchange rate a table takes, a billion local-currency units
/// for one unit of a currency: far above any currency or metal a firm keeps
/// rates for, and low enough that an amount times a rate stays finite.
constexpr double RateLimit = 1e9;

/// Whether `value` may be stored as a number of `kind`.
bool isStorable(StoredNumber kind, double value);

/// Why `value` may not be stored in `field` as a number of `kind`: "TUTAR
/// alanının değeri geçersiz: inf (-10.000.000.000.000 ile
/// 10.000.000.000.000 arasında olmalı)"; empty when it may.
QString storedNumberRefusal(StoredNumber kind, const QString &field, double value);

/// Throws platform::UserError with storedNumberRefusal()'s text unless
/// `value` may be stored in `field`. Shows nothing, so it serves inside a
/// transaction.
void checkStoredNumber(StoredNumber kind, const QString &field, double value);

} // namespace vexa::core
