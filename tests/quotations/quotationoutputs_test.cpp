/*
 * Runs a quotation's PDF, Excel and Word outputs through its form and checks the files stored, the
 * BELGE rows and the messages shown. The base fixture seeds the database and a temporary store,
 * opens a quotation by its registered opener and puts a recording chooser into the form's outputs.
 * Parameters, layouts and dialog answers have to be in place before an output is started, because
 * the click handler prints, stores and asks within one call. One derived fixture leaves the form
 * aside and passes a dataset in memory to groupLines; the other enriches quotation 1 so that whole
 * pages and Word bodies can be compared with golden files.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/outputs/groupedlines.h"
#include "quotations/outputs/quotationoutputs.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentroot.h"
#include "messaging/mailcomposedialog.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/printingmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/platform/pdf_probe.h"
#include "tests/platform/report_rasters.h"
#include "tests/printing/docxfixture.h"
#include "tests/support/fileopener.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfteklif;
namespace answer = core::mesajSonucu;

namespace {
// Its own names beside the other files of the unity build.
namespace outputs {

// The title band reads single values of the account, the detail band prints one STOKKOD per line.
// Tests look for "Müşteri", "Ankara" and "POMPA" in the PDF, so a change here must keep these
// three fields.
const char *const Layout = "page A4 portrait margins 10 10 10 10\n"
                           "band title 20\n"
                           "text 0 0 120 8 value FIRMA\n"
                           "text 0 10 120 8 value SEHIR\n"
                           "band detail 6\n"
                           "text 0 0 40 6 field STOKKOD\n";

/// The approved quotation 1 and the unapproved 2 of the customer 120, whose
/// card has only a second address; the store under a temporary folder, the
/// layout "teklif.vfl" in the template folder.
class QuotationOutputsTest : public vexa::testing::SessionTest
{
protected:
    // Parameters and rows are in place before the module is registered and long before a form is
    // opened. Tests change single parameters afterwards, which works because the outputs read them
    // when they run.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up only returns from that function, so the derived one has to
        // stop by itself before it touches the session or the database.
        if (IsSkipped())
            return;
        // The code by which lines count towards the DOV1 totals: in the grouped test the lines in
        // "TL" add up to 125,50 and the one in "USD" stays out.
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        setParameter(u"KDV"_s, u"20"_s);
        grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        QDir(m_dir.path()).mkpath(u"belge"_s);
        QDir(m_dir.path()).mkpath(u"sablon"_s);
        // Together with DOCFOLDTEKLIF this gives belge/Teklifler, the folder stored() looks in.
        // Set-up makes just "belge", so a test can tell from the missing subfolder that an output
        // stopped early.
        setParameter(u"DOCPATH"_s, m_dir.filePath(u"belge"_s));
        setParameter(u"DOCFOLDTEKLIF"_s, u"Teklifler"_s);
        setParameter(u"SABLONPATH"_s, m_dir.filePath(u"sablon"_s));
        setParameter(u"TEKLIFPDFSABLON"_s, u"teklif.vfl"_s);
        // The fields that make up the file name: KODU "120" and EVRAKNO "V1" give "120V1" for the
        // plain outputs and "120_V1" for the grouped PDF.
        setParameter(u"TEKDOCFMT"_s, u"KODU+EVRAKNO"_s);
        setParameter(u"MAILGIZLI"_s, u"H"_s);
        writeLayout(u"teklif.vfl"_s, Layout);
        // documents() counts rows, so the table has to start without any.
        db().exec("DELETE FROM BELGE");
        db().exec(u"INSERT INTO KART (KODU, FIRMA, SEHIR, EMAIL, EMAIL2) VALUES "
                  "('120', 'Müşteri', 'Ankara', '', 'iki@example.com')"_s);
        // Quotation 1 carries the revision "2" so that its file name shows whether the revision
        // was taken in: "120V1_Teklif" without it, "120_V1_2_Teklif" with it.
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, ONAYKODU, TEKLIFKONU, REVNO) VALUES "
                  "(1, 'Verilen', 'V1', '120', 'Onaylandı', 'Pompa', '2'), "
                  "(2, 'Verilen', 'V2', '120', 'Onaylanmadı', 'Vana', '')"_s);
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL) VALUES "
                  "(11, 1, 1, 'POMPA', 'ADET', 2, 50, 100, 100), (21, 2, 1, 'VANA', 'ADET', 1, 10, 10, 10)"_s);
        // open() looks up the opener "teklifAc" in this registry, so no form can be opened before
        // this.
        quotations::QuotationsModule().registerInto(session().registry());
    }

    // The form works on the session's data, so it and the windows left over go before the base
    // class takes the session down.
    void TearDown() override
    {
        // Released through its owner first. Were the form deleted as one of the windows below, the
        // unique_ptr would still hold it and delete it a second time.
        form.reset();
        vexa::testing::deleteWindows<Tfteklif>();
        vexa::testing::deleteWindows<QDialog>();
        SessionTest::TearDown();
    }

    // Replaces a layout of the same name, since WriteOnly truncates the file. The text is flushed
    // when `file` goes out of scope, so a layout can be printed as soon as this returns. The
    // folder "sablon" comes from SetUp.
    void writeLayout(const QString &name, const char *text) const
    {
        QFile file(m_dir.filePath(u"sablon/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    /// Opens stored quotation `fisno`; the chooser takes the offered name
    /// and the template, as "Belge Seçim" does on Tamam.
    void open(double fisno)
    {
        // The search below takes the Tfteklif it finds among the top-level windows. A former form
        // still alive would be found too, and resetting the pointer to the object it already holds
        // would delete that form while keeping its address.
        form.reset();
        core::OpenerCall call{
            .session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisno), .cActivePage = u"1"_s};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Tfteklif *>(window))
                form.reset(f);
        ASSERT_TRUE(form);
        form->document().teklif.first();
        // Takes the place of the dialog: it records what the form asked for, then lets a real
        // DocumentChooser work out the name, the template and the stored path. It captures the
        // fixture, which is sound because TearDown destroys the form while the fixture still
        // exists.
        form->outputs().chooser = [this](core::Session &s, const framework::ChooserRequest &c, const QString &name, QWidget *) {
            offered = name;
            request = c;
            const framework::DocumentChooser chooser(s, c);
            const QString output = chooser.outputName(name);
            templatePath = chooser.templatePath();
            // NotInserted leaves BELGE alone at this point. A row counted later therefore comes
            // from the output having been written, and a layout that fails leaves the count at 0.
            return std::optional<printing::TemplateTarget>(printing::TemplateTarget{
                chooser.registerOutput(output, framework::DocumentRow::NotInserted).storedPath, templatePath, output});
        };
    }

    QString stored(const QString &name) const { return m_dir.filePath(u"belge/Teklifler/"_s + name); }

    /// Each of `items` is in `text`, after the one before.
    static void expectInOrder(const QString &text, const QStringList &items)
    {
        // The search goes on behind the last hit, so an item that also occurs earlier on the page
        // doesn't count. A plain contains() would accept "25,50" inside "125,50" and say nothing
        // about order.
        qsizetype at = 0;
        for (const QString &item : items) {
            const qsizetype found = text.indexOf(item, at);
            EXPECT_GE(found, 0) << qPrintable(item) << "\n" << qPrintable(text);
            // A missing item leaves `at` where it was, so the items after it are still checked and
            // reported.
            if (found >= 0)
                at = found + item.size();
        }
    }

    /// A JPEG of one colour in the document store's folder `name`.
    void writePicture(const QString &name, Qt::GlobalColor color) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        // Makes folders such as "logo" and "belge/TEKGRUP", which set-up doesn't create; saving
        // into a missing folder would fail.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path, "JPG"));
    }

    /// The form's menu item `caption`.
    QAction *menuItem(const QString &caption) const
    {
        // Compares the whole caption, because "Word Dökümü" is also the beginning of "Word Dökümü
        // (Grup Bazlı)".
        for (QAction *action : form->actions())
            if (action->text() == caption)
                return action;
        // The caller has to check for null before using the item.
        return nullptr;
    }
    // Counts rows by quotation number, so the rows that tie a picture to a stock, which have no
    // TEKLIFNO, don't disturb the count.
    int documents() { return db().scalar(u"SELECT COUNT(*) FROM BELGE WHERE TEKLIFNO = 1"_s).toInt(); }

    /// The PDF's text; `asLaidOut` keeps the lines of the page in their order.
    static QString pdfText(const QString &path, bool asLaidOut = false)
    {
        QProcess process;
        // The last argument "-" sends the text to standard output. If pdftotext can't be started
        // the result is empty, which shows up as a failure where text is expected but not where
        // its absence is checked.
        process.start(u"pdftotext"_s, asLaidOut ? QStringList{u"-layout"_s, path, u"-"_s} : QStringList{path, u"-"_s});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Set by open(), which also destroys the form opened before; pointers into a form, such as its
    // actions, don't outlive the next open().
    std::unique_ptr<Tfteklif> form;
    framework::ScriptedDialogs dialogs;
    // Written by the recording chooser and not cleared by open(). While it is empty, no output of
    // the running test has got as far as choosing a document.
    QString offered;
    QString templatePath;
    framework::ChooserRequest request;
    QTemporaryDir m_dir;
};

// The three outputs of the unapproved quotation 2 each give the same message, hence the list of
// three equal texts. Editing the layout needs no approval, since it touches the template and not
// the quotation.
TEST_P(QuotationOutputsTest, EveryOutputButTheLayoutsEditingNeedsAnApprovedQuotation)
{
    open(2);
    form->PDFablonu1Click();
    form->ExcelDokum1Click();
    form->ExcelDizayn1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList(3, u"Teklif onaylanmamış"_s));
    // The refusal comes before the store folder is made.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"belge/Teklifler"_s)));

    // Collects the paths handed over for opening, so the layout's path can be compared in full.
    vexa::testing::FileOpener opener;
    form->PDFDizayn1Click();
    EXPECT_EQ(opener.opened, QStringList{m_dir.filePath(u"sablon/teklif.vfl"_s)});
    // The parameter is changed while the form is open, and the next click already uses it. A
    // layout file that doesn't exist gives a message.
    setParameter(u"TEKLIFPDFSABLON"_s, u"yok.vfl"_s);
    form->PDFDizayn1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::DesignLayoutNotFound});

    // A changed quotation is saved first.
    open(1);
    // The edit is left unposted. The output stops with the message before the chooser runs, which
    // the empty `offered` confirms.
    form->document().teklif.edit();
    form->document().teklif.fieldByName(u"TEKLIFKONU"_s).setValue(u"Yeni"_s);
    form->PDFablonu1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Önce kaydetmelisiniz"_s});
    EXPECT_TRUE(offered.isEmpty());
}

// Follows one PDF from the chooser's request to the stored file and its row, then runs the same
// output again to meet the existing file.
TEST_P(QuotationOutputsTest, ThePdfPrintsTheFormsDataAndIsStoredOnceWritten)
{
    open(1);
    // Given before the click, because the question what to do with the finished PDF comes up
    // inside PDFablonu1Click.
    dialogs.answerChoice(QString());
    form->PDFablonu1Click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    // Joined without "_" and without the revision.
    EXPECT_EQ(offered, u"120V1_Teklif"_s);
    // The request names the extension fr3 although the layout file itself ends in .vfl.
    EXPECT_EQ(request.cExt, u"fr3"_s);
    // This flag tells the two PDFs apart: it is false here and true for TeklifOlustur1Click.
    EXPECT_FALSE(request.lOtoTeklif);
    const QString path = stored(u"120V1_Teklif.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    const QString text = pdfText(path);
    for (const char *shown : {"Müşteri", "Ankara", "POMPA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << qPrintable(text);
    EXPECT_EQ(documents(), 1);
    ASSERT_EQ(dialogs.choices().size(), 1);
    EXPECT_EQ(dialogs.choices().first().caption, printing::messages::OutputCaption);

    // Written over only when the user says so; one row either way.
    const QDateTime written = QFileInfo(path).lastModified();
    // The file is there from the first run, so the second asks TargetExists. After Hayir the old
    // file keeps its time of change and the row count stays at 1.
    messages.answer(answer::Hayir);
    form->PDFablonu1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_EQ(documents(), 1);
    // Hidden files are listed too, so a half-written or temporary file left beside the PDF would
    // be noticed.
    EXPECT_EQ(QDir(m_dir.filePath(u"belge/Teklifler"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"120V1_Teklif.pdf"_s});
}

TEST_P(QuotationOutputsTest, MissingTemplatesAndFoldersAndFailedLayoutsLeaveNothing)
{
    open(1);
    // Set after the form was opened: the template is looked up when the output runs. The message
    // begins with the full path of the missing file.
    setParameter(u"TEKLIFPDFSABLON"_s, u"yok.vfl"_s);
    form->PDFablonu1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{m_dir.filePath(u"sablon/yok.vfl"_s) + printing::messages::TemplateMissing});

    // The header's own layout (SABLONKOD) is the one the chooser offers.
    db().exec(u"INSERT INTO FORMPRN (FRMNAME, SABLONKOD, SABLONDOSYA) VALUES ('Tfteklif', 'BOZUK', 'bozuk.vfl')"_s);
    // The SABLONKOD "BOZUK" leads through the FORMPRN row of "Tfteklif" to bozuk.vfl, which then
    // goes before the firm's TEKLIFPDFSABLON. The quotation is opened again below so that its
    // header holds the new code.
    db().exec(u"UPDATE TEKLIF SET SABLONKOD = 'BOZUK' WHERE FISNO = 1"_s);
    // "yanlis" is no kind of content a text item knows, so reading the layout fails with a
    // UserError that leaves the click handler.
    writeLayout(u"bozuk.vfl"_s, "page A4\nband title 10\ntext 0 0 10 5 yanlis X\n");
    open(1);
    EXPECT_THROW(form->PDFablonu1Click(), platform::UserError);
    EXPECT_EQ(request.cDefSablon, u"bozuk.vfl"_s);
    EXPECT_EQ(templatePath, m_dir.filePath(u"sablon/bozuk.vfl"_s));
    // The failure comes after the target was chosen, so both traces are checked: no row in BELGE
    // and no file in the folder, hidden ones included.
    EXPECT_EQ(documents(), 0);
    EXPECT_TRUE(QDir(m_dir.filePath(u"belge/Teklifler"_s)).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Answers with a bare file name and no folder. The output then reports the missing document
    // root and nothing about a template.
    form->outputs().chooser = [](core::Session &, const framework::ChooserRequest &, const QString &name, QWidget *) {
        return std::optional<printing::TemplateTarget>(printing::TemplateTarget{name + u".pdf"_s, QString(), name + u".pdf"_s});
    };
    form->PDFablonu1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{QString::fromUtf8(framework::NoDocumentRoot)});
}

TEST_P(QuotationOutputsTest, ThePdfIsMailedToTheAccountsFilledAddresses)
{
    open(1);
    // The choice that sends the finished PDF by mail, which opens the compose dialog.
    dialogs.answerChoice(u"M"_s);
    bool seen = false;
    // The compose dialog is modal and keeps the click handler from returning. The timer is
    // therefore started before the click and fires in the dialog's own event loop, where it checks
    // the address and closes the dialog; without the reject() the test would hang.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<messaging::MailComposeDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->toEdit->text(), u"iki@example.com"_s);
        dialog->reject();
    });
    form->PDFablonu1Click();
    // The checks on the dialog sit in the callback, so without this one the test would pass even
    // if no dialog came up.
    EXPECT_TRUE(seen);
}

// The firm's PDF switches: PDF2A "E" makes either PDF a PDF/A-1b with its
// fonts embedded; PDFTP "E" keeps a picture's transparent part in "PDF
// Dökümü", which otherwise draws it over white, while the grouped PDF keeps
// it whatever PDFTP says. PDF/A has no transparency.
TEST_P(QuotationOutputsTest, ThePdfSwitchesMakeAPdfAWithEmbeddedFontsAndSetTheTransparency)
{
    // The left half is transparent and the right half solid red, so the PDF needs a mask for the
    // picture exactly when the transparency is kept.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixelColor(x, y, Qt::red);
    // Saved beside the layouts, which name it as "yarim.png" without a folder.
    ASSERT_TRUE(picture.save(m_dir.filePath(u"sablon/yarim.png"_s)));
    writeLayout(u"teklif.vfl"_s, "band title 20\n"
                                 "text 0 0 120 8 value FIRMA\n"
                                 "picture 130 0 20 10 \"yarim.png\"\n"
                                 "band detail 6\n"
                                 "text 0 0 40 6 field STOKKOD\n");
    writeLayout(u"grup.vfl"_s, "band title 20\n"
                               "picture 130 0 20 10 \"yarim.png\"\n"
                               "band group GRUPKOD 6\n"
                               "text 0 0 40 6 field GRUPKOD\n"
                               "band detail 6\n"
                               "text 0 0 40 6 field STOKKOD\n");
    // The grouped PDF takes its layout from this parameter, the other one from TEKLIFPDFSABLON, so
    // both kinds can run on the same open form.
    setParameter(u"TEKPDFFR3"_s, u"grup.vfl"_s);
    // The columns are the two switches, then the expected PDF/A identification and number of
    // picture masks. With PDF2A "H" and PDFTP "E" the plain PDF keeps its one mask; the grouped
    // PDF has one even with "H" and "H". With PDF2A "E" both come out as "1B" with 0 masks,
    // whatever PDFTP says.
    const struct
    {
        bool grouped;
        const char *pdf2a, *pdftp;
        const char *pdfa;
        int masks;
    } cases[] = {
        {false, "E", "E", "1B", 0}, {false, "H", "E", "", 1}, {false, "", "H", "", 0}, {false, "H", "", "", 0},
        {true, "E", "H", "1B", 0},  {true, "H", "H", "", 1},  {true, "", "E", "", 1},
    };
    open(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.grouped ? "grouped" : "F10") + " PDF2A=" + c.pdf2a + " PDFTP=" + c.pdftp);
        setParameter(u"PDF2A"_s, QLatin1String(c.pdf2a));
        setParameter(u"PDFTP"_s, QLatin1String(c.pdftp));
        const QString path = stored(c.grouped ? u"120_V1_Teklif.pdf"_s : u"120V1_Teklif.pdf"_s);
        // The cases share two file names. A file left from the case before would raise the
        // question about overwriting, and the checks could then read the wrong PDF.
        QFile::remove(path);
        db().exec("DELETE FROM BELGE");
        dialogs.answerChoice(QString());
        if (c.grouped)
            form->TeklifOlustur1Click();
        else
            form->PDFablonu1Click();
        EXPECT_TRUE(messages.takeTexts().isEmpty());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(vexa::testing::pdf::pdfaIdentification(path), QLatin1String(c.pdfa));
        const QStringList fonts = vexa::testing::pdf::fonts(path);
        // The loop below checks nothing when the list is empty, so an empty list has to fail here.
        EXPECT_FALSE(fonts.isEmpty()) << "pdffonts (poppler-utils) listed no font";
        for (const QString &font : fonts)
            EXPECT_TRUE(font.endsWith(u" yes"_s)) << qPrintable(font);
        EXPECT_EQ(vexa::testing::pdf::pictureMasks(path), c.masks);
    }
}

// A quotation whose account has no card prints the account's values blank.
TEST_P(QuotationOutputsTest, AnAccountWithoutACardPrintsItsValuesBlank)
{
    // Approved, so that it gets past the approval check, and of the account "KARTSIZ", for which
    // KART has no row. The file name still comes from the quotation's own KODU and EVRAKNO.
    db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, ONAYKODU) VALUES (3, 'Verilen', 'V3', 'KARTSIZ', 'Onaylandı')"_s);
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, STOKKOD) VALUES (31, 3, 1, 'VIDA')"_s);
    open(3);
    dialogs.answerChoice(QString());
    form->PDFablonu1Click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    const QString text = pdfText(stored(u"KARTSIZV3_Teklif.pdf"_s));
    EXPECT_TRUE(text.contains(u"VIDA"_s)) << qPrintable(text);
    // "Ankara" is the city of account 120; it would appear if another account's card were printed.
    EXPECT_FALSE(text.contains(u"Ankara"_s));
}

// The Excel output offers the same name as the PDF.
TEST_P(QuotationOutputsTest, TheExcelOutputOffersThePlainName)
{
    open(1);
    // The name and the request are recorded although the output fails: the chooser runs before the
    // missing template is reported.
    form->ExcelDokum1Click();
    EXPECT_EQ(offered, u"120V1_Teklif"_s);
    EXPECT_EQ(request.cExt, u"xlsx"_s);
    EXPECT_EQ(request.senderKind, u"Tfteklif"_s);
    // The request carries the number of the quotation, here FISNO 1.
    EXPECT_EQ(request.nMasterFisNo.toDouble(), 1.0);
    // The firm names no Excel template of quotations.
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TemplateMissing});
}

/// Five lines in the line groups Y, X, Y, none, X and the stock groups s2,
/// s1, s1, none, s1, with the texts of X, Y and s1.
class GroupedLinesTest : public QuotationOutputsTest
{
protected:
    // Builds the lines in memory, so the grouping can be tested without a form or a stored
    // quotation. The group texts still come from the database, from OKOD.
    void SetUp() override
    {
        QuotationOutputsTest::SetUp();
        if (IsSkipped())
            return;
        // FALAN separates the two kinds of code: TEKHARGRUP holds the texts of line groups,
        // STOKTEKGRUP1 those of stock groups. The code s2 has no row.
        db().exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, ACIKLAMA2) VALUES ('TEKHARGRUP', 'X', 'Grup X', 'X 2'), "
                  "('TEKHARGRUP', 'Y', 'Grup Y', ''), ('STOKTEKGRUP1', 's1', 'Alt 1', '')"_s);
        for (const char *name : {"STOKKOD", "TEKGRUP", "TEKGRUP1", "STOKACIK2", "DOVKOD"})
            lines.addField(QLatin1String(name), platform::FieldType::Text, 50);
        for (const char *name : {"SIRANO", "NETTUTARD"})
            lines.addField(QLatin1String(name), platform::FieldType::Float);
        lines.open();
        // The columns are STOKKOD, TEKGRUP, TEKGRUP1 and STOKACIK2. Y comes first in the rows but
        // after X by code, and likewise s2 and s1, so the two ways of ordering groups give
        // different results.
        const std::tuple<const char *, const char *, const char *, const char *> rows[] = {
            {"A", "Y", "s2", ""}, {"B", "X", "s1", "B notu"}, {"C", "Y", "s1", ""}, {"D", "", "", ""}, {"E", "X", "s1", "E notu"}};
        int sirano = 0;
        for (const auto &[stock, group, sub, note] : rows) {
            lines.append();
            lines.fieldByName(u"SIRANO"_s).setValue(++sirano * 10);
            lines.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(stock));
            lines.fieldByName(u"TEKGRUP"_s).setValue(QLatin1String(group));
            lines.fieldByName(u"TEKGRUP1"_s).setValue(QLatin1String(sub));
            lines.fieldByName(u"STOKACIK2"_s).setValue(QString::fromUtf8(note));
            lines.post();
        }
    }

    // With `byLineGroup` the main group is TEKGRUP and a sub-group is TEKGRUP1; without it the two
    // change places.
    static quotations::GroupedLinesOptions options(bool byLineGroup, bool firstLineOrder, bool subGroups)
    {
        quotations::GroupedLinesOptions o;
        o.byLineGroup = byLineGroup;
        o.firstLineOrder = firstLineOrder;
        o.subGroups = subGroups;
        return o;
    }

    /// "STOKKOD:GRUPKOD/ALTGRUPKOD" of each grouped row.
    QString grouped(const quotations::GroupedLinesOptions &options)
    {
        // Fills `out`, which of() reads afterwards, so of() reports on the last call of this
        // method.
        quotations::groupLines(session(), lines, options, out);
        QStringList rows;
        for (out.first(); !out.eof(); out.next())
            rows << out.fieldByName(u"STOKKOD"_s).asString() + u':' + out.fieldByName(u"GRUPKOD"_s).asString() + u'/'
                        + out.fieldByName(u"ALTGRUPKOD"_s).asString();
        return rows.join(u' ');
    }

    /// `field` of the grouped row of stock `stock`.
    QString of(const QString &stock, const QString &field)
    {
        for (out.first(); !out.eof(); out.next())
            if (out.fieldByName(u"STOKKOD"_s).asString() == stock)
                return out.fieldByName(field).asString();
        // Tells a stock that has no row from one whose field is blank.
        return u"?"_s;
    }

    platform::MemoryDataset lines;
    // Holds the result of the last grouping and is used again by the next one.
    platform::MemoryDataset out;
};

TEST_P(GroupedLinesTest, GroupsFollowTheGroupFieldTheOrderAndTheSubGroups)
{
    struct Case
    {
        const char *what;
        quotations::GroupedLinesOptions options;
        const char *rows;
    };
    // By first line the groups come as Y (10), X (20), none (40), hence A C, B E, D. By code the
    // blank group leads: D, B E, A C. With sub-groups s1 goes before s2 inside Y, so C precedes A.
    // In the last case s2 (10) goes before s1 (20), and inside s1 the sub-group X (20) before Y
    // (30), which gives A, B E, C, D.
    const Case cases[] = {
        {"line groups by first line", options(true, true, false), "A:Y/ C:Y/ B:X/ E:X/ D:/"},
        {"line groups by code; no group is one group", options(true, false, false), "D:/ B:X/ E:X/ A:Y/ C:Y/"},
        {"sub-groups by the stock group", options(true, false, true), "D:/ B:X/s1 E:X/s1 C:Y/s1 A:Y/s2"},
        {"stock groups with line sub-groups by first line", options(false, true, true), "A:s2/Y B:s1/X E:s1/X C:s1/Y D:/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grouped(c.options), QLatin1String(c.rows)) << c.what;

    // Fills `out` again for the text checks, since the loop left the rows of its last case there.
    grouped(options(true, false, true));
    EXPECT_EQ(of(u"E"_s, u"TEKGRUPACIK"_s), u"Grup X"_s);
    EXPECT_EQ(of(u"E"_s, u"TEKGRUPACIK2"_s), u"X 2"_s);
    // The group's first line note by SIRANO.
    EXPECT_EQ(of(u"E"_s, u"TEKGRUPACIK3"_s), u"B notu"_s);
    EXPECT_EQ(of(u"A"_s, u"TEKGRUPACIK3"_s), QString());
    // The sub-group has its own text field: C lies in s1, whose OKOD text is "Alt 1".
    EXPECT_EQ(of(u"C"_s, u"TEKGRUPACIK1"_s), u"Alt 1"_s);
    EXPECT_EQ(of(u"D"_s, u"TEKGRUPACIK"_s), QString());
    // After five groupings into the same dataset there are still five rows, so a call replaces the
    // rows of the one before.
    EXPECT_EQ(out.recordCount(), 5);
}

TEST_P(GroupedLinesTest, AStockShowsItsFirstJpegAndAGroupAndTheHeaderTheirPictures)
{
    const QString root = m_dir.filePath(u"belge"_s);
    QDir(root).mkpath(u"TEKGRUP"_s);
    // Opening for writing creates the files with no content. That is enough, because the grouping
    // yields paths and doesn't read the pictures.
    for (const QString &file : {u"a1.jpg"_s, u"a2.jpg"_s, u"a.png"_s, u"TEKGRUP/X.jpg"_s}) {
        QFile f(QDir(root).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // For A, a.png is no JPEG and yok.jpg has no file, so a1.jpg is taken and a2.jpg comes too
    // late. B has a row but no file b.jpg, so its picture stays blank.
    db().exec(u"INSERT INTO BELGE (DOCNO, DOCNAME, STOKKOD) VALUES (1, 'a.png', 'A'), (2, 'yok.jpg', 'A'), "
              "(3, 'a1.jpg', 'A'), (4, 'a2.jpg', 'A'), (5, 'b.jpg', 'B'), (6, '../a2.jpg', 'C')"_s);
    // A folder below the document root that holds one picture per group, named by its code: X.jpg
    // serves the lines B and E, while Y has none.
    setParameter(u"TEKPDFGRP"_s, u"TEKGRUP"_s);
    // The logo: the header's TEKGRUPM and ".jpg" in TEKPDFLOGO.
    QDir(m_dir.path()).mkpath(u"logo"_s);
    QFile logo(m_dir.filePath(u"logo/SATIS.jpg"_s));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();
    setParameter(u"TEKPDFLOGO"_s, m_dir.filePath(u"logo"_s));
    platform::MemoryDataset header;
    header.addField(u"TEKGRUPM"_s, platform::FieldType::Text, 50);
    header.open();
    header.append();
    header.fieldByName(u"TEKGRUPM"_s).setValue(u"SATIS"_s);
    header.post();
    // Built from the firm's parameters and the header, as opposed to the hand-set options() of the
    // other test.
    const quotations::GroupedLinesOptions options = quotations::groupedLinesOptions(session(), header);
    EXPECT_EQ(options.logo, m_dir.filePath(u"logo/SATIS.jpg"_s));
    EXPECT_EQ(options.groupPictures, QDir(root).filePath(u"TEKGRUP"_s));
    grouped(options);
    EXPECT_EQ(of(u"A"_s, u"TEKRESIM"_s), QDir(root).filePath(u"a1.jpg"_s));
    EXPECT_EQ(of(u"B"_s, u"TEKRESIM"_s), QString());
    // A stored name is its base name: "../a2.jpg" is the root's a2.jpg.
    EXPECT_EQ(of(u"C"_s, u"TEKRESIM"_s), QDir(root).filePath(u"a2.jpg"_s));
    EXPECT_EQ(of(u"B"_s, u"GRUPRESIM"_s), QDir(root).filePath(u"TEKGRUP/X.jpg"_s));
    EXPECT_EQ(of(u"A"_s, u"GRUPRESIM"_s), QString());
    // D has no group and no picture of its own, yet its row carries the logo.
    EXPECT_EQ(of(u"D"_s, u"LOGO"_s), m_dir.filePath(u"logo/SATIS.jpg"_s));
}

// Checks the grouped PDF's totals per group and overall with lines in two currencies, one of them
// outside the DOV1 total.
TEST_P(QuotationOutputsTest, TheGroupedPdfPrintsGroupsWithTheirCurrencyTotals)
{
    setParameter(u"TEKPDFFR3"_s, u"grup.vfl"_s);
    setParameter(u"TEKPDFGRP"_s, u"TEKGRUP"_s);
    // Adds the revision to the file name, here the "2" of quotation 1.
    setParameter(u"TEKDOCFMTREV"_s, u"E"_s);
    setParameter(u"DOVAD1"_s, u"Türk Lirası"_s);
    // DOV1T is the total in the group's footer and DOV1TOPLAM the one in the closing summary, each
    // printed with two decimals.
    writeLayout(u"grup.vfl"_s, "page A4 portrait margins 10 10 10 10\n"
                               "band group GRUPKOD 8\n"
                               "text 0 0 100 8 field TEKGRUPACIK\n"
                               "band groupfooter 8\n"
                               "text 0 0 60 8 literal Ara\n"
                               "text 60 0 40 8 total DOV1T format 0.00\n"
                               "band detail 8\n"
                               "text 0 0 40 8 field STOKKOD\n"
                               "picture 50 0 8 8 field TEKRESIM\n"
                               "band summary 8\n"
                               "text 0 0 60 8 value DOVAD1\n"
                               "text 60 0 40 8 total DOV1TOPLAM format 0.00\n");
    db().exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('TEKHARGRUP', 'P', 'Pompalar')"_s);
    db().exec(u"UPDATE TEKHAR SET TEKGRUP = 'P', DOVKOD = 'TL', NETTUTARD = 100 WHERE REFNO = 11"_s);
    db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, STOKKOD, BIRIM, MIKTAR, DOVKOD, NETTUTARD) VALUES "
              "(12, 1, 2, 'FILTRE', 'ADET', 1, 'TL', 25.5), (13, 1, 3, 'KAYIS', 'ADET', 1, 'USD', 7)"_s);
    open(1);
    dialogs.answerChoice(QString());
    form->TeklifOlustur1Click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    // Joined by "_", with the revision.
    EXPECT_EQ(offered, u"120_V1_2_Teklif"_s);
    EXPECT_TRUE(request.lOtoTeklif);
    EXPECT_EQ(templatePath, m_dir.filePath(u"sablon/grup.vfl"_s));
    const QString path = stored(u"120_V1_2_Teklif.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    // The group without a code first, then "P"; each with its own TL total.
    expectInOrder(pdfText(path), {u"FILTRE"_s, u"KAYIS"_s, u"25,50"_s, u"Pompalar"_s, u"POMPA"_s, u"100,00"_s,
                                  u"Türk Lirası"_s, u"125,50"_s});
    EXPECT_EQ(documents(), 1);

    // An unapproved quotation prints nothing.
    open(2);
    form->TeklifOlustur1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif onaylanmamış"_s});
}

/// Quotation 1 in two line groups with stock sub-groups and a line of no
/// group, in two currencies, with group texts, a stock's and a group's
/// picture, the logo and a payment plan of two instalments.
class GroupedQuotationTest : public QuotationOutputsTest
{
protected:
    // Everything that reaches the golden pages and Word bodies is set here or in the base set-up,
    // so a changed text, number or colour calls for new golden files.
    void SetUp() override
    {
        QuotationOutputsTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod2 = u"D"_s;
        formats.DovKod3 = u"E"_s;
        formats.DovKod4 = u"S"_s;
        formats.CarDec = 2;
        formats.StkMikDec = 2;
        // The layout shipped with the program is looked for below this path, in "forms", so it
        // must point to the resources of the source tree.
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        setParameter(u"TEKPDFGRP"_s, u"TEKGRUP"_s);
        // Orders the groups by their first line, so P comes before V and the line without a group
        // comes last.
        setParameter(u"TEKPDFSIRA"_s, u"SIRANO"_s);
        setParameter(u"TEKPDFALTGRP"_s, u"E"_s);
        setParameter(u"TEKPDFLOGO"_s, m_dir.filePath(u"logo"_s));
        // The file names are codes: SATIS is the header's TEKGRUPM set below, and P is the group
        // of the first two lines.
        writePicture(u"logo/SATIS.jpg"_s, Qt::darkBlue);
        writePicture(u"belge/pompa.jpg"_s, Qt::red);
        writePicture(u"belge/TEKGRUP/P.jpg"_s, Qt::darkGreen);
        db().exec(u"INSERT INTO BELGE (DOCNO, DOCNAME, STOKKOD) VALUES (1, 'pompa.jpg', 'POMPA')"_s);
        db().exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, ACIKLAMA2) VALUES "
                  "('TEKHARGRUP', 'P', 'Pompalar', 'Santrifüj ve dalgıç pompalar'), ('TEKHARGRUP', 'V', 'Vanalar', ''), "
                  "('STOKTEKGRUP1', 's1', 'Paslanmaz', 'AISI 316'), ('STOKTEKGRUP1', 's2', 'Döküm', '')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('POMPA', 'Santrifüj pompa'), ('FILTRE', 'Y filtre'), "
                  "('VANA', 'Küresel vana'), ('CONTA', 'Klingrit conta')"_s);
        db().exec(u"UPDATE KART SET ADRES = 'Atatürk Bulvarı 12' WHERE KODU = '120'"_s);
        db().exec(u"UPDATE TEKLIF SET TARIH = '2024-03-05', TEKGRUPM = 'SATIS', "
                  "ACIKLAMA = 'Fiyatlarımıza KDV dahil değildir.' WHERE FISNO = 1"_s);
        db().exec(u"UPDATE TEKHAR SET TEKGRUP = 'P', TEKGRUP1 = 's1', DOVKOD = 'TL', NETFIYATD = 50, NETTUTARD = 100, "
                  "NETTUTAR = 100, ACIKLAMA = '2,2 kW, 50 m3/h' WHERE REFNO = 11"_s);
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, STOKKOD, BIRIM, MIKTAR, TEKGRUP, TEKGRUP1, DOVKOD, "
                  "NETFIYATD, NETTUTARD, NETTUTAR, TUTARTL) VALUES "
                  "(12, 1, 2, 'FILTRE', 'ADET', 1, 'P', 's2', 'TL', 25.5, 25.5, 25.5, 25.5), "
                  "(13, 1, 3, 'VANA', 'ADET', 2, 'V', 's1', 'D', 7, 14, 420, 420), "
                  "(14, 1, 4, 'CONTA', 'ADET', 3, NULL, NULL, 'TL', 2, 6, 6, 6)"_s);
        // Plan 1 belongs to quotation 1 and its instalments of 100 and 31,5 make up its 131,5.
        // Plan 2 belongs to quotation 2. An instalment knows just its ODMFISNO, so telling them
        // apart needs the plan's TEKLIFNO.
        db().exec(u"INSERT INTO ODEMEPLNM (ODMFISNO, TEKLIFNO, TUTAR, DOVKOD) VALUES (1, 1, 131.5, 'TL'), (2, 2, 10, 'TL')"_s);
        db().exec(u"INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, TUTAR, DOVKOD, ACIKLAMA) VALUES "
                  "(1, 1, '2024-04-05', 100, 'TL', 'Peşinat'), (2, 1, '2024-05-06', 31.5, 'TL', 'Kalan'), "
                  "(3, 2, '2024-04-05', 10, 'TL', 'Başka teklifin')"_s);
    }
};

// A fresh firm's grouped layout is the one shipped with the program; its
// pages are pinned, and the run leaves the database's catalogue as it was.
TEST_P(GroupedQuotationTest, TheShippedGroupedLayoutsPagesMatchTheGoldenAndLeaveTheCatalogue)
{
    // The fixture leaves this parameter alone; the pages below are those of the shipped layout
    // only while the firm starts with this value.
    EXPECT_EQ(text(u"SELECT PARDATA FROM PARL WHERE PARKOD = 'TEKPDFFR3'"_s), u"teklif_grup.vfl"_s);
    // Read before the form is opened, so that whatever opening or printing left behind in the
    // database would show in the comparison.
    const QStringList before = catalogue();
    open(1);
    dialogs.answerChoice(QString());
    form->TeklifOlustur1Click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(templatePath, vexa::testing::testPath("sourceRoot", u"resources/forms/teklif_grup.vfl"));
    const QString path = stored(u"120_V1_Teklif.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(catalogue(), before);
    EXPECT_EQ(documents(), 1);

    QTemporaryDir pagesDir;
    const std::vector<QImage> pages = vexa::testing::report::rasterizePdf(path, pagesDir.path());
    // Without pages there is nothing to compare, so a missing pdftoppm is reported as such.
    ASSERT_FALSE(pages.empty()) << "pdftoppm (poppler-utils) did not render " << qPrintable(path);
    EXPECT_EQ(vexa::testing::report::compareWithGolden(pages, u"grouped-pdf"_s, {},
                                                       vexa::testing::testPath("testSourceDir", u"golden")),
              QString());
    // What the pages hold, in order: the groups by their first line, the
    // sub-groups, each currency's totals, the plan of this quotation only.
    const QString shown = pdfText(path, true);
    // The text is read as laid out, because the order on the page is what is being checked. The
    // amounts are group P's 125,50 TL, group V's 14,00 in D and the quotation's 131,50 TL.
    expectInOrder(shown, {u"Pompalar"_s, u"Paslanmaz"_s, u"Santrifüj pompa"_s, u"Döküm"_s, u"Y filtre"_s, u"125,50"_s,
                          u"Vanalar"_s, u"Küresel vana"_s, u"14,00"_s, u"Klingrit conta"_s, u"131,50"_s,
                          u"Ödeme Planı"_s, u"05.04.2024"_s, u"Peşinat"_s, u"Kalan"_s});
    EXPECT_FALSE(shown.contains(u"Başka teklifin"_s));
}

// Without sub-groups the layout's sub-group band prints nothing; the F10
// layout reads the payment plan and the optional items too.
TEST_P(GroupedQuotationTest, TheLayoutsReadThePlanAndShowSubGroupsOnlyWhenAsked)
{
    // An optional item is kept in its own table. It has just the code FILTRE; the layout prints
    // its name "Y filtre" by the field STOKADI.
    db().exec(u"INSERT INTO TEKHAROP (REFNO, FISNO, SIRANO, STOKKOD, MIKTAR) VALUES (1, 1, 1, 'FILTRE', 4)"_s);
    setParameter(u"TEKPDFALTGRP"_s, u"H"_s);
    open(1);
    dialogs.answerChoice(QString());
    form->TeklifOlustur1Click();
    const QString grouped = pdfText(stored(u"120_V1_Teklif.pdf"_s));
    EXPECT_TRUE(grouped.contains(u"Pompalar"_s)) << qPrintable(grouped);
    // "Paslanmaz" is the text of the sub-group s1, so it may not appear although the lines still
    // carry that code.
    EXPECT_FALSE(grouped.contains(u"Paslanmaz"_s)) << qPrintable(grouped);

    // Written while the form is open, as the layout is read when the output runs. The listheader
    // band heads the list band above it: "Taksitler" is expected between the plan's amount and its
    // first instalment.
    writeLayout(u"teklif.vfl"_s, "band detail 6\n"
                                 "text 0 0 40 6 field STOKKOD\n"
                                 "band list odemeplnm 6\n"
                                 "text 0 0 40 6 field TUTAR format \",0.00\"\n"
                                 "band list odemeplnh 6\n"
                                 "text 0 0 40 6 field ACIKLAMA\n"
                                 "band listheader 6\n"
                                 "text 0 0 40 6 literal Taksitler\n"
                                 "band list tekharop 6\n"
                                 "text 0 0 40 6 field STOKADI\n");
    dialogs.answerChoice(QString());
    form->PDFablonu1Click();
    // The lines, the plan, its instalments under their heading, the optional item.
    expectInOrder(pdfText(stored(u"120V1_Teklif.pdf"_s)),
                  {u"CONTA"_s, u"131,50"_s, u"Taksitler"_s, u"Peşinat"_s, u"Kalan"_s, u"Y filtre"_s});
}

// "Word Dökümü" (F12) and "Word Dökümü (Grup Bazlı)" through the form's
// menu fill the template with the quotation's datasets: the header, the
// account, the lines, the summed lines and, grouped, the group sets.
TEST_P(GroupedQuotationTest, TheWordItemsFillTheTemplateWithTheQuotationsSets)
{
    namespace docx = vexa::testing::docx;
    setParameter(u"TEKDOCSABLON"_s, u"teklif.docx"_s);
    const auto row = [](std::initializer_list<const char *> cells) {
        QStringList out;
        for (const char *cell : cells)
            out << docx::run(QString::fromUtf8(cell));
        return out;
    };
    // Fields are addressed as set__FIELD: by bookmarks for the header and the account, and in the
    // second row of each table for the line sets. Both menu items use this one template.
    vexa::testing::writeDocx(
        m_dir.filePath(u"sablon/teklif.docx"_s),
        docx::paragraph(docx::run(u"Teklif "_s) + docx::bookmark(1, u"teklif__EVRAKNO"_s) + docx::run(u" "_s)
                        + docx::bookmark(2, u"kart__FIRMA"_s) + docx::run(u", "_s) + docx::bookmark(3, u"kart__SEHIR"_s))
            + docx::table({row({"Sıra", "Kod", "Miktar", "Tutar"}),
                           row({"tekhar__DETSIRA", "tekhar__STOKKOD", "tekhar__MIKTAR", "tekhar__NETTUTAR"})})
            + docx::table({row({"Kod", "Stok", "Miktar", "Tutar"}),
                           row({"TekharAcikPaket__STOKKOD", "TekharAcikPaket__SAPKOD", "TekharAcikPaket__MIKTAR",
                                "TekharAcikPaket__NETTUTAR"})})
            + docx::table({row({"Grup", "Kod"}), row({"tekhargrp__STOKACIK", "tekhargrp__STOKKOD"})})
            + docx::table({row({"Grup", "Döviz", "Tutar"}),
                           row({"tekhargrp2__TEKGRUPACIK", "tekhargrp2__DOVKOD", "tekhargrp2__XNETTUTAR"})}));
    open(1);
    QAction *plain = menuItem(u"Word Dökümü"_s);
    QAction *grouped = menuItem(u"Word Dökümü (Grup Bazlı)"_s);
    // Either item is null when its caption isn't found, and the lines below use both.
    ASSERT_TRUE(plain && grouped);
    EXPECT_EQ(plain->shortcut(), QKeySequence(Qt::Key_F12));
    const struct
    {
        QAction *item;
        QString golden;
    } runs[] = {{plain, u"word.xml"_s}, {grouped, u"word-grouped.xml"_s}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.golden.toStdString());
        // Both runs write 120V1.docx, so the first file has to go before the second run or it
        // would raise the question about overwriting.
        QFile::remove(stored(u"120V1.docx"_s));
        // Restricted to the quotation, so the row tying pompa.jpg to its stock stays.
        db().exec(u"DELETE FROM BELGE WHERE TEKLIFNO = 1"_s);
        dialogs.answerChoice(QString());
        run.item->trigger();
        EXPECT_TRUE(messages.takeTexts().isEmpty());
        EXPECT_EQ(documents(), 1);
        EXPECT_EQ(templatePath, m_dir.filePath(u"sablon/teklif.docx"_s));
        EXPECT_EQ(offered, u"120V1"_s);
        // Compares the normalised body of the document and not the bytes of the packed file.
        const QString body
            = vexa::testing::normalisedXml(vexa::testing::zipPart(stored(u"120V1.docx"_s), u"word/document.xml"_s));
        QFile golden(vexa::testing::testPath("testSourceDir", u"golden/word/") + run.golden);
        // A golden file that can't be read counts as empty text, so the comparison fails and the
        // actual body is still written out.
        const QString expected = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
        if (body != expected) {
            // Lands in the working directory, to be compared with the golden file or to take its
            // place after an intended change.
            QFile actual(QDir::current().filePath(run.golden + u".actual"_s));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(body.toUtf8());
        }
        EXPECT_EQ(body, expected) << "left as " << qPrintable(run.golden) << ".actual";
    }
}

// A TEST_P suite runs only where it is instantiated, and a derived fixture is a suite of its own,
// so each of the three needs its line.
VEXA_INSTANTIATE_BACKENDS(QuotationOutputsTest);
VEXA_INSTANTIATE_BACKENDS(GroupedLinesTest);
VEXA_INSTANTIATE_BACKENDS(GroupedQuotationTest);

} // namespace outputs
} // namespace
