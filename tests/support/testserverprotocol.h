#pragma once

// What the test launcher (testlauncher.cpp) and a test program serving its
// tests (testserver.cpp) say to each other, in plain C++ and POSIX: the
// launcher links neither Qt nor GoogleTest, so that it starts at once.
//
// A test program started with VEXA_TEST_SERVER in its environment sets
// itself up once and then listens on the abstract Unix socket that names.
// Each request is one datagram of a sequenced-packet socket carrying the
// launcher's standard input, output and error (SCM_RIGHTS) and its working
// folder, arguments and environment; the server forks a child that runs
// the test as the program would, and answers one int, the child's wait
// status, or NotServed when it runs no tests for this launcher.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vexa::testing::testserver {

/// The environment variable that makes a test program a server, holding the
/// socket's name.
inline constexpr const char *ServerVariable = "VEXA_TEST_SERVER";
/// The file descriptor a starting server closes once it listens (or fails).
inline constexpr int ReadyDescriptor = 3;
/// The answer of a server that will not run the test.
inline constexpr int NotServed = -1;
/// The largest request a server reads.
inline constexpr std::size_t MaxRequestBytes = 256 << 10;

struct Request
{
    std::string folder;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

/// Two counts, then every string with its terminating NUL.
inline std::string encode(const Request &request)
{
    std::string out;
    const auto count = [&out](std::uint32_t n) { out.append(reinterpret_cast<const char *>(&n), sizeof n); };
    count(std::uint32_t(request.arguments.size()));
    count(std::uint32_t(request.environment.size()));
    out.append(request.folder).push_back('\0');
    for (const std::string &s : request.arguments)
        out.append(s).push_back('\0');
    for (const std::string &s : request.environment)
        out.append(s).push_back('\0');
    return out;
}

inline bool decode(const char *data, std::size_t size, Request &request)
{
    std::uint32_t counts[2];
    if (size < sizeof counts)
        return false;
    std::memcpy(counts, data, sizeof counts);
    // Every string takes a byte at least.
    if (counts[0] > size || counts[1] > size)
        return false;
    std::size_t at = sizeof counts;
    const auto next = [&](std::string &s) {
        const void *end = at < size ? std::memchr(data + at, '\0', size - at) : nullptr;
        if (!end)
            return false;
        s.assign(data + at, static_cast<const char *>(end));
        at += s.size() + 1;
        return true;
    };
    if (!next(request.folder))
        return false;
    request.arguments.resize(counts[0]);
    for (std::string &s : request.arguments)
        if (!next(s))
            return false;
    request.environment.resize(counts[1]);
    for (std::string &s : request.environment)
        if (!next(s))
            return false;
    return at == size;
}

} // namespace vexa::testing::testserver
