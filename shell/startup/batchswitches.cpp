/*
 * Maps a command-line switch to the job it starts. Names are put in capitals both when a job is
 * added and when the first argument is looked up, so "/backup" finds "/BACKUP"; jobArguments
 * prepares the remaining ones.
 */
#include "shell/startup/batchswitches.h"

#include <cstdio>

namespace vexa::shell {

BatchSwitches::BatchSwitches()
{
    for (const char *name : {"/BACKUP", "/UYARI", "/IDEASOFTSB", "/IDEASOFTSK", "/IDEASOFTSI"}) {
        const QString switchName = QLatin1String(name);
        add(switchName, [switchName](core::Session &, const QStringList &) {
            std::fprintf(stderr, "%s: Bu toplu iş henüz kullanılamıyor\n", qUtf8Printable(switchName));
            return NotYetAvailableExitCode;
        });
    }
}

void BatchSwitches::add(const QString &switchName, Job job)
{
    m_jobs.insert(switchName.toUpper(), std::move(job));
}

const BatchSwitches::Job *BatchSwitches::select(const QStringList &arguments) const
{
    if (arguments.isEmpty())
        return nullptr;
    const auto it = m_jobs.constFind(arguments.first().toUpper());
    // The pointer leads into m_jobs, so it must not be kept across a later add().
    return it == m_jobs.cend() ? nullptr : &it.value();
}

QStringList BatchSwitches::jobArguments(const QStringList &arguments)
{
    QStringList values;
    // Only one leading slash goes: "/X" becomes "X", "//X" becomes "/X". The switch itself is left
    // out.
    for (const QString &argument : arguments.mid(1))
        values << (argument.startsWith(QLatin1Char('/')) ? argument.mid(1) : argument);
    return values;
}

} // namespace vexa::shell
