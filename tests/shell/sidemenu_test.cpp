/*
 * Tests the side menu: its tree with the search box, the user's shortcut tiles, the quick-create
 * list and the folding of the panel. SetUp replaces the firm's menu with a small fixed one, and
 * rights and tiles are added per test. The panel is built on the first call of panel() and its
 * lists are filled by yanmenurefresh and ppYeniDoldur, so data has to be stored before those
 * calls. What the user's clicks and keys cause is collected in `ran` for menu codes, in `received`
 * for form openers and in the session's messages for errors.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/skin/skin.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/sidemenu/menubtnadd.h"
#include "shell/sidemenu/menutreemodel.h"
#include "shell/sidemenu/quickcreate.h"
#include "shell/sidemenu/sidemenurows.h"
#include "shell/sidemenu/sidepanel.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <optional>

using namespace vexa;

namespace {

/// A row of the firm's menu as the fixture writes it.
struct MenuLine
{
    int id;
    // The id of the group the row belongs to, or -1 for a row at the top.
    int parent;
    const char *code;
    const char *caption;
    const char *right;
    // "E" keeps a row out of the tree even when its right is granted, as 1191 shows.
    const char *ytkOnly = "";
    // Without a value the row's IMAGEINDEX is stored as NULL, not as picture 0.
    std::optional<int> picture = std::nullopt;
};

// Groups sort before their entries, as the shipped codes do.
const MenuLine Menu[] = {
    {1, -1, "02", "Cari Hesaplar", "M_CARI", "", 3},
    {2, 1, "0201", "Cari Kart", "M_CARI_KART", "", 4},
    {3, 1, "0202", "-", "MENU_SEPARATOR"},
    {4, 1, "0203", "Döviz Kur Bilgileri", "M_KUR"},
    {5, 1, "0204", "Kur Farkı Faturası", "M_KURFARK"},
    {6, 1, "0205", "Firma Bilgileri", "M_FIRMA"},
    {7, -1, "11", "Faturalar", "M_FATURA", "", 5},
    {8, 7, "1101", "Satış İade Faturası", "M_FAT_SIADE"},
    {9, 7, "1102", "alış iade fişi", "M_FAT_AIADE"},
    {10, 7, "1103", "%18 KDV Listesi", "M_KDV18"},
    {11, 7, "1104", "Son 18 Ay Satışları", "M_SON18"},
    {12, 7, "1105", "a_b kodları", "M_AB"},
    {13, 7, "1106", "axb kodları", "M_AXB"},
    {14, 7, "1107", "yol a\\b", "M_YOL"},
    {15, 7, "1108", "tab listesi", "M_TAB"},
    {16, 7, "1191", "Konsinye Giriş", "M_FAT_KONSGIR", "E"},
    {17, -1, "3398", "Form Yetkileri", "M_YTK"},
    {18, -1, "35", "Çıkış", "M_99"},
};

// The 18 rows of Menu less three: the separator 0202, the "E" row 1191 and 3398, the rights
// editor's own entry. The order is that of the codes, which the comparisons rely on.
const QStringList EveryVisibleCode{"02",   "0201", "0203", "0204", "0205", "11",   "1101", "1102",
                                   "1103", "1104", "1105", "1106", "1107", "1108", "35"};

/// What an opener was called with.
struct Received
{
    QString opener;
    bool lsorgu = false;
    bool lyeni = false;
    QObject *sender = nullptr;
    QVariantHash extras;
};

/// The random source of a test: answers in order, and notes each range asked.
struct ScriptedRandom
{
    // Used up from the front. Once the list is empty each further question is answered with the
    // low end of its range, so a surplus question shows in `asked` rather than as a crash.
    QList<int> answers;
    QList<std::pair<int, int>> asked;

    shell::RandomNumber source()
    {
        // The function keeps a pointer to this object, which must therefore outlive every use of
        // it.
        return [this](int low, int high) {
            asked.append({low, high});
            return answers.isEmpty() ? low : answers.takeFirst();
        };
    }
};

/// One of the user's stored tiles.
struct Tile
{
    // The fields stand in the order in which tiles() fills them by position; moving one here means
    // moving it there too.
    QString MENU_SIRA;
    QString MENU_DEFINE;
    QString MENU_ADI;
    int NLEFT = 0;
    int NTOP = 0;
    int MENU_GRUP = 0;
    int MENU_EN = 0;
    qint64 MENU_RENK1 = 0;
    qint64 MENU_RENK2 = 0;
    qint64 MENU_RENK3 = 0;
    int MENU_RESIMNO = 0;
};

QStringList codesOf(const QList<shell::MenuTreeRow> &rows)
{
    QStringList codes;
    for (const shell::MenuTreeRow &row : rows)
        codes << row.MENU_SIRA;
    return codes;
}

QStringList codesOf(const QListWidget &list)
{
    QStringList codes;
    // The lists keep an entry's code in the role after Qt::UserRole, while the item's text is only
    // its caption.
    for (int i = 0; i < list.count(); ++i)
        codes << list.item(i)->data(Qt::UserRole + 1).toString();
    return codes;
}

void doubleClick(QAbstractItemView &view, const QModelIndex &index)
{
    // An index scrolled out of view has a rectangle outside the viewport, and one under a closed
    // group has none, so groups must be expanded before calling this for their entries.
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    // A single click comes first, as it does by hand, so that the row is already the current one
    // when the double click arrives.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

class SideMenuTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The expected lists are exact, so rows that came with the database must go first.
        db().exec(QStringLiteral("DELETE FROM YMENUSYS"));
        for (const MenuLine &line : Menu)
            db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, YTKONLY, "
                                     "IMAGEINDEX) VALUES (:ID, :PARENT_ID, :MENU_SIRA, :MENU_ADI, :MENU_DEFINE, :YTKONLY, "
                                     ":IMAGEINDEX)"),
                      {{QStringLiteral("ID"), line.id},
                       {QStringLiteral("PARENT_ID"), line.parent},
                       {QStringLiteral("MENU_SIRA"), QString::fromUtf8(line.code)},
                       {QStringLiteral("MENU_ADI"), QString::fromUtf8(line.caption)},
                       {QStringLiteral("MENU_DEFINE"), QString::fromUtf8(line.right)},
                       {QStringLiteral("YTKONLY"), QString::fromUtf8(line.ytkOnly)},
                       {QStringLiteral("IMAGEINDEX"), line.picture ? QVariant(*line.picture) : QVariant(QMetaType(QMetaType::Int))}});
        // The tests count tiles and check their positions, so each starts with none.
        db().exec(QStringLiteral("DELETE FROM MENUBTN"));
    }

    void TearDown() override
    {
        // The window owns the panel, and the panel works on the session. It has to be gone before
        // the base class takes the session down; after a skip there is no window and this does
        // nothing.
        m_window.reset();
        SessionTest::TearDown();
    }

    // Only the user code changes. Lists already filled keep their rows until they are read again.
    void asAdministrator() { session().KullaniciKodu = QStringLiteral("99"); }

    /// A menu right (YETKI) of `user`.
    void grant(const QString &module, const QString &yetki = QStringLiteral("E"), const QString &user = QStringLiteral("7"))
    {
        // The default user is the literal "7", not the session's user, so the grant goes to "7"
        // even after asAdministrator(). "E" grants and "H" refuses.
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:KNO, :MODUL, :YETKI)"),
                  {{QStringLiteral("KNO"), user}, {QStringLiteral("MODUL"), module}, {QStringLiteral("YETKI"), yetki}});
    }

    /// An action right (YETKIH) of the session's user.
    void grantAction(const QString &module, const QString &action, const QString &yetki = QStringLiteral("E"))
    {
        // Unlike grant(), this writes for whoever is the session's user at the moment, so it must
        // run before asAdministrator() if "7" is meant.
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:KNO, :MODUL, :YETKIKODU, :YETKI)"),
                  {{QStringLiteral("KNO"), session().KullaniciKodu},
                   {QStringLiteral("MODUL"), module},
                   {QStringLiteral("YETKIKODU"), action},
                   {QStringLiteral("YETKI"), yetki}});
    }

    void storeTile(const QString &user, const QString &code, const QString &caption)
    {
        // Position, size, colours and picture are left to the table's defaults; a test that
        // depends on NTOP sets it afterwards.
        db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_ADI) VALUES (:KULNO, :MENU_SIRA, :MENU_ADI)"),
                  {{QStringLiteral("KULNO"), user}, {QStringLiteral("MENU_SIRA"), code}, {QStringLiteral("MENU_ADI"), caption}});
    }

    QList<Tile> tiles()
    {
        // Only the session user's tiles, from top to bottom, with the code deciding between equal
        // positions. The last one is thus the lowest.
        platform::Query q(db(), QStringLiteral("SELECT * FROM MENUBTN WHERE KULNO = :KULNO ORDER BY NTOP, MENU_SIRA"));
        q.bind(QStringLiteral("KULNO"), session().KullaniciKodu).exec();
        QList<Tile> found;
        while (q.next())
            found.append({q.text(QStringLiteral("MENU_SIRA")), q.text(QStringLiteral("MENU_DEFINE")),
                          q.text(QStringLiteral("MENU_ADI")), q.value(QStringLiteral("NLEFT")).toInt(),
                          q.value(QStringLiteral("NTOP")).toInt(), q.value(QStringLiteral("MENU_GRUP")).toInt(),
                          q.value(QStringLiteral("MENU_EN")).toInt(), q.integer(QStringLiteral("MENU_RENK1")),
                          q.integer(QStringLiteral("MENU_RENK2")), q.integer(QStringLiteral("MENU_RENK3")),
                          q.value(QStringLiteral("MENU_RESIMNO")).toInt()});
        return found;
    }

    /// The panel docked in a main window, shown offscreen.
    shell::SidePanel &panel()
    {
        // Built once per test and kept, so several calls work on the same widgets and the same
        // selection.
        if (!m_window) {
            m_window = std::make_unique<QMainWindow>();
            m_window->setCentralWidget(new QWidget);
            m_panel = new shell::SidePanel(session(), m_window.get());
            m_window->addDockWidget(Qt::LeftDockWidgetArea, m_panel);
            m_panel->setRunCode([this](const QString &code) {
                // The failure runs before the code is noted, so a code whose run throws is not in
                // `ran`.
                if (failure)
                    failure();
                ran << code;
            });
            m_window->resize(800, 600);
            // Clicks need laid-out rows and the keyboard tests need focus, hence a shown window of
            // a fixed size.
            m_window->show();
        }
        return *m_panel;
    }

    // Valid only after panel() has been called, which is what creates the window.
    QMainWindow &window() { return *m_window; }

    /// The tree's index of menu code `code`.
    QModelIndex treeIndex(const QString &code)
    {
        // Walks the model level by level, so it finds entries under closed groups too, but only
        // rows that the current search has left in the tree. Take the index again after a refresh
        // or a new search, since the rows are then built anew.
        const shell::MenuTreeModel &model = *panel().dsYmenuSys;
        QModelIndexList open{QModelIndex()};
        while (!open.isEmpty()) {
            const QModelIndex parent = open.takeFirst();
            for (int i = 0; i < model.rowCount(parent); ++i) {
                const QModelIndex index = model.index(i, 0, parent);
                if (model.row(index)->MENU_SIRA == code)
                    return index;
                open << index;
            }
        }
        // The test is marked as failed but goes on with an invalid index, as a function with a
        // return value can't use a fatal assertion.
        ADD_FAILURE() << "no tree row " << qPrintable(code);
        return {};
    }

    /// Registers an opener under `name` that records its calls.
    void record(const QString &name)
    {
        // Registering the same name again is expected to replace the earlier recorder: the
        // quick-create test does so for carikart2Ac and still wants one call per click.
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            received.push_back({name, c.lsorgu, c.lyeni, c.sender, c.extras});
        });
    }

    QStringList ran;
    std::function<void()> failure;
    std::vector<Received> received;

private:
    std::unique_ptr<QMainWindow> m_window;
    shell::SidePanel *m_panel = nullptr;
};

TEST_P(SideMenuTest, TheTreeOffersWhatTheUserMayOpen)
{
    grant(QStringLiteral("M_CARI"));
    grant(QStringLiteral("M_CARI_KART"));
    grant(QStringLiteral("M_FATURA"));
    // Rows that must stay hidden for different reasons: M_KUR is refused, M_KDV18 is granted to
    // another user, M_FAT_KONSGIR is an "E" row, and M_YTK and the separator don't appear even
    // when granted. Code 35 appears with no grant at all.
    grant(QStringLiteral("M_KUR"), QStringLiteral("H"));
    grant(QStringLiteral("M_KDV18"), QStringLiteral("E"), QStringLiteral("8"));
    grant(QStringLiteral("M_FAT_KONSGIR"));
    grant(QStringLiteral("M_YTK"));
    grant(QStringLiteral("MENU_SEPARATOR"));
    EXPECT_EQ(codesOf(shell::menuTreeRows(session(), {})), (QStringList{"02", "0201", "11", "35"}))
        << "granted rows and those every user passes, never a separator or a row of the rights editor";

    asAdministrator();
    EXPECT_EQ(codesOf(shell::menuTreeRows(session(), {})), EveryVisibleCode) << "granted or not";
}

TEST_P(SideMenuTest, EveryWordOfTheSearchMustBeInTheCaption)
{
    asAdministrator();
    struct Case
    {
        const char *search;
        QStringList codes;
    };
    const Case cases[] = {
        {"kur bilgi", {"0203"}},
        {"kur  bilgi", {"0203"}},
        {"  kur ", {"0203", "0204"}},
        {"bilgi", {"0203", "0205"}},
        {"İADE", {"1101", "1102"}},
        {"iade", {"1101", "1102"}},
        {"IADE", {}},
        {"SATIŞ", {"1101", "1104"}},
        {"satış iade", {"1101"}},
        {"%18", {"1103"}},
        {"18", {"1103", "1104"}},
        {"a_b", {"1105"}},
        {"a\\b", {"1107"}},
        {" ", EveryVisibleCode},
        {"yok", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codesOf(shell::menuTreeRows(session(), QString::fromUtf8(c.search))), c.codes) << c.search;
}

TEST_P(SideMenuTest, ShortcutsAreTheUsersTilesInMenuOrder)
{
    asAdministrator();
    // Stored out of menu order on purpose. The tile on the separator 0202, the one whose code 9999
    // is not in the menu and the one of user "7" must all drop out.
    storeTile(QStringLiteral("99"), QStringLiteral("0205"), QStringLiteral("Firmam"));
    storeTile(QStringLiteral("99"), QStringLiteral("0201"), QStringLiteral("Kartım"));
    storeTile(QStringLiteral("99"), QStringLiteral("0202"), QStringLiteral("Ayraç"));
    storeTile(QStringLiteral("99"), QStringLiteral("9999"), QStringLiteral("Eski"));
    storeTile(QStringLiteral("7"), QStringLiteral("0203"), QStringLiteral("Başkasının"));

    panel().yanmenurefresh();
    QListWidget &list = *panel().cxGrid1;
    ASSERT_EQ(codesOf(list), (QStringList{"0201", "0205"}));
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Kartım")) << "the tile's caption";
    // The list's page has to be in front, or its rows can't be clicked.
    panel().showPage(shell::SidePanel::Page::Shortcuts);
    doubleClick(list, list.model()->index(1, 0));
    EXPECT_EQ(ran, QStringList{"0205"});
}

TEST_P(SideMenuTest, EntriesRunAndGroupsOpenFromTheTreeAndTheSearchBox)
{
    asAdministrator();
    shell::SidePanel &p = panel();
    p.yanmenurefresh();
    QTreeView &tree = *p.cxDBTr2;
    ASSERT_EQ(p.dsYmenuSys->rowCount(), 3) << "02, 11 and 35 at the top";

    const QModelIndex group = treeIndex(QStringLiteral("11"));
    tree.setCurrentIndex(group);
    // Return and Enter do the same on a group: the first key opens it, the second closes it again.
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_TRUE(tree.isExpanded(group));
    QTest::keyClick(&tree, Qt::Key_Enter);
    EXPECT_FALSE(tree.isExpanded(group));
    doubleClick(tree, group);
    EXPECT_TRUE(ran.isEmpty()) << "a group runs nothing";

    // Needed for the double click on 0201 below, as an entry in a closed group has no place on
    // screen.
    tree.expandAll();
    tree.setCurrentIndex(treeIndex(QStringLiteral("1101")));
    QTest::keyClick(&tree, Qt::Key_Return);
    doubleClick(tree, treeIndex(QStringLiteral("0201")));
    EXPECT_EQ(ran, (QStringList{"1101", "0201"}));

    ran.clear();
    p.cxAra->setFocus();
    QTest::keyClicks(p.cxAra, QStringLiteral("kur"));
    ASSERT_EQ(p.dsYmenuSys->rowCount(), 2) << "entries whose group was left out stand at the top";
    // The keys act on the tree while the box keeps the focus. Of the two rows found, Down, Down,
    // Up and Page Down visit 0203, 0204, 0203 and 0204, so Return runs 0204.
    QTest::keyClick(p.cxAra, Qt::Key_Down);
    QTest::keyClick(p.cxAra, Qt::Key_Down);
    QTest::keyClick(p.cxAra, Qt::Key_Up);
    QTest::keyClick(p.cxAra, Qt::Key_PageDown);
    QTest::keyClick(p.cxAra, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList{"0204"});
    EXPECT_EQ(p.cxAra->text(), QStringLiteral("kur"));
    EXPECT_EQ(p.cxAra->cursorPosition(), 3);
    // Asks the window for its focus widget, an answer that does not depend on the window being the
    // active one.
    EXPECT_EQ(window().focusWidget(), p.cxAra);
}

// Enter in the search box, before a row is chosen, opens the first entry the
// search found, in the order the tree shows them: a group's first entry
// when a group comes first, never a group shown without its entries
// ("Cari Hesaplar" for "lar"); nothing when nothing was found or searched.
TEST_P(SideMenuTest, EnterInTheSearchBoxOpensTheFirstMatch)
{
    asAdministrator();
    shell::SidePanel &p = panel();
    p.yanmenurefresh();
    struct Case
    {
        const char *search;
        QStringList ran;
    };
    // "fatura" gives 0204 because that entry, standing at the top without its group, sorts before
    // group 11. "cari" finds group 02 and its entry 0201, so the entry runs. "faturalar" finds
    // only a group, and a group runs nothing.
    const Case cases[] = {
        {"satış", {"1101"}}, {"son", {"1104"}}, {"fatura", {"0204"}}, {"cari", {"0201"}}, {"lar", {"1104"}},
        {"faturalar", {}},   {"yok", {}},        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        ran.clear();
        p.cxAra->clear();
        // Clears the current row along with the selection, so that no row chosen in the previous
        // case is left for Return to run.
        p.cxDBTr2->selectionModel()->clear();
        p.cxAra->setFocus();
        p.cxAra->setText(QString::fromUtf8(c.search));
        QTest::keyClick(p.cxAra, Qt::Key_Return);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(p.cxAra->text(), QString::fromUtf8(c.search)) << "the search stays";
    }
}

TEST_P(SideMenuTest, ASilentAbortOfTheCodeIsSilentAndOtherFailuresAreShown)
{
    asAdministrator();
    panel().yanmenurefresh();
    panel().cxDBTr2->expandAll();
    const QModelIndex entry = treeIndex(QStringLiteral("0201"));
    // The panel has to catch what the code throws, as an exception must not travel through Qt's
    // event handling. Abort ends there without a word, while a UserError's text reaches the user.
    failure = [] { throw platform::Abort(); };
    doubleClick(*panel().cxDBTr2, entry);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    failure = [] { throw platform::UserError(QStringLiteral("Olmadı")); };
    doubleClick(*panel().cxDBTr2, entry);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Olmadı"));
}

TEST_P(SideMenuTest, EkleMakesOneTileOfAnEntryAndNoneOfAGroup)
{
    asAdministrator();
    shell::SidePanel &p = panel();
    int redrawn = 0;
    p.setDesktopRedraw([&] { ++redrawn; });
    p.yanmenurefresh();
    p.cxDBTr2->expandAll();
    // The first pass stores the tile, the second finds the entry already there and the third is a
    // group. One row and one redraw must remain, and neither refusal shows a message.
    for (const char *code : {"0201", "0201", "02"}) {
        p.cxDBTr2->setCurrentIndex(treeIndex(QLatin1String(code)));
        p.Ekle1->trigger();
    }
    const QList<Tile> stored = tiles();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].MENU_SIRA, QStringLiteral("0201"));
    EXPECT_EQ(stored[0].MENU_DEFINE, QStringLiteral("M_CARI_KART"));
    EXPECT_EQ(stored[0].MENU_ADI, QStringLiteral("Cari Kart"));
    EXPECT_EQ(stored[0].MENU_RESIMNO, 4) << "the entry's picture";
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(codesOf(*p.cxGrid1), QStringList{"0201"}) << "the shortcuts were read again";
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(SideMenuTest, ATileThatCannotBeStoredIsShown)
{
    asAdministrator();
    panel().yanmenurefresh();
    panel().cxDBTr2->setCurrentIndex(treeIndex(QStringLiteral("35")));
    // Dropped only after the panel has read its lists, so that storing the tile is the one step
    // that fails.
    db().exec(QStringLiteral("DROP TABLE MENUBTN"));
    panel().Ekle1->trigger();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().caption, QStringLiteral("Hata"));
}

TEST_P(SideMenuTest, ANewTileTakesItsColourSizeAndPictureByChanceWhereNoneIsGiven)
{
    asAdministrator();
    struct Case
    {
        int colour, size, picture;
        QList<int> answers;
        QList<std::pair<int, int>> asked;
        qint64 storedColour;
        int storedSize, storedPicture;
    };
    // A colour or size of 0 and a picture of 0 or -1 mean "not given" and are drawn in the order
    // colour, size, picture. A drawn 0 counts as 1: the first two cases answer 0 and 1 for the
    // colour and both store 10275458, and both store size 1. With {0, 2, 9} only the colour is
    // asked for, and with {14, 3, 1} nothing is.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 7}, {{0, 22}, {0, 3}, {1, 36}}, 10275458, 1, 7},
        {0, 0, -1, {1, 1, 36}, {{0, 22}, {0, 3}, {1, 36}}, 10275458, 1, 36},
        {0, 0, 0, {22, 3, 1}, {{0, 22}, {0, 3}, {1, 36}}, 9141600, 3, 1},
        {0, 2, 9, {9}, {{0, 22}}, 3882949, 2, 9},
        {5, 0, 12, {2}, {{0, 3}}, 12959408, 2, 12},
        {14, 3, 1, {}, {}, 5787811, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedColour);
        // An entry gets only one tile, so the previous case's must go. With no tile left the new
        // one also starts at the top again, at NTOP 5.
        db().exec(QStringLiteral("DELETE FROM MENUBTN WHERE MENU_SIRA = '0201'"));
        ScriptedRandom random{c.answers, {}};
        shell::MenuButton button;
        button.MENU_SIRA = QStringLiteral("0201");
        button.colourNumber = c.colour;
        button.sizeNumber = c.size;
        button.pictureNumber = c.picture;
        ASSERT_TRUE(shell::MenuBtnAdd(session(), button, {}, random.source()));
        EXPECT_EQ(random.asked, c.asked);
        const QList<Tile> stored = tiles();
        ASSERT_EQ(stored.size(), 1);
        const Tile &tile = stored.front();
        EXPECT_EQ(tile.MENU_RENK1, c.storedColour);
        EXPECT_EQ(tile.MENU_RENK2, c.storedColour);
        EXPECT_EQ(tile.MENU_RENK3, c.storedColour);
        EXPECT_EQ(tile.MENU_EN, c.storedSize);
        EXPECT_EQ(tile.MENU_RESIMNO, c.storedPicture);
        EXPECT_EQ(tile.MENU_GRUP, 1);
        EXPECT_EQ(tile.NLEFT, 0);
        EXPECT_EQ(tile.NTOP, 5);
    }

    // Further tiles go below the lowest one; a blank code adds none.
    storeTile(QStringLiteral("99"), QStringLiteral("0203"), QString());
    // Makes 0203 the lowest tile, so the next one must land 5 below it, at 45.
    db().exec(QStringLiteral("UPDATE MENUBTN SET NTOP = 40 WHERE MENU_SIRA = '0203'"));
    shell::MenuButton next;
    next.MENU_SIRA = QStringLiteral("0205");
    bool refreshed = false;
    ASSERT_TRUE(shell::MenuBtnAdd(session(), next, {[&] { refreshed = true; }, {}}));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(tiles().last().NTOP, 45);
    next.MENU_SIRA = QStringLiteral(" ");
    EXPECT_FALSE(shell::MenuBtnAdd(session(), next, {}));
    EXPECT_EQ(tiles().size(), 3);
}

TEST_P(SideMenuTest, QuickCreateListsWhatTheUserMayCreate)
{
    // INS is the action that counts: UPD on M_TEKLIF is not enough, and a refused INS on
    // M_STOK_KARTLARI adds nothing. The codes -1 are separators, of which two of the
    // administrator's four remain in this short list.
    grantAction(QStringLiteral("M_CARI_KART"), QStringLiteral("INS"));
    grantAction(QStringLiteral("M_SRV_SFISI"), QStringLiteral("INS"));
    grantAction(QStringLiteral("M_IRS_SATIS"), QStringLiteral("INS"));
    grantAction(QStringLiteral("M_TEKLIF"), QStringLiteral("UPD"));
    grantAction(QStringLiteral("M_STOK_KARTLARI"), QStringLiteral("INS"), QStringLiteral("H"));
    panel().ppYeniDoldur();
    EXPECT_EQ(codesOf(*panel().cxGrid2), (QStringList{"0", "-1", "15", "-1", "50"}))
        << "no quotation without INS on M_TEKLIF; the fixed separator stays";
    EXPECT_TRUE(messages.shown().isEmpty()) << "refusals are silent";

    asAdministrator();
    // The list is not filled anew by the change of user, so it has to be read again.
    panel().ppYeniDoldur();
    EXPECT_EQ(codesOf(*panel().cxGrid2),
              (QStringList{"0", "1", "3", "-1", "6", "-1", "15", "-1", "20", "40", "50", "60", "70", "-1", "85"}));
}

TEST_P(SideMenuTest, AQuickCreateEntryOpensItsFormOnANewRecord)
{
    asAdministrator();
    struct Case
    {
        const char *code;
        const char *opener;
        QVariantHash extras;
    };
    // Several entries share one opener and differ only in the extras, as 0, 1 and 3 do with cCKP.
    // They are compared as a whole, so an additional argument fails too; dTarih is a fixed date
    // and not the day of the run.
    const Case cases[] = {
        {"0", "carikart2Ac", {{"cCKP", "K"}}},
        {"1", "carikart2Ac", {{"cCKP", "P"}}},
        {"3", "carikart2Ac", {{"cCKP", "Y"}}},
        {"6", "gorusmeler2Ac", {}},
        {"15", "arz_bAc", {}},
        {"20", "teklifAc", {{"cFisTuru", "Verilen"}, {"dTarih", QDate(2024, 3, 5)}}},
        {"40", "siparisAc", {{"cFisTuru", QStringLiteral("Alınan")}}},
        {"50", "irsaliyeAc", {{"cFisTuru", QStringLiteral("Satış")}}},
        {"60", "furetimharAc", {{"cno", "04"}, {"cObjKod", "0050"}}},
        {"70", "stokAc", {{"cStokTipi", "M"}}},
        {"85", "emirAc", {}},
    };
    for (const Case &c : cases)
        record(QLatin1String(c.opener));
    panel().ppYeniDoldur();
    panel().showPage(shell::SidePanel::Page::QuickCreate);
    QListWidget &list = *panel().cxGrid2;
    const QStringList codes = codesOf(list);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        received.clear();
        // The row is looked up by code because the separators shift the positions: code 6 stands
        // in row 4.
        doubleClick(list, list.model()->index(int(codes.indexOf(QLatin1String(c.code))), 0));
        ASSERT_EQ(received.size(), 1u);
        const Received &r = received.front();
        EXPECT_EQ(r.opener, QLatin1String(c.opener));
        EXPECT_FALSE(r.lsorgu);
        EXPECT_TRUE(r.lyeni);
        // The sender is the main window, not the list or the panel that was clicked.
        EXPECT_EQ(r.sender, &window());
        EXPECT_EQ(r.extras, c.extras);
    }

    received.clear();
    doubleClick(list, list.model()->index(int(codes.indexOf(QStringLiteral("-1"))), 0));
    // A menu code is not a quick-create code, so the call must pass without opening anything or
    // showing a message.
    shell::runQuickCreate(session(), QStringLiteral("0201"), nullptr);
    EXPECT_TRUE(received.empty()) << "a separator and other codes open nothing";
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(SideMenuTest, ThePanelFoldsToAStripAndATabUnfoldsIt)
{
    asAdministrator();
    // A few pictures of the icon set, so that the tree and the lists show them.
    QList<QImage> &icons = session().slot<framework::Skin>().pngResim24;
    // Filled before the panel is created, with more pictures than the highest number used in Menu,
    // so that each numbered row finds one.
    for (int i = 0; i < 80; ++i) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the image is added to the list.
        QPainter(&image).drawRect(3, 3, 17, 17);
        icons << image;
    }
    storeTile(QStringLiteral("99"), QStringLiteral("0201"), QStringLiteral("Cari Kart"));
    shell::SidePanel &p = panel();
    p.yanmenurefresh();
    p.ppYeniDoldur();
    p.cxDBTr2->expandAll();
    // Lets the layout and painting that are still queued take place; widths and screenshots taken
    // earlier would show the old state.
    QApplication::processEvents();
    EXPECT_FALSE(p.dsYmenuSys->itemFromIndex(treeIndex(QStringLiteral("02")))->icon().isNull());
    vexa::testing::saveScreenshot(window(), QStringLiteral("sidemenu-menu"));

    p.setCollapsed(true);
    QApplication::processEvents();
    EXPECT_EQ(p.width(), shell::SidePanel::CollapsedWidth);
    vexa::testing::saveScreenshot(window(), QStringLiteral("sidemenu-folded"));

    // The page's number serves as its tab position, so the order of the enum and of the tabs must
    // agree.
    const QRect tab = p.pages->tabRect(int(shell::SidePanel::Page::QuickCreate));
    QTest::mouseClick(p.pages, Qt::LeftButton, {}, tab.center());
    QApplication::processEvents();
    // One click on the folded strip has to do two things: open the panel again and bring up the
    // page of the clicked tab.
    EXPECT_FALSE(p.isCollapsed());
    EXPECT_EQ(p.currentPage(), shell::SidePanel::Page::QuickCreate);
    EXPECT_GT(p.width(), shell::SidePanel::CollapsedWidth);
    vexa::testing::saveScreenshot(window(), QStringLiteral("sidemenu-new"));
}

VEXA_INSTANTIATE_BACKENDS(SideMenuTest);

} // namespace
