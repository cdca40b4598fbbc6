/*
 * Checks bank movement entry from the menu to the stored rows, and the lock that keeps two
 * sessions from editing one movement. The fixture seeds accounts, a cash desk and rights, and the
 * tests then write to the form's dataset and press its buttons through their click handlers.
 * Results are read back from the dataset, the editor's lock, the collected messages and, after a
 * save, by SQL. A new movement starts in Insert state, while an existing one is located in the
 * list first and then opened on the card page.
 */
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "framework/screens/screenbuilder.h"
#include "shell/mainwindow/tfmenu.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "treasury/bank/bnkh01ac.h"
#include "treasury/bank/tfbnkh01.h"
#include "treasury/treasurymodule.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using treasury::Tfbnkh01;

namespace {

/// The bank accounts B1 (bank) and K1 (credit card) in TL, the account
/// 120.01, the cash desk KASA user "7" may use, the period of 2024 and the
/// card's rights.
class BankMovementForm : public vexa::testing::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // seeding below would still run.
        if (IsSkipped())
            return;
        prepare(session());
        treasury::TreasuryModule().registerInto(session().registry());
        grant(u"M_BANKA_HAREKET"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        for (const char *sql : {"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B1', 'Merkez Şube', 'B', 'TL'), "
                                "('K1', 'Şirket Kartı', 'K', 'TL')",
                                "INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Akın Ticaret')",
                                "INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')"})
            db().exec(QString::fromUtf8(sql));
    }

    void TearDown() override
    {
        // The tests own their windows on the stack or in a unique_ptr, so this loop only meets
        // ones left behind. They go before the base TearDown because they were opened on its
        // session.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (dynamic_cast<Tfbnkh01 *>(window) || dynamic_cast<shell::Tfmenu *>(window))
                delete window;
        SessionTest::TearDown();
    }

    // Takes the session as a parameter because these settings belong to one session: a second
    // workstation needs the same currency, period and day set again.
    static void prepare(core::Session &s)
    {
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        s.Bugun = QDate(2024, 3, 5);
    }

    static void set(Tfbnkh01 &form, const char *field, const QString &text)
    {
        form.bankah().fieldByName(QLatin1String(field)).setText(text);
    }

    // The row is located in the list before the page changes, and the last check proves that the
    // card shows that row. A failed ASSERT returns from this helper only, so the calling test
    // carries on.
    static void enter(Tfbnkh01 &form, double brefno)
    {
        ASSERT_TRUE(form.qry().locate(u"BREFNO"_s, brefno));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
        ASSERT_EQ(form.bankah().fieldByName(u"BREFNO"_s).asFloat(), brefno);
    }
};

// The menu's bank movements: a deposit through a cash desk, entered on the
// card's bank screen, saves with its cash row and frees the movement.
TEST_P(BankMovementForm, TheMenuOpensTheBankModeWhereADepositSavesWithItsCashRow)
{
    db().exec(u"DELETE FROM YETKI WHERE MODUL = 'M_BANKA_HAREKET'"_s);
    // MAX without GROUP BY gives one row even on an empty table, so exactly one menu entry is
    // inserted: with ID 1 if there was none, with 42 if the highest was 41.
    db().exec(u"INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE) SELECT COALESCE(MAX(ID), 0) + 1, '200202', "
              "'M_BANKA_HAREKET' FROM YMENUSYS"_s);
    grant(u"M_BANKA_HAREKET"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
    shell::Tfmenu window(session());
    window.u4fprg(u"200202"_s);
    const QList<QMdiSubWindow *> opened = window.mdiArea()->subWindowList();
    ASSERT_EQ(opened.size(), 1) << qPrintable(messages.lastText());
    // The MDI area wraps the form in a subwindow, so the form itself is the subwindow's widget.
    auto *form = dynamic_cast<Tfbnkh01 *>(opened.first()->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->FlKK);
    EXPECT_EQ(form->objkod, u"0075"_s);
    EXPECT_EQ(form->cmodul, u"M_BANKA_HAREKET"_s);

    form->btnyeniClick();
    ASSERT_EQ(form->bankah().state(), Dataset::State::Insert);
    EXPECT_EQ(form->bankah().fieldByName(u"ISLEMTUR"_s).asString(), u"31"_s);
    EXPECT_EQ(form->bankah().fieldByName(u"KA"_s).asString(), u"B"_s);
    set(*form, "BKODU", u"B1"_s);
    set(*form, "KASAKOD", u"KASA"_s);
    set(*form, "TUTAR", u"1250"_s);
    set(*form, "EVRAK", u"D-17"_s);
    set(*form, "ACIKLAMA", u"Günlük hasılat"_s);
    EXPECT_EQ(form->bankah().fieldByName(u"TUTARTL"_s).asFloat(), 1250) << "the local amount follows";
    // "Kur" follows either amount: the local amount by the amount, 0 without both.
    const auto rate = [&] { return form->bankah().fieldByName(u"XDOVKUR"_s).asFloat(); };
    EXPECT_EQ(rate(), 1);
    set(*form, "TUTARTL", u"3125"_s);
    // 3125 / 1250 = 2.5, so typing the local amount leaves the amount as it was.
    EXPECT_EQ(rate(), 2.5);
    set(*form, "TUTAR", u"0"_s);
    EXPECT_EQ(rate(), 0);
    set(*form, "TUTAR", u"1250"_s);
    // The amount overwrites the local amount again: had 3125 stayed, the rate would be 2.5 here.
    // The save below relies on both being back at 1250.
    EXPECT_EQ(rate(), 1);
    auto *label = framework::LabelBul(*form->TabGiris1, u"Tutar (TL)"_s);
    EXPECT_NE(label, nullptr);
    window.resize(1200, 760);
    window.show();
    // Lets the pending resize and show events run before the picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(window, u"bankmovement-deposit"_s);

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double brefno = form->bankah().fieldByName(u"BREFNO"_s).asFloat();
    // BA and KA stand in the condition, so a movement stored with other values finds no row and
    // the comparison fails.
    EXPECT_EQ(db().scalar(u"SELECT HESTUR FROM BANKAH WHERE BREFNO = :B AND BA = 'B' AND KA = 'B'"_s,
                          {{u"B"_s, brefno}})
                  .toString(),
              u"BCHS"_s);
    // Exactly one cash row must carry the movement's number: 0 means it was not written, 2 that it
    // was written twice.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KASAH WHERE BREFNO = :B AND KA = 'B' AND KODU = 'B1' AND BA = 'B' "
                          "AND TUTAR = 1250"_s,
                          {{u"B"_s, brefno}})
                  .toInt(),
              1);
    EXPECT_FALSE(form->editor().holdsLock());
}

TEST_P(BankMovementForm, AMovementBeingEditedIsLockedAgainstASecondWorkstation)
{
    db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, BKODU, ISLEMTUR, BA, HESTUR, TUTAR, TUTARTL, DOVKOD, KA, KHBREFNO) "
              "VALUES (5, :T, 'B1', '40', 'B', 'BCHS', 10, 10, 'TL', 'B', 0)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    std::unique_ptr<Tfbnkh01> first(treasury::bnkh01Ac(session(), {}));
    enter(*first, 5);
    // The insert above gives no rate; 10 local for 10 gives 1.
    EXPECT_EQ(first->bankah().fieldByName(u"XDOVKUR"_s).asFloat(), 1) << "read with the row";
    ASSERT_EQ(first->bankah().state(), Dataset::State::Edit);
    EXPECT_TRUE(first->editor().holdsLock());

    auto workstation = newSession(u"7"_s);
    prepare(*workstation);
    // Declared after its session, so it is destroyed before it.
    std::unique_ptr<Tfbnkh01> second(treasury::bnkh01Ac(*workstation, {}));
    // Cleared so that the text checked below can only come from the second form.
    messages.clear();
    enter(*second, 5);
    EXPECT_EQ(second->bankah().state(), Dataset::State::Browse) << "shown read-only";
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());

    // Going back to the list page gives up the lock without a save, and the second form can then
    // switch from Browse to Edit on the row it already shows.
    first->PageControl1->setCurrentWidget(first->TabSheet2);
    ASSERT_FALSE(first->editor().holdsLock());
    second->btneditClick();
    EXPECT_EQ(second->bankah().state(), Dataset::State::Edit);
}

// TEST_P bodies run only through an instantiation, which this supplies for the backends.
VEXA_INSTANTIATE_BACKENDS(BankMovementForm);

} // namespace
