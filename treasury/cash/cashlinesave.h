#pragma once

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::treasury {

// The rules of a cash line entered by hand (the cash movement window) and
// of the defaults the cash windows share. Each refusal tells its message
// and throws the silent platform::Abort.

/// The user's first cash desk: the administrator's first KASAM code, anyone
/// else's first KULLANHK code; empty when he holds none.
QString firstCashDesk(core::Session &session);
/// With YETKIKODUOTM "E", the user's first authorisation code of KULLANH;
/// empty otherwise.
QString defaultRightCode(core::Session &session);

/// The direction a movement code of the cash windows ("01"–"08") gives a
/// line; empty for any other code, which keeps the line's own.
QString cashDirection(const QString &movementCode);

/// A new line: key from "KREFNO", the local currency, the working date, own
/// source "K", movement "02", cash "N", amounts 0, the user's desk and
/// authorisation code.
void newCashLine(core::Session &session, platform::Dataset &line);

/// The save of a line, in order: own source, period, the user's rights on
/// its authorisation code and desk, its direction from the movement code,
/// no portfolio collection ("56"), the required values, an expense code
/// for "02" only, a lowest-level expense code that exists, the project;
/// then the transfer mark is cleared.
void checkCashLineSave(core::Session &session, platform::Dataset &line, QObject *sender);

/// The delete of a line: own source and period; then the event log row.
void checkCashLineDelete(core::Session &session, const platform::Dataset &line);

} // namespace vexa::treasury
