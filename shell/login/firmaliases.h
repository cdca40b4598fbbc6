#pragma once

#include "platform/db/backend.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::shell {

/// One line of firma.txt: "alias;database;server", and optionally ";" and
/// the database server's kind, "postgres" or "sqlite" (without it the
/// installation's kind). For SQLite the database is the firm's file and
/// the server may stay blank. A leading "*" hides the alias from the list.
struct FirmAlias
{
    QString alias;
    QString database;
    QString server;
    /// The fourth field as written, when the line has one.
    std::optional<QString> kind;

    /// The fourth field that names `backend`.
    static QString kindField(platform::Backend backend);
    /// The line's fields; none for a line without ";", which names no firm.
    static std::optional<FirmAlias> parse(const QString &line);
    QString line() const;

    /// The alias without its "*".
    QString name() const;
    bool isHidden() const { return alias.startsWith(QLatin1Char('*')); }
    /// The server kind the fourth field names: none without one, or when
    /// it names no kind this program knows (see hasUnknownKind).
    std::optional<platform::Backend> backend() const;
    bool hasUnknownKind() const;
    /// Enough to connect: a database, and a server unless it is an SQLite
    /// firm (`installationBackend` stands in for a missing kind).
    bool isComplete(platform::Backend installationBackend) const;
};

/// The lines of firma.txt and their rules: the aliases offered in the list
/// (not hidden, in the file's order), the choice of an alias typed in any
/// letter case (with or without its "*"), which moves its line to the top
/// in the form typed, and a new alias at the top. Blank lines are dropped;
/// a line without ";" stays but is never chosen.
class FirmAliasList
{
public:
    explicit FirmAliasList(QStringList lines = {});

    const QStringList &lines() const { return m_lines; }
    QStringList visibleAliases() const;
    /// The line whose alias is `typed` (ignoring case and a leading "*"),
    /// moved to the top and rewritten with the alias as typed; none when no
    /// line names it.
    std::optional<FirmAlias> choose(const QString &typed);
    void addFirst(const FirmAlias &alias);

private:
    QStringList m_lines;
};

} // namespace vexa::shell
