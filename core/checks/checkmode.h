#pragma once

namespace vexa::core {

/// What a check that can warn or stop does, by its firm parameter
/// (CheckModeParameter): "Kullanıcıyı uyar" warns and lets the work go on,
/// "İşlemi durdur" refuses; any other value ("Kontrol yok") switches the
/// check off.
enum class CheckMode { Off, Warn, Stop };

} // namespace vexa::core
