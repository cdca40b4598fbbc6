#pragma once

namespace vexa::testing {

/// What a test process sets before Qt starts; a child of the test server
/// sets it again over the environment its launcher gave it.
void setUpTestEnvironment();

/// Runs the tests this process is asked for, once its Qt application is
/// made: served one by one through the test launcher's server
/// (tests/support/testserver.h), or at once when started by itself. Every
/// test program's main calls it, whichever application it makes.
int runTests(int argc, char **argv);

} // namespace vexa::testing
