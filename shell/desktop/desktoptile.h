#pragma once

#include "framework/skin/windowscolor.h"

#include <QList>
#include <QString>

namespace vexa::shell {

/// MENU_EN: the room a tile takes on the desktop.
enum class TileSize { Small = 0, Regular = 1, Large = 2, ExtraLarge = 3 };

/// MENU_ANIMASYON: how a tile with two frames passes from one to the other.
enum class TileAnimation {
    None = 0,
    Fade = 1,
    RandomSegmentedFade = 2,
    ScrollDown = 3,
    ScrollLeft = 4,
    ScrollRight = 5,
    ScrollUp = 6,
    SegmentedFade = 7,
};

/// What a tile shows at one time: a picture and two lines of text.
struct TileFrame
{
    /// A picture file (full path); when empty, picture `pictureNumber` of
    /// the desktop's 80-pixel list, -1 for none.
    QString pictureFile;
    int pictureNumber = -1;
    QString text1;
    QString text2;
    /// The text's point size; 0 is the desktop's own.
    int fontSize = 0;
};

/// One tile as the desktop draws it: the menu code it runs, its size and
/// colours, and one frame, or two that take turns every `intervalMs`.
struct DesktopTile
{
    QString code;
    TileSize size = TileSize::Regular;
    framework::WindowsColor border = 0;
    framework::WindowsColor gradientStart = 0;
    framework::WindowsColor gradientEnd = 0;
    /// One or two.
    QList<TileFrame> frames;
    TileAnimation animation = TileAnimation::None;
    /// 0 is the desktop's own interval.
    int intervalMs = 0;
};

/// A user's stored tile: the MENUBTN columns the desktop reads.
struct MenuBtnRow
{
    QString MENU_SIRA;
    QString MENU_DEFINE;
    QString MENU_ADI;
    QString MENU_ADI12;
    QString MENU_ADI2;
    QString MENU_ADI22;
    QString MENU_RESIM;
    QString MENU_RESIM2;
    int MENU_GRUP = 0;
    int MENU_EN = -1;
    int MENU_RESIMNO = -1;
    int MENU_FONTSIZE1 = 0;
    int MENU_FONTSIZE2 = 0;
    int MENU_ANIMASYON = 0;
    int MENU_INTERVAL = 0;
    framework::WindowsColor MENU_RENK1 = 0;
    framework::WindowsColor MENU_RENK2 = 0;
    framework::WindowsColor MENU_RENK3 = 0;
};

/// The tile of stored row `row`, its picture files looked up in
/// `pictureFolder`. A MENU_EN outside 0 to 3 is a regular tile. The first
/// frame shows MENU_ADI and, when not blank, MENU_ADI12 (MENU_FONTSIZE1).
/// With both picture files named, the first frame takes MENU_RESIM when it
/// exists, and then a second frame MENU_RESIM2 when it exists, with
/// MENU_ADI2 and MENU_ADI22 (MENU_FONTSIZE2), the animation (1 to 7) and
/// the interval (above 0). Otherwise MENU_RESIM alone, when it exists, or
/// else picture MENU_RESIMNO of the desktop's list. A missing file leaves
/// the tile without that picture.
DesktopTile MenuBtnCreate2(const MenuBtnRow &row, const QString &pictureFolder);

} // namespace vexa::shell
