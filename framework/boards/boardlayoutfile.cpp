/*
 * Keeps a user's board layout in a small text file, where an empty path from boardLayoutPath makes
 * both reading and writing fail quietly, so its result can be passed straight on.
 */
#include "framework/boards/boardlayoutfile.h"

#include "core/session/session.h"
#include "framework/filter/cp1254.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vexa::framework {

QString boardLayoutPath(const core::Session &session, const QString &fileName)
{
    const QString user = session.KullaniciKodu.trimmed();
    if (user.contains(u'/') || user.contains(u'\\') || user.contains(u".."_s) || session.SistemYolu.isEmpty())
        return QString();
    return QDir(session.SistemYolu).filePath(user + fileName);
}

std::optional<BoardLayout> readBoardLayout(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = fromCp1254(file.readAll()).split(u'\n');
    for (QString &line : lines)
        while (!line.isEmpty() && line.back() == u'\r')
            line.chop(1);
    // Splitting gives at least one piece even for an empty file, so there is a first line to take.
    const QString line = lines.takeFirst();
    if (line.trimmed().isEmpty())
        return std::nullopt;
    for (QString &further : lines)
        further = further.trimmed();
    // Blank lines at the end go, while those in between stay and keep the later lines in their
    // places.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // The first semicolon divides the line: "A;B;C" gives the set A and the column "B;C".
    const qsizetype separator = line.indexOf(u';');
    if (separator < 0)
        return BoardLayout{line, QString(), lines};
    return BoardLayout{line.left(separator), line.mid(separator + 1), lines};
}

bool writeBoardLayout(const QString &path, const BoardLayout &layout)
{
    if (path.isEmpty())
        return false;
    // QSaveFile replaces the old file on commit, so a failed write leaves the former layout
    // standing.
    QSaveFile file(path);
    QString text = layout.screenSet + u';' + layout.sortColumn + u"\r\n"_s;
    for (const QString &line : layout.lines)
        text += line + u"\r\n"_s;
    return file.open(QIODevice::WriteOnly) && file.write(toCp1254(text)) >= 0 && file.commit();
}

} // namespace vexa::framework
