/*
 * Adds a document's own checks and clean-up to the deletion run by its record editor.
 */
#include "invoicing/slipform/tools/deletionhooks.h"

#include "framework/forms/recordeditor.h"
#include "platform/abort.h"

namespace vexa::invoicing {

void checkUnderLock(framework::RecordEditor &editor, const std::function<void()> &check)
{
    if (!editor.checkLocked(check))
        throw platform::Abort();
}

void removeBeforeLines(framework::RecordEditor &editor, std::function<void()> remove)
{
    // The old hook is captured before it is replaced. If `remove` throws, it does not run.
    editor.beforeRemove = [remove = std::move(remove), lines = editor.beforeRemove] {
        remove();
        if (lines)
            lines();
    };
}

} // namespace vexa::invoicing
