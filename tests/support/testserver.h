#pragma once

#include <string>
#include <vector>

namespace vexa::testing {

/// The arguments of the tests this process runs. Started by the test
/// launcher as a server (tests/support/testserverprotocol.h), the process
/// returns only in the child it forks for each test, after taking over the
/// launcher's standard streams, folder and environment, and it returns
/// that launcher's arguments; the server itself ends when no test has come
/// for a while. Otherwise it returns its own arguments at once.
///
/// Called once the process is set up as every test expects (its Qt application
/// made): each child starts from that state, as a process of its own.
std::vector<std::string> serveTests(int argc, char **argv);

} // namespace vexa::testing
