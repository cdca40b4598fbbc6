#pragma once

#include <QString>

namespace vexa::accounts {

struct AccountMovement;

/// Whether two movements would store the same row, MHFISNO aside.
bool sameContent(const AccountMovement &a, const AccountMovement &b);
/// Why the movement's TUTAR or TUTARTL may not be stored (core::StoredNumber::Amount);
/// empty when both may.
QString amountRefusal(const AccountMovement &m);

} // namespace vexa::accounts
