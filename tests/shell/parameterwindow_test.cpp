/*
 * Exercises the window that lists parameter groups and their settings, and the dialog that edits
 * one setting. Tests put rows into PARL, open the window, move from the groups page to the
 * settings page and let a callback act on the modal dialog; the result is then read back from the
 * database. The window and the dialog share the session, whose formats follow a changed setting
 * only after the window has closed. Rows have to be added before the window is opened on them.
 */
#include "accounts/balances/accountbalance.h"
#include "core/counters/documentnumbers.h"
#include "core/parameters/parameterdefaults.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/settings/settingsload.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/admin/admincards.h"
#include "shell/admin/parametervalue.h"
#include "shell/admin/tfparl2.h"
#include "shell/admin/tfparl3.h"
#include "shell/dispatcher/menudispatcher.h"
#include "shell/shellmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/shell/menuwindowstub.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using vexa::testing::MenuWindowStub;
using shell::TfParl2;
using shell::TfParl3;

namespace {

/// A parameter row as the tests state it.
struct Row
{
    // Tests fill the members by position, so their order is part of each row written below and a
    // new member belongs at the end.
    const char *key;
    const char *group;
    const char *order;
    const char *caption;
    const char *value = "";
    // V without choices opens the text editor, which makes it the shortest way to state a plain
    // setting.
    const char *kind = "V";
    const char *choices = "";
    // 0 sets no limit on the text.
    int length = 0;
    const char *explanation = "";
};

// Opens the window on a prepared PARL table and holds the helpers for rows, searching and driving
// the dialog.
class ParameterWindow : public vexa::testing::SessionTest
{
protected:
    // Removes windows that no test variable owns, such as the one opened through the menu code,
    // before the base class takes down the session they use. They are collected as QPointers
    // first: if deleting one took another with it, that entry would turn null and its delete would
    // do nothing.
    void TearDown() override
    {
        QList<QPointer<QWidget>> left;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TfParl2 *>(w))
                left << w;
        qDeleteAll(left);
        SessionTest::TearDown();
    }

    // Writes one PARL row as it stands, going round the window and its checks.
    void add(const Row &r)
    {
        db().exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARGRP, PARSIRA, PARADI, PARDATA, PARTIP, PARPAR, PARBOY, "
                                 "PARDATADET) VALUES (:K, :G, :S, :A, :D, :T, :P, :B, :E)"),
                  {{QStringLiteral("K"), QString::fromUtf8(r.key)},
                   {QStringLiteral("G"), QString::fromUtf8(r.group)},
                   {QStringLiteral("S"), QString::fromUtf8(r.order)},
                   {QStringLiteral("A"), QString::fromUtf8(r.caption)},
                   {QStringLiteral("D"), QString::fromUtf8(r.value)},
                   {QStringLiteral("T"), QString::fromUtf8(r.kind)},
                   {QStringLiteral("P"), QString::fromUtf8(r.choices)},
                   {QStringLiteral("B"), r.length},
                   {QStringLiteral("E"), QString::fromUtf8(r.explanation)}});
    }
    // A group is itself a row of PARL, whose key equals its group. Position "00" puts it before
    // its settings and kind S keeps it from being edited.
    void addGroup(const char *group, const char *caption) { add({group, group, "00", caption, "", "S"}); }

    // Asks the database directly, so it shows what was really written and not what the window's
    // own rows hold.
    QString value(const QString &key)
    {
        return db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = :K"), {{QStringLiteral("K"), key}})
            .toString();
    }

    // The caller owns the window; it is destroyed with the caller's variable, before TearDown
    // looks for leftovers.
    std::unique_ptr<TfParl2> window()
    {
        auto form = std::make_unique<TfParl2>(session());
        form->resize(900, 600);
        form->mastershow();
        form->show();
        return form;
    }

    /// The window on the settings of `group`.
    std::unique_ptr<TfParl2> settingsOf(const QString &group)
    {
        auto form = window();
        // The settings page shows the group that is current in qryParl, so the row has to be found
        // before the click.
        EXPECT_TRUE(form->qryParl().locate(QStringLiteral("PARGRP"), group));
        form->tbListeClick();
        return form;
    }

    /// Types `text` into the search box as a user does (the box refills on
    /// every key).
    static void search(TfParl2 &form, const QString &text)
    {
        // setText() does not emit textEdited, which Qt keeps for changes by the user, so the
        // signal is sent by hand to make the list refill.
        form.cxTextEdit1->setText(text);
        Q_EMIT form.cxTextEdit1->textEdited(text);
    }

    // Reads the rows from first to last and leaves the dataset at its end; a test that needs a
    // certain row afterwards has to locate it again.
    static QStringList column(platform::Dataset &rows, const char *field)
    {
        QStringList texts;
        for (rows.first(); !rows.eof(); rows.next())
            texts << rows.fieldByName(QLatin1String(field)).asString();
        return texts;
    }

    /// Runs `open` and, once the value dialog shows, `drive` on it; a dialog
    /// still open after `drive` is cancelled. False when no dialog showed.
    static bool withDialog(const std::function<void()> &open, const std::function<void(TfParl3 &)> &drive)
    {
        bool shown = false;
        // Set up before open(), because open() blocks in the dialog's own event loop, and that
        // loop is what runs this callback.
        QTimer::singleShot(0, [&] {
            // Null, or a widget of another type, when no value dialog came up; `shown` then stays
            // false and `drive` is not called.
            auto *dialog = dynamic_cast<TfParl3 *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            drive(*dialog);
            // A dialog refused on saving stays open. Rejecting it here ends its loop, as open()
            // would otherwise never return.
            if (dialog->isVisible())
                dialog->reject();
        });
        open();
        // When open() returned without a dialog, the callback is still pending. It refers to local
        // variables of this function, so it has to run before they go.
        QCoreApplication::processEvents();
        return shown;
    }

    // Lets pending layout and paint events through first, so the picture shows the finished
    // window.
    static void screenshot(QWidget &w, const char *name)
    {
        QCoreApplication::processEvents();
        vexa::testing::saveScreenshot(w, QLatin1String(name));
    }
};

TEST_P(ParameterWindow, GroupsAreFoundByTheTextTypedAsItStands)
{
    addGroup("T1", "Yüzde %10 indirim");
    addGroup("T2", "Yüzde 10 indirim");
    // Paired with T4: if "_" stood for just one arbitrary character, "d_a" would find "Kodxalanı"
    // as well.
    addGroup("T3", "Kod_alanı ayarları");
    addGroup("T4", "Kodxalanı ayarları");
    addGroup("T5", "Yol\\alanı ayarları");
    // An ordinary setting inside a group, so the groups list is tested with a row in the table
    // that is not a group.
    add({"T2_A", "T2", "01", "Bir ayar"});
    auto form = window();
    screenshot(*form, "tfparl2-groups");
    const struct
    {
        const char *typed;
        QStringList captions;
    } cases[] = {
        {"%", {"Yüzde %10 indirim"}},
        {"e %1", {"Yüzde %10 indirim"}},
        {"d_a", {"Kod_alanı ayarları"}},
        {"l\\a", {"Yol\\alanı ayarları"}},
        {"YÜZDE", {"Yüzde %10 indirim", "Yüzde 10 indirim"}},
        {"böyle bir grup yok", {}},
    };
    for (const auto &c : cases) {
        search(*form, QString::fromUtf8(c.typed));
        EXPECT_EQ(column(form->qryParl(), "PARADI"), c.captions) << c.typed;
    }
    // The last search found nothing, so no group is current. The settings page must then be empty
    // and not show the rows of an earlier group.
    form->tbListeClick();
    EXPECT_TRUE(form->onSettingsPage());
    EXPECT_TRUE(form->qryParl2().isEmpty()) << "no group, no settings";

    form->tbCikisClick();
    search(*form, QStringLiteral(" "));
    // Five groups were added here; more than five shows that those the firm already had are listed
    // again too.
    EXPECT_GT(form->qryParl().recordCount(), 5) << "a blank text lists every group";
}

// Walks through both pages by keyboard: Return opens the settings of a group, Esc goes back and a
// second Esc closes the window.
TEST_P(ParameterWindow, SettingsComeInTheTextOrderOfTheirPositionWithoutServiceCredentials)
{
    addGroup("TA", "Aaa deneme grubu");
    addGroup("TB", "Bbb deneme grubu");
    // Positions are compared as text, so "10" comes before "2" and "2" before "9".
    add({"TB_9", "TB", "9", "Dokuzuncu"});
    add({"TB_10", "TB", "10", "Onuncu"});
    add({"TB_2", "TB", "2", "İkinci"});
    // An older firm's row: the credentials are the installation's now.
    add({"EFPASS", "TB", "05", "E-fatura şifresi", "gizli"});
    auto form = window();
    ASSERT_TRUE(form->qryParl().locate(QStringLiteral("PARGRP"), QStringLiteral("TB")));

    QTableView *groups = form->cxGrid2->view(form->groupsLevel());
    ASSERT_NE(groups, nullptr);
    QTest::keyClick(groups, Qt::Key_Return);
    ASSERT_TRUE(form->onSettingsPage());
    // EFPASS has position "05" and would stand first if it were listed; its absence is part of
    // this check.
    EXPECT_EQ(column(form->qryParl2(), "PARKOD"), (QStringList{"TB_10", "TB_2", "TB_9"}));
    // One button serves both pages: it goes back from the settings and leaves the window from the
    // groups, and its caption has to follow.
    EXPECT_EQ(form->tbCikis->text(), QStringLiteral("Geri"));
    EXPECT_FALSE(form->tbListe->isEnabled());
    // Just the tab of the current page is visible, so the user cannot change pages past the
    // buttons and keys that prepare them.
    EXPECT_FALSE(form->PageControl1->tabBar()->isTabVisible(0));
    EXPECT_TRUE(form->PageControl1->tabBar()->isTabVisible(1));
    screenshot(*form, "tfparl2-settings");

    QTest::keyClick(form->cxGrid1->view(form->settingsLevel()), Qt::Key_Escape);
    ASSERT_FALSE(form->onSettingsPage());
    EXPECT_EQ(form->tbCikis->text(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(form->tbListe->isEnabled());
    EXPECT_TRUE(form->PageControl1->tabBar()->isTabVisible(0));
    EXPECT_FALSE(form->PageControl1->tabBar()->isTabVisible(1));
    EXPECT_EQ(form->qryParl().fieldByName(QStringLiteral("PARGRP")).asString(), QStringLiteral("TB"))
        << "the group stays current";

    // The same key as before, now on the groups page, where there is no page left to go back to.
    QTest::keyClick(groups, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc on the groups closes the window";
}

/// A setting, what is done in its dialog, and what is stored then.
struct DialogCase
{
    const char *what;
    Row row;
    // Runs while the dialog is open; a dialog it leaves open is cancelled by withDialog().
    std::function<void(TfParl3 &)> edit;
    // What PARDATA must hold afterwards. Cases that refuse or cancel repeat the value of the row.
    const char *stored;
    // The message expected from the dialog; empty means that none may be shown.
    QString message = {};
};

// Each case opens the dialog on its own row, so the kind, choices and length of the row decide
// which editor is visible and what it accepts.
TEST_P(ParameterWindow, TheDialogEditsByKindAndWritesWhatItsEditorHolds)
{
    addGroup("TD", "Diyalog deneme grubu");
    // Presses the dialog's save button, which may refuse and leave the dialog open.
    const auto save = [](TfParl3 &d) { d.tbListeClick(); };
    const DialogCase cases[] = {
        {"choices ending in ; give an empty last item",
         {"TD_SECIM", "TD", "01", "Seçim", "1", "C", "0;1;2;", 1, "Bir seçenek"},
         [&](TfParl3 &d) {
             ASSERT_TRUE(d.cxComboBox1->isVisible());
             // "0;1;2;" has four parts, the last of them empty, so index 2 chosen below is the
             // text "2".
             ASSERT_EQ(d.cxComboBox1->count(), 4);
             EXPECT_EQ(d.cxComboBox1->currentText(), QStringLiteral("1"));
             EXPECT_EQ(d.cxComboBox1->itemText(3), QString());
             d.cxComboBox1->setCurrentIndex(2);
             save(d);
         },
         "2"},
        {"a value that is no choice shows none",
         {"TD_DISI", "TD", "02", "Seçim dışı", "9", "V", "E;H", 1},
         [&](TfParl3 &d) {
             // "9" is neither E nor H. The box shows nothing instead of pretending that the first
             // choice is stored, and index 1 then stores H.
             EXPECT_EQ(d.cxComboBox1->currentIndex(), -1);
             EXPECT_FALSE(d.cxComboBox1->isEditable());
             d.cxComboBox1->setCurrentIndex(1);
             save(d);
         },
         "H"},
        {"pure red is stored as 255",
         {"TD_RENK", "TD", "03", "Renk", "", "R"},
         [&](TfParl3 &d) {
             ASSERT_TRUE(d.cxCb->isVisible());
             EXPECT_EQ(d.cxCb->text(), QStringLiteral("Renk seçilmedi"));
             // Red sits in the lowest byte, so pure red is 255 and the pure blue of the next case
             // 255 * 65536 = 16711680.
             d.setColour(QColor(255, 0, 0));
             save(d);
         },
         "255"},
        {"a stored colour is shown and replaced",
         {"TD_RENK2", "TD", "04", "Renk 2", "65280", "R"},
         [&](TfParl3 &d) {
             // 65280 is 255 * 256, full green.
             EXPECT_EQ(d.colour(), QColor(0, 255, 0));
             EXPECT_EQ(d.cxCb->text(), QStringLiteral("65280"));
             d.setColour(QColor(0, 0, 255));
             save(d);
         },
         "16711680"},
        {"a text takes at most its length",
         {"TD_METIN", "TD", "05", "Metin", "", "V", "", 5},
         [&](TfParl3 &d) {
             ASSERT_TRUE(d.cxMaskEdit1->isVisible());
             // Typed key by key as a user would: the editor takes the first five of eight letters
             // and drops the rest.
             QTest::keyClicks(d.cxMaskEdit1, QStringLiteral("abcdefgh"));
             save(d);
         },
         "abcde"},
        {"a text is stored with its trailing blanks, as a reader may take it exactly",
         {"TD_BICIM", "TD", "051", "Biçim", "", "V"},
         [&](TfParl3 &d) {
             // The blank at the end belongs to the value and must survive saving; the order number
             // test below shows a reader for which it matters.
             QTest::keyClicks(d.cxMaskEdit1, QStringLiteral("YY-99 "));
             save(d);
         },
         "YY-99 "},
        {"a text of length 0 has no limit",
         {"TD_UZUN", "TD", "06", "Uzun metin", "", "X", "", 0},
         [&](TfParl3 &d) {
             QTest::keyClicks(d.cxMaskEdit1, QString(40, QLatin1Char('x')));
             save(d);
         },
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a decimal number is stored with a point",
         {"TD_ORAN", "TD", "07", "Oran", "1.5", "F"},
         [&](TfParl3 &d) {
             ASSERT_TRUE(d.cxCalcEdit1->isVisible());
             // Typed with a comma and stored with a point, so the stored text does not depend on
             // how the user writes decimals.
             d.cxCalcEdit1->setText(QStringLiteral("2,5"));
             save(d);
         },
         "2.5"},
        {"a whole number refuses decimals",
         {"TD_ADET", "TD", "08", "Adet", "3", "I"},
         [&](TfParl3 &d) {
             // Tests two barriers: the editor takes no point from the keyboard, and a text set
             // past the keyboard is still refused on saving.
             QTest::keyClicks(d.cxCalcEdit1, QStringLiteral("."));
             EXPECT_EQ(d.cxCalcEdit1->text(), QStringLiteral("3")) << "the editor takes no point";
             d.cxCalcEdit1->setText(QStringLiteral("3.5"));
             save(d);
             EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
         },
         "3", shell::messages::NotANumber},
        {"the session's decimals take whole numbers only",
         {"CAR_DEC", "TD", "09", "Cari ondalık hane", "2", "V"},
         [&](TfParl3 &d) {
             // The row is an ordinary text of kind V; it is the key CAR_DEC that makes the dialog
             // insist on a whole number.
             d.cxMaskEdit1->setText(QStringLiteral("2.5"));
             save(d);
         },
         "2", "\"Cari ondalık hane\" için bir tam sayı giriniz"},
        {"Enter saves",
         {"TD_ENTER", "TD", "10", "Enter", "a", "V"},
         [&](TfParl3 &d) {
             d.cxMaskEdit1->setText(QStringLiteral("b"));
             QTest::keyClick(d.cxMaskEdit1, Qt::Key_Return);
         },
         "b"},
        {"Vazgeç writes nothing",
         {"TD_VAZGEC", "TD", "11", "Vazgeç", "a", "V"},
         [&](TfParl3 &d) {
             d.cxMaskEdit1->setText(QStringLiteral("b"));
             d.tbCikisClick();
         },
         "a"},
    };
    // The strict key of the table is the firm's: this firm's row is the case's.
    db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD = 'CAR_DEC'"));
    // All rows go in before the window is opened, so that its list contains them.
    for (const DialogCase &c : cases)
        add(c.row);

    auto form = settingsOf(QStringLiteral("TD"));
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QString::fromUtf8(c.row.key);
        ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), key));
        messages.clear();
        // Returns once the dialog has closed, whether it saved, was cancelled by the case or was
        // rejected by withDialog().
        const bool shown = withDialog([&] { form->editSetting(); }, c.edit);
        EXPECT_TRUE(shown);
        EXPECT_EQ(value(key), QString::fromUtf8(c.stored));
        // Worked out from the database: a value that differs from the one the row started with
        // must have been written.
        const bool written = value(key) != QString::fromUtf8(c.row.value);
        // lRefresh tells about the latest edit and not about any edit so far: the case "Oran"
        // writes and sets it, and the refused "Adet" right after must find it false.
        EXPECT_EQ(form->lRefresh, written);
        if (written) {
            EXPECT_EQ(form->qryParl2().fieldByName(QStringLiteral("PARKOD")).asString(), key)
                << "the edited row stays current";
        }
        EXPECT_EQ(messages.lastText(), c.message);
    }
}

// The order number format typed in the window reaches the numbering as
// typed: "YY-99 " is no format of a prefix, "YY-99" is.
TEST_P(ParameterWindow, AnOrderNumberFormatTypedWithATrailingBlankGivesNoPrefix)
{
    // Gives YY the value 26, which differs from the 25 in the existing order number.
    session().Bugun = QDate(2026, 3, 5);
    // The highest counter so far is 9, so the next is 10 with either format; the prefix is the one
    // difference.
    db().exec(QStringLiteral("INSERT INTO SIPM (SIPNO, EVRAKNO) VALUES (1, '25-9')"));
    auto form = settingsOf(QStringLiteral("Sipariş"));
    const struct
    {
        const char *typed;
        const char *number;
    } cases[] = {{"YY-99 ", "10"}, {"YY-99", "26-10"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QStringLiteral("SIPEVRFMT")));
        EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [&](TfParl3 &d) {
            d.cxMaskEdit1->setText(QLatin1String(c.typed));
            d.tbListeClick();
        }));
        // Called while the window is still open, and the second case already gets the new format.
        // Both cases get 10 because no order is inserted between them.
        EXPECT_EQ(core::EvrakNoAl(session(), QStringLiteral("SIPEVRFMT"), QStringLiteral("SIPM"), QStringLiteral("EVRAKNO")),
                  QLatin1String(c.number));
    }
}

// Looks at the texts of the dialog: the explanation is trimmed and put in brackets, and left out
// where it merely repeats the caption.
TEST_P(ParameterWindow, TheDialogShowsCaptionAndExplanation)
{
    addGroup("TE", "Açıklama deneme grubu");
    add({"TE_A", "TE", "01", "Başlık", "", "V", "", 0, "  Uzun açıklama "});
    add({"TE_B", "TE", "02", "Aynı", "", "V", "", 0, "Aynı"});
    add({"TE_S", "TE", "03", "Salt okunur", "x", "S"});
    add({"TE_L", "TE", "04",
         "Cari hesap kartlarında ve hareketlerinde yeni kayıtlara önerilen varsayılan döviz kodu",
         "", "V", "", 0,
         "Boş bırakılırsa yerel para birimi kullanılır. Kod, döviz tanımlarında bulunmalıdır. Değişiklik, "
         "parametre penceresi kapatıldıktan sonra açılan formlarda geçerli olur."});
    auto form = settingsOf(QStringLiteral("TE"));
    ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QStringLiteral("TE_A")));
    EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [](TfParl3 &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Parametre"));
        EXPECT_EQ(d.cxLabel1->text(), QStringLiteral("Başlık"));
        EXPECT_EQ(d.cxLabel2->text(), QStringLiteral("( Uzun açıklama )"));
        EXPECT_TRUE(d.cxLabel2->isVisible());
        vexa::testing::saveScreenshot(d, QStringLiteral("tfparl3"));
    }));
    ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QStringLiteral("TE_B")));
    EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [](TfParl3 &d) { EXPECT_FALSE(d.cxLabel2->isVisible()); }));

    // A long caption and explanation wrap inside the dialog, which grows to show them whole.
    ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QStringLiteral("TE_L")));
    EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [](TfParl3 &d) {
        const QRect inside = d.rect();
        for (const QLabel *label : {d.cxLabel1, d.cxLabel2}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_TRUE(label->wordWrap());
            // The whole label has to lie within the dialog; the message gives the numbers when it
            // does not.
            EXPECT_TRUE(inside.contains(label->geometry())) << "ends at " << label->geometry().right() << ","
                                                            << label->geometry().bottom() << " in " << inside.width()
                                                            << "x" << inside.height();
            // A label lower than its height for this width would cut off its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_GT(label->height(), label->fontMetrics().height()) << "more than one line";
        }
        // Editor and explanation have to move down with a wrapped caption instead of being covered
        // by it.
        EXPECT_GT(d.cxMaskEdit1->y(), d.cxLabel1->geometry().bottom()) << "the editor below the caption";
        EXPECT_GT(d.cxLabel2->y(), d.cxMaskEdit1->geometry().bottom()) << "the explanation below the editor";
        vexa::testing::saveScreenshot(d, QStringLiteral("tfparl3-long"));
    }));

    ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QStringLiteral("TE_S")));
    EXPECT_FALSE(withDialog([&] { form->editSetting(); }, [](TfParl3 &) {})) << "a setting of kind S is not edited";
    // Return in the grid is the user's way to the same edit, and it must open no dialog for kind S
    // either.
    QTest::keyClick(form->cxGrid1->view(form->settingsLevel()), Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A registered default is shown as the placeholder of the empty editor, so the user sees what
// applies without it becoming the value.
TEST_P(ParameterWindow, ABlankSettingShowsWhatHoldsInItsPlaceAndStaysBlank)
{
    addGroup("TE", "Yerine geçen değer grubu");
    add({"TE_KOK", "TE", "01", "Kök klasör", "", "V", "", 255});
    add({"TE_DOLU", "TE", "02", "Dolu kök", "/paylasim", "V", "", 255});
    add({"TE_YOK", "TE", "03", "Varsayılansız", "", "V", "", 255});
    // Registered in lower case for the row TE_KOK: the key of a default is matched without regard
    // to case.
    session().registry().part<core::ParameterDefaults>().add(QStringLiteral("te_kok"), [](core::Session &) {
        return QStringLiteral("/veri/Belgeler/firma");
    });
    // TE_DOLU has a value of its own; the editor shows that, and the default stays behind it as
    // the placeholder.
    session().registry().part<core::ParameterDefaults>().add(QStringLiteral("TE_DOLU"), [](core::Session &) {
        return QStringLiteral("/veri/Belgeler/firma");
    });
    auto form = settingsOf(QStringLiteral("TE"));
    const struct
    {
        const char *key;
        const char *text;
        const char *placeholder;
    } cases[] = {
        {"TE_KOK", "", "/veri/Belgeler/firma"},
        {"TE_DOLU", "/paylasim", "/veri/Belgeler/firma"},
        {"TE_YOK", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QLatin1String(c.key)));
        EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [&](TfParl3 &d) {
            EXPECT_EQ(d.cxMaskEdit1->text(), QLatin1String(c.text));
            EXPECT_EQ(d.cxMaskEdit1->placeholderText(), QLatin1String(c.placeholder));
            if (QLatin1String(c.key) == QLatin1String("TE_KOK"))
                vexa::testing::saveScreenshot(d, QStringLiteral("tfparl3-default"));
            // Saves without touching the editor. If the placeholder were taken for the text,
            // TE_KOK would now be stored with the folder.
            d.tbListeClick();
        }));
        EXPECT_EQ(value(QLatin1String(c.key)), QLatin1String(c.text)) << "what holds in its place is not stored";
    }
}

// A new firm's quotation settings list the workbook import's four, each
// edited by its kind: the layout as text, the others by their choices.
TEST_P(ParameterWindow, ANewFirmsQuotationSettingsHoldTheWorkbookImports)
{
    // The group comes with a new firm's table; this test adds no rows itself.
    auto form = settingsOf(QStringLiteral("Teklif"));
    ASSERT_TRUE(form->onSettingsPage());
    const struct
    {
        const char *key;
        const char *value;
        // Empty for the setting that is edited as a text; otherwise the items in the order the box
        // must show them.
        QStringList choices;
    } cases[] = {
        {"TEKEAKTARPAR", "STOKKOD;MIKTAR;FIYAT", {}},
        {"TEKSTOKKAYIT", "Yok", {QString::fromUtf8("İşlemi İptal Et"), QString::fromUtf8("Stok Kartı Açılsın"), "Yok"}},
        {"TEKSTOKUPD", "Hayır", {"Evet", QString::fromUtf8("Hayır")}},
        {"TEKEXIMPSAVE", "H", {"E", "H"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QLatin1String(c.key)));
        EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [&](TfParl3 &d) {
            if (c.choices.isEmpty()) {
                EXPECT_TRUE(d.cxMaskEdit1->isVisible());
                EXPECT_EQ(d.cxMaskEdit1->text(), QString::fromUtf8(c.value));
                // Leaves the dialog open and unsaved, so withDialog() cancels it and the firm's
                // value stays.
                return;
            }
            ASSERT_TRUE(d.cxComboBox1->isVisible());
            QStringList items;
            for (int i = 0; i < d.cxComboBox1->count(); ++i)
                items << d.cxComboBox1->itemText(i);
            EXPECT_EQ(items, c.choices);
            EXPECT_EQ(d.cxComboBox1->currentText(), QString::fromUtf8(c.value));
        }));
    }
    screenshot(*form, "tfparl2-teklif");
}

// Follows a change from the menu to its effect: writing to PARL comes at once, while the session
// keeps its old formats until the window closes.
TEST_P(ParameterWindow, ChangedDecimalsAndCurrenciesHoldForTheSessionOnceTheWindowCloses)
{
    // Loads the firm's settings into the session, which gives the two decimals to start from:
    // 1.23456 is shown as 1,23.
    core::AyarlariYukle(session());
    ASSERT_EQ(session().slot<core::Formats>().CarDec, 2);
    EXPECT_EQ(accounts::balanceText(session(), 1.23456, QStringLiteral("TL")), QStringLiteral("1,23 TL (A)"));

    // Puts the parameter window into this session's registry, so that the code "3303" leads to it.
    shell::AdminCards().registerInto(session().registry());
    session().KullaniciKodu = QStringLiteral("99");
    MenuWindowStub main;
    // The dispatch hands back no window, and no variable here owns the one it opens; TearDown
    // deletes it if it is still there.
    shell::dispatchMenuCode(session(), main, QStringLiteral("3303"));
    TfParl2 *form = nullptr;
    // Finds the window by type among the top-level widgets; hidden ones are passed over because
    // they are not what the menu has just opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<TfParl2 *>(w); found && found->isVisible())
            form = found;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Parametreler"));

    const auto edit = [&](const char *group, const char *key, const std::function<void(TfParl3 &)> &change) {
        // The group has to be chosen on the groups page, so the second edit first goes back from
        // the settings of the first.
        if (form->onSettingsPage())
            form->tbCikisClick();
        ASSERT_TRUE(form->qryParl().locate(QStringLiteral("PARGRP"), QString::fromUtf8(group))) << group;
        form->tbListeClick();
        ASSERT_TRUE(form->qryParl2().locate(QStringLiteral("PARKOD"), QLatin1String(key))) << key;
        EXPECT_TRUE(withDialog([&] { form->editSetting(); }, [&](TfParl3 &d) {
            change(d);
            d.tbListeClick();
        }));
    };
    // This firm's row offers its decimals as choices, so the box is used and not the text editor.
    edit("Cari", "CAR_DEC", [](TfParl3 &d) { d.cxComboBox1->setCurrentText(QStringLiteral("3")); });
    screenshot(*form, "tfparl2-cari");
    edit("Döviz", "DOVKOD2", [](TfParl3 &d) { d.cxMaskEdit1->setText(QStringLiteral("USD")); });
    EXPECT_EQ(value(QStringLiteral("CAR_DEC")), QStringLiteral("3"));
    EXPECT_EQ(session().slot<core::Formats>().CarDec, 2) << "not before the window closes";

    // Closing is what loads the changed settings into the session; three decimals turn 1.23456
    // into 1,235.
    form->close();
    EXPECT_EQ(session().slot<core::Formats>().CarDec, 3);
    EXPECT_EQ(accounts::balanceText(session(), 1.23456, QStringLiteral("TL")), QStringLiteral("1,235 TL (A)"));
    EXPECT_EQ(session().slot<core::Formats>().DovKod2, QStringLiteral("USD"));
    // A second effect of closing: the new second currency USD has its row in DOVIZ, exactly one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE DOVKOD = 'USD'")).toInt(), 1)
        << "the currency table is rewritten";
    // Neither the two edits nor the reload may have shown a message.
    EXPECT_EQ(messages.lastText(), QString());
}

// Gives the suite its database backends; a TEST_P has no run of its own without them.
VEXA_INSTANTIATE_BACKENDS(ParameterWindow);

} // namespace
