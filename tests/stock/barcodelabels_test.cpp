/*
 * Covers printing barcode labels from the choice of barcodes to the finished page. BarcodeChoice
 * lists cards with their barcodes and keeps what is chosen; the chosen pairs and a number of
 * copies become label rows; a STOKBARDZ record gives the sheet and names a layout file, and
 * labelDesignPages puts these together into pages. The fixture supplies the cards, and each test
 * adds the design records and layout files it needs. The last two tests take the same path through
 * the printing window and the window that edits design records.
 */
#include "stock/barcodes/barcodechoice.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"
#include "stock/barcodes/labeldesign.h"
#include "stock/barcodes/labeldesignpages.h"
#include "stock/barcodes/tfstok_barkodbas.h"
#include "stock/barcodes/tfstok_barkoddz.h"

#include "core/messages/messageservice.h"
#include "core/openers/plainopening.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbcombobox.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/pagerenderer.h"
#include "platform/usererror.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelmessages.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsheet.h"
#include "printing/printingsettings.h"
#include "core/session/installationsettings.h"
#include "tests/platform/report_rasters.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
namespace report = platform::report;

namespace {

// Ends in a slash because the folder and file name of a design are joined as they stand.
const QString ShippedLayouts = vexa::testing::testPath("sourceRoot", u"resources/forms/");

// Returns the text of the refusal, or a null string when the work went through, so comparing it
// with a message also fails if nothing was refused. Exceptions of other types pass on to the test.
QString labelRefusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

/// A label design record's sheet: the page, its margins, the labels across
/// with their gap, the label and the row gap, in millimetres.
struct Sheet
{
    double width = 200, height = 300, top = 20, bottom = 10, left = 10, right = 20;
    // The number of labels across is a count, but is held as a double like the rest so that
    // design() can bind the numbers in one loop.
    double across = 2, columnGap = 10, labelWidth = 90, labelHeight = 40, rowGap = 0;
};

// Three cards cover the cases: VIDA with two barcodes, SOMUN with one barcode that has no unit of
// its own, and PUL with none. VIDA and SOMUN share the group BAG, and VIDA is priced in a currency
// that has a name to print.
class BarcodeLabels : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(layouts.isValid());
        // The program folder, from which a new design record takes its default folder "forms/";
        // the slash at the end is needed for that.
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('ZZD', 'Deneme Doları')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, SGRUP1) "
                  "VALUES ('VIDA', 'Çelik vida', 'ADET', 12.5, 'ZZD', 'BAG')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1) VALUES ('SOMUN', 'Somun', 'ADET', 'BAG')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('PUL', 'Pul', 'ADET')"_s);
        barcode(u"VIDA"_s, u"869000000001"_s, u"ADET"_s, u"Tek vida"_s);
        barcode(u"VIDA"_s, u"869000000002"_s, u"KOLI"_s, u"Koli"_s);
        // Without a unit here, the list has to fall back on the card's ADET.
        barcode(u"SOMUN"_s, u"869000000009"_s, QString(), QString());
    }

    void barcode(const QString &card, const QString &code, const QString &unit, const QString &description)
    {
        platform::Query q(db(), u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM, ACIKLAMA)"
                                u" VALUES (:STOKKOD, :STBARKOD, :BIRIM, :ACIKLAMA)"_s);
        q.bind(u"STOKKOD"_s, card).bind(u"STBARKOD"_s, code).bind(u"BIRIM"_s, unit).bind(u"ACIKLAMA"_s, description).exec();
    }

    // Adds one design record. It does not replace an older one of the same name, and the folder
    // must end in a slash. An empty barType leaves the choice of type to the layout.
    void design(const QString &file, const QString &folder, const QString &barType, const Sheet &s = {})
    {
        platform::Query q(db(), u"INSERT INTO STOKBARDZ (DOSYAADI, DOSYAPATH, PEN, PBOY, PUST, PALT, PSOL, PSAG, PSUTUN, "
                                u"PSUTUNBOS, ETIKETEN, ETIKETBOY, SATIRBOS, PBARTIPI) VALUES (:DOSYAADI, :DOSYAPATH, :PEN, "
                                u":PBOY, :PUST, :PALT, :PSOL, :PSAG, :PSUTUN, :PSUTUNBOS, :ETIKETEN, :ETIKETBOY, "
                                u":SATIRBOS, :PBARTIPI)"_s);
        q.bind(u"DOSYAADI"_s, file).bind(u"DOSYAPATH"_s, folder).bind(u"PBARTIPI"_s, barType);
        // The names serve as placeholders in the INSERT above, so a column added there needs its
        // entry here as well.
        const std::pair<const char *, double> numbers[] = {
            {"PEN", s.width},       {"PBOY", s.height},          {"PUST", s.top},          {"PALT", s.bottom},
            {"PSOL", s.left},       {"PSAG", s.right},           {"PSUTUN", s.across},     {"PSUTUNBOS", s.columnGap},
            {"ETIKETEN", s.labelWidth}, {"ETIKETBOY", s.labelHeight}, {"SATIRBOS", s.rowGap}};
        for (const auto &[column, value] : numbers)
            q.bind(QLatin1String(column), value);
        q.exec();
    }

    /// A layout file of its own in the temporary folder.
    void layout(const QString &file, const QByteArray &text)
    {
        QFile out(layouts.filePath(file));
        // An ASSERT in a helper leaves the helper alone; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The text is sure to be on disk once the function returns, when the QFile closes itself.
        out.write(text);
    }

    QString folder() const { return layouts.path() + u"/"_s; }

    // In the order of the list, by card and then by barcode, so that it can be compared directly
    // with what chooseAll() gives.
    static std::vector<ChosenBarcode> vidaAndSomun()
    {
        return {{u"SOMUN"_s, u"869000000009"_s}, {u"VIDA"_s, u"869000000001"_s}, {u"VIDA"_s, u"869000000002"_s}};
    }

    QTemporaryDir layouts;
};

// Collects one column over all records, which count from 1, without moving the current record.
QStringList listed(const platform::MemoryDataset &rows, const char *field)
{
    QStringList values;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        values << rows.valueTextAt(recNo, rows.fieldByName(QLatin1String(field)).index());
    return values;
}

// The list holds each card with each of its barcodes; Space's toggle
// chooses a barcode and takes it back, a row without a barcode is
// refused, "Tümünü Seç" chooses every barcode and "Tümünü Kaldır" none; a
// list read again chooses nothing.
TEST_P(BarcodeLabels, TheChoiceIsTheListsOwnAndANewListChoosesNothing)
{
    BarcodeChoice choice(db());
    choice.load({});
    // A reference to the list inside the choice, so it shows the new rows after a later load()
    // without being fetched again.
    platform::MemoryDataset &rows = choice.rows();
    // Sorted by card code. PUL has no barcode and still gets a row, and VIDA gets one for each of
    // its two.
    EXPECT_EQ(listed(rows, "STOKKOD"), (QStringList{u"PUL"_s, u"SOMUN"_s, u"VIDA"_s, u"VIDA"_s}));
    EXPECT_EQ(listed(rows, "STBARKOD"), (QStringList{QString(), u"869000000009"_s, u"869000000001"_s, u"869000000002"_s}));
    // The barcode's unit, else the card's.
    EXPECT_EQ(listed(rows, "BIRIM"), (QStringList{u"ADET"_s, u"ADET"_s, u"ADET"_s, u"KOLI"_s}));

    // Record 1 is PUL, the row that cannot be chosen.
    rows.setRecNo(1);
    EXPECT_EQ(labelRefusal([&] { choice.toggle(); }), messages::BarcodeUndefined);
    EXPECT_TRUE(choice.chosen().empty());
    rows.setRecNo(4);
    choice.toggle();
    EXPECT_EQ(choice.chosen(), (std::vector<ChosenBarcode>{{u"VIDA"_s, u"869000000002"_s}}));
    // Toggling must leave the current record where it is, or a second press of Space would meet
    // another row.
    EXPECT_EQ(rows.recNo(), 4);
    choice.toggle();
    EXPECT_TRUE(choice.chosen().empty());
    choice.chooseAll();
    EXPECT_EQ(choice.chosen(), vidaAndSomun());
    // Choosing all passes over PUL in silence, where a toggle on it is refused with a message.
    EXPECT_EQ(listed(rows, "SEC"), (QStringList{u"False"_s, u"True"_s, u"True"_s, u"True"_s}));
    choice.clear();
    EXPECT_TRUE(choice.chosen().empty());
    // Chooses everything first so that the new load has something to forget.
    choice.chooseAll();
    choice.load({});
    EXPECT_TRUE(choice.chosen().empty());

    struct Case
    {
        CardBarcodeConditions conditions;
        QStringList cards;
    };
    // Both ends of the card range belong to it: from SOMUN keeps SOMUN itself, and up to PUL keeps
    // PUL. Conditions that are not named stay at their defaults and do not limit the list.
    for (const Case &c : {Case{{.stockFrom = u"SOMUN"_s}, {u"SOMUN"_s, u"VIDA"_s, u"VIDA"_s}},
                          Case{{.stockTo = u"PUL"_s}, {u"PUL"_s}},
                          Case{{.group = u"BAG"_s}, {u"SOMUN"_s, u"VIDA"_s, u"VIDA"_s}},
                          Case{{.withoutBarcodeOnly = true}, {u"PUL"_s}}}) {
        choice.load(c.conditions);
        EXPECT_EQ(listed(rows, "STOKKOD"), c.cards);
    }
}

// Three copies print each chosen barcode three times, one after the other,
// grouped by card; each label row carries the card's columns, its currency's
// name, the barcode's description and unit.
TEST_P(BarcodeLabels, CopiesPrintEachChosenBarcodeThatOftenGroupedByStock)
{
    platform::MemoryDataset rows;
    // Three barcodes in three copies give nine rows, with the copies of one barcode next to each
    // other.
    chosenBarcodeLabelRows(db(), vidaAndSomun(), 3, rows);
    EXPECT_EQ(listed(rows, "STBARKOD"),
              (QStringList{u"869000000009"_s, u"869000000009"_s, u"869000000009"_s, u"869000000001"_s, u"869000000001"_s,
                           u"869000000001"_s, u"869000000002"_s, u"869000000002"_s, u"869000000002"_s}));
    // Rows 2 to 6 cross both borders: the last of SOMUN, which has its unit from the card, the
    // three of VIDA's first barcode, and the first one in KOLI.
    EXPECT_EQ(listed(rows, "BIRIM").mid(2, 5),
              (QStringList{u"ADET"_s, u"ADET"_s, u"ADET"_s, u"ADET"_s, u"KOLI"_s}));
    // Row 3 is the first of VIDA, after the three copies of SOMUN.
    EXPECT_EQ(listed(rows, "XSTACIKLAMA").at(3), u"Tek vida"_s);
    EXPECT_EQ(listed(rows, "DOVADI").at(3), u"Deneme Doları"_s);
    EXPECT_EQ(listed(rows, "CINSI").first(), u"Somun"_s);

    design(u"stok_barkod.vfl"_s, ShippedLayouts, QString());
    // Goes through the shipped layout with two of the three barcodes. Three copies print each
    // card's name three times, and the barcode that was not chosen does not appear.
    const QString text = report::pageModelText(labelDesignPages(session(), u"stok_barkod.vfl"_s,
                                                                {{u"VIDA"_s, u"869000000002"_s}, {u"SOMUN"_s, u"869000000009"_s}},
                                                                u"3"_s));
    EXPECT_EQ(text.count(u"Çelik vida"_s), 3);
    EXPECT_EQ(text.count(u"Somun"_s), 3);
    EXPECT_EQ(text.count(u"869000000001"_s), 0);
}

// The record's sheet: two labels of 90 mm across, 10 mm apart, through the
// report layer's one factor (UnitsPerMm, 96 report units an inch):
// columns of 340.16 units with a gap of 37.80.
TEST_P(BarcodeLabels, TheDesignRecordsSheetIsInMillimetres)
{
    design(u"stok_barkod.vfl"_s, ShippedLayouts, u"bcCode128B"_s);
    // The blanks around the name are there on purpose: the record must be found all the same.
    const std::optional<StokbardzRow> row = readLabelDesign(db(), u" stok_barkod.vfl "_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(labelDesignPath(*row), ShippedLayouts + u"stok_barkod.vfl"_s);
    const printing::LabelGeometry g = printing::LabelGeometry::fromSettings(labelDesignSettings(*row));
    EXPECT_EQ(g.across, 2);
    EXPECT_NEAR(g.labelWidth, 90 * report::UnitsPerMm, 1e-9);
    // 90 mm x 96 / 25.4 = 340.16 units; the gap below is 10 x 96 / 25.4 = 37.80.
    EXPECT_NEAR(g.labelWidth, 340.16, 0.005);
    EXPECT_NEAR(g.columnGap, 37.80, 0.005);

    const report::PageModel pages =
        labelDesignPages(session(), u"stok_barkod.vfl"_s, {{u"VIDA"_s, u"869000000001"_s}, {u"VIDA"_s, u"869000000002"_s}},
                         u"1"_s);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.pageSize(), QSizeF(200 * report::UnitsPerMm, 300 * report::UnitsPerMm));
    // Finds the left edge of the first text that matches exactly. A missing text gives -1, which
    // is no possible position here and fails the comparison below.
    auto left = [&](const QString &text) {
        for (const report::PlacedText &placed : pages.pages[0].texts)
            if (placed.text() == text)
                return placed.rect.left();
        return -1.0;
    };
    // 10 mm is the sheet's left margin and 3 mm is where the text starts inside its label.
    EXPECT_NEAR(left(u"869000000001"_s), (10 + 3) * report::UnitsPerMm, 1e-6);
    // The second label starts one label width and one gap further on, 377.96 units in all.
    EXPECT_NEAR(left(u"869000000002"_s) - left(u"869000000001"_s), 340.16 + 37.80, 0.01);
}

// What cannot print is said and nothing is laid out.
TEST_P(BarcodeLabels, WhatCannotPrintIsSaid)
{
    // BASLIK1 is a field that the label rows do not have. The barcode type is named in the record,
    // so the field is the one thing to refuse.
    layout(u"baslik.vfl"_s, "band detail 40\ntext 2 2 50 5 field BASLIK1\nbarcode 2 10 60 15 field STBARKOD\n");
    // Neither the layout nor its record names a barcode type.
    layout(u"tipsiz.vfl"_s, "band detail 40\nbarcode 2 10 60 15 field STBARKOD\n");
    layout(u"yanlis.vfl"_s, "band detail 40\n\nbarcode 2 10 60 15 field STBARKOD type bcFoo\n");
    // The record exists but its file is never written. HIC.vfl has neither record nor file and
    // gets the same message.
    design(u"yok.vfl"_s, folder(), QString());
    design(u"baslik.vfl"_s, folder(), u"bcCode39"_s);
    design(u"tipsiz.vfl"_s, folder(), QString());
    design(u"yanlis.vfl"_s, folder(), QString());
    // The shipped layout has a type of its own, but the one in the record goes before it, and bcQR
    // is not known.
    design(u"stok_barkod.vfl"_s, ShippedLayouts, u"bcQR"_s);
    // Has no barcode, so that no complaint about a type can come before the one about the page
    // width.
    layout(u"sayfasiz.vfl"_s, "band detail 40\ntext 2 2 50 5 field CINSI\n");
    design(u"sayfasiz.vfl"_s, folder(), QString(), {.width = 0});
    // An installation that prints at most four copies.
    session().installation().setValue(printing::settings::LabelCopyLimit, 4);
    struct Case
    {
        QString design, copies, message;
    };
    // The copies are checked before the layout's barcode type: tipsiz.vfl with "üç" or "5" is
    // refused for its copies. With "4", exactly the limit, it gets past that check and is refused
    // for the missing type.
    for (const Case &c : {Case{u"yok.vfl"_s, u"1"_s, messages::LabelDesignFileMissing},
                          Case{u"HIC.vfl"_s, u"1"_s, messages::LabelDesignFileMissing},
                          Case{u"baslik.vfl"_s, u"1"_s, u"BASLIK1 alanı tanımlı değil"_s},
                          Case{u"tipsiz.vfl"_s, u"1"_s, u"Bar tipi belirtilmemiş"_s},
                          Case{u"yanlis.vfl"_s, u"1"_s, u"Etiket dizaynı, satır 3: bcFoo bar tipi tanımlı değil"_s},
                          Case{u"stok_barkod.vfl"_s, u"1"_s, u"bcQR bar tipi tanımlı değil"_s},
                          Case{u"tipsiz.vfl"_s, u"üç"_s, printing::labelmessages::CopiesNotANumber},
                          Case{u"tipsiz.vfl"_s, u"4"_s, u"Bar tipi belirtilmemiş"_s},
                          Case{u"tipsiz.vfl"_s, u"5"_s, printing::labelmessages::TooManyCopies.arg(4)},
                          Case{u"sayfasiz.vfl"_s, u"1"_s, u"Sayfanın Eni sıfırdan büyük olmalı"_s}}) {
        SCOPED_TRACE(c.design.toStdString());
        EXPECT_EQ(labelRefusal([&] { labelDesignPages(session(), c.design, vidaAndSomun(), c.copies); }), c.message);
    }
}

// Two labels side by side on a sheet of their own: in EAN-13, the shipped
// layout's own type, when the record names none, and in Code 128 when it
// does.
TEST_P(BarcodeLabels, Ean13AndCode128LabelsMatchTheirGoldenPageImages)
{
    // The sizes add up exactly, 3 + 90 + 4 + 90 + 3 = 190 across and 3 + 40 + 3 = 46 down, so the
    // page holds one row of two labels.
    const Sheet sheet{.width = 190, .height = 46, .top = 3, .bottom = 3, .left = 3, .right = 3,
                      .across = 2, .columnGap = 4, .labelWidth = 90, .labelHeight = 40};
    for (const auto &[barType, golden] : {std::pair{QString(), u"label-design-ean13.png"_s},
                                          std::pair{u"bcCode128B"_s, u"label-design-code128.png"_s}}) {
        SCOPED_TRACE(golden.toStdString());
        // design() just adds a record, so the one from the previous round has to go or two would
        // share the name.
        db().exec(u"DELETE FROM STOKBARDZ"_s);
        design(u"stok_barkod.vfl"_s, ShippedLayouts, barType, sheet);
        const report::PageModel pages = labelDesignPages(
            session(), u"stok_barkod.vfl"_s, {{u"VIDA"_s, u"869000000001"_s}, {u"VIDA"_s, u"869000000002"_s}}, u"1"_s);
        ASSERT_EQ(pages.pageCount(), 1);
        const QImage page = report::pageImage(report::paperPages(pages), 0, 200).convertToFormat(QImage::Format_RGB32);
        const QImage expected(vexa::testing::testPath("sourceRoot", u"tests/printing/golden/") + golden);
        const double differing = vexa::testing::report::differingPixels(page, expected, 48);
        // Keeps the page that was drawn, in the working directory, to be compared by eye with the
        // expected image.
        if (differing > 0.002)
            page.save(u"labels-actual-"_s + golden);
        EXPECT_LE(differing, 0.002) << "left as labels-actual-" << golden.toStdString();
    }
}

bool shows(const Tfstok_barkodbas &form, const QWidget *page)
{
    return form.pageControl()->currentWidget() == page;
}

// The window: "Sorgu" → "Liste" (the button then reads "Etiket Ayarları")
// → "Etiket Ayarları", where the design's sheet shows and "Barkod Yazdır"
// previews; the exit button goes back a page at a time and closes from
// "Sorgu"; "Liste" again chooses nothing.
TEST_P(BarcodeLabels, ThePrintingWindowWalksItsThreePages)
{
    // This record is the one the window offers at the start. The second one names a file that does
    // not exist and is used further down.
    design(u"stok_barkod.vfl"_s, ShippedLayouts, QString());
    design(u"zz_yok.vfl"_s, folder(), u"bcCode39"_s);
    Tfstok_barkodbas *form = stok_barkodbasAc(session());
    ASSERT_TRUE(form);
    // One button with two tasks: it reads the list from the first page, and from the list it goes
    // on to the settings.
    QAction *list = form->button(u"tbListe"_s);
    EXPECT_TRUE(form->showsQuery());
    EXPECT_FALSE(form->button(u"tbyazdir"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbSec"_s)->isEnabled());
    EXPECT_EQ(form->Edit12->text(), u"stok_barkod.vfl"_s);
    EXPECT_EQ(form->conditionPage().text(u"edtNotBarkod"_s), u"H"_s);

    list->trigger();
    ASSERT_TRUE(shows(*form, form->listPage()));
    EXPECT_EQ(list->text(), u"Etiket Ayarları"_s);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(form->button(u"tbSec"_s)->isEnabled());
    // Nothing is chosen yet, so the step to the settings is refused and the list stays in front.
    list->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::ChooseStock});
    EXPECT_TRUE(shows(*form, form->listPage()));

    // Space on a row without a barcode, a double click on one with.
    QTableView *view = form->grid().view(form->level());
    ASSERT_TRUE(view);
    // Record 1 is PUL, the card without a barcode.
    form->level().focusRecord(1);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    // Sent straight to the view and handled before the call returns, so the test needs no keyboard
    // focus and can read the message at once.
    QApplication::sendEvent(view, &space);
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::BarcodeUndefined});
    // Typing in the search box moves to the first match. The barcode is found in record 4, while
    // "vida" stops at record 3 and the button for the next match goes on to 4.
    form->aramatext->setText(u"869000000002"_s);
    EXPECT_EQ(form->choice().rows().recNo(), 4);
    form->aramatext->setText(u"vida"_s);
    EXPECT_EQ(form->choice().rows().recNo(), 3);
    form->btnSonrakiniBul->click();
    EXPECT_EQ(form->choice().rows().recNo(), 4);
    // The double click chooses record 4, so the first Space after it takes the choice back and the
    // second one makes it again.
    form->cxGrid1DBTableView1DblClick();
    QApplication::sendEvent(view, &space);
    EXPECT_TRUE(form->choice().chosen().empty());
    QApplication::sendEvent(view, &space);
    EXPECT_EQ(form->choice().chosen(), (std::vector<ChosenBarcode>{{u"VIDA"_s, u"869000000002"_s}}));
    // Chooses all three barcodes; PUL is left out.
    form->button(u"tbSec"_s)->trigger();
    EXPECT_EQ(form->choice().chosen().size(), 3u);

    list->trigger();
    ASSERT_TRUE(form->showsSettings());
    // With barcodes chosen, the step that was refused before goes through without a message.
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_TRUE(form->button(u"tbyazdir"_s)->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(form->button(u"tbSec"_s)->isEnabled());
    // The 90 comes from the default Sheet with which the record was written.
    EXPECT_EQ(form->edtAyar[printing::LabelSettings::LabelWidth]->text(), u"90"_s);
    EXPECT_EQ(form->edtAyar[printing::LabelSettings::BarType]->text(), QString());
    EXPECT_EQ(form->lblDizaynYolu->text(), ShippedLayouts);
    form->nKopya->setText(u"2"_s);
    form->resize(900, 560);
    vexa::testing::saveScreenshot(*form, u"stok_barkodbas"_s);
    form->button(u"tbyazdir"_s)->trigger();
    framework::ReportPreview *preview = nullptr;
    // The preview is a window of its own that the form does not hand out, so it is looked for by
    // type among the open windows.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<framework::ReportPreview *>(window))
            preview = found;
    EXPECT_TRUE(preview) << qPrintable(messages.lastText());
    if (preview)
        preview->close();

    // A design whose file is not there says so.
    form->Edit12->setText(u"zz_yok.vfl"_s);
    // Reads the design named in Edit12. The settings are filled from the record even though the
    // file is missing, as the barcode type shows.
    form->Button1->click();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::LabelDesignFileMissing});
    // The bar type reads as its caption, not the settings' name "bcCode39".
    EXPECT_EQ(form->edtAyar[printing::LabelSettings::BarType]->text(), u"Code 39"_s);

    // Esc goes back one page like the exit button. The choice survives the step from the settings
    // to the list, and is dropped when the list is read again from the first page.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &escape);
    ASSERT_TRUE(shows(*form, form->listPage()));
    EXPECT_EQ(list->text(), u"Etiket Ayarları"_s);
    EXPECT_FALSE(form->button(u"tbyazdir"_s)->isEnabled());
    EXPECT_EQ(form->choice().chosen().size(), 3u);
    QApplication::sendEvent(form, &escape);
    ASSERT_TRUE(form->showsQuery());
    EXPECT_EQ(list->text(), u"Liste"_s);
    list->trigger();
    EXPECT_TRUE(form->choice().chosen().empty());
    form->close();
}

// A new design record names the shipped layout in the shipped layouts'
// folder and EAN-13, its bar types are the engine's; "Etiket Dizaynı" on
// a file not there yet writes the starting layout and opens it.
TEST_P(BarcodeLabels, ANewDesignRecordTakesItsDefaultsAndItsLayoutOpens)
{
    // The window opens straight into a new record and later saves it, so the rights are given
    // before it is opened.
    grant(u"M_STOK_BKODTS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
    TfStok_BarkodDz *form = Stok_BarkodDzAc(session(), {.lyeni = true});
    ASSERT_TRUE(form);
    ASSERT_EQ(form->dSet.state(), platform::Dataset::State::Insert) << qPrintable(messages.lastText());
    EXPECT_EQ(form->dSet.fieldByName(u"DOSYAADI"_s).asString(), u"stok_barkod.vfl"_s);
    // Built from the program folder that SetUp put into the session.
    EXPECT_EQ(form->dSet.fieldByName(u"DOSYAPATH"_s).asString(), ShippedLayouts);
    EXPECT_EQ(form->dSet.fieldByName(u"PBARTIPI"_s).asString(), u"bcCodeEAN13"_s);
    // Looks the control up by its field name. The cast gives null if the field is missing or shown
    // in another kind of control.
    auto *types = dynamic_cast<framework::DbComboBox *>(framework::EkranItemBul(*form->TabGiris1, u"PBARTIPI"_s));
    ASSERT_TRUE(types);
    // 21 types and a blank entry in front, which leaves the type to the layout.
    EXPECT_EQ(types->count(), 22);
    EXPECT_EQ(types->itemText(0), QString());
    // Shown by their captions, stored by their names.
    EXPECT_EQ(types->currentText(), u"EAN-13"_s);
    // Searches by the stored name and reads back the caption shown for it.
    EXPECT_EQ(types->itemText(types->findData(u"bcCode_2_5_interleaved"_s)), u"2/5 Interleaved"_s);
    form->resize(680, 400);
    vexa::testing::saveScreenshot(*form, u"stok_barkoddz"_s);

    form->dSet.fieldByName(u"DOSYAADI"_s).setValue(u"raf.vfl"_s);
    // This folder does not exist yet, so opening the layout has to create it as well as the file.
    form->dSet.fieldByName(u"DOSYAPATH"_s).setValue(QString(folder() + u"yeni/"_s));
    form->dSet.fieldByName(u"ETIKETEN"_s).setValue(60.0);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARDZ WHERE DOSYAADI = 'raf.vfl' AND ETIKETEN = 60"_s), 1);

    const QString path = folder() + u"yeni/raf.vfl"_s;
    {
        // While it lives, the opener records the files the program asks to open. The braces limit
        // it to this one action.
        vexa::testing::FileOpener opener;
        form->EtiketDizayn1->trigger();
        EXPECT_EQ(opener.opened, QStringList{path});
    }
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    // Reads the written file back with the loader that printing uses, so the starting layout is
    // known to be readable.
    const printing::LabelLayout starting = printing::loadLabelLayout(path);
    EXPECT_EQ(starting.fields(), (QStringList{u"CINSI"_s, u"STOKKOD"_s, u"STBARKOD"_s}));
    ASSERT_EQ(starting.barcodes.size(), 1u);
    // The starting layout names a barcode type itself, so it can print even if the record names
    // none.
    EXPECT_TRUE(starting.barcodes.front().symbology);
    EXPECT_TRUE(starting.outline);
    form->close();
}

VEXA_INSTANTIATE_BACKENDS(BarcodeLabels);

} // namespace
