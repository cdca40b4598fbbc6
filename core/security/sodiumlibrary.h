#pragma once

namespace vexa::core {

/// Initialises libsodium once per process before its first use; throws
/// UserError when the library cannot start (no source of randomness).
void ensureSodium();

} // namespace vexa::core
