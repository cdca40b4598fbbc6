/*
 * Checks printing a document through a text layout, first as whole print jobs against a session
 * database, then the layout reader alone on in-memory rows. The job tests write a layout into a
 * temporary template folder, point the firm's parameters at it and read the laid-out pages back as
 * text or as a rasterized PDF. The FormLayout tests hand layout text to readFormLayout and look
 * either at the Report it fills or at the page model layoutReport makes of it. Refusals are
 * compared with the user-facing message word for word, so rewording a message means changing these
 * tests too.
 */
#include "printing/formprint/formlayout.h"
#include "printing/formprint/formprintjob.h"
#include "printing/formprint/tfform2pdf.h"

#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "tests/platform/report_rasters.h"
#include "tests/printing/formprintfixture.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vexa;
using printing::FormDocument;
using printing::FormPrintJob;

namespace {

// Runs the work and returns the text of the UserError it throws, or an empty string when it
// finishes. Another type of exception passes through and fails the test in gtest, so an empty
// result means that nothing was refused.
QString userError(const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

// gtest builds a new fixture for each test, so the template folder starts empty and a layout
// written by one test cannot be found by another.
class FormPrint : public vexa::testing::FormPrintFixture
{
protected:
    void SetUp() override
    {
        FormPrintFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked again
        // here before the session is touched.
        if (IsSkipped())
            return;
        ASSERT_TRUE(templates.isValid());
        setParameter(QStringLiteral("SABLONPATH"), templates.path());
        // Layouts missing from the template folder are looked for below this one, in forms/.
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
    }

    // Writes a layout into the template folder; the file is flushed and closed when the local
    // QFile goes out of scope. A failed ASSERT returns from this helper only, so the calling test
    // is marked as failed but runs on.
    void layout(const QString &name, const char *text)
    {
        QFile file(templates.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir templates;
};

TEST_P(FormPrint, TheEditedAddressAndTheBalancesReachThePage)
{
    layout(QStringLiteral("adres.vfl"), "band title 20\n"
                                         "  text 0 0 80 5 value FIRMA\n"
                                         "  text 0 5 80 5 value ADRES\n"
                                         "  text 100 0 60 5 value OBAKIYE font \"Courier New\" 9\n"
                                         "band detail 5\n"
                                         "  text 0 0 30 5 field STOKKOD\n"
                                         "  text 30 0 30 5 field MBIRFIYAT format \",0.00\" align right\n");
    setParameter(QStringLiteral("FATFRMSABLON"), QStringLiteral("adres.vfl"));
    // E opens the address panel for editing; the next test sets H and finds it disabled.
    setParameter(QStringLiteral("FATADRSOR"), QStringLiteral("E"));
    printing::Tfform2pdf dialog(session(), FormDocument::Invoice, 10);
    EXPECT_EQ(dialog.edtDizayn->text(), QStringLiteral("adres.vfl"));
    EXPECT_EQ(dialog.edtFirma->text(), QStringLiteral("Kart Ünvanı"));
    ASSERT_TRUE(dialog.pnlAdres->isEnabled());
    dialog.edtFirma->setText(QStringLiteral("Düzeltilmiş Ünvan A.Ş."));

    // The typed name reaches the job only through takeEdits(), so it has to run before the pages
    // are asked for, and again after each later edit.
    dialog.takeEdits();
    const QString first = platform::report::pageModelText(dialog.job().pages());
    EXPECT_TRUE(first.contains(QStringLiteral("Düzeltilmiş Ünvan A.Ş."))) << qPrintable(first);
    EXPECT_FALSE(first.contains(QStringLiteral("Kart Ünvanı")));
    // Only the firm's name was retyped, so the address still comes from the card.
    EXPECT_TRUE(first.contains(QStringLiteral("Kart adresi")));
    // The debit of 500 on 1 March is all that precedes the invoice. Its own 1,000, the later
    // credit of 300 on the same day and the 700 of 20 March must not count, or the figure would
    // differ. The leading spaces belong to the expected text.
    EXPECT_TRUE(first.contains(QStringLiteral("       (B) 500,00 TL"))) << qPrintable(first);
    // The first line's price of 10 at the rate 32.5; its 650 in TL over 2 pieces gives the same
    // 325.
    EXPECT_TRUE(first.contains(QStringLiteral("325,00")));

    dialog.edtAdres->setPlainText(QStringLiteral("Yeni adres"));
    dialog.takeEdits();
    const QString second = platform::report::pageModelText(dialog.job().pages());
    EXPECT_TRUE(second.contains(QStringLiteral("Yeni adres"))) << "each preview reads the edits again";
}

TEST_P(FormPrint, WithoutAddressChangeTheCardsAddressPrints)
{
    setParameter(QStringLiteral("FATADRSOR"), QStringLiteral("H"));
    printing::Tfform2pdf dialog(session(), FormDocument::Invoice, 10);
    EXPECT_FALSE(dialog.pnlAdres->isEnabled());
    // setText() works on a disabled field as well, so the text really stands in the dialog and the
    // last check shows that the job does not take it over.
    dialog.edtFirma->setText(QStringLiteral("Yazılmamalı"));
    // The layout's name is read from the dialog even while the address is not. Naming a file that
    // is in neither folder ends the click with a message.
    dialog.edtDizayn->setText(QStringLiteral("yok.vfl"));
    dialog.OnizlemeClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Belirtilen dosya bulunamadı"));
    EXPECT_EQ(dialog.job().address.fieldByName(QStringLiteral("FIRMA")).asString(), QStringLiteral("Kart Ünvanı"));
}

TEST_P(FormPrint, ALayoutIsLookedForInTheTemplateFolderThenAmongTheShippedOnes)
{
    FormPrintJob job(session(), FormDocument::Invoice, 10);
    EXPECT_EQ(job.layoutName, QStringLiteral("fat_form.vfl")) << "the firm's parameter row holds the default";
    // The template folder holds no file yet, so the shipped one is found.
    EXPECT_EQ(job.layoutPath(), vexa::testing::testPath("sourceRoot", u"resources/forms/fat_form.vfl"));
    layout(QStringLiteral("fat_form.vfl"), "band title 10\n  text 0 0 50 5 literal \"Firmanın kendi formu\"\n");
    // The same job now answers with the firm's own file: the path is looked up on each call, not
    // kept from the first one.
    EXPECT_EQ(job.layoutPath(), templates.filePath(QStringLiteral("fat_form.vfl")));
    EXPECT_TRUE(platform::report::pageModelText(job.pages()).contains(QStringLiteral("Firmanın kendi formu")));

    job.layoutName = QStringLiteral("hicbiryerde.vfl");
    EXPECT_EQ(userError([&] { job.pages(); }), QStringLiteral("Belirtilen dosya bulunamadı"));
    // With the parameter emptied, a waybill job names its own default layout.
    setParameter(QStringLiteral("FATFRMSABLON"), QString());
    EXPECT_EQ(FormPrintJob(session(), FormDocument::Waybill, 10).layoutName, QStringLiteral("irs_form.vfl"));
}

TEST_P(FormPrint, AStockColumnParameterNamingNoColumnRefusesThePrint)
{
    // The value is a list split at commas. K.CINSI passes with its prefix; the second part names
    // no stock card column, so the message quotes that part alone, without its leading space. The
    // check happens in pages(), as building the job does not throw.
    setParameter(QStringLiteral("FATSTSQL"), QStringLiteral("K.CINSI, 1) UNION SELECT SIFRE"));
    FormPrintJob job(session(), FormDocument::Invoice, 10);
    EXPECT_EQ(userError([&] { job.pages(); }),
              QStringLiteral("FATSTSQL parametresinde stok kartı alanı olmayan bir bölüm var: 1) UNION SELECT SIFRE"));
}

TEST_P(FormPrint, TheShippedInvoiceFormsPdfPagesMatchTheGoldenImages)
{
    FormPrintJob job(session(), FormDocument::Invoice, 10);
    const QString pdf = templates.filePath(QStringLiteral("fatura.pdf"));
    // The comparison goes through the written PDF rather than the page model, so it also covers
    // the PDF output itself.
    platform::report::writePdf(job.pages(), pdf);
    const std::vector<QImage> pages = vexa::testing::report::rasterizePdf(pdf, templates.path());
    ASSERT_EQ(pages.size(), 1u) << "pdftoppm (poppler-utils) did not render " << qPrintable(pdf);
    const QImage golden(vexa::testing::testPath("printingGoldenDir", u"fat_form-1.png"));
    const double differing = vexa::testing::report::differingPixels(pages[0], golden, 48);
    // The page is saved, in the working directory, only when the check below is about to fail, so
    // that it can be laid beside the golden image. The limit is 0.002 of the page, or 2 pixels in
    // 1,000.
    if (differing > 0.002)
        pages[0].save(QStringLiteral("formprint-actual-fat_form-1.png"));
    EXPECT_LE(differing, 0.002) << "left as formprint-actual-fat_form-1.png";
}

TEST(FormLayout, ALineTheFormatDoesNotKnowIsRefusedWithItsNumber)
{
    // A whole layout and the one message that reading it must end with.
    struct Case
    {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"text 0 0 10 5 literal \"a\"", "Form dizaynı, satır 1: önce bir band tanımlanmalı"},
        {"# not\nband middle 10", "Form dizaynı, satır 2: bilinmeyen band: middle"},
        {"band title 10\n  text 0 0 10 literal a", "Form dizaynı, satır 2: sayı değil: literal"},
        {"band title 10\n  text 0 0 10 5 formula \"1+1\"", "Form dizaynı, satır 2: bilinmeyen içerik: formula"},
        {"band title 10\n  text 0 0 10 5 value A align middle", "Form dizaynı, satır 2: bilinmeyen hizalama: middle"},
        {"band title 10\n  line 0 0 10 0 width", "Form dizaynı, satır 2: çizgi kalınlığı eksik"},
        {"page A3", "Form dizaynı, satır 1: bilinmeyen kağıt: A3"},
        {"band title 10 20", "Form dizaynı, satır 1: fazla söz: 20"},
        {"shell rm -rf /", "Form dizaynı, satır 1: bilinmeyen satır: shell"},
        {"band groupfooter 5", "Form dizaynı, satır 1: önce bir grup bandı tanımlanmalı"},
        {"band summary 5\n  text 0 0 10 5 total TUTAR", "Form dizaynı, satır 2: bilinmeyen toplam: TUTAR"},
        {"band detail 5\n  picture 0 0 10 5 field", "Form dizaynı, satır 2: resim alanı eksik"},
        {"band listheader 5", "Form dizaynı, satır 1: önce bir liste bandı tanımlanmalı"},
        {"band list odemeplnh 5", "Form dizaynı, satır 1: bilinmeyen liste: odemeplnh"},
    };
    for (const Case &c : cases) {
        // A fresh report for each case, so that nothing a refused layout had already put into it
        // reaches the next one.
        platform::report::Report report;
        EXPECT_EQ(userError([&] { printing::readFormLayout(QString::fromUtf8(c.text), QString(), report); }),
                  QString::fromUtf8(c.error))
            << c.text;
    }
}

// A list's bands walk the rows the program names, after the summary.
TEST(FormLayout, AListPrintsTheRowsOfTheDatasetItNames)
{
    platform::MemoryDataset lines;
    platform::MemoryDataset plan;
    for (platform::MemoryDataset *rows : {&lines, &plan}) {
        rows->addField(QStringLiteral("AD"), platform::FieldType::Text, 20);
        rows->open();
    }
    // One row goes to the detail set and two to the plan, so a list walking the wrong set would
    // show in the texts.
    const std::pair<platform::MemoryDataset *, const char *> rows[] = {{&lines, "Satır"}, {&plan, "Ocak"}, {&plan, "Şubat"}};
    for (const auto &[set, name] : rows) {
        set->append();
        set->fieldByName(QStringLiteral("AD")).setValue(QString::fromUtf8(name));
        set->post();
    }
    platform::report::Report report;
    // The detail band walks this dataset; the list band gets its own by name from the map passed
    // to the reader.
    report.dataset = &lines;
    // The layout writes Plan and ad where the map has plan and the column is AD: the names match
    // despite their case. The list header stands after its list in the layout but prints above it.
    printing::readFormLayout(QStringLiteral("band detail 5\n  text 0 0 20 5 field AD\n"
                                            "band summary 5\n  text 0 0 20 5 literal Toplam\n"
                                            "band list Plan 5\n  text 0 0 20 5 field ad\n"
                                            "band listheader 5\n  text 0 0 20 5 literal \"Ödeme Planı\"\n"),
                             QString(), report, {{QStringLiteral("plan"), &plan}});
    const platform::report::PageModel model = platform::report::layoutReport(report);
    ASSERT_EQ(model.pages.size(), 1U);
    QStringList texts;
    for (const platform::report::PlacedText &t : model.pages[0].texts)
        texts << t.text();
    // The header appears once, before both plan rows, not once for each row.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Satır"), QStringLiteral("Toplam"), QStringLiteral("Ödeme Planı"),
                                  QStringLiteral("Ocak"), QStringLiteral("Şubat")}));
}

// A picture field shows the file each row names; a blank or missing one shows nothing.
TEST(FormLayout, APictureFieldShowsTheFileOfEachRow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("a.png"))));
    platform::MemoryDataset rows;
    rows.addField(QStringLiteral("RESIM"), platform::FieldType::Text, 200);
    rows.open();
    // Four rows: a real file, a blank name, a file that does not exist, and the real file again.
    // The last one shows that the two without a picture do not stop the walk.
    for (const QString &file : {dir.filePath(QStringLiteral("a.png")), QString(), dir.filePath(QStringLiteral("yok.png")),
                                dir.filePath(QStringLiteral("a.png"))}) {
        rows.append();
        rows.fieldByName(QStringLiteral("RESIM")).setValue(file);
        rows.post();
    }
    platform::report::Report report;
    // The layout is read before the report has a dataset, so the reader cannot check the field
    // name against the rows.
    printing::readFormLayout(QStringLiteral("band detail 10\n  picture 0 0 20 10 field resim\n"), QString(), report);
    report.dataset = &rows;
    const platform::report::PageModel model = platform::report::layoutReport(report);
    ASSERT_EQ(model.pages.size(), 1U);
    // Rows 2 and 3 place no picture but still take up their 10 mm bands, which puts row 4's
    // picture 30 mm below row 1's.
    ASSERT_EQ(model.pages[0].pictures.size(), 2U);
    // Rows 1 and 4, 10 mm apart, the picture kept in proportion.
    EXPECT_NEAR(model.pages[0].pictures[1].rect.top() - model.pages[0].pictures[0].rect.top(),
                30 * platform::report::UnitsPerMm, 1e-6);
    EXPECT_EQ(model.pages[0].pictures[0].image.pixelColor(0, 0), QColor(Qt::red));
}

TEST(FormLayout, ItemsLandWhereTheLayoutPutsThemInMillimetres)
{
    platform::report::Report report;
    // The font and frame words come last on the text line, and the layout's single string is split
    // here only for reading.
    printing::readFormLayout(QStringLiteral("page A5 landscape margins 5 6 7 8\n"
                                            "band detail 5\n"
                                            "  text 10 1 20 4 field \"stokkod\" format \",0.00\" align right "
                                            "font \"Courier New\" 12 bold frame\n"
                                            "band summary 30\n"
                                            "  frame 0 0 100 20 width 0.5\n"
                                            "  line 0 25 100 25\n"),
                             QString(), report);
    EXPECT_TRUE(report.page.landscape);
    // The second of the four margins is the top one.
    EXPECT_DOUBLE_EQ(report.page.topMm, 6);
    ASSERT_EQ(report.detail.texts.size(), 1u);
    const platform::report::TextItem &item = report.detail.texts.front();
    // Positions are kept at 96 units to the inch: 10 mm × 96 / 25.4 = 37.80. The width of 20 mm
    // gives 75.59 and the height of 4 mm gives 15.12.
    EXPECT_NEAR(item.rect.x(), 37.80, 0.005);
    EXPECT_NEAR(item.rect.width(), 75.59, 0.005);
    EXPECT_NEAR(item.rect.height(), 15.12, 0.005);
    EXPECT_EQ(item.content.kind, platform::report::TextContent::Kind::Field);
    // The reader turns a field name into upper case.
    EXPECT_EQ(item.content.text, QStringLiteral("STOKKOD"));
    EXPECT_EQ(item.content.format, QStringLiteral(",0.00"));
    EXPECT_TRUE(item.font.bold());
    EXPECT_EQ(item.font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(item.alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(item.frame.lines, platform::report::Frame::All);
    // Four edges of the frame and the one line below it make five.
    EXPECT_EQ(report.summary.lines.size(), 5u) << "a frame is its four edges";
    // The frame's edges come first, as in the layout, and carry its width: 0.5 mm × 96 / 25.4 =
    // 1.89.
    EXPECT_NEAR(report.summary.lines.front().width, 1.89, 0.005);
}

// The TEST_P cases run only through this instantiation; the FormLayout tests use no database and
// stand outside it.
VEXA_INSTANTIATE_BACKENDS(FormPrint);

} // namespace
