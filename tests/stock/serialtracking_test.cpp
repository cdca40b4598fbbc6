/*
 * Exercises the serial number windows: the tracking list with its entries and exits, the balance
 * list, the bulk entry and the label dialog. The fixture writes four movements with their serials,
 * and the tests open the windows through the menu registry or the opener functions and compare the
 * rows shown with those movements. Modal dialogs block their caller, so they are read and closed
 * from a zero timer queued beforehand. Label settings go to a temporary system folder, while
 * layouts come from the source tree's resources.
 */
#include "stock/serials/bulkserials.h"
#include "stock/serials/serialtracking.h"
#include "stock/serials/tfbarkodbas_serino.h"
#include "stock/serials/tfserinotakip.h"
#include "stock/serials/tftopluserino.h"
#include "stock/movements/stockmovement.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tfu4list.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodeltext.h"
#include "platform/usererror.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsettingsfields.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using printing::LabelSettings;

namespace {

/// Item K's serials SN1 … SN3 bought on slip F-1, SN1 sold on waybill I-7
/// of account 120, SN2 sent to another depot; item M's SN1 bought.
class SerialTrackingWindows : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(system.isValid());
        // The settings file is written below this folder, so every test starts without one and
        // leaves nothing behind in the source tree.
        session().SistemYolu = system.path();
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('K', 'Kalem'), ('M', 'Masa')"_s);
        db().exec(u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES ('K', '8690001', 'ADET')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri A.Ş.')"_s);
        db().exec(u"INSERT INTO STKFIS (FISNO, EVRAKNO) VALUES (1, 'F-1')"_s);
        db().exec(u"INSERT INTO IRSM (FISNO, EVRAKNO) VALUES (7, 'I-7')"_s);
        // The arguments after the item are target depot, account, slip and waybill. The four calls
        // write 3 + 1 + 1 + 1 = 6 serial rows, which is the length of the unfiltered list.
        movement(1, "G", 1, "K", "", "", 1, 0, {"SN1", "SN2", "SN3"});
        movement(2, "C", 3, "K", "", "120", 0, 7, {"SN1"});
        // A target depot with direction C makes this a transfer: it takes SN2 out of D1's stock,
        // yet the window is expected not to show it as an exit.
        movement(3, "C", 4, "K", "D2", "", 0, 0, {"SN2"});
        movement(4, "G", 2, "M", "", "", 0, 0, {"SN1"});
    }

    void TearDown() override
    {
        // The tests hold these windows by plain pointer, so they are removed here, before the base
        // fixture takes down what they work on.
        vexa::testing::deleteWindows<Tfserinotakip>();
        StockWindowTest::TearDown();
    }

    // Writes one movement from depot D1 in May 2024 and one STOKHAR_SNO row for each serial, tied
    // to it by STHARREFNO. The quantity is the number of serials, so the two tables agree on the
    // stock.
    void movement(double refNo, const char *gc, int date, const char *stock, const char *target, const char *account,
                  double slip, double waybill, const QStringList &serials)
    {
        StockMovement line;
        line.REFNO = refNo;
        line.GC = QLatin1String(gc);
        line.TARIH = platform::civilDateTime(QDate(2024, 5, date));
        line.STOKKOD = QLatin1String(stock);
        line.DEPOKOD = u"D1"_s;
        line.DEPOKODK = QLatin1String(target);
        // isIncoming() is asked of the line itself, so GC has to be set before this point.
        line.FISTURU = line.isIncoming() ? u"Alış"_s : u"Satış"_s;
        line.KODU = QLatin1String(account);
        line.FISNO = slip;
        line.IFISNO = waybill;
        line.MIKTAR = serials.size();
        line.BCARPAN = 1;
        insertMovement(db(), line);
        for (const QString &serial : serials)
            db().exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, '', 0)"_s,
                      {{u"R"_s, refNo}, {u"S"_s, serial}});
    }

    /// The tracking window the menu code opens.
    Tfserinotakip *fromMenu()
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(u"130701"_s);
        // The ASSERT macros return without a value and cannot stand in a function that returns a
        // pointer, hence the EXPECT followed by a null that callers test with their own ASSERT.
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target),
                                                              core::OpenerCall{.session = session()});
        return vexa::testing::shownWindow<Tfserinotakip>();
    }

    /// The labels of the dialog `open` shows, read while it stands; it is
    /// closed then.
    QStringList labelsShownBy(const std::function<void()> &open)
    {
        QStringList shown;
        bool opened = false;
        // The timer is queued before `open` runs and fires inside the modal dialog's own event
        // loop. The locals captured by reference are still alive then, because `open` does not
        // return until the dialog is closed.
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = dynamic_cast<TfBarKodBas_serino *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Tells a dialog with no labels from no dialog at all, since both would return an
            // empty list.
            opened = true;
            platform::MemoryDataset &labels = dialog->labels();
            for (labels.first(); !labels.eof(); labels.next())
                shown << labels.fieldByName(u"STOKKOD"_s).asString() + u' ' + labels.fieldByName(u"SERINO"_s).asString()
                             + u' ' + labels.fieldByName(u"STBARKOD"_s).asString();
            // Closing the dialog is what lets `open()` below return.
            dialog->ToolButton8Click();
        });
        open();
        EXPECT_TRUE(opened) << "the label dialog opens";
        return shown;
    }

    // Reads a column by record number, counted from 1, and leaves the current row alone. That
    // matters for the tracking list, whose current row decides which entries and exits are shown.
    static QStringList serialsOf(const platform::Dataset &rows, const char *field = "SERINO")
    {
        QStringList found;
        const int index = rows.fieldByName(QLatin1String(field)).index();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            found << rows.valueTextAt(recNo, index);
        return found;
    }

    static QStringList accountsOf(const platform::Dataset &rows) { return serialsOf(rows, "KODU"); }

    QTemporaryDir system;
};

// The menu opens the conditions alone, empty, the list's buttons off; a
// waybill's opening fills its account and number, and the list holds its
// serials only.
TEST_P(SerialTrackingWindows, TheWindowOpensOnItsConditionsFromTheMenuAndFromAWaybill)
{
    Tfserinotakip *form = fromMenu();
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    EXPECT_EQ(form->windowTitle(), u"Seri No Takip"_s);
    EXPECT_TRUE(form->showsQuery());
    for (const char *name : {"tbRapor", "tbExcel", "tbBarkod"})
        EXPECT_FALSE(form->button(QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"tbListe", "tbBakiye", "tbdizayn", "tbCikis"})
        EXPECT_TRUE(form->button(QLatin1String(name))->isEnabled()) << name;
    EXPECT_EQ(form->button(u"tbRapor"_s)->text(), u"     Rapor     "_s);
    // The check boxes keep the blanks their shipped captions end in.
    EXPECT_EQ(form->conditionPage().control<QCheckBox>(u"stkcheck"_s).text(), u"Stok da olanlar listelensin "_s);
    EXPECT_EQ(form->conditionPage().control<QCheckBox>(u"sayimchk"_s).text(), u"Sayım hareketleri listelensin "_s);
    EXPECT_TRUE(form->conditionPage().text(u"edCariKod"_s).isEmpty());
    form->close();

    Tfserinotakip *waybill = serinotakipAc(session(), {.cCariKod = u"120"_s, .cEvrakNo = u"I-7"_s});
    EXPECT_EQ(waybill->conditionPage().text(u"edCariKod"_s), u"120"_s);
    EXPECT_EQ(waybill->conditionPage().text(u"edIrsEvrNo"_s), u"I-7"_s);
    ASSERT_TRUE(run([&] { waybill->listClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(serialsOf(waybill->query()), QStringList{u"SN1"_s});
    // SN1 appears on the purchase, reference 1, and on the sale, reference 2; the waybill
    // condition must pick the sale.
    EXPECT_DOUBLE_EQ(waybill->query().fieldByName(u"STHARREFNO"_s).asFloat(), 2);
}

// The list's movements follow its current serial, of both items and
// without the transfer; "Seri No Ara" moves to a serial's first row and
// stays where nothing begins with the text; back on the conditions the
// movements no longer follow. "Stok da olanlar" keeps what is in stock.
TEST_P(SerialTrackingWindows, TheMovementsFollowTheListWhileItShows)
{
    Tfserinotakip *form = fromMenu();
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->listClick(); })) << qPrintable(messages.lastText());
    EXPECT_FALSE(form->showsQuery());
    EXPECT_EQ(form->button(u"tbCikis"_s)->text(), u"Geri"_s);
    EXPECT_TRUE(form->button(u"tbBarkod"_s)->isEnabled());
    platform::QueryDataset &list = form->query();
    // Sorted by serial: SN1 from references 1, 2 and 4, SN2 from 1 and 3, SN3 from 1 alone. Rows 1
    // to 3 are therefore SN1 and row 4 is the first SN2.
    EXPECT_EQ(serialsOf(list), (QStringList{u"SN1"_s, u"SN1"_s, u"SN1"_s, u"SN2"_s, u"SN2"_s, u"SN3"_s}));
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_EQ(accountsOf(form->entries()), (QStringList{QString(), QString()})) << "K's and M's purchases";
    EXPECT_EQ(accountsOf(form->exits()), QStringList{u"120"_s});
    form->resize(1000, 640);
    vexa::testing::saveScreenshot(*form, u"serinotakip"_s);

    // Setting the text is enough to start the search, and the small letters show that it ignores
    // case.
    form->edtAra->setText(u"sn2"_s);
    EXPECT_EQ(list.recNo(), 4);
    EXPECT_EQ(form->entries().recordCount(), 1);
    EXPECT_TRUE(form->exits().isEmpty()) << "the transfer is no exit";
    // No serial begins with SN7, so the list must stay on row 4.
    form->edtAra->setText(u"SN7"_s);
    EXPECT_EQ(list.recNo(), 4);

    form->exitClick();
    EXPECT_TRUE(form->showsQuery());
    EXPECT_EQ(form->button(u"tbCikis"_s)->text(), u"Çıkış"_s);
    EXPECT_FALSE(form->button(u"tbBarkod"_s)->isEnabled());
    // The current row moves to SN1, which has two entries. A count that stays at 1 proves that the
    // movements were not read again.
    list.first();
    EXPECT_EQ(form->entries().recordCount(), 1) << "the movements stay those of SN2";

    form->conditionPage().control<QCheckBox>(u"stkcheck"_s).setChecked(true);
    ASSERT_TRUE(run([&] { form->listClick(); }));
    EXPECT_EQ(serialsOf(list), (QStringList{u"SN1"_s, u"SN3"_s})) << "K's SN1 sold, SN2 sent away";
    // Reading the list again puts it on its first row, and with K's SN1 sold that row is M's SN1.
    EXPECT_EQ(list.fieldByName(u"STOKKOD"_s).asString(), u"M"_s);
}

// "Barkod Basımı" prints the current row's serial of its item; a list
// without a serial opens the dialog with no label. The bulk entry's prints
// its rows.
TEST_P(SerialTrackingWindows, BarkodBasimiOpensTheLabelsOfTheSerialsShown)
{
    Tfserinotakip *form = fromMenu();
    ASSERT_TRUE(form);
    // No serial matches YOK, so the list comes up empty and the button is pressed without a
    // current serial.
    form->conditionPage().setText(u"EdtSeri"_s, u"YOK"_s);
    ASSERT_TRUE(run([&] { form->listClick(); }));
    EXPECT_TRUE(labelsShownBy([&] { form->button(u"tbBarkod"_s)->trigger(); }).isEmpty());
    form->exitClick();
    form->conditionPage().setText(u"EdtSeri"_s, u"SN3"_s);
    ASSERT_TRUE(run([&] { form->listClick(); }));
    EXPECT_EQ(labelsShownBy([&] { form->button(u"tbBarkod"_s)->trigger(); }), QStringList{u"K SN3 8690001"_s});

    platform::MemoryDataset memory, lines;
    // The serial fields have to be defined before the memory table is opened; the bulk entry then
    // adds its rows to this same table.
    defineSerialFields(session(), memory);
    memory.open();
    for (const char *name : {"REFNO", "UREFNO", "MIKTAR"})
        lines.addField(QLatin1String(name), platform::FieldType::Float);
    for (const char *name : {"STOKKOD", "GC", "DEPOKOD"})
        lines.addField(QLatin1String(name), platform::FieldType::Text, 30);
    lines.addField(u"TARIH"_s, platform::FieldType::DateTime);
    lines.open();
    // One incoming movement of two pieces of K, built in memory only. It supplies the item and
    // quantity that movementSerialLine hands to the bulk entry, and two serials are added to
    // match.
    lines.append();
    lines.fieldByName(u"REFNO"_s).setValue(50);
    lines.fieldByName(u"MIKTAR"_s).setValue(2);
    lines.fieldByName(u"STOKKOD"_s).setValue(u"K"_s);
    lines.fieldByName(u"GC"_s).setValue(u"G"_s);
    lines.post();
    const std::optional<SerialEntryLine> line = movementSerialLine(lines, u"REFNO"_s);
    ASSERT_TRUE(line);
    Tftopluserino entry(session(), memory, *line);
    entry.SatirEkle(u"YENİ1"_s);
    entry.SatirEkle(u"YENİ2"_s);
    EXPECT_EQ(labelsShownBy([&] { entry.btnBarkod->trigger(); }),
              (QStringList{u"K YENİ1 8690001"_s, u"K YENİ2 8690001"_s}));
}

// "Serino Bakiye" lists the balances by serial and item.
TEST_P(SerialTrackingWindows, SerinoBakiyeListsTheBalancesOfTheView)
{
    Tfserinotakip *form = fromMenu();
    ASSERT_TRUE(form);
    QStringList shown;
    // The balance list is modal as well: the timer reads it from inside its event loop, and
    // reject() then lets the trigger below return. If the dialog never appeared, `shown` would
    // stay empty and the comparison would fail.
    QTimer::singleShot(0, qApp, [&] {
        if (auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget())) {
            const platform::Dataset &rows = list->TmpGrid->level()->dataset();
            for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
                shown << rows.valueTextAt(recNo, rows.fieldByName(u"SERINO"_s).index()) + u' '
                             + rows.valueTextAt(recNo, rows.fieldByName(u"STOKKOD"_s).index()) + u' '
                             + rows.valueTextAt(recNo, rows.fieldByName(u"BAKIYE"_s).index());
            list->reject();
        }
    });
    ASSERT_TRUE(run([&] { form->button(u"tbBakiye"_s)->trigger(); })) << qPrintable(messages.lastText());
    // A balance is what came in less what went out: K's SN1 is 1 - 1 = 0, and SN2 is 0 because the
    // transfer counts as going out here. Rows with a balance of zero are listed too.
    EXPECT_EQ(shown, (QStringList{u"SN1 K 0"_s, u"SN1 M 1"_s, u"SN2 K 0"_s, u"SN3 K 1"_s}));
}

// The dialog reads its own settings file, the defaults where it is short,
// and writes what is typed; the labels lay out one a serial on the shipped
// layout, and a layout found nowhere is the engine's refusal.
TEST_P(SerialTrackingWindows, TheLabelDialogKeepsItsSettingsAndPrintsASerialALabel)
{
    {
        // The inner block closes the file, and so flushes it, before the dialog reads it.
        QFile file(serialLabelSettingsPath(session()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two lines cover the first two settings, page width and height. Those after them, such as
        // the 2 labels across checked below, must come from the defaults.
        file.write("150\r\n250\r\n");
    }
    EXPECT_TRUE(serialLabelSettingsPath(session()).endsWith(u"/Etiket_Barkod_S.txt"_s));
    platform::MemoryDataset serials;
    serials.addField(u"SERINO"_s, platform::FieldType::Text, 150);
    serials.open();
    for (const QString &serial : {u"SN1"_s, u"SN3"_s}) {
        serials.append();
        serials.fieldByName(u"SERINO"_s).setValue(serial);
        serials.post();
    }
    TfBarKodBas_serino dialog(session());
    dialog.MasterShow(serials, u"K"_s);
    LabelSettings shown = dialog.fields->settings();
    EXPECT_EQ(shown[LabelSettings::PageWidth], u"150"_s);
    EXPECT_EQ(shown[LabelSettings::PageHeight], u"250"_s);
    EXPECT_EQ(shown[LabelSettings::Across], u"2"_s);
    EXPECT_EQ(shown[LabelSettings::LayoutFile], u"stok_barkod_serino.vfl"_s);
    // The box shows a readable name, while the file keeps the identifier bcCode128B; the check
    // after saving covers that translation.
    dialog.fields->cbBarTipi->setCurrentText(u"Code 128 B"_s);
    dialog.resize(1000, 560);
    vexa::testing::saveScreenshot(dialog, u"barkodbas_serino"_s);

    ASSERT_TRUE(run([&] { dialog.ToolButton7Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Kayıt Tamam"_s});
    // Reading the file again with the same defaults and comparing all values shows that the save
    // loses nothing the dialog displayed.
    const LabelSettings saved = printing::readLabelSettings(serialLabelSettingsPath(session()), serialLabelDefaults());
    EXPECT_EQ(saved.values, dialog.fields->settings().values);
    EXPECT_EQ(saved[LabelSettings::BarType], u"bcCode128B"_s);

    const QString text = platform::report::pageModelText(dialog.pages());
    // Each serial occurs once and the item's name twice, which means two labels with one serial on
    // each.
    EXPECT_EQ(text.count(u"SN1"_s), 1);
    EXPECT_EQ(text.count(u"SN3"_s), 1);
    EXPECT_EQ(text.count(u"Kalem"_s), 2);

    // This edit holds the layout file's name. Only the typed setting changes; nothing is saved
    // before the pages are built again.
    dialog.fields->findChild<QLineEdit *>(u"edtAyar13"_s)->setText(u"yok.vfl"_s);
    QString refusal;
    // pages() throws the refusal to its caller, whereas the button handler run through
    // runControlEvent turns the same error into a message and a false result. Both routes are
    // checked.
    try {
        dialog.pages();
    } catch (const platform::UserError &e) {
        refusal = e.text();
    }
    EXPECT_EQ(refusal, u"Belirtilen dosya bulunamadı"_s);
    EXPECT_FALSE(framework::runControlEvent([&] { dialog.ToolButton6Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Belirtilen dosya bulunamadı"_s});
}

VEXA_INSTANTIATE_BACKENDS(SerialTrackingWindows);

} // namespace
