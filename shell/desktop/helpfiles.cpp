/*
 * Locates the help folder and lists the PDF documents in it for the help-file window.
 */
#include "shell/desktop/helpfiles.h"

#include "core/session/session.h"
#include "shell/shellparameters.h"

#include <QDir>

namespace vexa::shell {

QString yardimPath(core::Session &session)
{
    const QString folder = parameters::HelpFolder.read(session);
    return folder.isEmpty() ? QDir(session.ExeYolu).filePath(QStringLiteral("yardim")) : folder;
}

QStringList YardimAllFiles(const QString &folder)
{
    // QDir takes an empty path for the current directory, whose PDFs would be listed instead.
    if (folder.isEmpty())
        return {};
    // Name filters ignore the letter case unless asked otherwise.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace vexa::shell
