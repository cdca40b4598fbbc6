#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vexa::shell {

/// How a program that the backups run ended.
struct ProgramResult
{
    /// False when the program could not be started at all.
    bool started = false;
    /// True when it ended by a signal (killed, crashed) rather than exiting.
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
    QString errors;

    bool succeeded() const { return started && !crashed && exitCode == 0; }
    /// Why it failed, for a message: the program's own error text, else how
    /// it ended.
    QString failure(const QString &program) const;
};

/// Runs `program` with `arguments` (no shell: each argument reaches it as
/// given) and waits for its end, without a time limit: a dump of a large
/// firm takes what it takes, and the peers it talks to have time-outs of
/// their own. `input` goes to its standard input; `environment` is the
/// whole environment it gets (empty: this program's).
ProgramResult runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                         const QProcessEnvironment &environment = {});

} // namespace vexa::shell
