/*
 * Checks the way from typed label settings and a text layout to printed sheets of barcode labels,
 * with rows held in memory instead of a database. The settings become a LabelGeometry, a layout is
 * read from text or from a shipped file, a bar type's name becomes a symbology, and layoutLabels
 * joins all three with the rows into a page model. The tests look at that model's texts and
 * rectangles, at the size of its rasterized PDF, or at page images beside golden ones. Bad input
 * must end in a UserError with a fixed message.
 */
#include "printing/labels/bartypes.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsheet.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/pagerenderer.h"
#include "platform/usererror.h"
#include "tests/platform/report_rasters.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace vexa::printing;
using namespace Qt::Literals::StringLiterals;
namespace report = platform::report;

namespace {

// Returns the text of the UserError the work throws, or an empty string when it finishes. The
// tests use it both ways: against a message to expect a refusal, and against an empty string to
// expect none. Other exceptions pass through to gtest.
QString labelError(const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

QString shippedLabelLayout(const QString &name)
{
    return vexa::testing::testPath("sourceRoot", u"resources/forms/") + name;
}

// Label rows as the barcode label window builds them: a code, a name, a
// barcode and a price, one row per label.
void fillLabelRows(platform::MemoryDataset &rows, const std::vector<std::pair<QString, QString>> &codesAndBarcodes)
{
    // The columns are defined before open() and the rows added after it, so this is called once
    // for each new dataset. XSTACIKLAMA is left unfilled, and the price and currency are the same
    // in each row; labels differ by code and barcode only.
    rows.addField(u"STOKKOD"_s, platform::FieldType::Text, 30);
    rows.addField(u"CINSI"_s, platform::FieldType::Text, 255);
    rows.addField(u"STBARKOD"_s, platform::FieldType::Text, 50);
    rows.addField(u"XSTACIKLAMA"_s, platform::FieldType::Text, 100);
    rows.addField(u"SATFIYAT"_s, platform::FieldType::Float);
    rows.addField(u"DOVADI"_s, platform::FieldType::Text, 30);
    rows.open();
    for (const auto &[code, barcode] : codesAndBarcodes) {
        rows.append();
        rows.fieldByName(u"STOKKOD"_s).setValue(code);
        rows.fieldByName(u"CINSI"_s).setValue(QString(u"Çelik vida "_s + code));
        rows.fieldByName(u"STBARKOD"_s).setValue(barcode);
        rows.fieldByName(u"SATFIYAT"_s).setValue(12.5);
        rows.fieldByName(u"DOVADI"_s).setValue(u"TL"_s);
        rows.post();
    }
}

} // namespace

TEST(LabelSettings, TheFileRoundTripsLineByLineAndAShortFileKeepsTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Etiket_Barkod.txt"_s);
    LabelSettings typed;
    // Settings are kept as the typed text, decimal comma included. Nothing here checks that they
    // are numbers; LabelGeometry::fromSettings does that.
    typed[LabelSettings::PageWidth] = u"210"_s;
    typed[LabelSettings::ColumnGap] = u"2,5"_s;
    typed[LabelSettings::BarType] = u"bcCodeEAN13"_s;
    typed[LabelSettings::LayoutFile] = u"raf etiketi.vfl"_s;
    writeLabelSettings(path, typed);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 14); // thirteen lines, each ended
    EXPECT_EQ(lines.at(0), u"210"_s);
    // A setting's place in the enum is its line in the file, so the column gap is found at index 7
    // and the bar type at 11. Reordering the enum would misread existing files.
    EXPECT_EQ(lines.at(7), u"2,5"_s);
    EXPECT_EQ(lines.at(11), u"bcCodeEAN13"_s);
    EXPECT_EQ(readLabelSettings(path).values, typed.values);

    const LabelSettings defaults;
    // Only the first three lines are given: width 150, height 250 and top margin 5. The lines from
    // the bottom margin on must keep their defaults.
    const LabelSettings shortFile = parseLabelSettings(u"150\n250\n5\n"_s);
    EXPECT_EQ(shortFile[LabelSettings::PageWidth], u"150"_s);
    EXPECT_EQ(shortFile[LabelSettings::TopMargin], u"5"_s);
    for (int line = LabelSettings::BottomMargin; line < LabelSettings::LineCount; ++line)
        EXPECT_EQ(shortFile.values[std::size_t(line)], defaults.values[std::size_t(line)]) << line;

    // A layout name of blanks counts as none and falls back to the default file.
    QStringList blankName = labelSettingsText(typed).split(u"\r\n"_s);
    blankName[LabelSettings::LayoutFile] = u"  "_s;
    EXPECT_EQ(parseLabelSettings(blankName.join(u"\r\n"_s))[LabelSettings::LayoutFile], u"stok_barkod.vfl"_s);
    // A missing file is no error; it reads as the defaults.
    EXPECT_EQ(readLabelSettings(dir.filePath(u"yok.txt"_s)).values, defaults.values);
}

TEST(LabelBarTypes, EveryNamedTypeEncodesDataOfItsKindAndAnUnknownOneIsRefused)
{
    // A bar type's name and data that its symbology can encode.
    struct Case
    {
        const char16_t *name;
        const char16_t *data;
    };
    // The order matters, as barTypeNames() is compared with this list as it stands. The data fits
    // each kind: upper case for 128A, digits in pairs for 128C, an application identifier in
    // brackets for the EAN128 types, and 12 digits for EAN13, whose thirteenth is the check digit.
    const std::vector<Case> cases{
        {u"bcCode_2_5_industrial", u"123456"}, {u"bcCode_2_5_interleaved", u"123456"},
        {u"bcCode_2_5_matrix", u"123456"},     {u"bcCode128A", u"ABC123"},
        {u"bcCode128B", u"Abc123"},            {u"bcCode128C", u"123456"},
        {u"bcCode39", u"VIDA-M8"},             {u"bcCode39Extended", u"vida m8"},
        {u"bcCode93", u"VIDA8"},               {u"bcCode93Extended", u"vida8"},
        {u"bcCodeCodabar", u"A12345B"},        {u"bcCodeEAN128A", u"[01]08690000000018"},
        {u"bcCodeEAN128B", u"[10]LOT42"},      {u"bcCodeEAN128C", u"[01]08690000000018"},
        {u"bcCodeEAN13", u"869000000001"},     {u"bcCodeMSI", u"123456"},
        {u"bcCodePostNet", u"12345"},          {u"bcCodeUPC_A", u"01234567890"},
        {u"bcCodeUPC_E0", u"0123456"},         {u"bcCodeUPC_E1", u"1123456"},
        {u"bcCodeUPC_Supp5", u"12345"},
    };
    QStringList names;
    for (const Case &c : cases)
        names << QString::fromUtf16(c.name);
    EXPECT_EQ(barTypeNames(), names);

    // One label per type: each prints bars, and the same data under two
    // symbologies that differ draws two different symbols.
    platform::MemoryDataset rows;
    // The row starts with an empty barcode; each pass of the loop below overwrites it with the
    // data of its own type.
    fillLabelRows(rows, {{u"V1"_s, QString()}});
    LabelLayout layout = readLabelLayout(u"band detail 20\nbarcode 2 2 60 15 field STBARKOD\n"_s, QString());
    LabelSettings settings;
    const LabelGeometry geometry = LabelGeometry::fromSettings(settings);
    for (const Case &c : cases) {
        // Laying out the labels may have moved the cursor, so it goes back to the row before each
        // edit.
        rows.first();
        rows.edit();
        rows.fieldByName(u"STBARKOD"_s).setValue(QString::fromUtf16(c.data));
        rows.post();
        report::PageModel sheet;
        // A refusal is caught and compared with an empty string, so that it is reported with the
        // type's name and the remaining types are still tried.
        const QString error = labelError(
            [&] { sheet = layoutLabels(layout, geometry, barTypeSymbology(QString::fromUtf16(c.name)), rows); });
        EXPECT_EQ(error, QString()) << QString::fromUtf16(c.name).toStdString();
        // The bars stand among the page's texts, hence the count. After a refusal the sheet has no
        // pages, so pageCount() is asked before the first page is touched.
        EXPECT_GT(sheet.pageCount() ? sheet.pages[0].texts.size() : 0u, 5u) << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_NE(barTypeSymbology(u"bcCode39"_s), barTypeSymbology(u"bcCodeEAN13"_s));
    EXPECT_EQ(labelError([] { barTypeSymbology(u"bcQRCode"_s); }), u"bcQRCode bar tipi tanımlı değil"_s);
    // Names are matched with their case: bcCode39 is known, bccode39 is not.
    EXPECT_EQ(labelError([] { barTypeSymbology(u"bccode39"_s); }), u"bccode39 bar tipi tanımlı değil"_s);
}

TEST(LabelSheet, LabelsFillTheSheetAcrossFirstAtTheirMillimetrePlaces)
{
    // The defaults: a 200 × 300 sheet, margins 20 top, 10 bottom, 10 left,
    // two 90 × 40 labels across 10 apart: six rows, twelve labels a page.
    LabelSettings settings;
    settings[LabelSettings::RowGap] = u"5"_s;
    const LabelGeometry g = LabelGeometry::fromSettings(settings);
    // The 270 mm are what the margins of 20 and 10 leave of 300. A seventh row would need 7 × 40 +
    // 6 × 5 = 310.
    EXPECT_EQ(g.rowsPerPage(), 6); // 6 × 40 + 5 × 5 = 265 ≤ 270
    EXPECT_EQ(g.labelsPerPage(), 12);
    const double mm = report::UnitsPerMm;
    // Label numbers start at 0 and run across before down. Number 1 starts at 10 + 90 + 10 = 110
    // mm. Number 3 is the second label of the second row, at the same 110 mm across and 20 + 40 +
    // 5 = 65 mm down.
    EXPECT_EQ(g.labelOrigin(0), QPointF(10 * mm, 20 * mm));
    EXPECT_EQ(g.labelOrigin(1), QPointF(110 * mm, 20 * mm)); // the gap is millimetres like the rest
    EXPECT_EQ(g.labelOrigin(3), QPointF(110 * mm, 65 * mm));

    platform::MemoryDataset rows;
    std::vector<std::pair<QString, QString>> labels;
    // Thirteen labels are one more than a sheet holds. The codes are padded to two digits, S01 to
    // S13.
    for (int i = 1; i <= 13; ++i)
        labels.emplace_back(u"S%1"_s.arg(i, 2, 10, QChar(u'0')), u"869%1"_s.arg(i));
    fillLabelRows(rows, labels);
    const LabelLayout layout = loadLabelLayout(shippedLabelLayout(u"stok_barkod.vfl"_s));
    const report::PageModel sheets = layoutLabels(layout, g, barTypeSymbology(u"bcCode39"_s), rows);
    ASSERT_EQ(sheets.pageCount(), 2);
    EXPECT_EQ(sheets.pageSize(), QSizeF(200 * mm, 300 * mm));

    // The rectangle of the first text on the page that equals the code, or a null rectangle when
    // the page has none. The null result is how the test below shows that S13 is not on the first
    // sheet.
    auto codeBox = [&](int page, const QString &code) {
        for (const report::PlacedText &text : sheets.pages[std::size_t(page)].texts)
            if (text.text() == code)
                return text.rect;
        return QRectF();
    };
    // The layout puts the code 3 mm in and 7 mm down the label.
    const QPointF inLabel(3 * mm, 7 * mm);
    EXPECT_EQ(codeBox(0, u"S01"_s).topLeft(), g.labelOrigin(0) + inLabel);
    EXPECT_EQ(codeBox(0, u"S04"_s).topLeft(), g.labelOrigin(3) + inLabel);
    // S12 takes the last place of the first sheet, number 11; S13 starts again at place 0 of the
    // second.
    EXPECT_EQ(codeBox(0, u"S12"_s).topLeft(), g.labelOrigin(11) + inLabel);
    EXPECT_EQ(codeBox(1, u"S13"_s).topLeft(), g.labelOrigin(0) + inLabel);
    EXPECT_TRUE(codeBox(0, u"S13"_s).isNull());

    // The PDF's paper is the sheet's own size, not a standard one.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    report::writePdf(sheets, pdf);
    const std::vector<QImage> rendered = vexa::testing::report::rasterizePdf(pdf, dir.path());
    ASSERT_EQ(rendered.size(), 2u) << "pdftoppm (poppler-utils) did not render " << qPrintable(pdf);
    // The raster's dots per inch over 25.4 mm.
    const double dotsPerMm = vexa::testing::report::GoldenDpi / 25.4;
    // A pixel and a half is allowed for rounding the paper size to whole dots.
    EXPECT_NEAR(rendered[0].width(), 200 * dotsPerMm, 1.5);
    EXPECT_NEAR(rendered[0].height(), 300 * dotsPerMm, 1.5);

    // The outline shows in the preview and stays off paper.
    const QString onScreen = report::pageModelText(sheets);
    const QString onPaper = report::pageModelText(report::paperPages(sheets));
    EXPECT_LT(onPaper.size(), onScreen.size());
}

TEST(LabelSheet, ATextBoundToAFieldTheRowsLackStopsThePrintAndWideTextsAreNarrowed)
{
    platform::MemoryDataset rows;
    fillLabelRows(rows, {{u"V1"_s, u"12345"_s}});
    LabelSettings settings;
    const LabelGeometry g = LabelGeometry::fromSettings(settings);
    const int code39 = barTypeSymbology(u"bcCode39"_s);

    // Reading a layout accepts a field name without knowing the rows; layoutLabels is what finds
    // it missing. That holds for texts and barcodes alike.
    const LabelLayout title = readLabelLayout(u"band detail 40\ntext 2 2 50 5 field BASLIK1\n"_s, QString());
    EXPECT_EQ(labelError([&] { layoutLabels(title, g, code39, rows); }), u"BASLIK1 alanı tanımlı değil"_s);
    const LabelLayout bars = readLabelLayout(u"band detail 40\nbarcode 2 2 50 10 field EAN\n"_s, QString());
    EXPECT_EQ(labelError([&] { layoutLabels(bars, g, code39, rows); }), u"EAN alanı tanımlı değil"_s);
    // One number is missing, so "field" stands where the height belongs. This is refused while
    // reading, with the line's number, before rows come into it.
    EXPECT_EQ(labelError([] { readLabelLayout(u"band detail 40\nbarcode 2 2 50 field STBARKOD\n"_s, QString()); }),
              u"Etiket dizaynı, satır 2: barcode X Y W H field ALAN bekleniyor"_s);

    // Starting at 10 mm and 150 mm wide, the text would reach 160 mm on a label of 90. It is cut
    // to 80 mm, so its right edge lies on the label's.
    const LabelLayout wide = readLabelLayout(u"band detail 40\ntext 10 2 150 5 field CINSI\n"_s, QString());
    const report::PageModel sheet = layoutLabels(wide, g, code39, rows);
    ASSERT_EQ(sheet.pages[0].texts.size(), 1u);
    EXPECT_NEAR(sheet.pages[0].texts[0].rect.right() - g.labelOrigin(0).x(), 90 * report::UnitsPerMm, 0.01);

    // One setting, the text that spoils it and the message expected for it.
    struct Bad
    {
        LabelSettings::Line line;
        const char16_t *text;
        const char16_t *message;
    };
    // An empty text is refused like letters are, not replaced by the default. Zero and negative
    // numbers do parse, and get a message of their own.
    for (const Bad &bad : std::vector<Bad>{{LabelSettings::PageWidth, u"abc", u"Sayfanın Eni alanına sayı giriniz"},
                                           {LabelSettings::ColumnGap, u"", u"Sütünlar arası boşluk alanına sayı giriniz"},
                                           {LabelSettings::Across, u"0", u"Yan yana etiket sayısı sıfırdan büyük olmalı"},
                                           {LabelSettings::LabelHeight, u"-4", u"Etiket yüksekliği sıfırdan büyük olmalı"}}) {
        // Starting from the defaults each time leaves exactly one setting wrong, so the message
        // can only be about that one.
        LabelSettings wrong;
        wrong[bad.line] = QString::fromUtf16(bad.text);
        EXPECT_EQ(labelError([&] { LabelGeometry::fromSettings(wrong); }), QString::fromUtf16(bad.message));
    }
    // The row is edited in place, after going back to it from the layouts above. Letters cannot be
    // encoded as EAN13.
    rows.first();
    rows.edit();
    rows.fieldByName(u"STBARKOD"_s).setValue(u"ABC"_s);
    rows.post();
    const LabelLayout ean = loadLabelLayout(shippedLabelLayout(u"stok_barkod.vfl"_s));
    // Only the beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(labelError([&] { layoutLabels(ean, g, barTypeSymbology(u"bcCodeEAN13"_s), rows); })
                    .startsWith(u"ABC barkodu basılamadı: "_s));
}

TEST(LabelSheet, Code39AndEan13LabelsMatchTheirGoldenPageImages)
{
    for (const auto &[type, data, golden] :
         std::vector<std::tuple<QString, QString, QString>>{{u"bcCode39"_s, u"VIDA-M8"_s, u"label-code39.png"_s},
                                                             {u"bcCodeEAN13"_s, u"869123456789"_s, u"label-ean13.png"_s}}) {
        // A sheet of 96 × 46 mm with margins of 3 leaves 90 × 40, exactly one label of the default
        // size, so the image is a single label.
        LabelSettings settings;
        for (auto [line, value] : std::vector<std::pair<LabelSettings::Line, const char16_t *>>{
                 {LabelSettings::PageWidth, u"96"}, {LabelSettings::PageHeight, u"46"},
                 {LabelSettings::TopMargin, u"3"}, {LabelSettings::BottomMargin, u"3"},
                 {LabelSettings::LeftMargin, u"3"}, {LabelSettings::RightMargin, u"3"},
                 {LabelSettings::Across, u"1"}})
            settings[line] = QString::fromUtf16(value);
        platform::MemoryDataset rows;
        // The code stays VIDA-M8 on both labels; only the barcode's data and type change.
        fillLabelRows(rows, {{u"VIDA-M8"_s, data}});
        const report::PageModel sheet =
            layoutLabels(loadLabelLayout(shippedLabelLayout(u"stok_barkod.vfl"_s)), LabelGeometry::fromSettings(settings),
                         barTypeSymbology(type), rows);
        ASSERT_EQ(sheet.pageCount(), 1);
        // paperPages() takes the preview's outline away first, so the golden images show what is
        // printed.
        const QImage page = report::pageImage(report::paperPages(sheet), 0, 200).convertToFormat(QImage::Format_RGB32);
        const QImage expected(vexa::testing::testPath("printingGoldenDir", golden));
        const double differing = vexa::testing::report::differingPixels(page, expected, 48);
        // As the limit is about to be missed, the page is saved in the working directory under a
        // name that tells which golden it belongs to.
        if (differing > 0.002)
            page.save(u"labels-actual-"_s + golden);
        EXPECT_LE(differing, 0.002) << "left as labels-actual-" << golden.toStdString();
    }
}
