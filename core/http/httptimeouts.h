#pragma once

#include <chrono>

namespace vexa::core {

/// How long an HTTP exchange may take: to connect (name look-up, TCP and TLS
/// handshakes), and in all.
struct HttpTimeouts
{
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{60000};
};

} // namespace vexa::core
