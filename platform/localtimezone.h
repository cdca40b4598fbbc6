#pragma once

namespace vexa::platform {

/// Has the C library read the local time zone once. Without `TZ` it looks
/// at /etc/localtime again on every conversion of a local time, which a
/// date made a date-time is: a save of thousands of dated lines spent a
/// sixth of its time in those looks. `TZ` is set to that same file when it
/// is unset; a zone already chosen is kept. Call once at start-up.
void readLocalTimeZoneOnce();

} // namespace vexa::platform
