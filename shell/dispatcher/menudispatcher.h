#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The name under which the report engine registers its opener `mrsAc` in
/// core::FormOpeners. A report code of the menu reaches it with the extras
/// "cRKodu" (the report code, R_…) and "cModul" (its right code, M_…); a
/// caller's extra condition (cWhere) travels as csorgu.
inline constexpr const char *ReportOpener = "mrsAc";

/// What the menu's own actions do to the main window.
class MenuWindow
{
public:
    virtual ~MenuWindow();

    /// The sending form the menu passes to its openers.
    virtual QWidget *senderForm() = 0;
    /// "3501", "Çıkış": the shutdown, which the user may refuse.
    virtual void closeProgram() = 0;
    /// "3503": the start-up sequence again (a new login).
    virtual void FormShow() = 0;
    /// "342501" … "342503": the user's own program stored for `cApp`.
    virtual void gnlApp(const QString &cApp) = 0;
    /// "201402": the daily cash report.
    virtual void gunluk_kasa_rap() = 0;
    /// The module windows open in the main window; none by default.
    virtual QList<QWidget *> openWindows() { return {}; }
    /// Brings `window`, one of openWindows(), to the front.
    virtual void bringForward(QWidget *window) { Q_UNUSED(window); }
};

/// The menu dispatcher: performs the action of menu code `code`, matched
/// exactly, against `window`.
///
/// A code a module registered in MenuActions runs that action; a code of
/// the main window (windowCodes()) its action; any other the entry its
/// module declared (core::MenuEntries). Before acting the menu right of the
/// code's row in the firm's YMENUSYS is checked (MenuYetkisi, "Bu bölüm
/// için yetkiniz yok"; a code without a row has no right but the
/// administrator's); "3501", "Çıkış" and "3503" are always allowed. A row
/// without any action answers notYetAvailable(). Throws platform::Abort,
/// having shown nothing, for a code that nothing knows and for a row that
/// exists only for the rights editor; after a refused right the Abort
/// follows the message. Failures of the action pass to the caller.
///
/// A window that a code opened in the main window is marked with the code;
/// while it is open, the code brings it to the front instead of opening
/// another (a second click on a menu item shows the window it opened).
void dispatchMenuCode(core::Session &session, MenuWindow &window, const QString &code);

} // namespace vexa::shell
