#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {

/// Whether a routine tells the user how it went.
enum class Reporting { Messages, Silent };

/// Runs `program` with `arguments` and waits for it to end, the interface
/// staying responsive. No shell is involved: every argument reaches the
/// program as one argument, exactly as given. The child shares the
/// program's standard input, output and error and opens no window.
///
/// Returns the exit code. None when the program could not be started, when
/// it crashed, or when the application began to quit while waiting (the child
/// is then killed). With `Reporting::Messages` a missing result warns
/// "İşlem gerçekleştirilemedi", an exit code (whatever it is) "İşlem tamam".
std::optional<int> KomutCalistirBekle(const QString &program, const QStringList &arguments, Reporting reporting);

/// Waits `seconds`, processing the interface's events meanwhile; the pending
/// events are processed at least once, so 0 or less returns after one pass.
/// Returns early when the application quits.
void Bekle(int seconds);

} // namespace vexa::core
