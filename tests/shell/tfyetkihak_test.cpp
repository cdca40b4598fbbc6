/*
 * Drives the user rights window with key presses and button actions on each database backend, and
 * checks both what the window shows and which rows reach the database. The fixture logs the
 * administrator in; open() then brings the window up, focus() and press() reach a tree entry by
 * its menu id, and rows() reads back what was saved. Answers to questions are queued in messages
 * before the step that asks, since the question comes up inside that call. TearDown deletes
 * windows left over before the base fixture's own TearDown runs.
 */
#include "shell/admin/tfyetkihak.h"

#include "core/registry/registry.h"
#include "framework/lookups/lookuptables.h"
#include "shell/admin/admincards.h"
#include "shell/admin/rightsitemmodels.h"
#include "shell/dispatcher/menudispatcher.h"
#include "tests/core/rightsfixture.h"
#include "tests/shell/menuwindowstub.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace vexa;
using vexa::testing::MenuWindowStub;
using shell::Tfyetkihak;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;
const QString SwitchQuestion = QStringLiteral("Kullanıcı yetkilerinde değişiklik yapılmış.\r\n\r\nKayıt etmek istiyor musunuz?");

/// The fixture's menu and users, an inactive user "8", the administrator
/// logged in.
class RightsWindow : public vexa::testing::RightsFixture
{
protected:
    void SetUp() override
    {
        RightsFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // lines below would still run and use the database.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("UPDATE KULLAN SET AKTIF = 'H' WHERE KNO = '8'"));
        session().KullaniciKodu = QStringLiteral("99");
    }

    void TearDown() override
    {
        // Guarded pointers, because deleting one window may take another on the list with it; its
        // entry then reads null, and deleting null does nothing.
        QList<QPointer<QWidget>> left;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<Tfyetkihak *>(w))
                left << w;
        messages.clear();
        qDeleteAll(left);
        RightsFixture::TearDown();
    }

    // Finds the window among the application's top-level widgets, as the tests open it without
    // getting a pointer. Hidden ones are passed over, so a closed window still awaiting deletion
    // doesn't count as open.
    static Tfyetkihak *opened()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfyetkihak *>(w); form && form->isVisible())
                return form;
        return nullptr;
    }

    Tfyetkihak *open()
    {
        shell::yetkihakAc(session());
        Tfyetkihak *form = opened();
        EXPECT_NE(form, nullptr);
        return form;
    }

    static const shell::RightsTreeModel &tree(Tfyetkihak &form)
    {
        // The unchecked cast holds as long as the tree view sits directly on a RightsTreeModel; a
        // proxy model in between would break it.
        return static_cast<const shell::RightsTreeModel &>(*form.cxDBTreeList1->model());
    }

    static void focus(Tfyetkihak &form, int id)
    {
        form.cxDBTreeList1->setCurrentIndex(tree(form).indexOf(form.rights().menuIndex(id)));
    }

    /// Focuses the tree entry `id` and presses `key` there.
    static void press(Tfyetkihak &form, int id, Qt::Key key = Qt::Key_Space)
    {
        focus(form, id);
        QTest::keyClick(form.cxDBTreeList1, key);
    }

    static QStringList captions(const QAbstractItemModel &model)
    {
        QStringList found;
        for (int c = 0; c < model.columnCount(); ++c)
            found << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return found;
    }
};

TEST_P(RightsWindow, OnlyTheAdministratorOpensItFromTheMenu)
{
    shell::AdminCards().registerInto(session().registry());
    menu(10, -1, "3310", "Yetkiler", "M_TNM_YETKI");
    stored("7", "M_TNM_YETKI", "E");
    MenuWindowStub window;
    // The menu lets "7" through; the window itself is the administrator's.
    session().KullaniciKodu = QStringLiteral("7");
    shell::dispatchMenuCode(session(), window, QStringLiteral("3310"));
    EXPECT_EQ(opened(), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty());

    session().KullaniciKodu = QStringLiteral("99");
    shell::dispatchMenuCode(session(), window, QStringLiteral("3310"));
    Tfyetkihak *form = opened();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kullanıcı Yetki Tanımları"));
}

TEST_P(RightsWindow, ShowsUsersTreeAndActionsOfTheCurrentEntry)
{
    Tfyetkihak *form = open();
    ASSERT_NE(form, nullptr);
    stored("7", "M_B", "H");
    member("G1", "7");
    stored("G1", "M_A", "E");
    // The window opened on user 7 before these rows were stored. Going to 8 and back makes it read
    // user 7 again.
    form->selectUser(QStringLiteral("8"));
    form->selectUser(QStringLiteral("7"));

    const QAbstractItemModel &users = *form->gridKullan->model();
    EXPECT_EQ(captions(users), QStringList({"Kullanıcı No", "Kullanıcı Adı", "Kullanıcı Tipi", "MasaÜstü", "Web", "Mobil", "Aktif"}));
    QStringList rows;
    for (int r = 0; r < users.rowCount(); ++r)
        rows << users.index(r, 0).data().toString() + QLatin1Char(' ') + users.index(r, 2).data().toString();
    EXPECT_EQ(rows, QStringList({"7 Kullanıcı", "8 Kullanıcı", "G1 Grup", "G2 Grup"}));
    EXPECT_EQ(users.index(0, 1).data(Qt::BackgroundRole), QVariant());
    EXPECT_EQ(users.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(206, 147, 216));
    EXPECT_EQ(users.index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(229, 255, 229));

    const QAbstractItemModel &tree = *form->cxDBTreeList1->model();
    EXPECT_EQ(captions(tree), QStringList({"Grup", "Menu Adı", "Mobil"}));
    ASSERT_EQ(tree.rowCount(), 2);
    const QModelIndex a = tree.index(0, 0);
    EXPECT_EQ(tree.index(0, 1).data().toString(), QStringLiteral("A"));
    EXPECT_EQ(tree.index(0, 1, a).data().toString(), QStringLiteral(" B"));
    EXPECT_EQ(tree.rowCount(a), 1) << "the separator is left out";
    EXPECT_FALSE(tree.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull()) << "A granted by the group";
    EXPECT_TRUE(tree.index(0, 0, a).data(Qt::DecorationRole).value<QIcon>().isNull()) << "no group row for B";
    // Entry 2 is M_B, stored as "H" for user 7 and with no row for the group.
    EXPECT_EQ(form->rights().menuRows()[form->rights().menuIndex(2)].YETKI2(), 1);
    EXPECT_EQ(form->lblSpace->text(), QStringLiteral("Space - Yetki Değiştir"));
    EXPECT_FALSE(form->btnKaydet->isEnabled());
    EXPECT_FALSE(form->btnVazgec->isEnabled());

    QStringList buttons;
    for (QAction *action : form->findChild<QToolBar *>()->actions())
        buttons << action->text();
    EXPECT_EQ(buttons, QStringList({"Yetki Kopyala", "Excel", "Tümüne Evet", "Tümüne Hayır", "&Kaydet", "&Vazgeç", "Çıkış"}));

    const QAbstractItemModel &actions = *form->gridYetkih->model();
    EXPECT_EQ(captions(actions), QStringList({"Yetki", "Grup", "Açıklama"}));
    focus(*form, 2);
    QStringList shown;
    for (int r = 0; r < actions.rowCount(); ++r)
        shown << actions.index(r, 2).data().toString();
    EXPECT_EQ(shown, QStringList({"M_B DEL", "M_B INS"}));

    form->resize(1100, 500);
    form->cxDBTreeList1->expandAll();
    vexa::testing::saveScreenshot(*form, QStringLiteral("tfyetkihak"));
}

TEST_P(RightsWindow, KeysToggleEntriesAndActionsAndTheButtonsSave)
{
    Tfyetkihak *form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->selectedUser(), QStringLiteral("7"));

    // Granting A reaches down the tree: row 2 of menuRows() turns "E" along with it.
    press(*form, 1);
    EXPECT_TRUE(form->btnKaydet->isEnabled());
    EXPECT_EQ(form->rights().menuRows()[2].YETKI, QStringLiteral("E"));

    // Return toggles as Space does. B was granted along with A, so this takes it back, and the
    // save below writes no M_B row.
    press(*form, 2, Qt::Key_Return);
    // Row 1 is M_B INS, since DEL comes first. The key acts on the current index, so that is set
    // beforehand.
    form->gridYetkih->setCurrentIndex(form->gridYetkih->model()->index(1, 0));
    QTest::keyClick(form->gridYetkih, Qt::Key_Space);
    EXPECT_EQ(form->rights().actionRows()[form->rights().actionsOf(QStringLiteral("M_B"))[1]].YETKI, QStringLiteral("E"));

    form->btnKaydet->trigger();
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_A.INS=E", "M_A=E", "M_B.INS=E"}));
    EXPECT_FALSE(form->btnKaydet->isEnabled());
    EXPECT_EQ(tree(*form).entry(form->cxDBTreeList1->currentIndex()), form->rights().menuIndex(2)) << "the entry stays current";

    // Everything is granted and then dropped without a save, so entry 5, which had no stored row,
    // falls back to "H".
    form->btnEvet->trigger();
    form->btnVazgec->trigger();
    EXPECT_EQ(form->rights().menuRows()[form->rights().menuIndex(5)].YETKI, QStringLiteral("H"));
    EXPECT_FALSE(form->btnVazgec->isEnabled());
}

TEST_P(RightsWindow, AFailedSaveIsReportedAndKeepsTheChanges)
{
    refuseInsertOfC();
    Tfyetkihak *form = open();
    ASSERT_NE(form, nullptr);
    press(*form, 1);
    form->btnKaydet->trigger();
    EXPECT_EQ(messages.shown().size(), 1);
    // Nothing stays stored, not even the rows of A that aren't refused: the save is all or
    // nothing.
    EXPECT_TRUE(rows(QStringLiteral("7")).isEmpty());
    EXPECT_TRUE(form->btnKaydet->isEnabled());
    EXPECT_EQ(form->rights().menuRows()[0].YETKI, QStringLiteral("E"));
}

TEST_P(RightsWindow, ChangingUserOrClosingWithChangesAsksToSave)
{
    Tfyetkihak *form = open();
    ASSERT_NE(form, nullptr);
    press(*form, 5);

    messages.answer(Evet);
    form->selectUser(QStringLiteral("8"));
    EXPECT_EQ(messages.takeTexts(), QStringList({SwitchQuestion}));
    // The changes are saved under 7, the user being left, not under 8. One key press on entry 5
    // yields two rows, the entry M_D and its INS action.
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_D.INS=E", "M_D=E"}));
    EXPECT_EQ(form->selectedUser(), QStringLiteral("8"));

    // A refused save keeps the user whose changes they are.
    press(*form, 1);
    press(*form, 2);
    press(*form, 3);
    messages.answer(Evet);
    form->selectUser(QStringLiteral("G1"));
    EXPECT_EQ(messages.takeTexts(), QStringList({SwitchQuestion, "'C' yetkilendirmesinde hata var. Kayıt Tamamlanamadı."}));
    EXPECT_EQ(form->selectedUser(), QStringLiteral("8"));
    // Row 1 is user 8: the list's current row stays in step with the user whose changes are still
    // pending.
    EXPECT_EQ(form->gridKullan->currentIndex().row(), 1);

    // Saving fails here too, so the close is refused and the window stays up.
    messages.answer(Evet);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    messages.takeTexts();

    messages.answer(Hayir);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages.takeTexts(), QStringList({SwitchQuestion}));
    EXPECT_TRUE(rows(QStringLiteral("8")).isEmpty());
}

TEST_P(RightsWindow, CopyTakesTheSourceFromTheListOfOtherUsers)
{
    stored("8", "M_A", "E");
    // A right of 7's own that 8 lacks, to show that the copy replaces the target's rows instead of
    // adding to them: afterwards 7 has just M_A=E.
    stored("7", "M_D", "E");
    framework::LookupRequest asked;
    // Takes the place of the selection list: it records the request and answers as if 8 had been
    // picked. It writes to a local of this test, so it must not be called after the test ends.
    session().registry().part<framework::LookupTables>().registerLookup(
        QStringLiteral("KULLAN"), [&asked](core::Session &, const framework::LookupRequest &r, platform::Database &) {
            asked = r;
            return framework::LookupResult(QStringList{QStringLiteral("8")});
        });
    Tfyetkihak *form = open();
    ASSERT_NE(form, nullptr);

    messages.answer(Hayir);
    form->ToolButton3->trigger();
    // An empty table name means the lookup was never reached: declining the question ends the copy
    // first.
    EXPECT_TRUE(asked.table.isEmpty());

    messages.answer(Evet);
    form->ToolButton3->trigger();
    EXPECT_EQ(asked.keyField, QStringLiteral("KNO"));
    EXPECT_EQ(asked.order, QStringLiteral("KNO"));
    QStringList sources;
    // Runs the request's condition as a real query. Of 7, 8, G1 and G2 it must leave out 7, the
    // user copied to.
    platform::Query q(db(), QStringLiteral("SELECT KNO FROM KULLAN") + asked.condition.where() + QStringLiteral(" ORDER BY KNO"));
    q.exec(asked.condition.params());
    while (q.next())
        sources << q.text(QStringLiteral("KNO"));
    EXPECT_EQ(sources, QStringList({"8", "G1", "G2"}));
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_A=E"}));
    EXPECT_EQ(form->rights().menuRows()[0].YETKI, QStringLiteral("E"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Yetki kopyalama işlemi tamamlanmıştır"));
}

VEXA_INSTANTIATE_BACKENDS(RightsWindow);

} // namespace
