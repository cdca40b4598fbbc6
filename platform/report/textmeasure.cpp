/*
 * Measures text against a one-pixel image that serves only as a paint device with a fixed
 * resolution, so the screen's own resolution plays no part. Metrics are cached for each font and
 * shared by the public methods. Qt answers in dots; public widths and heights are converted to
 * report units, while wrapParagraph() works in dots throughout.
 */
#include "platform/report/textmeasure.h"

#include "platform/report/pagesetup.h"

namespace vexa::platform::report {

namespace {

// Multiply by this to turn dots into report units; divide to go back, as lines() does with the
// wrap width.
constexpr double UnitsPerDot = UnitsPerInch / TextMeasureDpi;

} // namespace

TextMeasure::TextMeasure()
    : m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    // QImage takes whole dots per metre: 1200 / 0.0254 is about 47244.09, set as 47244.
    const int dotsPerMeter = qRound(TextMeasureDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF &TextMeasure::metrics(const QFont &font)
{
    // Runs of text in one font hit this entry without a search. The returned reference points into
    // the vector, so a later call with a new font can invalidate it; use it before asking for
    // another font.
    if (m_last < m_metrics.size() && m_metrics[m_last].first == font)
        return m_metrics[m_last].second;
    for (std::size_t i = 0; i < m_metrics.size(); ++i) {
        if (m_metrics[i].first == font) {
            m_last = i;
            return m_metrics[i].second;
        }
    }
    m_metrics.emplace_back(font, QFontMetricsF(font, &m_device));
    m_last = m_metrics.size() - 1;
    return m_metrics.back().second;
}

double TextMeasure::width(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * UnitsPerDot;
}

TextMeasure::LineMetrics TextMeasure::lineMetrics(const QFont &font)
{
    const QFontMetricsF &fm = metrics(font);
    return {fm.ascent() * UnitsPerDot, fm.height() * UnitsPerDot, fm.lineSpacing() * UnitsPerDot};
}

std::vector<QString> TextMeasure::lines(const QFont &font, const QString &text, double wrapWidth)
{
    std::vector<QString> out;
    if (!text.contains(QLatin1Char('\n')) && wrapWidth <= 0) {
        out.push_back(text);
        return out;
    }
    const QFontMetricsF &fm = metrics(font);
    // Empty parts are kept, so "A\n\nB" gives three lines with a blank one between.
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (wrapWidth <= 0)
            out.push_back(paragraph);
        else
            wrapParagraph(fm, paragraph, wrapWidth / UnitsPerDot, out);
    }
    return out;
}

void TextMeasure::wrapParagraph(const QFontMetricsF &fm, const QString &paragraph, double wrapWidth,
                                std::vector<QString> &out)
{
    // A paragraph that fits keeps its spacing as written; one that is wrapped loses repeated,
    // leading and trailing spaces in the split below.
    if (fm.horizontalAdvance(paragraph) <= wrapWidth) {
        out.push_back(paragraph);
        return;
    }
    QString line;
    for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= wrapWidth) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out.push_back(std::exchange(line, QString()));
        // A word wider than the box breaks where it must, keeping at least
        // one character a line.
        while (fm.horizontalAdvance(word) > wrapWidth && word.size() > 1) {
            // Binary search for the longest prefix that fits. The whole word is known to be too
            // wide, so `high` starts one short of it. With 10 characters of which 4 fit, `mid`
            // goes 5, 2, 3, 4 and `fits` ends at 4.
            qsizetype fits = 1;
            qsizetype low = 1;
            qsizetype high = word.size() - 1;
            while (low <= high) {
                const qsizetype mid = (low + high) / 2;
                if (fm.horizontalAdvance(word.left(mid)) <= wrapWidth) {
                    fits = mid;
                    low = mid + 1;
                } else {
                    high = mid - 1;
                }
            }
            out.push_back(word.left(fits));
            word.remove(0, fits);
        }
        // The rest of a broken word opens the next line, and following words may still join it.
        line = word;
    }
    if (!line.isEmpty() || out.empty())
        out.push_back(line);
}

} // namespace vexa::platform::report
