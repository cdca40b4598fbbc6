/*
 * Keeps backup jobs as marked lines in the user's crontab and can also start a job at once. save
 * and remove read the whole table through readLines, change the lines that end with the job's
 * marker and write everything back with writeLines. Both find a job by comparing text, so marker
 * and line must go on building the mark in the same way.
 */
#include "shell/backup/backupschedule.h"

#include "core/text/textroutines.h"
#include "platform/usererror.h"
#include "shell/backup/programrun.h"
#include "shell/shellmessages.h"

#include <QProcess>

namespace vexa::shell {

namespace {

const QString Crontab = QStringLiteral("crontab");
const QString NoDisplay = QStringLiteral("QT_QPA_PLATFORM=offscreen");

/// One word for the shell that cron hands the line to.
QString quoted(const QString &value)
{
    // A line break inside a value would split the crontab line in two, so control characters are
    // refused rather than quoted.
    if (core::hasControlCharacter(value))
        throw platform::UserError(messages::WrongInformation);
    QString text = value;
    // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
    // quote is added and the word reopened: O'Neil becomes 'O'\''Neil'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

/// cron reads an unescaped "%" as a line break.
QString forCron(QString line)
{
    return line.replace(QLatin1Char('%'), QLatin1String("\\%"));
}

} // namespace

BackupSchedule::BackupSchedule(const QString &program)
    : m_program(program)
{
}

QString BackupSchedule::marker(const QString &server, const QString &database, const QString &name)
{
    // The "#" makes the mark a comment to the shell, so it does not reach the program as
    // arguments.
    return forCron(QLatin1String("# vexa-backup ") + quoted(server) + QLatin1Char(' ') + quoted(database)
                   + QLatin1Char(' ') + quoted(name));
}

QString BackupSchedule::line(const ScheduledBackup &job) const
{
    QStringList words{QString::number(job.minute), QString::number(job.hour), QStringLiteral("*"), QStringLiteral("*"),
                      QStringLiteral("*"), NoDisplay, quoted(m_program)};
    for (const QString &argument : job.batchArguments(true))
        words << quoted(argument);
    // The marker has already been through forCron and is appended outside this call; a second pass
    // would escape its "%" again, and the line would no longer end with the mark.
    return forCron(words.join(QLatin1Char(' '))) + QLatin1Char(' ') + marker(job.server, job.database, job.name);
}

void BackupSchedule::save(const ScheduledBackup &job) const
{
    const QString mark = marker(job.server, job.database, job.name);
    // Built before the crontab is read, so a value that cannot be quoted throws with nothing
    // changed.
    const QString entry = line(job);
    QStringList lines;
    bool placed = false;
    for (const QString &existing : readLines()) {
        // The first line with the mark is replaced where it stands and later duplicates are
        // dropped: A, job, B, job becomes A, new job, B.
        if (!existing.endsWith(mark))
            lines << existing;
        else if (!placed)
            lines << entry;
        placed = placed || existing.endsWith(mark);
    }
    if (!placed)
        lines << entry;
    writeLines(lines);
}

bool BackupSchedule::remove(const QString &server, const QString &database, const QString &name) const
{
    const QString mark = marker(server, database, name);
    QStringList lines = readLines();
    if (lines.removeIf([&mark](const QString &line) { return line.endsWith(mark); }) == 0)
        return false;
    writeLines(lines);
    return true;
}

bool BackupSchedule::start(const ScheduledBackup &job) const
{
    QProcess process;
    process.setProgram(m_program);
    // The arguments go to the program directly, with no shell or cron in between, so they are
    // neither quoted nor escaped.
    process.setArguments(job.batchArguments(false));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

QStringList BackupSchedule::readLines() const
{
    const ProgramResult result = runProgram(Crontab, {QStringLiteral("-l")});
    // The one failure that means an empty crontab.
    if (result.started && !result.crashed && result.exitCode == 1 && result.errors.contains(QLatin1String("no crontab for")))
        return {};
    if (!result.succeeded())
        throw platform::UserError(QStringLiteral("Zamanlanmış işler okunamadı: ") + result.failure(Crontab));
    QStringList lines = QString::fromLocal8Bit(result.output).split(QLatin1Char('\n'));
    // The output ends with a line break, which split turns into an empty last element; without
    // this loop, blank lines would pile up with each save.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void BackupSchedule::writeLines(const QStringList &lines) const
{
    // "crontab -" replaces the whole table, so lines must hold the user's other entries too. The
    // last line needs its line break, as crontab may reject a file without one.
    QString text = lines.join(QLatin1Char('\n'));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    const ProgramResult result = runProgram(Crontab, {QStringLiteral("-")}, text.toLocal8Bit());
    if (!result.succeeded())
        throw platform::UserError(QStringLiteral("Zamanlanmış iş yazılamadı: ") + result.failure(Crontab));
}

} // namespace vexa::shell
