/*
 * Registers the object with QDesktopServices for the file scheme, which calls the slot by its
 * name, and unregisters it on destruction.
 */
#include "tests/support/fileopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace vexa::testing {

FileOpener::FileOpener()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

FileOpener::~FileOpener()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void FileOpener::open(const QUrl &url)
{
    opened.append(url.toLocalFile());
}

} // namespace vexa::testing
