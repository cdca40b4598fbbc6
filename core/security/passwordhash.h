#pragma once

#include <QString>

namespace vexa::core {

/// How much work a password hash costs. Interactive is the one for stored
/// user passwords; Minimum only keeps tests fast.
enum class HashCost { Interactive, Minimum };

/// A salted hash of a user's password (Argon2id through libsodium), stored in
/// place of the password itself; the text carries its salt and cost.
QString hashPassword(const QString &password, HashCost cost = HashCost::Interactive);
/// True when `password` is the one `storedHash` was made from.
bool verifyPassword(const QString &storedHash, const QString &password);

} // namespace vexa::core
