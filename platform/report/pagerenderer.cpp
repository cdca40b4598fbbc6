#include "platform/report/pagerenderer.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pdfdocumentinfo.h"
#include "platform/report/textmeasure.h"
#include "platform/usererror.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vexa::platform::report {

namespace {

/// Pictures drawn over white, each made once however often it is placed,
/// so that the PDF writer still embeds a repeated picture once.
class OpaquePictures
{
public:
    const QImage &of(const QImage &image)
    {
        if (!image.hasAlphaChannel())
            return image;
        auto made = m_made.find(image.cacheKey());
        if (made == m_made.end()) {
            QImage opaque(image.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, image);
            painter.end();
            made = m_made.insert(image.cacheKey(), opaque);
        }
        return *made;
    }

private:
    QHash<qint64, QImage> m_made;
};

/// Draws in device pixels: fonts keep their point sizes at the device's
/// resolution, where scaling the painter would scale them twice.
class PageDrawing
{
public:
    /// With `opaque` the pictures are drawn over white.
    explicit PageDrawing(QPainter &painter, OpaquePictures *opaque = nullptr)
        : m_painter(painter)
        , m_opaque(opaque)
        , m_scale(painter.device()->logicalDpiX() / UnitsPerInch)
        , m_ownMetrics(painter.device()->logicalDpiX() != int(TextMeasureDpi))
    {
    }

    void draw(const Page &page)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const PlacedFill &fill : page.fills)
            m_painter.fillRect(scaled(fill.rect), fill.color);
        for (const PlacedPicture &picture : page.pictures)
            m_painter.drawImage(scaled(picture.rect), m_opaque ? m_opaque->of(picture.image) : picture.image);
        for (const PlacedText &text : page.texts)
            drawText(text);
        for (const PlacedLine &line : page.lines) {
            setPen(line.color, line.width);
            m_painter.drawLine(scaled(line.line));
        }
        m_painter.restore();
    }

private:
    QPointF scaled(QPointF p) const { return p * m_scale; }
    QRectF scaled(const QRectF &r) const { return QRectF(r.topLeft() * m_scale, r.size() * m_scale); }
    QLineF scaled(const QLineF &l) const { return QLineF(l.p1() * m_scale, l.p2() * m_scale); }

    void setPen(const QColor &color, double width)
    {
        m_painter.setPen(QPen(color, width * m_scale, Qt::SolidLine, Qt::FlatCap));
        m_textColor = QColor();
    }

    void setTextColor(const QColor &color)
    {
        if (color == m_textColor)
            return;
        m_textColor = color;
        m_painter.setPen(color);
    }

    void setFont(const QFont &font)
    {
        if (m_metrics && m_font == font)
            return;
        m_font = font;
        m_painter.setFont(font);
        m_metrics.emplace(m_painter.fontMetrics());
    }

    void drawText(const PlacedText &text)
    {
        const QRectF box = scaled(text.rect);
        if (text.background.isValid()) {
            // Without antialiasing, so neighbouring fills meet without a seam.
            m_painter.setRenderHint(QPainter::Antialiasing, false);
            m_painter.fillRect(box, text.background);
            m_painter.setRenderHint(QPainter::Antialiasing);
        }
        if (!text.lines.empty()) {
            if (text.clip) {
                m_painter.save();
                m_painter.setClipRect(box, Qt::IntersectClip);
            }
            setFont(text.font);
            setTextColor(text.color);
            for (const TextLine &line : text.lines) {
                QPointF origin = scaled(line.origin);
                // Right and centred lines keep their right end or centre at
                // the metrics of a device other than the layout's, which
                // rounds glyph advances its own way.
                if (m_ownMetrics && (text.alignment & (Qt::AlignRight | Qt::AlignHCenter))) {
                    const double shift = line.width * m_scale - m_metrics->horizontalAdvance(line.text);
                    origin.rx() += text.alignment & Qt::AlignRight ? shift : shift / 2;
                }
                m_painter.drawText(origin, line.text);
            }
            if (text.clip) {
                // The restore takes back the font and pen as well.
                m_painter.restore();
                m_metrics.reset();
                m_textColor = QColor();
            }
        }
        drawFrame(text.frame, box);
    }

    void drawFrame(const Frame &frame, const QRectF &box)
    {
        if (!frame.lines)
            return;
        setPen(frame.color, frame.width);
        if (frame.lines & FrameLine::Top)
            m_painter.drawLine(box.topLeft(), box.topRight());
        if (frame.lines & FrameLine::Bottom)
            m_painter.drawLine(box.bottomLeft(), box.bottomRight());
        if (frame.lines & FrameLine::Left)
            m_painter.drawLine(box.topLeft(), box.bottomLeft());
        if (frame.lines & FrameLine::Right)
            m_painter.drawLine(box.topRight(), box.bottomRight());
    }

    QPainter &m_painter;
    OpaquePictures *m_opaque;
    double m_scale;
    bool m_ownMetrics;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    /// The pen's colour while it is a text pen; invalid after a line pen.
    QColor m_textColor;
};

/// renderPages, the pictures drawn over white when `opaque` is given.
void drawPages(const PageModel &model, QPagedPaintDevice &device, int firstPage, int lastPage,
               OpaquePictures *opaque)
{
    if (lastPage < 0 || lastPage >= model.pageCount())
        lastPage = model.pageCount() - 1;
    firstPage = std::max(firstPage, 0);
    const PageSetup &setup = model.setup;
    device.setPageLayout(QPageLayout(setup.pageSize(),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        throw UserError(QStringLiteral("Rapor yazdırılamadı."));
    for (int page = firstPage; page <= lastPage; ++page) {
        if (page > firstPage)
            device.newPage();
        PageDrawing(painter, opaque).draw(model.pages.at(std::size_t(page)));
    }
    painter.end();
}

} // namespace

void renderPage(const PageModel &model, int page, QPainter &painter)
{
    PageDrawing(painter).draw(model.pages.at(std::size_t(page)));
}

void renderPages(const PageModel &model, QPagedPaintDevice &device, int firstPage, int lastPage)
{
    drawPages(model, device, firstPage, lastPage, nullptr);
}

void writePdf(const PageModel &model, const QString &fileName, const PdfOptions &options)
{
    {
        QPdfWriter writer(fileName);
        // The resolution text was measured at (QPdfWriter's default, said
        // here because the layout relies on it).
        writer.setResolution(int(TextMeasureDpi));
        writer.setCreator(options.creator);
        writer.setTitle(options.title.isEmpty() ? model.name : options.title);
        // PDF/A-1 has no transparency: the writer draws pictures over white
        // itself.
        if (options.pdfA)
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        OpaquePictures opaque;
        // QPdfWriter opens its file only when painting starts.
        try {
            drawPages(model, writer, 0, -1, options.transparency ? nullptr : &opaque);
        } catch (const UserError &) {
            throw UserError(QStringLiteral("%1 dosyası yazılamadı.").arg(fileName));
        }
    }
    if (!options.subject.isEmpty())
        addPdfDocumentInfo(fileName, {{"Subject", options.subject}});
}

QImage pageImage(const PageModel &model, int page, double dpi)
{
    // A whole number of dots per inch, which the image keeps exactly; whole
    // pixels, the last one partly on the paper, as PDF rasterisers count.
    dpi = std::max(1.0, std::round(dpi));
    const QSizeF size = model.pageSize() * (dpi / UnitsPerInch);
    QImage image(int(std::ceil(size.width() - 1e-6)), int(std::ceil(size.height() - 1e-6)), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(model, page, painter);
    return image;
}

} // namespace vexa::platform::report
