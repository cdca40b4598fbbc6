#pragma once

#include <QString>

namespace vexa::printing {

/// A number as a design prints it: "." between thousands, "," before
/// `decimals` decimals (none below 1), rounded half away from zero; the
/// same on every machine, never the process locale.
QString designNumber(double value, int decimals);

/// A number as plain text, "," before the decimals it has and no grouping:
/// 10 gives "10", 7.5 gives "7,5".
QString plainNumber(double value);

/// A constant written in a design ("1,18", "-2", "1.000,5"). Throws
/// UserError naming `item` when it is no number.
double designConstant(const QString &text, const QString &item);

/// A whole-number argument of a design function. Throws UserError naming
/// `item` when it is not one.
int wholeArgument(const QString &text, const QString &item);

} // namespace vexa::printing
