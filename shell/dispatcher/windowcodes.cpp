/*
 * Ties the shell's own menu codes to main-window actions: findWindowCode() scans the table from
 * the top by exact comparison, so "3501" and "Çıkış" are separate rows with the same Close action,
 * decoded from UTF-8.
 */
#include "shell/dispatcher/windowcodes.h"

namespace vexa::shell {

namespace {

constexpr WindowCode codes[] = {
    {"201402", WindowAction::GunlukKasaRap},
    {"342501", WindowAction::GnlApp, "342501"},
    {"342502", WindowAction::GnlApp, "342502"},
    {"342503", WindowAction::GnlApp, "342503"},
    {"3501", WindowAction::Close},
    {"3503", WindowAction::FormShow},
    {"Çıkış", WindowAction::Close},
};

} // namespace

std::span<const WindowCode> windowCodes()
{
    return codes;
}

const WindowCode *findWindowCode(const QString &code)
{
    for (const WindowCode &entry : codes)
        if (code == QString::fromUtf8(entry.code))
            return &entry;
    return nullptr;
}

} // namespace vexa::shell
