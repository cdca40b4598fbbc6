#pragma once

#include "framework/skin/windowscolor.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// How the session's windows look: the skin's colours, the colours derived
/// from them, the palette and the icon sets. A session slot
/// (`session.slot<Skin>()`); the defaults are those of a new session until a
/// skin is loaded, the derived colours derived from the default content
/// colour (a grid's fixed cells would otherwise be black under black text).
struct Skin
{
    Skin();

    // The skin replaces the first five; RenkleriAyarla derives the rest,
    // a new skin's too.
    WindowsColor VurguRengi = 14738146;
    WindowsColor IcerikRengi = 16772071;
    WindowsColor GridSecimRengi = 14738146;
    WindowsColor YaziRengi = 0;
    WindowsColor EditRengi = 16772071;
    WindowsColor SaltOkunurRengi = 12894397;
    WindowsColor GridSabitRengi = 0;
    WindowsColor ToolbarRengi1 = 0, ToolbarRengi2 = 0;
    WindowsColor Toolbar2Rengi1 = 0, Toolbar2Rengi2 = 0;
    WindowsColor OzelRenk1 = 0, OzelRenk2 = 0, OzelRenk3 = 0, OzelRenk4 = 0;
    WindowsColor OzelRenk5 = 0, OzelRenk6 = 0, OzelRenk7 = 0, OzelRenk8 = 0;

    /// The main icon set (indexes 0 to 203 when fully loaded), the 14
    /// selected icons twice, and the second icon set.
    QList<QImage> pngResim24;
    QList<QImage> pngResim24_2;
    QList<QImage> pngResim24_2N;
    QList<QImage> imgResim16;

    /// Image `index` of the main icon set, or no icon when the set lacks it.
    QIcon icon24(int index) const;
    /// Image `index` of the 16-pixel set, or no icon.
    QIcon icon16(int index) const;
    /// Image `index` of the main icon set or, when the set lacks it (no set
    /// installed; -1 for a state that has no image), a round mark of
    /// `colour`, so that a state shown as an icon stays visible.
    QIcon iconOrMark(int index, const QColor &colour) const;
};

/// Replaces the 24-pixel icon lists from the PNG files "0.png" … "203.png"
/// of `folder`; an empty folder means the first "iconset24" that holds
/// "0.png" beside the program (ExeYolu), in the user's data folder or in an
/// installed data folder. Without "0.png" nothing changes; a missing or
/// unreadable file is skipped, so the later images move one index down.
void IkonSeti24Yukle(core::Session &session, const QString &folder);
/// The same for `imgResim16`: "0.png" … "83.png" of `folder` (empty: the
/// first "iconset16", looked up the same way).
void IkonSeti16Yukle(core::Session &session, const QString &folder);

/// The images "0.png" … of an icon set, numbers 0 to `count` − 1: from
/// `folder`, or when that is empty from the first folder `name` that holds
/// "0.png", looked up as for IkonSeti24Yukle. None without "0.png"; a
/// missing or unreadable file is skipped, so the later images move one
/// index down.
std::optional<QList<QImage>> IkonSetiOku(const core::Session &session, const QString &folder, const QString &name,
                                         int count);

/// Derives the grid and toolbar colours from IcerikRengi and sets the
/// eight palette colours.
void RenkleriAyarla(Skin &skin);
/// OzelRenk1 … OzelRenk8 in order, for a colour picker's custom colours.
QList<WindowsColor> RenkListesiDoldur(const Skin &skin);

} // namespace vexa::framework
