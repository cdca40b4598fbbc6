/*
 * Looks a name up by scanning TestPaths in order, so the first exact match wins.
 */
#include "tests/support/testpaths.h"

#include <QString>
#include <QStringView>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexa::testing {

QString testPath(const char *name)
{
    return testPath(name, {});
}

QString testPath(const char *name, QStringView below)
{
    for (const TestPath *path = TestPaths; path->name; ++path) {
        if (std::strcmp(path->name, name) != 0)
            continue;
        const QString value = QString::fromUtf8(path->value);
        // With value "/src", `below` "a.txt" gives "/src/a.txt"; an empty `below` gives "/src"
        // without a trailing slash.
        return below.isEmpty() ? value : value + u'/' + below;
    }
    std::fprintf(stderr, "no test path \"%s\" was given to this program (vexa_test_paths)\n", name);
    std::abort();
}

} // namespace vexa::testing
