#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::orders::requests {

/// The columns the single-request editor shows but never writes: the
/// approval belongs to the request list, the met quantity to the documents.
inline constexpr const char *ReadOnlyRequestColumns[] = {"TALEPONAY", "ONAYLAYAN", "ONAYTARIH", "KARSILANAN"};

/// The single-request editor's save checks (dSetBeforePost), in order: a
/// transfer request names both depots; an empty KAPALI becomes "H"; met and
/// cancelled may not pass the quantity; the project exists; the depots exist
/// and are the user's; something met but not all makes it "K". The first
/// that fails tells its message and aborts.
void checkSingleRequest(core::Session &session, platform::Dataset &record);

} // namespace vexa::orders::requests
