#include "framework/dialogs/scripteddialogs.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/report/reportprinting.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "tests/platform/report_rasters.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vexa::framework;
using namespace vexa::platform;
using namespace vexa::platform::report;
using namespace vexa::testing::report;

namespace {

/// The ledger's first `rows` rows laid out.
PageModel ledgerPages(int rows)
{
    std::vector<LedgerRow> ledger = ledgerRows();
    // Expects no more rows than ledgerRows() supplies, because resize() would fill the rest with
    // empty ones.
    ledger.resize(std::size_t(rows));
    MemoryDataset ds;
    defineLedgerFields(ds);
    ds.open();
    fillLedger(ds, ledger);
    // The dataset ends with this function, so the layout has to be finished here and the returned
    // pages must carry everything that is drawn.
    return layoutReport(ledgerReport(ds));
}

class ReportPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        preview = std::make_unique<ReportPreview>(ledgerPages(120));
        // 120 rows make three pages, the count that the page labels and the PDF test below rely
        // on.
        ASSERT_EQ(preview->pages().pageCount(), 3);
        preview->resize(700, 600);
        preview->show();
    }

    void click(const char *button)
    {
        auto *b = preview->findChild<QToolButton *>(QString::fromLatin1(button));
        // A missing button ends this helper only. The calling test carries on with its next line,
        // already marked as failed.
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    QString pageLabel() const { return preview->findChild<QLabel *>(QStringLiteral("lblPage"))->text(); }
    QSize pageShown() const
    {
        const QLabel *view = preview->findChild<QLabel *>(QStringLiteral("pageView"));
        // Measured in device-independent pixels, so a scaled display gives the same numbers as a
        // plain one.
        return view->pixmap().deviceIndependentSize().toSize();
    }

    QTemporaryDir dir;
    std::unique_ptr<ReportPreview> preview;
};

TEST_F(ReportPreviewTest, OpensFittedAndPagesForwardAndBack)
{
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Muavin defter"));
    EXPECT_EQ(pageLabel(), QStringLiteral("1 / 3"));
    const QSize viewport = preview->findChild<QScrollArea *>()->size();
    EXPECT_LE(pageShown().width(), viewport.width());
    EXPECT_LE(pageShown().height(), viewport.height());

    const struct
    {
        const char *button;
        const char *label;
    } steps[] = {{"btnNext", "2 / 3"}, {"btnNext", "3 / 3"}, {"btnNext", "3 / 3"}, {"btnPrior", "2 / 3"},
                 {"btnFirst", "1 / 3"}, {"btnPrior", "1 / 3"}, {"btnLast", "3 / 3"}};
    // The repeated btnNext on page 3 and the btnPrior on page 1 show that paging stops at the ends
    // and does not wrap round.
    for (const auto &step : steps) {
        click(step.button);
        EXPECT_EQ(pageLabel(), QString::fromLatin1(step.label)) << step.button;
    }
}

TEST_F(ReportPreviewTest, ZoomsInAndOutWithinItsLimits)
{
    // The window opens fitted, so the zoom is set to 1 first to give the later steps a known width
    // to compare with.
    preview->setZoom(1);
    const double actual = pageShown().width();
    EXPECT_NEAR(actual, preview->pages().pageSize().width(), 1.0);
    // Pages are drawn at whole dots per inch: within a percent.
    click("btnZoomIn");
    EXPECT_NEAR(pageShown().width(), actual * ReportPreview::ZoomStep, actual / 100);
    click("btnZoomOut");
    click("btnZoomOut");
    // One step in and two steps out end one step below actual size, so the width is divided by
    // ZoomStep once.
    EXPECT_NEAR(pageShown().width(), actual / ReportPreview::ZoomStep, actual / 100);
    for (int i = 0; i < 10; ++i)
        click("btnZoomIn");
    // Ten clicks go past the top, and the exact comparison demands that the zoom stops on the
    // limit itself and not one step short of or beyond it.
    EXPECT_DOUBLE_EQ(preview->zoom(), ReportPreview::MaxZoom);
    for (int i = 0; i < 14; ++i)
        click("btnZoomOut");
    EXPECT_DOUBLE_EQ(preview->zoom(), ReportPreview::MinZoom);
    click("btnFit");
    const QSize viewport = preview->findChild<QScrollArea *>()->size();
    EXPECT_LE(pageShown().height(), viewport.height());
    // Fit has to bring the page back up from MinZoom. A page left tiny would meet the upper bound
    // but not this lower one.
    EXPECT_GT(pageShown().height(), viewport.height() / 2);
}

TEST_F(ReportPreviewTest, SavesThePagesAsPdfWhereTheDialogSays)
{
    ScriptedDialogs dialogs;
    // The answers are used in order, one per click: a name without extension, which gains .pdf, a
    // name whose upper-case extension is kept, and an empty path, which means the dialog was
    // cancelled.
    dialogs.answerPath(dir.filePath(QStringLiteral("defter")));
    dialogs.answerPath(dir.filePath(QStringLiteral("ikinci.PDF")));
    dialogs.answerPath(QString());
    click("btnPdf");
    click("btnPdf");
    click("btnPdf");
    EXPECT_EQ(dialogs.pathCaptions(), QStringList(3, QStringLiteral("PDF olarak kaydet")));
    // The report's name is offered, in the user's documents (fileDialogStart).
    ASSERT_EQ(dialogs.files().size(), 3);
    EXPECT_EQ(dialogs.files().first().directory, QStringLiteral("Muavin defter.pdf"));
    // Three clicks but two files: the cancelled dialog must write nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("defter.pdf"), QStringLiteral("ikinci.PDF")}));
    QTemporaryDir pages;
    EXPECT_EQ(rasterizePdf(dir.filePath(QStringLiteral("defter.pdf")), pages.path()).size(), 3u);
}

TEST(ReportPreviewOpening, OpensWideEnoughForEveryButtonOfItsBar)
{
    // Built without the fixture, whose resize to 700 by 600 would hide the width the window picks
    // for itself.
    ReportPreview preview(ledgerPages(10));
    preview.show();
    const auto *bar = preview.findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    // Without a minimum count, a bar whose buttons were not found would pass the loop below
    // without checking anything.
    ASSERT_GE(buttons.size(), 11);
    for (const QToolButton *button : buttons) {
        // The bar's extension arrow is its own button, shown only when some do not fit.
        if (button->objectName() == QLatin1String("qt_toolbar_ext_button")) {
            EXPECT_FALSE(button->isVisible());
            continue;
        }
        EXPECT_TRUE(button->isVisible()) << qPrintable(button->objectName());
        // A button counts as fitting when its right edge lies within the bar's own width.
        EXPECT_LE(button->geometry().right(), bar->width()) << qPrintable(button->objectName());
    }
    EXPECT_TRUE(preview.findChild<QToolButton *>(QStringLiteral("btnPdf"))->isVisible());
    EXPECT_GE(preview.width(), bar->sizeHint().width());
}

// A file dialog starts in the user's documents folder, or the home folder
// without one, never in the folder the program was started in; a path
// with a folder is taken as it is.
TEST(FileDialogStart, ABareNameOrNothingStartsInTheUsersDocuments)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    /// The variable set for the test and put back after it, whatever happens.
    struct Variable
    {
        Variable(const char *name, const QString &value)
            : name(name)
            , old(qgetenv(name))
            , wasSet(qEnvironmentVariableIsSet(name))
        {
            qputenv(name, value.toUtf8());
        }
        ~Variable()
        {
            // An unset variable and one set to an empty text look the same to qgetenv, so the flag
            // decides between restoring and removing it.
            if (wasSet)
                qputenv(name, old);
            else
                qunsetenv(name);
        }
        // Keeps the pointer, not a copy, so the name has to outlive the object, as a string
        // literal does.
        const char *name;
        QByteArray old;
        bool wasSet;
    };
    // On Linux, Qt takes the home folder from HOME and the user's folder settings from
    // XDG_CONFIG_HOME. Both point into the temporary folder, so the tester's own Documents folder
    // plays no part.
    const Variable homeVariable("HOME", home.path());
    const Variable configVariable("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // Documents does not exist yet, so the start falls back to the home folder. The same two
    // requests are repeated after mkpath and must then land in Documents.
    EXPECT_EQ(fileDialogStart(QString()), home.path());
    EXPECT_EQ(fileDialogStart(QStringLiteral("Muavin defter.pdf")), home.filePath(QStringLiteral("Muavin defter.pdf")));
    ASSERT_TRUE(QDir().mkpath(documents));
    const struct
    {
        QString asked;
        QString start;
    } cases[] = {
        {QString(), documents},
        {QStringLiteral("Muavin defter.pdf"), documents + QStringLiteral("/Muavin defter.pdf")},
        {QStringLiteral("/tmp/rapor.pdf"), QStringLiteral("/tmp/rapor.pdf")},
        {QStringLiteral("/tmp"), QStringLiteral("/tmp")},
        {QStringLiteral("ekler/rapor.pdf"), QStringLiteral("ekler/rapor.pdf")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileDialogStart(c.asked), c.start) << qPrintable(c.asked);
}

TEST(ReportPreviewOpening, OpensModallyOrAsAChildWindow)
{
    struct Host final : WindowHost
    {
        void openChild(QWidget *window) override { opened = window; }
        // A QPointer turns null when its window is destroyed, so the check further down also
        // catches a preview that was deleted too early.
        QPointer<QWidget> opened;
    } host;
    setWindowHost(&host);
    showReportPreview(ledgerPages(10), PreviewMode::NonModal);
    // The host is a local object, so its registration is taken back before any ASSERT can leave
    // the test.
    setWindowHost(nullptr);
    ASSERT_TRUE(host.opened);
    auto *child = qobject_cast<ReportPreview *>(host.opened.data());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->pages().pageCount(), 1);
    // The host only remembers the window and gives it no parent, so the test deletes it.
    delete child;

    QString shown;
    // The modal call below returns only when its window closes. The timer is queued beforehand and
    // fires inside the dialog's event loop, where it notes the title and closes the window.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            modal->close();
        }
    });
    showReportPreview(ledgerPages(10), PreviewMode::Modal);
    EXPECT_EQ(shown, QStringLiteral("Muavin defter"));
}

// The printer draws what the PDF writer draws: the same golden pages.
TEST(ReportPrinting, PrintsToAPdfPrinterTheGoldenPages)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("yazici.pdf")));
    printReport(ledgerPages(70), printer);
    const std::vector<QImage> pages = rasterizePdf(printer.outputFileName(), dir.path());
    // 70 rows fill two pages, which makes a print of page 2 alone possible below.
    ASSERT_EQ(pages.size(), 2u);
    // An empty answer means no difference. Otherwise the returned text appears in the failure.
    EXPECT_EQ(compareWithGolden(pages, QStringLiteral("ledger")), QString());

    // A folder of its own keeps the images of this second print apart from those of the first.
    QTemporaryDir second;
    printer.setOutputFileName(second.filePath(QStringLiteral("ikinci.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    // Printer pages count from 1, while the golden images are indexed from 0, so page 2 is
    // compared with entry 1.
    printer.setFromTo(2, 2);
    printReport(ledgerPages(70), printer);
    const std::vector<QImage> page2 = rasterizePdf(printer.outputFileName(), second.path());
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_LT(differingPixels(page2[0], goldenPages(QStringLiteral("ledger"))[1], 48), 0.002);
}

} // namespace
