/*
 * Runs a program to its end and gathers how it ended, from which failure() picks the most telling
 * message. runProgram reports through its result and blocks the calling thread meanwhile.
 */
#include "shell/backup/programrun.h"

#include <QProcess>

namespace vexa::shell {

QString ProgramResult::failure(const QString &program) const
{
    // The order matters: without a start there is no text or code to show, and after a crash the
    // exit code means nothing.
    if (!started)
        return QStringLiteral("%1 programı çalıştırılamadı").arg(program);
    const QString text = errors.trimmed();
    if (!text.isEmpty())
        return text;
    if (crashed)
        return QStringLiteral("%1 programı yarıda kesildi").arg(program);
    return QStringLiteral("%1 programı %2 koduyla sonlandı").arg(program).arg(exitCode);
}

ProgramResult runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
                         const QProcessEnvironment &environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Ends the program's standard input, so that one reading it to the end does not wait forever.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace vexa::shell
