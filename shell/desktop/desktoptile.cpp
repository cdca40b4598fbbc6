/*
 * Turns a stored menu row into the tile the desktop draws, replacing out-of-range numbers with
 * defaults. MenuBtnCreate2 splits on whether both picture names are filled: that path can give two
 * frames, the other gives one with a file or a numbered picture. Picture files are looked up on
 * disk while the tile is built.
 */
#include "shell/desktop/desktoptile.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::shell {

namespace {

/// The file `name` of the picture folder, when it is there.
QString existingPicture(const QString &pictureFolder, const QString &name)
{
    const QString path = QDir(pictureFolder).filePath(name.trimmed());
    return QFileInfo(path).isFile() ? path : QString();
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

DesktopTile MenuBtnCreate2(const MenuBtnRow &row, const QString &pictureFolder)
{
    DesktopTile tile;
    tile.code = row.MENU_SIRA;
    // A stored 3 becomes ExtraLarge, while -1 or 4 leaves the Regular default.
    if (row.MENU_EN >= int(TileSize::Small) && row.MENU_EN <= int(TileSize::ExtraLarge))
        tile.size = TileSize(row.MENU_EN);
    tile.border = row.MENU_RENK1;
    tile.gradientStart = row.MENU_RENK2;
    tile.gradientEnd = row.MENU_RENK3;

    TileFrame first;
    first.text1 = row.MENU_ADI;
    if (!blank(row.MENU_ADI12))
        first.text2 = row.MENU_ADI12;
    first.fontSize = qMax(0, row.MENU_FONTSIZE1);

    if (!blank(row.MENU_RESIM) && !blank(row.MENU_RESIM2)) {
        first.pictureFile = existingPicture(pictureFolder, row.MENU_RESIM);
        tile.frames.append(first);
        // The first frame is already added, so the tile keeps its texts but gets neither a second
        // frame nor an animation.
        if (first.pictureFile.isEmpty())
            return tile;
        const QString second = existingPicture(pictureFolder, row.MENU_RESIM2);
        if (!second.isEmpty())
            tile.frames.append({.pictureFile = second,
                                .text1 = row.MENU_ADI2,
                                .text2 = row.MENU_ADI22,
                                .fontSize = qMax(0, row.MENU_FONTSIZE2)});
        // A 7 is taken as SegmentedFade; 8 or a negative value leaves None.
        if (row.MENU_ANIMASYON > 0 && row.MENU_ANIMASYON <= int(TileAnimation::SegmentedFade))
            tile.animation = TileAnimation(row.MENU_ANIMASYON);
        if (row.MENU_INTERVAL > 0)
            tile.intervalMs = row.MENU_INTERVAL;
        return tile;
    }
    // The numbered picture is used only when no file is named. A named but missing file leaves
    // pictureNumber at -1, and stored numbers below -1 are raised to it.
    if (!blank(row.MENU_RESIM))
        first.pictureFile = existingPicture(pictureFolder, row.MENU_RESIM);
    else
        first.pictureNumber = qMax(-1, row.MENU_RESIMNO);
    tile.frames.append(first);
    return tile;
}

} // namespace vexa::shell
