#include "invoicing/slipform/tools/deletionhooks.h"

#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"

namespace vexa::invoicing {

void checkUnderLock(framework::RecordEditor &editor, const platform::Dataset &header, const std::function<void()> &check)
{
    const bool held = editor.holdsLock();
    if (!header.isEditing() && !editor.lock())
        throw platform::Abort();
    try {
        check();
    } catch (...) {
        if (!held)
            editor.unlock();
        throw;
    }
}

void removeBeforeLines(framework::RecordEditor &editor, std::function<void()> remove)
{
    editor.beforeRemove = [remove = std::move(remove), lines = editor.beforeRemove] {
        remove();
        if (lines)
            lines();
    };
}

} // namespace vexa::invoicing
