#pragma once

#include "framework/skin/windowscolor.h"

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// What a new desktop tile is made from. Numbers of 0 (a picture below 1)
/// leave the choice to chance; the captions, pictures and animation are
/// stored as given.
struct MenuButton
{
    QString MENU_ADI;
    QString MENU_ADI12;
    QString MENU_ADI2;
    QString MENU_ADI22;
    QString MENU_SIRA;
    QString MENU_DEFINE;
    QString MENU_RESIM;
    QString MENU_RESIM2;
    /// A colour of the tile palette, 1 to TilePaletteSize.
    int colourNumber = 0;
    /// MENU_EN: 1 regular, 2 large, 3 extra large.
    int sizeNumber = 0;
    /// MENU_RESIMNO.
    int pictureNumber = 0;
    int MENU_ANIMASYON = 0;
    int MENU_INTERVAL = 0;
};

inline constexpr int TilePaletteSize = 22;
/// Colour `number` (1 to TilePaletteSize) of the tiles a user adds; throws
/// LogicError for any other number.
framework::WindowsColor tileColour(int number);

/// A whole number from `low` to `high`, both included.
using RandomNumber = std::function<int(int low, int high)>;
/// The program's random source.
int randomNumber(int low, int high);

/// What follows a new tile: the side menu and the desktop show it.
struct TileAdded
{
    std::function<void()> sideMenu;
    std::function<void()> desktop;
};

/// Adds a desktop tile (MENUBTN) for the current user and `button`'s menu
/// code, below the user's lowest one, in group 1. A colour number of 0
/// becomes one from 0 to TilePaletteSize, a size number of 0 one from 0 to
/// 3, and then either 0 becomes 1; a picture number below 1 becomes one from
/// 1 to 36. Nothing is added for a blank code, for a code the user already
/// has a tile for, or for a menu group. Returns whether a tile was added;
/// only then `after` runs. Throws DbError when the tile cannot be stored.
bool MenuBtnAdd(core::Session &session, MenuButton button, const TileAdded &after,
                const RandomNumber &random = randomNumber);

} // namespace vexa::shell
