#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// What a user's board remembers between sessions: the screen set last
/// open and the sort column, one line "set;column" (a line without ";" is a
/// set alone) in code page 1254, and the board's further lines after it
/// (its filters), each trimmed.
struct BoardLayout
{
    QString screenSet;
    QString sortColumn;
    QStringList lines;
};

/// The user's layout file of a board: the system folder, the user code and
/// `fileName`; empty when the user code could name another folder.
QString boardLayoutPath(const core::Session &session, const QString &fileName);
/// The layout in the file; none when it is missing, unreadable or empty.
std::optional<BoardLayout> readBoardLayout(const QString &path);
/// Replaces the file by the layout's lines; false when it could not be
/// written.
bool writeBoardLayout(const QString &path, const BoardLayout &layout);

} // namespace vexa::framework
