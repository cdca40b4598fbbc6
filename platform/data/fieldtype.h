#pragma once

namespace vexa::platform {

/// The kinds of value a dataset field holds. `Text` carries a size (0: no
/// limit); `Memo` is long text without one; `Blob` holds bytes.
enum class FieldType { Text, Memo, Float, Integer, DateTime, Boolean, Blob };

} // namespace vexa::platform
