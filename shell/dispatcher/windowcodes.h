#pragma once

#include <QString>

#include <span>

namespace vexa::shell {

/// The main window's own actions a menu code runs.
enum class WindowAction { Close, FormShow, GnlApp, GunlukKasaRap };

/// A menu code of the shell itself: one of the main window's actions. The
/// codes of the modules' windows are theirs (core::MenuEntries).
struct WindowCode
{
    const char *code = nullptr;
    WindowAction action = WindowAction::Close;
    /// GnlApp: the tile whose stored program starts.
    const char *cApp = nullptr;
};

/// The main window's codes. Texts are UTF-8.
std::span<const WindowCode> windowCodes();

/// The window code `code`, matched exactly (case and blanks count); nullptr
/// for any other.
const WindowCode *findWindowCode(const QString &code);

} // namespace vexa::shell
