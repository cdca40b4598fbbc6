#pragma once

#include <functional>

namespace vexa::framework {
class RecordEditor;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The deletion's checks of a stored slip or waybill, run under its record
/// lock: taken unless the header is edited (refused: the silent Abort), and
/// released again when `check` refuses, unless it was held before.
void checkUnderLock(framework::RecordEditor &editor, const platform::Dataset &header, const std::function<void()> &check);

/// The deletion runs `remove` (what the document's saves wrote) before the
/// base deletes the document's lines.
void removeBeforeLines(framework::RecordEditor &editor, std::function<void()> remove);

} // namespace vexa::invoicing
