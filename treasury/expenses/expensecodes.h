#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::treasury {

// The rules of the expense-code card (KASAMASRAF). The codes form a tree
// through USTMASKOD whose every chain ends at a code without a parent.

/// The save: a code that is its own parent, or whose parent's chain comes
/// back to it (the parent is one of its own sub-codes), is refused, told,
/// with the silent platform::Abort; otherwise the transfer mark is cleared.
void checkExpenseCodeSave(core::Session &session, platform::Dataset &code);

/// The event log row of a deleted code.
void logExpenseCodeDelete(core::Session &session, const platform::Dataset &code);

} // namespace vexa::treasury
