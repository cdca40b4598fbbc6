#include "tests/support/leftwindows.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace vexa::testing {

namespace {

/// The class of `window` as its code names it (most windows have no
/// meta-object of their own).
std::string className(const QWidget &window)
{
    const char *mangled = typeid(window).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                            &std::free);
    return status == 0 && name ? name.get() : mangled;
}

} // namespace

const LeftWindows &LeftWindows::install()
{
    auto *check = new LeftWindows;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    return *check;
}

void LeftWindows::OnTestStart(const ::testing::TestInfo &)
{
    m_before.clear();
    for (QWidget *window : QApplication::topLevelWidgets())
        m_before << window;
}

void LeftWindows::OnTestEnd(const ::testing::TestInfo &test)
{
    // The fixture is gone by now: what is left is no longer anybody's. A
    // window of another one (a dialog of a form) goes with its owner.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() || m_before.contains(window))
            continue;
        m_anyLeft = true;
        std::fprintf(stderr, "%s.%s left the window \"%s\" (%s%s) behind: delete it before the test ends\n",
                     test.test_suite_name(), test.name(), qPrintable(window->objectName()),
                     className(*window).c_str(), window->isVisible() ? ", shown" : "");
    }
}

} // namespace vexa::testing
