/*
 * Reads the lines of a count file and writes a terminal's lines to a fixed name in the work
 * folder, both through shell::TextLines.
 */
#include "stock/counts/countrecordfile.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "shell/login/textlines.h"
#include "stock/counts/countimportmessages.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::stock {

QStringList recordFileLines(core::Session &session, const QString &path)
{
    // isFile is false for a folder as well as for a missing path.
    if (!QFileInfo(path).isFile())
        core::refuse(session, countimport::FileMissing);
    return shell::TextLines::readFile(path).lines;
}

QString saveTerminalRecords(core::Session &session, const QStringList &lines)
{
    const QString path = QDir(session.GenelYol).filePath(countimport::TerminalFile);
    shell::TextLines file;
    file.lines = lines;
    file.writeFile(path);
    return path;
}

} // namespace vexa::stock
