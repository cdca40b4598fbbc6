#pragma once

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The live counts three kinds of tile show in their second text line.
enum class TileCounter { Reminders, Tasks, PhoneNotes };

/// The counter of a tile by its right (MENU_DEFINE): M_UYARITAKIP,
/// M_ISTAKIP, M_TELNOT.
std::optional<TileCounter> counterOfRight(const QString &right);
/// The counter of a tile by its menu code: "3210", "3212", "3214".
std::optional<TileCounter> counterOfCode(const QString &code);
/// The menu code whose tile shows `counter`.
QString codeOfCounter(TileCounter counter);

/// The current user's reminders not yet read (UYARI).
QString okunmayan_uyari_adedi(core::Session &session);
/// The open tasks (ISTAKIP: state "A", "B" or "*", none counting as "A")
/// held by the user's personnel code, within the user's authorisation
/// codes.
QString aktif_gorev_adedi(core::Session &session);
/// The phone notes (ISTAKIPTEL) for the user's personnel code not yet read.
QString aktif_telefonnotu(core::Session &session);
/// The count `counter` stands for.
QString counterValue(core::Session &session, TileCounter counter);

} // namespace vexa::shell
