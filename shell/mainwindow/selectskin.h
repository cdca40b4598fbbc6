#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The program's look: with `nSelect` 1 the theme of the current user's
/// skin (KULLAN.TEMAKOD), with any other value the default theme (the login
/// dialog's). The theme's style sheet goes to the whole application and its
/// colours to the session's skin: YaziRengi, IcerikRengi, GridSecimRengi
/// and VurguRengi, and EditRengi (the sheet's spreadsheet colour, else
/// IcerikRengi). A skin whose theme is missing gets the default theme; when
/// that is missing too, nothing changes.
void SelectSkin(core::Session &session, int nSelect);

} // namespace vexa::shell
