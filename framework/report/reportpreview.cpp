/*
 * Shows laid-out pages one at a time as an image at the chosen zoom, and sends the same pages to a
 * printer or a PDF file. Paging ends in showPage() and zooming in setZoom(); both clamp the value,
 * store it and call render(), which alone turns that state into the page label and the picture.
 * The first show fits the page to the window unless a zoom was set before it.
 */
#include "framework/report/reportpreview.h"

#include "core/text/textroutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportprinting.h"
#include "framework/widgets/controlevent.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"

#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vexa::framework {

using platform::report::PageModel;

struct ReportPreview::Private
{
    PageModel pages;
    // Counted from 0, while the label and the print dialog count from 1.
    int page = 0;
    double zoom = 1;
    // Cleared by the first setZoom(), including the one fitPage() makes in showEvent(), so a
    // window hidden and shown again keeps its zoom.
    bool fitOnShow = true;
    QToolBar *toolBar = nullptr;
    QLabel *pageNumber = nullptr;
    QScrollArea *scroll = nullptr;
    QLabel *view = nullptr;
};

namespace {

/// A button of the toolbar: its caption beside its icon, or, for a button
/// with an icon that speaks for itself (`Caption::AsTip`), the icon alone
/// with the caption as its tip, so that the bar fits a narrow window.
enum class Caption { Shown, AsTip };

// The bar is the button's parent and so deletes it. An empty `shortcut` leaves the button without
// one.
QToolButton *addButton(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon,
                       const QKeySequence &shortcut = QKeySequence(), Caption caption = Caption::Shown)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(icon);
    button->setShortcut(shortcut);
    button->setToolButtonStyle(caption == Caption::AsTip ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    bar->addWidget(button);
    return button;
}

} // namespace

ReportPreview::ReportPreview(PageModel pages, QWidget *parent)
    : QDialog(parent, Qt::Window)
    , d(std::make_unique<Private>())
{
    d->pages = std::move(pages);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(d->pages.name.isEmpty() ? QStringLiteral("Önizleme") : d->pages.name);
    setSizeGripEnabled(true);

    d->toolBar = new QToolBar(this);
    d->toolBar->setObjectName(QStringLiteral("ToolBar1"));
    QStyle *s = style();
    // The lambdas copy the member pointer, as `action` is gone by the time of a click. With `this`
    // as context the connection ends with the window.
    const auto connectTo = [this](QToolButton *button, void (ReportPreview::*action)()) {
        connect(button, &QToolButton::clicked, this, [this, action] { runControlEvent([this, action] { (this->*action)(); }); });
    };
    connectTo(addButton(d->toolBar, QStringLiteral("btnFirst"), QStringLiteral("İlk sayfa"),
                        s->standardIcon(QStyle::SP_MediaSkipBackward), QKeySequence(Qt::CTRL | Qt::Key_Home), Caption::AsTip),
              &ReportPreview::firstPage);
    connectTo(addButton(d->toolBar, QStringLiteral("btnPrior"), QStringLiteral("Önceki sayfa"),
                        s->standardIcon(QStyle::SP_ArrowLeft), QKeySequence(Qt::Key_PageUp), Caption::AsTip),
              &ReportPreview::priorPage);
    d->pageNumber = new QLabel(d->toolBar);
    d->pageNumber->setObjectName(QStringLiteral("lblPage"));
    d->pageNumber->setAlignment(Qt::AlignCenter);
    d->pageNumber->setMinimumWidth(70);
    d->toolBar->addWidget(d->pageNumber);
    connectTo(addButton(d->toolBar, QStringLiteral("btnNext"), QStringLiteral("Sonraki sayfa"),
                        s->standardIcon(QStyle::SP_ArrowRight), QKeySequence(Qt::Key_PageDown), Caption::AsTip),
              &ReportPreview::nextPage);
    connectTo(addButton(d->toolBar, QStringLiteral("btnLast"), QStringLiteral("Son sayfa"),
                        s->standardIcon(QStyle::SP_MediaSkipForward), QKeySequence(Qt::CTRL | Qt::Key_End), Caption::AsTip),
              &ReportPreview::lastPage);
    d->toolBar->addSeparator();
    connectTo(addButton(d->toolBar, QStringLiteral("btnZoomIn"), QStringLiteral("Yakınlaştır"), QIcon(),
                        QKeySequence::ZoomIn),
              &ReportPreview::zoomIn);
    connectTo(addButton(d->toolBar, QStringLiteral("btnZoomOut"), QStringLiteral("Uzaklaştır"), QIcon(),
                        QKeySequence::ZoomOut),
              &ReportPreview::zoomOut);
    connectTo(addButton(d->toolBar, QStringLiteral("btnFit"), QStringLiteral("Sayfaya sığdır"), QIcon()),
              &ReportPreview::fitPage);
    d->toolBar->addSeparator();
    connectTo(addButton(d->toolBar, QStringLiteral("btnPrint"), QStringLiteral("Yazdır"), QIcon(),
                        QKeySequence::Print),
              &ReportPreview::print);
    connectTo(addButton(d->toolBar, QStringLiteral("btnPdf"), QStringLiteral("PDF olarak kaydet"),
                        s->standardIcon(QStyle::SP_DialogSaveButton), QKeySequence::Save),
              &ReportPreview::saveAsPdf);
    d->toolBar->addSeparator();
    QToolButton *close = addButton(d->toolBar, QStringLiteral("btnClose"), QStringLiteral("Kapat"),
                                   s->standardIcon(QStyle::SP_DialogCloseButton));
    // Rejecting also ends exec() when the preview runs modally.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    d->view = new QLabel;
    d->view->setObjectName(QStringLiteral("pageView"));
    d->view->setAlignment(Qt::AlignCenter);
    d->scroll = new QScrollArea(this);
    d->scroll->setObjectName(QStringLiteral("ScrollBox1"));
    d->scroll->setAlignment(Qt::AlignCenter);
    d->scroll->setBackgroundRole(QPalette::Dark);
    d->scroll->setWidget(d->view);
    // The label keeps the size render() gives it, so a page larger than the window can be
    // scrolled.
    d->scroll->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->toolBar);
    layout->addWidget(d->scroll, 1);
    // Wide enough for every button of the bar, none put away behind its
    // extension arrow, within the screen.
    QSize size(std::max(900, d->toolBar->sizeHint().width()), 800);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
    // Drawn at zoom 1 for now; showEvent() fits the page once the window has its size.
    render();
}

ReportPreview::~ReportPreview() = default;

const PageModel &ReportPreview::pages() const
{
    return d->pages;
}

int ReportPreview::currentPage() const
{
    return d->page;
}

void ReportPreview::showPage(int page)
{
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs a
    // low bound not above the high one. Of 5 pages, a request for 7 shows index 4 and one for -1
    // shows index 0, so the paging methods need no checks of their own.
    d->page = std::clamp(page, 0, std::max(0, d->pages.pageCount() - 1));
    render();
    // A new page starts at its top, even if the last one was scrolled down.
    d->scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::firstPage()
{
    showPage(0);
}

void ReportPreview::priorPage()
{
    showPage(d->page - 1);
}

void ReportPreview::nextPage()
{
    showPage(d->page + 1);
}

void ReportPreview::lastPage()
{
    showPage(d->pages.pageCount() - 1);
}

double ReportPreview::zoom() const
{
    return d->zoom;
}

void ReportPreview::setZoom(double zoom)
{
    // Cleared before the early return, so that a zoom of 1 set before the first show, which
    // changes nothing, still prevents the fit.
    d->fitOnShow = false;
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // Saves a redraw at the limits: at 4, zooming in asks for 5, which is clamped back to 4.
    if (zoom == d->zoom)
        return;
    d->zoom = zoom;
    render();
}

void ReportPreview::zoomIn()
{
    setZoom(d->zoom * ZoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(d->zoom / ZoomStep);
}

void ReportPreview::fitPage()
{
    // Room for the frame and a scroll bar that may come and go.
    const QSize room = d->scroll->size() - QSize(24, 24);
    const QSizeF page = d->pages.pageSize();
    // The smaller ratio lets both sides fit: room of 800 × 600 for a page of 1000 × 1500 gives 0.8
    // and 0.4, so 0.4 is taken. setZoom() still clamps it, so a page that needs less than 0.25 has
    // to be scrolled.
    setZoom(std::min(room.width() / page.width(), room.height() / page.height()));
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    // The dialog stores the user's choices in `printer`, which printReport() then receives.
    dialog.setMinMax(1, d->pages.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printReport(d->pages, printer);
}

void ReportPreview::saveAsPdf()
{
    // The report's name is proposed; the dialog starts in the user's documents.
    const QString name = core::DosyaAdiTemizle(d->pages.name).simplified();
    QString file = dialogService().saveFileName(
        FileRequest{QStringLiteral("PDF olarak kaydet"),
                    (name.isEmpty() ? QStringLiteral("rapor") : name) + QStringLiteral(".pdf"),
                    QStringLiteral("PDF (*.pdf)")});
    if (file.isEmpty())
        return;
    // "a.PDF" stays as it is, "a" becomes "a.pdf" and "a.txt" becomes "a.txt.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QLatin1String(".pdf");
    platform::report::writePdf(d->pages, file);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window's size is known only now.
    if (d->fitOnShow)
        fitPage();
}

void ReportPreview::render()
{
    const int count = d->pages.pageCount();
    // Index 1 of 5 pages reads "2 / 5"; without pages the label reads "0 / 0" and no picture is
    // drawn.
    d->pageNumber->setText(QStringLiteral("%1 / %2").arg(count ? d->page + 1 : 0).arg(count));
    if (count == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    // Drawn in device pixels: zoom 1.5 on a screen of ratio 2 renders at 3 times UnitsPerInch.
    // Setting the ratio on the image brings it back to 1.5 on screen, with the finer pixels kept.
    QImage image = platform::report::pageImage(d->pages, d->page, platform::report::UnitsPerInch * d->zoom * ratio);
    image.setDevicePixelRatio(ratio);
    d->view->setPixmap(QPixmap::fromImage(image));
    // Must follow setPixmap(), as the size hint comes from the picture; the scroll area does not
    // resize the label itself.
    d->view->resize(d->view->sizeHint());
}

void showReportPreview(PageModel pages, PreviewMode mode, QWidget *parent)
{
    if (mode == PreviewMode::Modal) {
        // On the stack, as exec() returns only when the preview is closed.
        ReportPreview preview(std::move(pages), parent);
        preview.exec();
        return;
    }
    // On the heap, because the window has to outlive this call.
    openChildWindow(new ReportPreview(std::move(pages), parent));
}

} // namespace vexa::framework
