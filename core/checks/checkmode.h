#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// What a check that can warn or stop does, by its firm parameter:
/// "Kullanıcıyı uyar" warns and lets the work go on, "İşlemi durdur"
/// refuses; any other value switches the check off.
enum class CheckMode { Off, Warn, Stop };

CheckMode checkMode(Session &session, const QString &key);

/// Whether the firm parameter `key` is "E".
bool parameterOn(Session &session, const QString &key);

} // namespace vexa::core
