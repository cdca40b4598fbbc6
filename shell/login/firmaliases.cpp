/*
 * Interprets and rewrites the firm lines in memory; reading and saving the file is left to the
 * caller, through the constructor and lines(). The list keeps raw text and parses a line only when
 * it is looked at, so lines that are not chosen stay exactly as they were read.
 */
#include "shell/login/firmaliases.h"

#include "platform/db/turkishtext.h"

namespace vexa::shell {

namespace {

const QLatin1Char Separator(';');

struct Kind
{
    QLatin1StringView name;
    platform::Backend backend;
};
// These names are both written and recognised, so changing one turns existing lines that use it
// into lines of an unknown kind.
const Kind Kinds[] = {
    {QLatin1StringView("postgres"), platform::Backend::Postgres},
    {QLatin1StringView("sqlite"), platform::Backend::Sqlite},
};

const Kind *kindNamed(const QString &text)
{
    for (const Kind &kind : Kinds)
        if (text.trimmed().compare(kind.name, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

// Removes a single mark: "**A" becomes "*A".
QString withoutMark(const QString &alias)
{
    return alias.startsWith(QLatin1Char('*')) ? alias.mid(1) : alias;
}

} // namespace

QString FirmAlias::kindField(platform::Backend backend)
{
    for (const Kind &kind : Kinds)
        if (kind.backend == backend)
            return kind.name.toString();
    return QString();
}

std::optional<FirmAlias> FirmAlias::parse(const QString &line)
{
    if (!line.contains(Separator))
        return std::nullopt;
    // A line with a separator always splits into at least two fields, so the first two can be
    // indexed; a missing server reads as empty.
    const QStringList fields = line.split(Separator);
    FirmAlias alias{fields[0], fields[1], fields.value(2), std::nullopt};
    // Everything after the third separator is kept: "A;db;srv;sqlite;x" gets the kind "sqlite;x",
    // which names no backend but is written back unchanged.
    if (fields.size() > 3)
        alias.kind = fields.mid(3).join(Separator);
    return alias;
}

QString FirmAlias::line() const
{
    // Two separators are always written, so "A;db" comes back as "A;db;".
    QString text = alias + Separator + database + Separator + server;
    if (kind)
        text += Separator + *kind;
    return text;
}

QString FirmAlias::name() const
{
    return withoutMark(alias);
}

std::optional<platform::Backend> FirmAlias::backend() const
{
    const Kind *named = kind ? kindNamed(*kind) : nullptr;
    return named ? std::optional(named->backend) : std::nullopt;
}

bool FirmAlias::hasUnknownKind() const
{
    // A blank fourth field counts as no kind, not as an unknown one.
    return kind && !kind->trimmed().isEmpty() && !kindNamed(*kind);
}

bool FirmAlias::isComplete(platform::Backend installationBackend) const
{
    if (database.trimmed().isEmpty())
        return false;
    // An unknown kind also falls back to the installation's here; hasUnknownKind() tells the two
    // cases apart.
    return backend().value_or(installationBackend) == platform::Backend::Sqlite || !server.trimmed().isEmpty();
}

FirmAliasList::FirmAliasList(QStringList lines)
    : m_lines(std::move(lines))
{
    m_lines.removeIf(isBlank);
}

QStringList FirmAliasList::visibleAliases() const
{
    QStringList aliases;
    for (const QString &line : m_lines) {
        const std::optional<FirmAlias> alias = FirmAlias::parse(line);
        if (alias && !alias->isHidden() && !alias->name().isEmpty())
            aliases << alias->alias;
    }
    return aliases;
}

std::optional<FirmAlias> FirmAliasList::choose(const QString &typed)
{
    const QString name = withoutMark(typed);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        std::optional<FirmAlias> alias = FirmAlias::parse(m_lines[i]);
        // Nameless lines are skipped, so empty input chooses nothing.
        if (!alias || alias->name().isEmpty() || platform::turkish::compare(alias->name(), name) != 0)
            continue;
        // The typed form decides visibility too: "*Demo" hides the firm from the list, "demo"
        // shows it again.
        alias->alias = typed;
        m_lines.removeAt(i);
        m_lines.prepend(alias->line());
        return alias;
    }
    return std::nullopt;
}

void FirmAliasList::addFirst(const FirmAlias &alias)
{
    // Duplicates are not checked; choose() takes the first match, so the new line wins over an
    // older one of the same name.
    m_lines.prepend(alias.line());
}

} // namespace vexa::shell
