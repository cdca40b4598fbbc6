/*
 * Drives the code administration windows through mouse clicks and button handlers, and checks
 * captions, visible fields, messages and the stored rows. The fixture registers the window classes
 * in the session and replaces the YOKOD catalogue, from which both the group browser and the
 * rename list take entries. The modal rename dialog is examined from a zero timer queued before
 * the call that opens it. Windows opened modelessly outlive the call that opened them, so the
 * fixture deletes leftover forms before the session is torn down.
 */
#include "shell/admin/admincards.h"
#include "shell/admin/tfkodaktar.h"
#include "shell/admin/tfkodaktarm.h"
#include "shell/admin/tfsanalalan.h"
#include "shell/admin/tfyokodm.h"
#include "shell/shellmessages.h"

#include "framework/codelists/tfozelkod.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vexa;

namespace {

class CodeWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be tested here;
        // otherwise the lines below would run for a test that is already skipped.
        if (IsSkipped())
            return;
        // FormSinifAc opens a window by its class name, so the classes must be registered before a
        // test asks for "Tfyokodm".
        shell::AdminCards().registerInto(session().registry());
        // Header cells as a skin paints them, so that the pictures show the titles.
        session().slot<framework::Skin>().GridSabitRengi = framework::WindowsColor(0xE0E0E0);
        // The tests count on the exact rows of the catalogue, such as three lists in the rename
        // list, so any rows already there have to go.
        db().exec(QStringLiteral("DELETE FROM YOKOD"));
        // A row with SIRA 00 is a group; the others are its lists. The rows go in out of order,
        // SERVIS before CARI and 02 before 01, so the order seen in a window does not come from
        // the inserts.
        db().exec(QStringLiteral("INSERT INTO YOKOD (GRUP, SIRA, FALAN, ACIKLAMA, BOY, MODUL) VALUES "
                                 "('SERVIS', '00', 'SERVIS', 'Servis Kodları', 0, ''), "
                                 "('CARI', '00', 'CARI', 'Cari Kodları', 0, ''), "
                                 "('CARI', '02', 'MOZELKOD2', 'Özel Kod 2', 20, ''), "
                                 "('CARI', '01', 'MOZELKOD1', 'Özel Kod 1', 20, '92'), "
                                 "('SERVIS', '01', 'ISLAH', 'Servis Durumları', 0, '')"));
    }

    void TearDown() override
    {
        // The forms are gathered first, because deleting one changes the set of top-level widgets.
        // Deleting a form may also take another with it; its QPointer is then null and the delete
        // does nothing.
        QList<QPointer<QWidget>> opened;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<framework::TfBaseForm *>(w))
                opened << w;
        for (const QPointer<QWidget> &w : opened)
            delete w.data();
        SessionTest::TearDown();
    }

    template<typename Window>
    static QList<Window *> windows()
    {
        QList<Window *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<Window *>(w))
                found << window;
        return found;
    }

    static QStringList shown(platform::QueryDataset &rows)
    {
        // Walking the rows moves the window's own cursor. It is left on the first row, and a
        // caller that needs another row has to move it from there.
        QStringList captions;
        for (rows.first(); !rows.eof(); rows.next())
            captions << rows.fieldByName(QStringLiteral("ACIKLAMA")).asString();
        rows.first();
        return captions;
    }

    static QString title(shell::Tfyokodm &window)
    {
        // The view is looked up anew on each call, because opening a group rebuilds the grid and
        // an older pointer may no longer be valid.
        return window.DBGrid1->view(*window.DBGrid1->level())->model()->headerData(0, Qt::Horizontal).toString();
    }
};

// The groups by caption; a group's lists under "Özel Kodlar [ … ]"; each list
// opens its own code-list card, with the brand default "B" for module "92";
// "Geri" stands on the group that was open.
TEST_P(CodeWindows, TheCodeGroupsWindowBrowsesGroupsAndOpensTheirLists)
{
    framework::FormSinifAc(session(), QStringLiteral("Tfyokodm"), framework::FormModality::Modeless);
    ASSERT_EQ(windows<shell::Tfyokodm>().size(), 1);
    shell::Tfyokodm &window = *windows<shell::Tfyokodm>().front();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(shown(window.yokod()), (QStringList{QStringLiteral("Cari Kodları"), QStringLiteral("Servis Kodları")}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Özel Kod Grupları"));
    EXPECT_EQ(title(window), QStringLiteral("Özel Kod Grupları"));

    // A double-click on the group opens it as "Aç" does; the grid rebuilt
    // under the clicked view must not take the view's click with it.
    QTableView *groups = window.DBGrid1->view(*window.DBGrid1->level());
    const QPoint onFirst = groups->visualRect(groups->model()->index(0, 0)).center();
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {}, onFirst);
    QApplication::processEvents();
    const QString caption = QStringLiteral("Özel Kodlar [ Cari Kodları ]");
    EXPECT_EQ(window.SecGrup, QStringLiteral("CARI"));
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_EQ(title(window), caption);
    EXPECT_EQ(window.ToolButton3->text(), QStringLiteral("Geri"));
    EXPECT_EQ(shown(window.yokod()), (QStringList{QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2")}));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(window, QStringLiteral("codegroups-lists"));

    // Opens the first list twice and the second once. The same list asked for again gives another
    // card, hence three cards for two lists.
    window.yokod().first();
    window.ToolButton2Click();
    window.ToolButton2Click();
    window.yokod().next();
    window.ToolButton2Click();
    QStringList cards;
    for (framework::Tfozelkod *card : windows<framework::Tfozelkod>())
        cards << card->fistipi + QLatin1Char('/') + card->cMarvekMarkaDef;
    // The order of top-level widgets is not defined, so the names are sorted before the
    // comparison.
    cards.sort();
    EXPECT_EQ(cards, (QStringList{QStringLiteral("MOZELKOD1/B"), QStringLiteral("MOZELKOD1/B"), QStringLiteral("MOZELKOD2/")}));
    EXPECT_EQ(window.windowTitle(), caption) << "the window stays on the lists";

    window.ToolButton3Click();
    EXPECT_EQ(window.SecGrup, QString());
    EXPECT_EQ(window.yokod().fieldByName(QStringLiteral("GRUP")).asString(), QStringLiteral("CARI"));
    EXPECT_EQ(window.ToolButton3->text(), QStringLiteral("Çıkış"));
    EXPECT_EQ(title(window), QStringLiteral("Özel Kod Grupları"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(window, QStringLiteral("codegroups"));

    // The button has two jobs: with a group open it goes back, on the groups it closes the window.
    // The pointer is dereferenced after the click, so the window must be hidden by then but not
    // yet destroyed.
    QPointer<shell::Tfyokodm> closing = &window;
    window.ToolButton3Click();
    EXPECT_FALSE(closing->isVisible());
}

// The list offers the fixed kinds (the user code to "99" only), an empty
// row and the catalogue's lists; a district opens the dialog with its city
// and county, the city first.
TEST_P(CodeWindows, TheRenameListOpensTheDialogOnTheChosenKind)
{
    const auto captions = [](shell::Tfkodaktarm &list) {
        QStringList out;
        for (int row = 0; row < list.StringGrid1->rowCount(); ++row)
            out << list.StringGrid1->item(row, 0)->text();
        return out;
    };
    {
        shell::Tfkodaktarm list(session());
        list.show();
        QApplication::processEvents();
        EXPECT_FALSE(captions(list).contains(QStringLiteral("Kullanıcı Kodu")));
    }
    session().KullaniciKodu = QStringLiteral("99");
    shell::Tfkodaktarm list(session());
    list.show();
    QApplication::processEvents();
    const QStringList rows = captions(list);
    // 16 fixed kinds, one empty row and the 3 lists of the catalogue make 20. The kinds are rows 0
    // to 15, the empty row is 16 and the lists start at 17.
    ASSERT_EQ(rows.size(), 16 + 1 + 3);
    EXPECT_EQ(rows.front(), QStringLiteral("Cari Kod"));
    EXPECT_EQ(rows[15], QStringLiteral("Kullanıcı Kodu"));
    EXPECT_EQ(rows[16], QString());
    EXPECT_EQ(rows.mid(17), (QStringList{QStringLiteral("Cari Kodları -> Özel Kod 1"), QStringLiteral("Cari Kodları -> Özel Kod 2"),
                                         QStringLiteral("Servis Kodları -> Servis Durumları")}));
    // targets() runs parallel to the rows, the empty one included: row 18 is 17 + 1, the second
    // list.
    EXPECT_EQ(list.targets()[18].codeList, QStringLiteral("MOZELKOD2"));
    vexa::testing::saveScreenshot(list, QStringLiteral("coderename-list"));

    list.StringGrid1->setCurrentCell(16, 0);
    list.btnTamamClick();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the empty row opens nothing";

    // If the timer's code never ran, or the ASSERT inside the lambda returned early, this stays
    // false and the check at the end of the test fails.
    bool checked = false;
    // btnTamamClick() does not return while the dialog is open, so the checks are queued
    // beforehand and run from the dialog's own event loop.
    QTimer::singleShot(0, &list, [&] {
        auto *dialog = dynamic_cast<shell::Tfkodaktar *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Semt Kod"));
        EXPECT_TRUE(dialog->FlSemt);
        EXPECT_FALSE(dialog->FlIlce);
        EXPECT_TRUE(dialog->EdtFirma->isVisible());
        EXPECT_TRUE(dialog->edtIlce->isVisible());
        EXPECT_EQ(dialog->lblFirma->text(), QStringLiteral("Şehir"));
        EXPECT_LT(dialog->EdtFirma->y(), dialog->edtIlce->y());
        EXPECT_EQ(dialog->Edit2->maxLength(), 50);
        dialog->Edit1->setText(QStringLiteral("MERKEZ"));
        dialog->Edit2->setText(QStringLiteral("KIZILAY"));
        dialog->EdtFirma->setText(QStringLiteral("ANKARA"));
        dialog->edtIlce->setText(QStringLiteral("ÇANKAYA"));
        vexa::testing::saveScreenshot(*dialog, QStringLiteral("coderename-district"));
        checked = true;
        // Ends the modal loop; without it the btnTamamClick() below would not return.
        dialog->btnCikisClick();
    });
    list.StringGrid1->setCurrentCell(1, 0);
    list.btnTamamClick();
    EXPECT_TRUE(checked);
}

// "Değiştir" asks first and reports the rename; a county shows its city
// only; without a master table the dialog closes at once.
TEST_P(CodeWindows, TheDialogRenamesAfterTheQuestion)
{
    db().exec(QStringLiteral("INSERT INTO ILCE (ILCE, SEHIR) VALUES ('ÇANKAYA', 'ANKARA')"));
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, ILCE, SEHIR) VALUES ('K1', 'Bir', 'ÇANKAYA', 'ANKARA')"));
    shell::Tfkodaktar dialog(session());
    // The target, the kind and the old code have to be in place before show(), as the fields are
    // filled and hidden by the time it is checked.
    dialog.target = {QStringLiteral("İlçe Kod"), QStringLiteral("ILCE"), QStringLiteral("ILCE"), {}};
    dialog.FlIlce = true;
    dialog.FcDefDeger = QStringLiteral("ÇANKAYA");
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("ÇANKAYA"));
    EXPECT_TRUE(dialog.EdtFirma->isVisible());
    EXPECT_FALSE(dialog.edtIlce->isVisible());
    dialog.Edit2->setText(QStringLiteral("YENİMAHALLE"));
    dialog.EdtFirma->setText(QStringLiteral(" ANKARA "));

    // No answer is queued, so the question is not confirmed and KART keeps its county.
    dialog.btnDegistirClick();
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::Proceed});
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM KART")), QStringLiteral("ÇANKAYA"));
    messages.answer(core::mesajSonucu::Evet);
    dialog.btnDegistirClick();
    EXPECT_EQ(messages.takeTexts(), (QStringList{shell::messages::Proceed,
                                                 shell::messages::Done}));
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM KART")), QStringLiteral("YENİMAHALLE"));
    EXPECT_EQ(text(QStringLiteral("SELECT ILCE FROM ILCE")), QStringLiteral("YENİMAHALLE"));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for the next rename";

    // No target is set, so exec() comes back by itself and needs no timer to close it.
    shell::Tfkodaktar empty(session());
    EXPECT_EQ(empty.exec(), QDialog::Rejected);
}

// A new virtual field takes its key from the counter, is a text field and
// inactive; the card saves it under its module's rights.
TEST_P(CodeWindows, ANewVirtualFieldIsAnInactiveTextField)
{
    grant(QStringLiteral("M_TNM_SANAL"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    // The existing field has REFNO 41, so the new one must get 42. This row is active (E), so the
    // H expected on the new field is not taken over from it.
    db().exec(QStringLiteral("INSERT INTO YDBLOOKUP (REFNO, MENU_DEFINE, DOSYA, FFIELD, AKTIF) VALUES (41, 'fbaska', 'dSet', 'X', 'E')"));
    shell::TfSanalAlan *card = shell::SanalAlanAc(session(), {.lyeni = true});
    ASSERT_NE(card, nullptr);
    card->show();
    QApplication::processEvents();
    // The return type is written out because the lambda would otherwise deduce a plain value and
    // try to copy the Field.
    const auto field = [&](const char *name) -> platform::Field & { return card->dSet.fieldByName(QLatin1String(name)); };
    EXPECT_EQ(field("REFNO").asFloat(), 42.0);
    EXPECT_EQ(field("TIP").asString(), QStringLiteral("S"));
    EXPECT_EQ(field("AKTIF").asString(), QStringLiteral("H"));
    field("MENU_DEFINE").setText(QStringLiteral("FKOY"));
    field("DOSYA").setText(QStringLiteral("dSet"));
    field("FFIELD").setText(QStringLiteral("KOYACIKLAMA"));
    vexa::testing::saveScreenshot(*card, QStringLiteral("virtualfields"));
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    // Reads the saved row from the database and not from the card's dataset, which shows that TIP
    // and AKTIF are stored although the test never entered them.
    EXPECT_EQ(text(QStringLiteral("SELECT TIP || ' ' || AKTIF FROM YDBLOOKUP WHERE FFIELD = 'KOYACIKLAMA' AND REFNO = 42")),
              QStringLiteral("S H"));
}

VEXA_INSTANTIATE_BACKENDS(CodeWindows);

} // namespace
