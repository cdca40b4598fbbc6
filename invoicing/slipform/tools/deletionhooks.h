#pragma once

#include <functional>

namespace vexa::framework {
class RecordEditor;
}

namespace vexa::invoicing {

/// The deletion's checks of a stored slip or waybill under its record lock
/// (`RecordEditor::checkLocked`); a lock refused is the silent Abort.
void checkUnderLock(framework::RecordEditor &editor, const std::function<void()> &check);

/// The deletion runs `remove` (what the document's saves wrote) before the
/// base deletes the document's lines.
void removeBeforeLines(framework::RecordEditor &editor, std::function<void()> remove);

} // namespace vexa::invoicing
