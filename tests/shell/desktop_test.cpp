/*
 * Drives the tile desktop and the windows around it with mouse, key and action events, then
 * compares what is on screen with the rows in the database. The fixture fills the menu, the rights
 * and a program folder with pictures before a test body starts. The desktop is opened lazily by
 * the first call of desktop() or tiles(), so rows that should shape the opening must be stored
 * before it. Most of what the desktop asks of its main window lands in a recording host; two tests
 * build the real main window instead. Screen order is read with arrangement() and stored order
 * with places(), and the two differ until the desktop is allowed to close.
 */
#include "core/registry/registry.h"
#include "core/users/userpersonnel.h"
#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "quality/personnel/personnelregister.h"
#include "shell/desktop/desktophost.h"
#include "shell/desktop/desktopwindow.h"
#include "shell/desktop/helpfiles.h"
#include "shell/desktop/tfkisayolmenu.h"
#include "shell/desktop/tfmenubnt.h"
#include "shell/desktop/tfyardimdosyalari.h"
#include "shell/desktop/tiledesktop.h"
#include "shell/desktop/tilegeometry.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/shellmessages.h"
#include "shell/sidemenu/menubtnadd.h"
#include "shell/sidemenu/sidepanel.h"
#include "tests/core/sessiontest.h"
#include "tests/support/fileopener.h"
#include "tests/support/logcapture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <optional>

using namespace vexa;

namespace {

/// A main window for the desktop that notes what it is asked.
struct RecordingHost final : shell::DesktopHost
{
    // Kept in call order, so a test can check the sequence as well as the codes.
    QStringList codes;
    int newLogins = 0;
    int sideMenus = 0;
    // The answer lGenelCikis gives. While it is false the desktop refuses to close and stores no
    // dragged places.
    bool closing = false;

    void u4fprg(const QString &code) override { codes << code; }
    void requestNewLogin() override { ++newLogins; }
    bool lGenelCikis() const override { return closing; }
    void yanmenurefresh() override { ++sideMenus; }
};

// One row of YMENUSYS. A line without a picture is stored with a NULL IMAGEINDEX, not with 0,
// because 0 is a valid picture number.
struct MenuLine
{
    int id;
    // The id of the line above it, or -1 for a top line.
    int parent;
    const char *code;
    const char *caption;
    // Stored as MENU_DEFINE and matched with YETKI.MODUL. M_99 is granted nowhere, yet a tile that
    // carries it is shown.
    const char *right;
    std::optional<int> picture = std::nullopt;
};

const MenuLine Menu[] = {
    {1, -1, "32", "Mesajlar ve Görevler", "M_ILETISIM"},
    {2, 1, "3206", "Mesajlar", "M_ILET_MESAJ", 24},
    {3, 1, "3208", "Takvim", "M_MYWORKDAY", 20},
    {4, 1, "3210", "Okunmayan Uyarılarım", "M_UYARITAKIP", 21},
    {5, 1, "3212", "Görevlerim", "M_ISTAKIP", 22},
    {6, 1, "3214", "Telefon Notlarım", "M_TELNOT", 23},
    {7, -1, "35", "Çıkış", "M_99"},
    {8, 7, "3503", "Kullanıcı / Firma Değiştir", "M_99"},
};

/// A stored tile as the tests read it back.
struct Stored
{
    QString MENU_SIRA;
    int MENU_GRUP = 0;
    // Empty when the column is NULL, meaning a tile that has no place yet; 0 is the first place of
    // a group.
    std::optional<int> MENU_GRUPSIRA;
    int MENU_EN = 0;
    qint64 MENU_RENK1 = 0;
    qint64 MENU_RENK2 = 0;
    qint64 MENU_RENK3 = 0;
    int MENU_RESIMNO = 0;
};

/// The desktop's groups as codes: "3208 3210 | 3212".
QString arrangement(const shell::TileDesktop &desktop)
{
    QStringList groups;
    // Groups come in drawn order without their stored numbers, so gaps vanish: tiles stored in
    // groups 1 and 3 read as "3208 3210 3212 | 3214".
    for (const shell::TileLayout::Group &group : desktop.tiles().groups()) {
        QStringList codes;
        for (const shell::DesktopTile &tile : group.tiles)
            codes << tile.code;
        groups << codes.join(QLatin1Char(' '));
    }
    return groups.join(QStringLiteral(" | "));
}

// Reads the second text of the tile's first frame, where the counter tiles carry their number. A
// missing tile gives its own text, because an existing tile such as 3208 can have an empty second
// line.
QString secondLine(const shell::TileDesktop &desktop, const char *code)
{
    const shell::DesktopTile *tile = desktop.tiles().tile(QLatin1String(code));
    return tile ? tile->frames.first().text2 : QStringLiteral("(no tile)");
}

// Positions are in the tile control's coordinates. The pointer moves in two steps: the first goes
// 12 pixels each way, a Manhattan length of 24 against Qt's default drag distance of 10, so the
// drag can begin before the target is reached.
void drag(shell::TileDesktop &desktop, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(&desktop, Qt::LeftButton, {}, from);
    QTest::mouseMove(&desktop, from + QPoint(12, 12));
    QTest::mouseMove(&desktop, to);
    QTest::mouseRelease(&desktop, Qt::LeftButton, {}, to);
}

/// A picture of the 80-pixel list: a light shape on clear ground.
QImage pictureNumber(int n)
{
    QImage image(80, 80, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 230), 5));
    // Odd numbers get a circle, even ones a rounded square. With the number written inside, a
    // screenshot shows which picture a tile took.
    if (n % 2)
        p.drawEllipse(QRect(14, 14, 52, 52));
    else
        p.drawRoundedRect(QRect(14, 14, 52, 52), 8, 8);
    p.setFont(QFont(p.font().family(), 18, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    return image;
}

// grantMenu writes its rights for the fixed user 7 while storeTile uses the session's user, so the
// two fit together only as long as the session's user is 7.
class DesktopTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be asked for
        // here before the database is used.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("DELETE FROM YMENUSYS"));
        for (const MenuLine &line : Menu)
            db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, IMAGEINDEX) "
                                     "VALUES (:ID, :PARENT_ID, :MENU_SIRA, :MENU_ADI, :MENU_DEFINE, :IMAGEINDEX)"),
                      {{QStringLiteral("ID"), line.id},
                       {QStringLiteral("PARENT_ID"), line.parent},
                       {QStringLiteral("MENU_SIRA"), QString::fromUtf8(line.code)},
                       {QStringLiteral("MENU_ADI"), QString::fromUtf8(line.caption)},
                       {QStringLiteral("MENU_DEFINE"), QString::fromUtf8(line.right)},
                       {QStringLiteral("IMAGEINDEX"), line.picture ? QVariant(*line.picture) : QVariant(QMetaType(QMetaType::Int))}});
        // An empty MENUBTN makes the user a new one: opening the desktop then creates the first
        // tiles. A test that wants its own tiles stores them before the opening.
        db().exec(QStringLiteral("DELETE FROM MENUBTN"));
        db().exec(QStringLiteral("DELETE FROM YETKI"));
        // M_99 is left out on purpose of the grants, so a tile that shows with it shows without a
        // right.
        for (const char *right : {"M_ILETISIM", "M_ILET_MESAJ", "M_MYWORKDAY", "M_UYARITAKIP", "M_ISTAKIP", "M_TELNOT"})
            grantMenu(QLatin1String(right));

        QDir program(m_program.path());
        program.mkpath(QStringLiteral("iconset80"));
        // The numbering has to start at 0, because the picture loader leaves its list as it was
        // when 0.png is missing.
        for (int n = 0; n < 30; ++n)
            pictureNumber(n).save(program.filePath(QStringLiteral("iconset80/%1.png").arg(n)));
        // QTemporaryDir gives its path without a closing slash, so one is added. The path must be
        // set before the desktop opens, which takes its pictures from below it.
        session().ExeYolu = m_program.path() + QLatin1Char('/');
    }

    void TearDown() override
    {
        // Deleted rather than closed, since close() is refused while the host is not shutting
        // down. The pointer is null when a test opened no desktop or its main window already
        // destroyed it, and deleting null does nothing.
        delete session().slot<shell::DesktopWindow>().desktop.data();
        vexa::testing::deleteWindows<shell::TfMenuBnt>();
        SessionTest::TearDown();
    }

    void grantMenu(const QString &right)
    {
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :MODUL, 'E')"), {{QStringLiteral("MODUL"), right}});
    }

    // Writes the row directly, past the editor and the side menu, with width 1, picture 3 and one
    // colour. Without an order MENU_GRUPSIRA becomes NULL. One stored tile is enough to keep the
    // desktop from creating the first tiles.
    void storeTile(const QString &code, const QString &right, const QString &caption, int group,
                   std::optional<int> order = std::nullopt)
    {
        // The single RENK value is bound by name and fills all three colour columns.
        db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_DEFINE, MENU_ADI, MENU_GRUP, MENU_GRUPSIRA, "
                                 "MENU_EN, MENU_RENK1, MENU_RENK2, MENU_RENK3, MENU_RESIMNO) VALUES (:KULNO, :MENU_SIRA, "
                                 ":MENU_DEFINE, :MENU_ADI, :MENU_GRUP, :MENU_GRUPSIRA, 1, :RENK, :RENK, :RENK, 3)"),
                  {{QStringLiteral("KULNO"), session().KullaniciKodu},
                   {QStringLiteral("MENU_SIRA"), code},
                   {QStringLiteral("MENU_DEFINE"), right},
                   {QStringLiteral("MENU_ADI"), caption},
                   {QStringLiteral("MENU_GRUP"), group},
                   {QStringLiteral("MENU_GRUPSIRA"), order ? QVariant(*order) : QVariant(QMetaType(QMetaType::Int))},
                   {QStringLiteral("RENK"), qint64(shell::tileColour(3))}});
    }

    /// The user's stored tiles in the order they were added.
    QList<Stored> stored()
    {
        // Sorted by NTOP first, because the order of creation differs from the order by code in
        // which the tiles are drawn.
        platform::Query q(db(), QStringLiteral("SELECT * FROM MENUBTN WHERE KULNO = :KULNO ORDER BY NTOP, MENU_SIRA"));
        q.bind(QStringLiteral("KULNO"), session().KullaniciKodu).exec();
        QList<Stored> rows;
        while (q.next()) {
            // The null check has to come before toInt(), which turns NULL into 0 and would make a
            // tile without a place look like the first of its group.
            const QVariant order = q.value(QStringLiteral("MENU_GRUPSIRA"));
            rows.append({q.text(QStringLiteral("MENU_SIRA")), q.value(QStringLiteral("MENU_GRUP")).toInt(),
                         order.isNull() ? std::nullopt : std::optional<int>(order.toInt()),
                         q.value(QStringLiteral("MENU_EN")).toInt(), q.integer(QStringLiteral("MENU_RENK1")),
                         q.integer(QStringLiteral("MENU_RENK2")), q.integer(QStringLiteral("MENU_RENK3")),
                         q.value(QStringLiteral("MENU_RESIMNO")).toInt()});
        }
        return rows;
    }

    /// The stored places, "code group.order" in code order.
    QStringList places()
    {
        platform::Query q(db(), QStringLiteral("SELECT MENU_SIRA, MENU_GRUP, MENU_GRUPSIRA FROM MENUBTN WHERE KULNO = :KULNO "
                                               "ORDER BY MENU_SIRA"));
        q.bind(QStringLiteral("KULNO"), session().KullaniciKodu).exec();
        QStringList found;
        // A tile in group 2 at place 0 reads "3208 2.0"; a NULL place leaves nothing after the
        // dot.
        while (q.next())
            found << q.text(QStringLiteral("MENU_SIRA")) + QLatin1Char(' ') + q.text(QStringLiteral("MENU_GRUP"))
                         + QLatin1Char('.') + q.text(QStringLiteral("MENU_GRUPSIRA"));
        return found;
    }

    /// The session's desktop, opened as the start-up opens it.
    shell::Tfkisayolmenu &desktop()
    {
        // Opens the desktop on the first call and returns the same one afterwards. Once the
        // desktop has been destroyed, a further call would open a new one, so tests read the
        // stored rows after a shutdown.
        shell::DesktopWindow &window = session().slot<shell::DesktopWindow>();
        if (!window.desktop) {
            // Set before the opening, because creating the first tiles already calls
            // yanmenurefresh on the host.
            window.host = &host;
            shell::kisayolmenuAc(session());
            // A fixed size keeps the tile positions and the screenshots comparable from run to
            // run.
            window.desktop->resize(1400, 900);
            window.desktop->show();
        }
        return *window.desktop;
    }

    shell::TileDesktop &tiles() { return *desktop().dxTileControl1; }

    // Asked anew for each click, since a drag or a redraw moves the tiles and an earlier point may
    // lie on another one.
    QPoint centreOf(const char *code) { return tiles().tileRect(QLatin1String(code)).center(); }

    // The desktop's slot keeps a pointer to this member, so the desktop has to go in TearDown,
    // before the fixture's members do.
    RecordingHost host;
    // Stands for the program folder: it holds iconset80 and is where the help folder is looked for
    // by default.
    QTemporaryDir m_program;
};

// With no rows in MENUBTN, opening the desktop stores four tiles and draws them. The test then
// takes rights away and redraws, to show that rights filter the view and leave the rows alone.
TEST_P(DesktopTest, ANewUserGetsTheFirstTilesAndLosesOnesWhoseRightGoes)
{
    shell::Tfkisayolmenu &window = desktop();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vexa Masaüstü"));

    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 4);
    // The order of creation. On screen the same tiles stand as 3208 3210 3212 3214.
    const char *codes[] = {"3212", "3210", "3214", "3208"};
    const int colours[] = {1, 2, 4, 7};
    // These are the IMAGEINDEX values of the menu lines: 3212 has 22, 3210 has 21, 3214 has 23 and
    // 3208 has 20.
    const int pictures[] = {22, 21, 23, 20};
    for (int i = 0; i < 4; ++i) {
        const Stored &row = rows[i];
        EXPECT_EQ(row.MENU_SIRA, QLatin1String(codes[i]));
        const qint64 colour = shell::tileColour(colours[i]);
        EXPECT_EQ((QList<qint64>{row.MENU_RENK1, row.MENU_RENK2, row.MENU_RENK3}), (QList<qint64>{colour, colour, colour}))
            << codes[i];
        // A stored width of 2 becomes TileSize::Large on the tile, as checked below.
        EXPECT_EQ(row.MENU_EN, 2) << codes[i];
        EXPECT_EQ(row.MENU_GRUP, 1) << codes[i];
        EXPECT_EQ(row.MENU_RESIMNO, pictures[i]) << codes[i];
    }
    EXPECT_EQ(host.sideMenus, 1) << "the shortcuts list shows the new tiles";
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3208 3210 3212 3214"));
    EXPECT_EQ(window.pngResim80().size(), 30);
    const shell::DesktopTile &tasks = *tiles().tiles().tile(QStringLiteral("3212"));
    EXPECT_EQ(tasks.size, shell::TileSize::Large);
    EXPECT_EQ(tasks.frames.first().text1, QStringLiteral("Görevlerim"));
    EXPECT_EQ(tasks.frames.first().pictureNumber, 22);
    vexa::testing::saveScreenshot(window, QStringLiteral("desktop-first-tiles"));

    // A right taken away hides its tile; the tile itself stays.
    db().exec(QStringLiteral("DELETE FROM YETKI WHERE MODUL = 'M_TELNOT'"));
    // Reads tiles and rights again without reopening the window.
    window.u4menu_show();
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3208 3210 3212"));
    EXPECT_EQ(stored().size(), 4);
    EXPECT_EQ(host.sideMenus, 1) << "a user who has tiles gets none";

    // The administrator sees every tile, whatever YETKI holds.
    session().KullaniciKodu = QStringLiteral("99");
    // Tiles belong to a KULNO, so the rows move along with the changed user. With YETKI emptied as
    // well, only the administrator's exemption can bring 3214 back.
    db().exec(QStringLiteral("UPDATE MENUBTN SET KULNO = '99'"));
    db().exec(QStringLiteral("DELETE FROM YETKI"));
    window.u4menu_show();
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3208 3210 3212 3214"));
}

TEST_P(DesktopTest, AMenuWithoutARightGivesNoTileForIt)
{
    // M_MYWORKDAY stays granted, so it is the missing menu line alone that keeps 3208 from being
    // created.
    db().exec(QStringLiteral("DELETE FROM YMENUSYS WHERE MENU_SIRA = '3208'"));
    desktop();
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3210 3212 3214"));
}

TEST_P(DesktopTest, CounterTilesShowTheUsersUnreadRemindersOpenTasksAndUnreadPhoneNotes)
{
    // The user's personnel code as the personnel subsystem reads it.
    session().registry().part<vexa::core::UserPersonnel>().setReader(vexa::quality::userPersonnel);
    // Reminders are kept by user number, tasks and phone notes by personnel code. These rows join
    // the two: user 7 is P7 and user 8 is P8.
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Ayşe', '7')"));
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P8', 'Ali', '8')"));
    // Shared by the three lambdas and raised before each insert, so no REFNO is used twice across
    // their tables.
    int refno = 0;
    const auto reminder = [&](const char *user, const QVariant &read) {
        db().exec(QStringLiteral("INSERT INTO UYARI (REFNO, KNO, ACIKLAMA, OKUNDU) VALUES (:REFNO, :KNO, 'x', :OKUNDU)"),
                  {{QStringLiteral("REFNO"), ++refno}, {QStringLiteral("KNO"), QLatin1String(user)}, {QStringLiteral("OKUNDU"), read}});
    };
    // NULL, H and an empty text all count as unread. With the E row and the row of user 8 left
    // out, the tile shows 3.
    for (const QVariant &read : {QVariant(QMetaType(QMetaType::QString)), QVariant(QStringLiteral("H")), QVariant(QString())})
        reminder("7", read);
    reminder("7", QStringLiteral("E"));
    reminder("8", QStringLiteral("H"));

    const auto task = [&](const char *holder, const QVariant &state, const char *authorisation) {
        db().exec(QStringLiteral("INSERT INTO ISTAKIP (REFNO, GALAN, ISLAH, YETKIKODU) VALUES (:REFNO, :GALAN, :ISLAH, :YETKIKODU)"),
                  {{QStringLiteral("REFNO"), ++refno},
                   {QStringLiteral("GALAN"), QLatin1String(holder)},
                   {QStringLiteral("ISLAH"), state},
                   {QStringLiteral("YETKIKODU"), QLatin1String(authorisation)}});
    };
    // Gives user 7 the authorisation Y1. Of the five tasks below, A without a code and * with Y1
    // count. K is closed, Y2 is not held and the last belongs to P8, which leaves 2.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
    task("P7", QStringLiteral("A"), "");
    task("P7", QStringLiteral("*"), "Y1");
    task("P7", QStringLiteral("K"), "");
    task("P7", QStringLiteral("B"), "Y2");
    task("P8", QStringLiteral("A"), "");

    const auto note = [&](const char *person, const QVariant &read) {
        db().exec(QStringLiteral("INSERT INTO ISTAKIPTEL (REFNO, PKODU, OKUNDU) VALUES (:REFNO, :PKODU, :OKUNDU)"),
                  {{QStringLiteral("REFNO"), ++refno}, {QStringLiteral("PKODU"), QLatin1String(person)}, {QStringLiteral("OKUNDU"), read}});
    };
    // Of the three notes only this one counts: the second is read and the third belongs to P8.
    note("P7", QStringLiteral("H"));
    note("P7", QStringLiteral("E"));
    note("P8", QStringLiteral("H"));

    desktop();
    EXPECT_EQ(secondLine(tiles(), "3210"), QStringLiteral("3"));
    EXPECT_EQ(secondLine(tiles(), "3212"), QStringLiteral("2")) << "states A and *; K is closed, Y2 not the user's";
    EXPECT_EQ(secondLine(tiles(), "3214"), QStringLiteral("1"));
    EXPECT_EQ(tiles().tiles().tile(QStringLiteral("3210"))->frames.first().fontSize, shell::Tfkisayolmenu::CounterFontSize);
    // The calendar is no counter tile; its second line is empty rather than 0.
    EXPECT_EQ(secondLine(tiles(), "3208"), QString());
    vexa::testing::saveScreenshot(desktop(), QStringLiteral("desktop-counters"));

    // The lists refresh the counters as they read their rows.
    reminder("7", QStringLiteral("H"));
    // Marks the notes of both persons as read, so the counter has to fall from 1 to a shown 0
    // instead of an empty text.
    db().exec(QStringLiteral("UPDATE ISTAKIPTEL SET OKUNDU = 'E'"));
    // Takes only the session and updates the open desktop in place; the test does not call
    // u4menu_show.
    shell::MenuBtnRefresh(session());
    EXPECT_EQ(secondLine(tiles(), "3210"), QStringLiteral("4"));
    EXPECT_EQ(secondLine(tiles(), "3214"), QStringLiteral("0"));
    EXPECT_TRUE(tiles().isAnimating());
}

// Follows two drags from the screen to the table. The places stay in the control while the desktop
// works and reach MENUBTN when a close is accepted.
TEST_P(DesktopTest, DraggedTilesAreStoredOnlyWhenTheMainWindowLetsTheDesktopClose)
{
    storeTile(QStringLiteral("3208"), QStringLiteral("M_MYWORKDAY"), QStringLiteral("Takvim"), 1, 0);
    storeTile(QStringLiteral("3210"), QStringLiteral("M_UYARITAKIP"), QStringLiteral("Uyarılar"), 1, 1);
    storeTile(QStringLiteral("3212"), QStringLiteral("M_ISTAKIP"), QStringLiteral("Görevler"), 1, 2);
    // Group 3 leaves group 2 empty. On screen it is simply the second group.
    storeTile(QStringLiteral("3214"), QStringLiteral("M_TELNOT"), QStringLiteral("Notlar"), 3, 0);
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3208 3210 3212 | 3214"));
    const QStringList before = places();

    // The third tile to the front of its group, the first past the last group.
    drag(tiles(), centreOf("3212"), centreOf("3208") - QPoint(20, 0));
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3212 3208 3210 | 3214"));
    // Read after the first drag, so that the target is worked out from the layout as it now
    // stands.
    const QRect last = tiles().tileRect(QStringLiteral("3214"));
    using G = shell::TileGeometry;
    // The target lies one group width, the gap and 20 more pixels to the right of the last group's
    // left edge. That is beyond the last group, so the drop starts a new one.
    drag(tiles(), centreOf("3208"), QPoint(last.left() + G::pixels(G::ColumnCells) + G::GroupGap + 20, last.center().y()));
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3212 3210 | 3214 | 3208"));
    vexa::testing::saveScreenshot(desktop(), QStringLiteral("desktop-dragged-groups"));
    // A click is no drag: it runs the tile.
    QTest::mouseClick(&tiles(), Qt::LeftButton, {}, centreOf("3210"));
    // One code in the list also shows that the two drags before it ran no tile.
    EXPECT_EQ(host.codes, QStringList{QStringLiteral("3210")});
    EXPECT_EQ(places(), before) << "nothing is stored while the desktop works";

    EXPECT_FALSE(desktop().close()) << "the desktop refuses to close outside the shutdown";
    EXPECT_TRUE(desktop().isVisible());
    EXPECT_EQ(places(), before);

    host.closing = true;
    EXPECT_TRUE(desktop().close());
    // Groups and places are numbered from 0 in drawn order, so the stored 1 and 3 are gone. "3212
    // 3210 | 3214 | 3208" becomes 3212 at 0.0, 3210 at 0.1, 3214 at 1.0 and 3208 at 2.0.
    EXPECT_EQ(places(), (QStringList{QStringLiteral("3208 2.0"), QStringLiteral("3210 0.1"), QStringLiteral("3212 0.0"),
                                     QStringLiteral("3214 1.0")}));
}

TEST_P(DesktopTest, ARedrawKeepsWhatWasDraggedAndANewTileJoinsGroupOne)
{
    storeTile(QStringLiteral("3208"), QStringLiteral("M_MYWORKDAY"), QStringLiteral("Takvim"), 1, 0);
    storeTile(QStringLiteral("3210"), QStringLiteral("M_UYARITAKIP"), QStringLiteral("Uyarılar"), 1, 1);
    storeTile(QStringLiteral("3212"), QStringLiteral("M_ISTAKIP"), QStringLiteral("Görevler"), 2, 0);
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3208 3210 | 3212"));
    drag(tiles(), centreOf("3208"), centreOf("3212") + QPoint(20, 0));
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3210 | 3212 3208"));

    shell::MenuButton added;
    added.MENU_SIRA = QStringLiteral("3206");
    added.MENU_DEFINE = QStringLiteral("M_ILET_MESAJ");
    added.MENU_ADI = QStringLiteral("Mesajlar");
    // The lambda is what redraws the desktop after the row is stored. Drawn from the rows seeded
    // above, 3208 would stand beside 3210 again; it stays behind 3212 because the redraw works
    // from the dragged places.
    ASSERT_TRUE(shell::MenuBtnAdd(session(), added, {{}, [this] { desktop().u4menu_show(); }}));
    // Stored as groups 0 and 1, the new tile's group 1 is the second, where
    // a tile without a place comes first.
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3210 | 3206 3212 3208"));
}

TEST_P(DesktopTest, TilesAndTheActionBarRunTheirCodes)
{
    storeTile(QStringLiteral("3212"), QStringLiteral("M_ISTAKIP"), QStringLiteral("Görevler"), 1);
    // Neither tile has a stored place, and the drawn order then follows the code.
    storeTile(QStringLiteral("3503"), QStringLiteral("M_99"), QStringLiteral("Diğer Firma"), 1);
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3212 3503")) << "M_99 tiles need no right";

    QTest::mouseClick(&tiles(), Qt::LeftButton, {}, centreOf("3212"));
    QTest::mouseClick(&tiles(), Qt::LeftButton, {}, centreOf("3503"));
    // 3503 does not reach u4fprg; it goes to requestNewLogin, as the action tcaMenu does.
    EXPECT_EQ(host.codes, QStringList{QStringLiteral("3212")});
    EXPECT_EQ(host.newLogins, 1) << "3503 asks for a new login, which closes the desktop";
    desktop().tcaMenu->trigger();
    EXPECT_EQ(host.newLogins, 2);

    // The exit action and the Esc key both run code 3501, hence the two equal entries.
    desktop().tcaExit->trigger();
    QTest::keyClick(&desktop(), Qt::Key_Escape);
    EXPECT_EQ(host.codes, (QStringList{QStringLiteral("3212"), QStringLiteral("3501"), QStringLiteral("3501")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(DesktopTest, DeletingATileAsksAndAFailedDeleteIsReported)
{
    storeTile(QStringLiteral("3208"), QStringLiteral("M_MYWORKDAY"), QStringLiteral("Takvim"), 1);
    storeTile(QStringLiteral("3212"), QStringLiteral("M_ISTAKIP"), QStringLiteral("Görevlerim"), 1);
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3208 3212"));

    // The right click decides which tile the menu's items act on. The point (2, 2) lies outside
    // the tiles.
    QTest::mouseClick(&tiles(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(desktop().ppIptal->isEnabled()) << "off the tiles the items have no tile";
    desktop().ppMenu->hide();
    QTest::mouseClick(&tiles(), Qt::RightButton, {}, centreOf("3212"));
    ASSERT_TRUE(desktop().ppIptal->isEnabled());
    desktop().ppMenu->hide();

    // The answer has to be queued before the action is triggered, because the question is asked
    // and answered inside trigger().
    messages.answer(core::mesajSonucu::Hayir);
    desktop().ppIptal->trigger();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("<Görevlerim> menü adımı silinecek?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(stored().size(), 2);
    // Empties the list of shown messages, so the indexes below count from 0 again.
    messages.clear();

    // Without its table the delete must fail. The name is put back further down, before stored()
    // reads the table again.
    db().exec(QStringLiteral("ALTER TABLE MENUBTN RENAME TO MENUBTN_YEDEK"));
    messages.answer(core::mesajSonucu::Evet);
    {
        vexa::testing::LogCapture log;
        desktop().ppIptal->trigger();
    }
    // The first message is the question, the second the error. After it the tile is still drawn
    // and the side menu has not been refreshed.
    ASSERT_EQ(messages.shown().size(), 2) << "the failure is shown";
    EXPECT_EQ(messages.shown()[1].caption, QStringLiteral("Hata"));
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3208 3212"));
    EXPECT_EQ(host.sideMenus, 0);
    db().exec(QStringLiteral("ALTER TABLE MENUBTN_YEDEK RENAME TO MENUBTN"));
    messages.clear();

    messages.answer(core::mesajSonucu::Evet);
    // No new right click is needed: the chosen tile is still 3212 after the refusal and the failed
    // delete.
    desktop().ppIptal->trigger();
    EXPECT_EQ(arrangement(tiles()), QStringLiteral("3208"));
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(host.sideMenus, 1);
}

// Opens the editor from a tile's menu, changes program and caption there, and checks that the
// desktop picks the change up when the editor closes.
TEST_P(DesktopTest, TheEditorChangesATileAndMakesNone)
{
    storeTile(QStringLiteral("3212"), QStringLiteral("M_ISTAKIP"), QStringLiteral("Görevlerim"), 1);
    storeTile(QStringLiteral("3208"), QStringLiteral("M_MYWORKDAY"), QStringLiteral("Takvim"), 1);
    ASSERT_EQ(arrangement(tiles()), QStringLiteral("3208 3212"));
    QTest::mouseClick(&tiles(), Qt::RightButton, {}, centreOf("3212"));
    desktop().ppMenu->hide();

    // Has to exist before the program button is clicked, since it supplies the path that the file
    // dialog would otherwise ask for.
    framework::ScriptedDialogs dialogs;
    desktop().ppduzelt->trigger();
    QWidget *opened = nullptr;
    // The action returns nothing, so the editor is found by its object name. Hidden windows are
    // passed over, which keeps a closed editor from being taken for the new one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("fMenuBnt") && w->isVisible())
            opened = w;
    auto *editor = dynamic_cast<shell::TfMenuBnt *>(opened);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Menü Kısayolları"));
    EXPECT_EQ(editor->dSet.fieldByName(QStringLiteral("MENU_SIRA")).asString(), QStringLiteral("3212"));
    // The user has two tiles, but the editor holds only the one it was opened for.
    EXPECT_EQ(editor->qry().recordCount(), 1) << "the editor lists the user's one tile";
    EXPECT_TRUE(editor->btnUygulama->isVisible());

    dialogs.answerPath(QStringLiteral("/opt/araclar/hesap makinesi"));
    editor->btnUygulama->click();
    EXPECT_EQ(editor->dSet.fieldByName(QStringLiteral("UYGULAMA")).asString(), QStringLiteral("/opt/araclar/hesap makinesi"));
    editor->dSet.fieldByName(QStringLiteral("MENU_ADI")).setText(QStringLiteral("Bugünkü Görevler"));
    // Writes the row. The path is checked in the table with its space intact, the caption later on
    // the tile itself.
    editor->btnpostClick();
    EXPECT_EQ(text(QStringLiteral("SELECT UYGULAMA FROM MENUBTN WHERE MENU_SIRA = '3212'")),
              QStringLiteral("/opt/araclar/hesap makinesi"));

    // A new record is refused with a message that points to the menu, and the user still has two
    // tiles.
    editor->btnyeniClick();
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::MakeShortcutFromMenu});
    EXPECT_EQ(stored().size(), 2);

    editor->close();
    EXPECT_EQ(tiles().tiles().tile(QStringLiteral("3212"))->frames.first().text1, QStringLiteral("Bugünkü Görevler"))
        << "the desktop is built anew when its editor closes";
}

TEST_P(DesktopTest, ThePictureListComesFromItsFolderOnlyWithItsFirstPicture)
{
    shell::Tfkisayolmenu &window = desktop();
    ASSERT_EQ(window.pngResim80().size(), 30);
    QTemporaryDir other;
    // Number 2 is missing between 1 and 3, so a loader that stopped at the first gap would find
    // only two pictures.
    for (int n : {0, 1, 3})
        pictureNumber(n).save(other.filePath(QStringLiteral("%1.png").arg(n)));
    // The new folder replaces the list; adding to it would give 33 pictures instead of 3.
    window.imageLoad80(other.path());
    EXPECT_EQ(window.pngResim80().size(), 3) << "a missing picture is skipped";
    QFile::remove(other.filePath(QStringLiteral("0.png")));
    // Two pictures are left in the folder, so a reload would give 2. The 3 shows that the list was
    // not touched.
    window.imageLoad80(other.path());
    EXPECT_EQ(window.pngResim80().size(), 3) << "without 0.png the pictures stay";
}

// Uses the real main window as host. The fixture's desktop() is not called here, because it would
// put the recording host in place when it opens the desktop.
TEST_P(DesktopTest, TheMainWindowHostsTheDesktopFromStartUpToShutdown)
{
    shell::Tfmenu window(session());
    window.resize(1280, 1000);
    window.show();
    shell::kisayolmenuAc(session());
    shell::Tfkisayolmenu *shown = session().slot<shell::DesktopWindow>().desktop;
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow *tab = window.mdiArea()->subWindowList().first();
    EXPECT_EQ(tab->widget(), shown);
    tab->showMaximized();
    // A second opening must find the desktop that is there and add no other subwindow.
    shell::kisayolmenuAc(session());
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1) << "one desktop a session";

    // A tile added from the side menu shows at once.
    shell::MenuButton added;
    added.MENU_SIRA = QStringLiteral("3206");
    added.MENU_DEFINE = QStringLiteral("M_ILET_MESAJ");
    added.MENU_ADI = QStringLiteral("Mesajlar");
    added.colourNumber = 12;
    added.sizeNumber = 1;
    added.pictureNumber = 24;
    // No redraw is passed in here; the side panel brings the new tile to the desktop by itself.
    ASSERT_TRUE(window.sidePanel()->MenuBtnAdd(added));
    EXPECT_EQ(arrangement(*shown->dxTileControl1), QStringLiteral("3206 3208 3210 3212 3214"));
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    vexa::testing::saveScreenshot(window, QStringLiteral("desktop-main-window"));

    shell::TileDesktop &control = *shown->dxTileControl1;
    const QRect last = control.tileRect(QStringLiteral("3214"));
    drag(control, control.tileRect(QStringLiteral("3206")).center(), last.center() + QPoint(20, 0));
    ASSERT_EQ(arrangement(control), QStringLiteral("3208 3210 3212 3214 3206"));
    // The refusal also holds for the subwindow around the desktop, so the pointer in the slot
    // stays set.
    EXPECT_FALSE(tab->close()) << "its tab does not close it";
    EXPECT_TRUE(session().slot<shell::DesktopWindow>().desktop);

    // Esc asks the main window's exit question.
    messages.answer(core::mesajSonucu::Hayir);
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::ExitQuestion});
    EXPECT_TRUE(window.isVisible());

    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(window.close());
    // Objects given to deleteLater() are destroyed by an event that needs an event loop. The test
    // runs none, so the event is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(session().slot<shell::DesktopWindow>().desktop);
    // The shutdown stored the dragged order: one group, numbered 0, with 3206 last at place 4.
    EXPECT_EQ(places(), (QStringList{QStringLiteral("3206 0.4"), QStringLiteral("3208 0.0"), QStringLiteral("3210 0.1"),
                                     QStringLiteral("3212 0.2"), QStringLiteral("3214 0.3")}));
}

TEST_P(DesktopTest, ATileStartsItsProgramWithoutAShellOrOpensItsFile)
{
    shell::Tfmenu window(session());
    QTemporaryDir files;
    const QString marker = files.filePath(QStringLiteral("ran"));
    // The blank and the semicolon would make a shell split the name and run "echo x" as a second
    // command. The program starts only if the name is passed on whole.
    const QString script = files.filePath(QStringLiteral("araç; echo x"));
    {
        // The inner block closes the file, so its content is written out before the script is
        // started.
        QFile out(script);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments into the marker file, which is empty until
        // then.
        out.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
    }
    // The script gets the right to execute; the document below does not and is opened as a file.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString document = files.filePath(QStringLiteral("liste.pdf"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(document).open(QIODevice::WriteOnly);

    const auto program = [&](const char *code, const QString &file) {
        // Only the program column is filled, since these rows are run through gnlApp and not drawn
        // as tiles.
        db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, UYGULAMA) VALUES ('7', :MENU_SIRA, :UYGULAMA)"),
                  {{QStringLiteral("MENU_SIRA"), QLatin1String(code)}, {QStringLiteral("UYGULAMA"), file}});
    };
    program("342501", script);
    program("342502", document);
    program("342503", files.filePath(QStringLiteral("yok.pdf")));

    // Records the files handed over for opening, so the test can compare their paths.
    vexa::testing::FileOpener opener;
    window.gnlApp(QStringLiteral("342501"));
    // The file is there before the program has written its line.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 5000);
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll().trimmed(), QByteArray("0")) << "no argument, the name read by no shell";
    window.gnlApp(QStringLiteral("342502"));
    EXPECT_EQ(opener.opened, QStringList{document});
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    window.gnlApp(QStringLiteral("342503"));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Dosya açılamıyor\r\n\r\n%1\r\nDosya bulunamadı.")
                                                    .arg(files.filePath(QStringLiteral("yok.pdf")))});
    // The test stores no row for 3212, so there is no program to start, and that is no error.
    window.gnlApp(QStringLiteral("3212"));
    EXPECT_TRUE(messages.shown().isEmpty()) << "a tile without a program opens nothing";
}

TEST_P(DesktopTest, TheHelpListShowsThePdfFilesOfItsFolderByName)
{
    QTemporaryDir help;
    // Three spellings of the ending have to be found, while the text file must be left out.
    for (const char *name : {"kurulum.pdf", "Baslangic.PDF", "notlar.txt", "Cari.Pdf"})
        QFile(help.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    // A folder whose name ends in .pdf must not be listed as a file.
    QDir(help.path()).mkdir(QStringLiteral("eski.pdf"));
    const QStringList listed{QStringLiteral("Baslangic.PDF"), QStringLiteral("Cari.Pdf"), QStringLiteral("kurulum.pdf")};

    // With an empty parameter the path falls back to yardim below the program folder. SetUp
    // creates only iconset80 there, so the folder is missing.
    setParameter(QStringLiteral("YRD_PATH"), QString());
    EXPECT_EQ(shell::yardimPath(session()), QDir(m_program.path()).filePath(QStringLiteral("yardim")));
    EXPECT_TRUE(shell::YardimAllFiles(shell::yardimPath(session())).isEmpty()) << "a missing folder lists nothing";
    // The blanks after the path must be cut off, or the folder would not be found.
    setParameter(QStringLiteral("YRD_PATH"), QString(help.path() + QStringLiteral("  ")));
    EXPECT_EQ(shell::yardimPath(session()), help.path());
    EXPECT_EQ(shell::YardimAllFiles(help.path()), listed);

    vexa::testing::FileOpener opener;
    shell::TfYardimDosyalari *list = shell::YardimDosyalariAc(session());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Yardım Dosyaları"));
    QStringList shown;
    // Record numbers start at 1, unlike the column index, which starts at 0.
    for (int row = 1; row <= list->dbYardim().recordCount(); ++row)
        shown << list->dbYardim().valueAt(row, 0).toString();
    EXPECT_EQ(shown, listed);
    // The panel takes half the width the list leaves free. Dividing by 2.0 keeps the fraction for
    // qRound: 301 free pixels give 150.5 and thus 151.
    EXPECT_EQ(list->Panel3->width(), qRound((list->width() - shell::TfYardimDosyalari::ListWidth) / 2.0));

    list->dbYardim().setRecNo(2);
    list->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(opener.opened, QStringList{help.filePath(QStringLiteral("Cari.Pdf"))});
    // The list still holds the row, so the double click meets a name whose file no longer exists.
    QFile::remove(help.filePath(QStringLiteral("Cari.Pdf")));
    list->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(opener.opened.size(), 1) << "a file gone meanwhile opens nothing";
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    QTest::keyClick(list, Qt::Key_Escape);
    // Carries out the deletion that Esc has asked for, as there is no event loop to do it before
    // the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A TEST_P case runs only once its suite is instantiated; without this line none of the tests
// above would run.
VEXA_INSTANTIATE_BACKENDS(DesktopTest);

} // namespace
