#pragma once

#include <QString>

class QWidget;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::accounts {

/// Shows the account statement modally for `code` (empty: every account,
/// as from the menu), `parent` the window it is opened from.
void sorcekstreAc(core::Session &session, const QString &code, QWidget *parent = nullptr);

/// Registers "sorcekstreAc" (menu code "201301"; the account card and the
/// lists pass the account as "cKodu").
void registerAccountStatement(core::Registry &registry);

} // namespace vexa::accounts
