/*
 * Adds a shortcut tile for the session's user to MENUBTN. Colour, size and picture numbers not
 * given are drawn first, then the code is checked, and only an accepted tile is inserted and
 * announced through the callbacks. Because the draws precede the checks, a refused tile uses up
 * random numbers too. The random source is a parameter, so a caller can fix the draws.
 */
#include "shell/sidemenu/menubtnadd.h"

#include "core/session/session.h"
#include "platform/logicerror.h"

#include <QRandomGenerator>
#include <array>

namespace vexa::shell {

namespace {

// Position matters, as tileColour reads number 1 from the first entry. A list shorter than
// TilePaletteSize would still compile, with zeroes at its end.
constexpr std::array<framework::WindowsColor, TilePaletteSize> Palette{
    10275458, 12156969, 12505720, 12610396, 12959408, 13339716, 14138367, 14193614, 3882949, 4736582, 4944851,
    5202035,  5258796,  5787811,  6994790,  6998008,  7034156,  7041836,  7290189,  7369819, 8616405, 9141600,
};

constexpr int LargestSize = 3;
constexpr int PictureCount = 36;

/// A number drawn from 0 to `high` for 0; 0 then counts as 1, so 1 comes
/// twice as often as any other.
int drawnUnlessGiven(int number, int high, const RandomNumber &random)
{
    if (number == 0)
        number = random(0, high);
    return number == 0 ? 1 : number;
}

bool userHasTile(core::Session &session, const QString &code)
{
    return session.DBConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM MENUBTN WHERE KULNO = :KULNO AND MENU_SIRA = :MENU_SIRA"),
                       {{QStringLiteral("KULNO"), session.KullaniciKodu}, {QStringLiteral("MENU_SIRA"), code}})
               .toInt()
        > 0;
}

// A group is an entry whose ID another row names as its PARENT_ID.
bool isMenuGroup(core::Session &session, const QString &code)
{
    return session.DBConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM YMENUSYS WHERE MENU_SIRA = :MENU_SIRA "
                                      "AND ID IN (SELECT PARENT_ID FROM YMENUSYS)"),
                       {{QStringLiteral("MENU_SIRA"), code}})
               .toInt()
        > 0;
}

} // namespace

framework::WindowsColor tileColour(int number)
{
    if (number < 1 || number > TilePaletteSize)
        throw platform::LogicError(QStringLiteral("Kısayol renk numarası 1 ile %1 arasında olmalı: %2")
                                       .arg(TilePaletteSize)
                                       .arg(number));
    return Palette[size_t(number - 1)];
}

int randomNumber(int low, int high)
{
    // bounded() excludes its upper limit, hence the 1 added: a call with 1 and 36 becomes
    // bounded(1, 37) and gives 1 to 36. `high` has to stay below the largest int.
    return int(QRandomGenerator::global()->bounded(low, high + 1));
}

bool MenuBtnAdd(core::Session &session, MenuButton button, const TileAdded &after, const RandomNumber &random)
{
    button.colourNumber = drawnUnlessGiven(button.colourNumber, TilePaletteSize, random);
    button.sizeNumber = drawnUnlessGiven(button.sizeNumber, LargestSize, random);
    // Unlike colour and size, negative numbers are replaced too, and each picture is equally
    // likely because the draw starts at 1.
    if (button.pictureNumber < 1)
        button.pictureNumber = random(1, PictureCount);
    // The blank test comes first, so that an empty code costs no query.
    if (button.MENU_SIRA.trimmed().isEmpty() || userHasTile(session, button.MENU_SIRA)
        || isMenuGroup(session, button.MENU_SIRA))
        return false;

    // The new tile goes 5 below the user's lowest one: a maximum of 40 gives 45. A user without
    // tiles has no maximum, which counts as 0 and gives 5.
    const QVariant top = session.DBConn.scalar(QStringLiteral("SELECT MAX(NTOP) FROM MENUBTN WHERE KULNO = :KULNO"),
                                               {{QStringLiteral("KULNO"), session.KullaniciKodu}});
    // Looked up before the INSERT, so a colour number out of range throws with nothing written.
    // The same colour fills all three colour columns.
    const qint64 colour = tileColour(button.colourNumber);
    session.DBConn.exec(
        QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_DEFINE, MENU_ADI, MENU_ADI12, MENU_ADI2, MENU_ADI22, "
                       "NLEFT, NTOP, MENU_GRUP, MENU_EN, MENU_RENK1, MENU_RENK2, MENU_RENK3, MENU_RESIMNO, MENU_RESIM, "
                       "MENU_RESIM2, MENU_ANIMASYON, MENU_INTERVAL) "
                       "VALUES (:KULNO, :MENU_SIRA, :MENU_DEFINE, :MENU_ADI, :MENU_ADI12, :MENU_ADI2, :MENU_ADI22, "
                       "0, :NTOP, 1, :MENU_EN, :MENU_RENK1, :MENU_RENK2, :MENU_RENK3, :MENU_RESIMNO, :MENU_RESIM, :MENU_RESIM2, "
                       ":MENU_ANIMASYON, :MENU_INTERVAL)"),
        {{QStringLiteral("KULNO"), session.KullaniciKodu},
         {QStringLiteral("MENU_SIRA"), button.MENU_SIRA},
         {QStringLiteral("MENU_DEFINE"), button.MENU_DEFINE},
         {QStringLiteral("MENU_ADI"), button.MENU_ADI},
         {QStringLiteral("MENU_ADI12"), button.MENU_ADI12},
         {QStringLiteral("MENU_ADI2"), button.MENU_ADI2},
         {QStringLiteral("MENU_ADI22"), button.MENU_ADI22},
         {QStringLiteral("NTOP"), top.toInt() + 5},
         {QStringLiteral("MENU_EN"), button.sizeNumber},
         {QStringLiteral("MENU_RENK1"), colour},
         {QStringLiteral("MENU_RENK2"), colour},
         {QStringLiteral("MENU_RENK3"), colour},
         {QStringLiteral("MENU_RESIMNO"), button.pictureNumber},
         {QStringLiteral("MENU_RESIM"), button.MENU_RESIM},
         {QStringLiteral("MENU_RESIM2"), button.MENU_RESIM2},
         {QStringLiteral("MENU_ANIMASYON"), button.MENU_ANIMASYON},
         {QStringLiteral("MENU_INTERVAL"), button.MENU_INTERVAL}});
    // Either callback can be empty. They run after the INSERT, so that what they read from the
    // table includes the new tile.
    if (after.sideMenu)
        after.sideMenu();
    if (after.desktop)
        after.desktop();
    return true;
}

} // namespace vexa::shell
