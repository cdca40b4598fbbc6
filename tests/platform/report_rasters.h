#pragma once

// Pages of a PDF as images (poppler's pdftoppm), and how far two page
// images differ; shared by the PDF and printer tests.

#include "tests/platform/report_ledger.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <vector>

namespace vexa::testing::report {

/// The resolution of the golden page images: small files, text still legible.
constexpr int GoldenDpi = 50;

/// The pages of `pdf` rendered at GoldenDpi; empty when pdftoppm fails.
inline std::vector<QImage> rasterizePdf(const QString &pdf, const QString &workDir)
{
    const QString prefix = QDir(workDir).filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(GoldenDpi), QStringLiteral("-png"), pdf, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    std::vector<QImage> pages;
    const QStringList files = QDir(workDir).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pages.push_back(QImage(QDir(workDir).filePath(file)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

/// The share of pixels (0 to 1) whose colour differs by more than
/// `tolerance` in a channel; 1 for images of different sizes.
inline double differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAbs(qRed(p[col]) - qRed(q[col])) > tolerance || qAbs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++differing;
        }
    }
    return double(differing) / double(qint64(x.width()) * x.height());
}

/// The golden page images "<name>-1.png", "<name>-2.png" … of `folder`.
inline std::vector<QImage> goldenPages(const QString &name, const QString &folder = goldenDir())
{
    std::vector<QImage> pages;
    for (int i = 1;; ++i) {
        const QImage page(folder + QStringLiteral("/%1-%2.png").arg(name).arg(i));
        if (page.isNull())
            return pages;
        pages.push_back(page);
    }
}

/// How alike a page must be to its golden image.
struct Likeness
{
    /// The largest difference of a colour channel that still counts as alike.
    int tolerance = 48;
    /// The share of pixels (0 to 1) that may differ more.
    double share = 0.002;
    /// Both images shrunk by this factor first: another rasteriser draws
    /// glyph edges its own way, and shrinking keeps only where things are.
    int coarsen = 1;
};

inline QImage coarsened(const QImage &image, int factor)
{
    if (factor <= 1)
        return image;
    return image.scaled(image.width() / factor, image.height() / factor, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

/// Compares rendered pages with the goldens of `folder` (the report
/// layer's by default); on a difference the rendered pages are left beside
/// the test program. Returns what differs, empty when nothing does.
inline QString compareWithGolden(const std::vector<QImage> &pages, const QString &name, Likeness likeness = {},
                                 const QString &folder = goldenDir())
{
    const std::vector<QImage> golden = goldenPages(name, folder);
    QString faults;
    if (pages.size() != golden.size())
        faults += QStringLiteral("%1 pages, the golden has %2; ").arg(pages.size()).arg(golden.size());
    for (std::size_t i = 0; i < std::min(pages.size(), golden.size()); ++i) {
        const double share = differingPixels(coarsened(pages[i], likeness.coarsen),
                                             coarsened(golden[i], likeness.coarsen), likeness.tolerance);
        if (share > likeness.share)
            faults += QStringLiteral("page %1 differs in %2% of its pixels; ").arg(i + 1).arg(share * 100, 0, 'f', 2);
    }
    if (!faults.isEmpty()) {
        faults += QStringLiteral("the rendered pages are");
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const QString path =
                QFileInfo(QStringLiteral("report-actual-%1-%2.png").arg(name).arg(i + 1)).absoluteFilePath();
            pages[i].save(path);
            faults += QLatin1Char(' ') + path;
        }
    }
    return faults;
}

} // namespace vexa::testing::report
