#pragma once

#include <QDialog>
#include <memory>

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::framework {

enum class PreviewMode {
    /// The preview runs modally and returns when closed.
    Modal,
    /// The preview opens as a child window (openChildWindow) and the call
    /// returns at once.
    NonModal,
};

/// The preview of a laid-out report: one page at a time with its number
/// ("2 / 5"), zoom in, out and to the whole page, printing through the
/// print dialog and saving as PDF through the dialog service. The caption
/// is the report's name. It opens wide enough to show every button of its
/// toolbar (within the screen).
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(platform::report::PageModel pages, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const platform::report::PageModel &pages() const;

    /// The page shown, from 0.
    int currentPage() const;
    /// Shows `page` (from 0), kept within the pages.
    void showPage(int page);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    /// Screen pixels per report unit; 1 shows the page in its size.
    double zoom() const;
    /// Kept between MinZoom and MaxZoom.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    /// The zoom at which the whole page shows in the window.
    void fitPage();

    /// Asks for a printer and the pages (the print dialog) and prints them.
    void print();
    /// Asks for a file name through the dialog service, proposing the
    /// report's name (what a file name cannot hold blanked) as a PDF in the
    /// user's documents folder, and writes the pages there as PDF (".pdf"
    /// added when the name has no such ending).
    void saveAsPdf();

    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 4;
    static constexpr double ZoomStep = 1.25;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the pages in a preview, modal or as a child window.
void showReportPreview(platform::report::PageModel pages, PreviewMode mode, QWidget *parent = nullptr);

} // namespace vexa::framework
