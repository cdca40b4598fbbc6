#pragma once

namespace vexa::platform {

/// Keeps up to 64 MiB of freed heap for the next use instead of handing it
/// back to the system at once. Lists of a hundred thousand rows are opened
/// and closed again and again; memory handed back is faulted in anew at the
/// next open, which cost more than reading the rows. Call once at start-up.
void keepFreedHeap();

} // namespace vexa::platform
