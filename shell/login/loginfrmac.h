#pragma once

class QMdiArea;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The login of the start-up and of every change of user or firm: closes
/// the child windows of `children` (the main window's; none at program
/// start) from the last opened to the first, a window that refuses to
/// close ending the closing of the rest, with `*lGenelCikis` (the main
/// window's closing flag, when given) set meanwhile; then gives the
/// program its default look (SelectSkin with 0) and shows the login dialog
/// modally. True when a user logged in: the session is connected to the
/// chosen firm with the working date of its server, its user (KullaniciKodu
/// as KULLAN stores it, KullaniciAdi) and its alias (AktifFirma). False
/// when the dialog was closed without a login (or the lists could not be
/// read, which has been shown): the session, its connection included, is
/// as it was.
bool LoginFrmAc(core::Session &session, QMdiArea *children = nullptr, bool *lGenelCikis = nullptr);

} // namespace vexa::shell
