#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {

class Session;

/// The trimmed `prefix`, "_" and the server time as YYMMDDHHNNSS
/// ("MASRAFH_240305143007"), for tracking references and file names.
QString ZamanliAdAl(Session &session, const QString &prefix);
/// The same name for a server time the caller already holds.
QString ZamanliAdAl(const QString &prefix, const QDateTime &serverTime);

/// A new GUID as upper-case 8-4-4-4-12 text without braces; empty text when
/// none could be made.
QString GuidAl();
/// GuidAl without its dashes: 32 hexadecimal digits.
QString GuidAlDuz();

/// A random digit string: "0" and up to 15 further digits, the shape of a
/// random fraction written without its decimal comma (0,71 gives "071").
/// Drawn from the operating system's cryptographic generator.
QString RastgeleSayiAl();

} // namespace vexa::core
