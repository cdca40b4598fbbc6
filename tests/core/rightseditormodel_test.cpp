/*
 * Checks how RightsEditorModel loads, edits, saves and copies the rights of one user. Each test
 * fills the tables through the fixture and calls MenuDoldur for user 7 before an edit, because
 * that loads the rows the toggles work on. Toggles change the model in memory; Kaydet,
 * degisiklikSor with a yes and YetkiKopyala write to the tables. So state() shows what the model
 * holds and rows() what is stored. Questions are answered through messages before the call that
 * asks them.
 */
#include "core/rights/rightseditormodel.h"

#include "core/rights/rights.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/rightsfixture.h"

using namespace vexa::core;
using vexa::platform::Query;

namespace {

constexpr int Evet = mesajSonucu::Evet;
constexpr int Hayir = mesajSonucu::Hayir;

// state() puts both lists into one, so a single comparison also catches a row that should not have
// moved. The menu rows come first, so mid(0, 4) gives A to D.
class RightsEditor : public vexa::testing::RightsFixture
{
protected:
    /// The model's state: every entry as "MODUL=YETKI", then every action.
    static QStringList state(const RightsEditorModel &model)
    {
        QStringList values;
        for (const MenuRight &row : model.menuRows())
            values << row.MODUL + QLatin1Char('=') + row.YETKI;
        for (const ActionRight &row : model.actionRows())
            values << row.MODUL + QLatin1Char('.') + row.YETKIKODU + QLatin1Char('=') + row.YETKI;
        return values;
    }
};

TEST_P(RightsEditor, LoadsTheEntriesInMenuOrderWithoutSeparatorsAndTheWholeCatalogue)
{
    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));

    EXPECT_EQ(state(model), QStringList({"M_A=H", "M_B=H", "M_C=H", "M_D=H", "M_A.INS=H", "M_B.DEL=H", "M_B.INS=H",
                                          "M_C.UPD=H", "M_D.INS=H"}));
    // PARENT_ID is a menu id, and toggleEntry takes such an id too. toggleAction and actionsOf
    // work with positions in actionRows() instead.
    EXPECT_EQ(model.menuRows()[1].PARENT_ID, 1);
    EXPECT_EQ(model.menuRows()[1].YETKI2(), 1);
    EXPECT_EQ(model.actionsOf(QStringLiteral("M_B")), QList<int>({1, 2}));
    EXPECT_FALSE(model.isDirty());

    QStringList listed;
    for (const RightsUser &user : model.Kullanicilar())
        listed << user.KNO + (user.isGroup() ? QStringLiteral("(G)") : QString());
    EXPECT_EQ(listed, QStringList({"7", "8", "G1(G)", "G2(G)"}));
}

TEST_P(RightsEditor, AnEntrySetsItsSubtreeAndTheirActionsButNeverItsParent)
{
    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));

    // Id 1 is A. Its H turns to E and passes down to B, C and the actions of all three; D lies
    // outside the subtree.
    model.toggleEntry(1);
    EXPECT_EQ(state(model), QStringList({"M_A=E", "M_B=E", "M_C=E", "M_D=H", "M_A.INS=E", "M_B.DEL=E", "M_B.INS=E",
                                          "M_C.UPD=E", "M_D.INS=H"}));
    EXPECT_TRUE(model.isDirty());

    model.toggleEntry(2);
    EXPECT_EQ(state(model), QStringList({"M_A=E", "M_B=H", "M_C=H", "M_D=H", "M_A.INS=E", "M_B.DEL=H", "M_B.INS=H",
                                          "M_C.UPD=H", "M_D.INS=H"}));

    // Action 4 is M_D.INS, now at E. yetkiver then sets every entry and action to H, so only the
    // later toggle of action 0, M_A.INS, is left at E. M_A stays H because an action does not
    // change its entry.
    model.toggleAction(4);
    model.yetkiver(QStringLiteral("H"));
    model.toggleAction(0);
    EXPECT_EQ(state(model), QStringList({"M_A=H", "M_B=H", "M_C=H", "M_D=H", "M_A.INS=E", "M_B.DEL=H", "M_B.INS=H",
                                          "M_C.UPD=H", "M_D.INS=H"}));

    model.Vazgec();
    EXPECT_EQ(model.menuRows()[0].YETKI, QStringLiteral("H"));
    EXPECT_FALSE(model.isDirty());
}

TEST_P(RightsEditor, AGrantedEntryUnderARefusedParentStopsTheSaveBeforeAnyWrite)
{
    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    // All start at H. The first call grants A, B and C, the second refuses B and C, the third
    // grants C again: A=E, B=H, C=E.
    model.toggleEntry(1);
    model.toggleEntry(2);
    model.toggleEntry(3);

    EXPECT_FALSE(model.Kaydet());
    // The message uses the menu name, with the trailing blanks of "C  " cut off, and not the
    // module M_C.
    EXPECT_EQ(messages.takeTexts(), QStringList({"'C' yetkilendirmesinde hata var. Kayıt Tamamlanamadı."}));
    EXPECT_TRUE(rows(QStringLiteral("7")).isEmpty());
    EXPECT_TRUE(model.isDirty());
}

TEST_P(RightsEditor, TheSaveWritesOnlyTheChangedRowsAndTheChecksAgreeAfterwards)
{
    stored("7", "M_A", "H");
    stored("7", "M_D", "E");
    member("G1", "7");
    stored("G1", "M_B", "E");
    storedAction("G1", "M_B", "INS", "E");

    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    ASSERT_EQ(state(model).mid(0, 4), QStringList({"M_A=H", "M_B=E", "M_C=H", "M_D=E"}));

    // A grants its subtree; B and its INS are already granted through the
    // group and stay without own rows.
    model.toggleEntry(1);
    ASSERT_TRUE(model.Kaydet());
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_A.INS=E", "M_A=E", "M_B.DEL=E", "M_C.UPD=E", "M_C=E", "M_D=E"}));
    EXPECT_EQ(rows(QStringLiteral("G1")), QStringList({"M_B.INS=E", "M_B=E"}));
    EXPECT_FALSE(model.isDirty());

    // Nothing changed: nothing written, not even the same values again.
    db().exec(QStringLiteral("UPDATE YETKI SET PRGADI = 'x' WHERE KNO = '7'"));
    ASSERT_TRUE(model.Kaydet());
    // The update marked the own rows of A, C and D. All three must still carry the mark after the
    // second save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YETKI WHERE PRGADI = 'x'")), 3);

    model.toggleAction(0);
    ASSERT_TRUE(model.Kaydet());
    // The checks get the session and not the model, so they confirm that the stored rights, own or
    // from G1, give what the editor shows.
    for (const MenuRight &row : model.menuRows())
        EXPECT_EQ(MenuYetkisi(session(), row.MODUL, Notify::Silent), row.YETKI == QLatin1String("E")) << qPrintable(row.MODUL);
    for (const ActionRight &row : model.actionRows())
        EXPECT_EQ(IslemYetkisi(session(), row.MODUL, row.YETKIKODU, Notify::Silent), row.YETKI == QLatin1String("E"))
            << qPrintable(row.MODUL + row.YETKIKODU);
    EXPECT_EQ(model.actionRows()[0].YETKI, QStringLiteral("H"));
}

TEST_P(RightsEditor, AFailingRowLeavesEveryRowAsItWas)
{
    stored("7", "M_D", "E");
    refuseInsertOfC();
    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    model.toggleEntry(1);

    // A and B are written before C fails.
    EXPECT_THROW(model.Kaydet(), vexa::platform::DbError);
    // The save is all or nothing: A and B are gone again and D keeps its earlier row. The model
    // keeps the edits, so the save can be repeated.
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_D=E"}));
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(model.menuRows()[0].YETKI, QStringLiteral("E"));
}

TEST_P(RightsEditor, TheGroupColumnFollowsTheViewsRule)
{
    member("G1", "7");
    member("G2", "7");
    stored("G1", "M_A", "E");
    stored("G2", "M_A", "H");
    stored("G1", "M_B", "E");
    stored("G2", "M_C", "E");
    stored("7", "M_C", "H");
    storedAction("G2", "M_B", "DEL", "H");
    storedAction("G1", "M_B", "INS", "E");
    // G1 now has a second member. That must not add rows for user 7: M_D still appears once below.
    member("G1", "8");
    stored("G1", "M_D", "E");

    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    // Each text ends with the effective right, a slash and the right from the groups, which is
    // empty when no group has a row. For C the group grants but the own H wins: H/E.
    QStringList group;
    for (const MenuRight &row : model.menuRows())
        group << row.MODUL + QLatin1Char('=') + row.YETKI + QLatin1Char('/') + row.YETKIGRUP;
    for (const ActionRight &row : model.actionRows())
        group << row.MODUL + QLatin1Char('.') + row.YETKIKODU + QLatin1Char('=') + row.YETKI + QLatin1Char('/') + row.YETKIGRUP;
    // A refused by G2 outweighs G1's grant; the own row refuses C.
    EXPECT_EQ(group, QStringList({"M_A=H/H", "M_B=E/E", "M_C=H/E", "M_D=E/E", "M_A.INS=H/", "M_B.DEL=H/H", "M_B.INS=E/E",
                                  "M_C.UPD=H/", "M_D.INS=H/"}));
}

TEST_P(RightsEditor, TheSwitchQuestionSavesOnYesAndKeepsTheUserWhenTheSaveIsRefused)
{
    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    EXPECT_TRUE(model.degisiklikSor());
    EXPECT_TRUE(messages.shown().isEmpty());

    model.toggleEntry(5);
    messages.answer(Hayir);
    // A no lets the switch go on without saving but does not undo the edit: the yes further down
    // still finds D changed and stores it.
    EXPECT_TRUE(model.degisiklikSor());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Kullanıcı yetkilerinde değişiklik yapılmış.\r\n\r\nKayıt etmek istiyor musunuz?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(rows(QStringLiteral("7")).isEmpty());

    messages.clear();
    messages.answer(Evet);
    EXPECT_TRUE(model.degisiklikSor());
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_D.INS=E", "M_D=E"}));

    model.toggleEntry(1);
    model.toggleEntry(2);
    model.toggleEntry(3);
    messages.clear();
    messages.answer(Evet);
    // C is granted under the refused B, so the save fails. The two messages are the question and
    // the refusal.
    EXPECT_FALSE(model.degisiklikSor());
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_P(RightsEditor, ACopyReplacesTheTargetsRowsByTheSourcesOwnRows)
{
    stored("8", "M_A", "E");
    stored("8", "M_B", "H");
    storedAction("8", "M_A", "INS", "E");
    member("G1", "8");
    stored("G1", "M_D", "E");
    stored("7", "M_C", "E");
    storedAction("7", "M_C", "UPD", "E");

    RightsEditorModel model(session());
    model.MenuDoldur(QStringLiteral("7"));
    messages.answer(Hayir);
    EXPECT_FALSE(model.kopyalamaSor());
    messages.answer(Evet);
    EXPECT_TRUE(model.kopyalamaSor());

    const vexa::platform::SqlCondition sources = model.kopyaKaynaklari();
    QStringList listed;
    Query q(db(), QStringLiteral("SELECT KNO FROM KULLAN") + sources.where() + QStringLiteral(" ORDER BY KNO"));
    q.exec(sources.params());
    while (q.next())
        listed << q.text(QStringLiteral("KNO"));
    // The target 7 is not offered as its own source, and 99 is left out as well.
    EXPECT_EQ(listed, QStringList({"8", "G1", "G2"}));

    // This unsaved grant on D must not survive the copy: the state afterwards shows M_D=H.
    model.toggleEntry(5);
    messages.clear();
    model.YetkiKopyala(QStringLiteral("8"));
    EXPECT_EQ(messages.takeTexts(), QStringList({"Yetki kopyalama işlemi tamamlanmıştır"}));
    // Only the own rows of 8 arrive. Its right on D comes from G1 and is not copied, and the
    // former rows of 7 on M_C are gone.
    EXPECT_EQ(rows(QStringLiteral("7")), QStringList({"M_A.INS=E", "M_A=E", "M_B=H"}));
    EXPECT_EQ(state(model).mid(0, 4), QStringList({"M_A=E", "M_B=H", "M_C=H", "M_D=H"}));
    EXPECT_FALSE(model.isDirty());

    // From a user without rows the target keeps none.
    model.YetkiKopyala(QStringLiteral("G2"));
    EXPECT_TRUE(rows(QStringLiteral("7")).isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(RightsEditor);

} // namespace
