#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <vector>

namespace vexa::platform::report {

/// The resolution text is measured at: the PDF writer's, so the widths laid
/// out are the widths printed.
constexpr double TextMeasureDpi = 1200;

/// Measures and breaks text in report units at TextMeasureDpi, whatever the
/// screen. Fonts are expected installed (installedFont).
class TextMeasure
{
public:
    struct LineMetrics
    {
        double ascent = 0;
        /// Ascent and descent: the room one line needs.
        double height = 0;
        /// From one baseline to the next.
        double lineSpacing = 0;
    };

    TextMeasure();

    double width(const QFont &font, const QString &text);
    LineMetrics lineMetrics(const QFont &font);
    /// The lines of `text`: broken at its line breaks and, when `wrapWidth`
    /// is positive, at spaces to that width (a longer word at any character).
    std::vector<QString> lines(const QFont &font, const QString &text, double wrapWidth);

private:
    const QFontMetricsF &metrics(const QFont &font);
    void wrapParagraph(const QFontMetricsF &fm, const QString &paragraph, double wrapWidth,
                       std::vector<QString> &out);

    QImage m_device;
    std::vector<std::pair<QFont, QFontMetricsF>> m_metrics;
    std::size_t m_last = 0;
};

} // namespace vexa::platform::report
