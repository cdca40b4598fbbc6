#pragma once

#include <QDir>
#include <QWidget>

namespace vexa::testing {

/// With VEXA_SCREENSHOT_DIR set, saves what `window` shows there as `name`.png,
/// so that a run on a real display leaves pictures of the windows the tests
/// drove; without it, nothing.
inline void saveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VEXA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace vexa::testing
