#pragma once

// Nothing of Qt: each program's generated file includes this alone.
class QString;
class QStringView;

namespace vexa::testing {

/// One path (or `|`-separated list) the build tells a test program.
struct TestPath
{
    const char *name;
    const char *value;
};

/// This program's paths, ended by a null name: its own test folder
/// (`testSourceDir`), the checkout (`sourceRoot`) and what its CMakeLists
/// names with `vexa_test_paths` (tests/CMakeLists.txt): golden folders,
/// worker programs. They stand in a file the build generates for each
/// program and compiles alone, not on the test files' command lines, so
/// that no test file's compile names an absolute path and another clone
/// takes the test objects from the compiler cache.
extern const TestPath TestPaths[];

/// The path of that name, or with `below` the one under it; a name the
/// program was not told ends the test run at once, naming it.
QString testPath(const char *name);
QString testPath(const char *name, QStringView below);

} // namespace vexa::testing
