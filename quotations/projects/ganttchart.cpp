/*
 * Draws dated bars as a Gantt chart, one row per bar. Two visible ranges, one in days and one in
 * row numbers, are the shared state: loading bars resets them, zooming and scrolling change them,
 * and each change asks for a repaint. Drawing maps both ranges linearly onto the plot area. It
 * works on a given painter and rectangle, so the widget's own paint event is just one user of it.
 */
#include "quotations/projects/ganttchart.h"

#include <QPainter>

#include <algorithm>

namespace vexa::quotations {

namespace {

// Gives the Julian day number with the time of day as a fraction, so 18:00 adds 0.75. Plain
// numbers make the scaling simple.
double dayNumber(const QDateTime &t)
{
    return double(t.date().toJulianDay()) + double(t.time().msecsSinceStartOfDay()) / 86'400'000.0;
}

QDate dateOf(double day)
{
    return QDate::fromJulianDay(qint64(std::floor(day)));
}

constexpr double LabelWidth = 180;
constexpr double TitleHeight = 28;
constexpr double AxisHeight = 22;

} // namespace

GanttChart::GanttChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(300, 200);
    // Gives both ranges a usable span before the first bars arrive.
    resetZoom();
}

void GanttChart::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void GanttChart::setBars(QList<GanttBar> bars)
{
    // Bars without a valid start or end are dropped because they have no day number. The order
    // after sorting decides the rows: the earliest start is on top, and equal starts keep their
    // given order.
    bars.removeIf([](const GanttBar &b) { return !b.start.isValid() || !b.end.isValid(); });
    std::stable_sort(bars.begin(), bars.end(), [](const GanttBar &a, const GanttBar &b) { return a.start < b.start; });
    m_bars = std::move(bars);
    resetZoom();
}

void GanttChart::resetZoom()
{
    if (m_bars.isEmpty()) {
        const double today = double(QDate::currentDate().toJulianDay());
        m_time = {today, today + 30};
        m_rows = {-0.5, 0.5};
    } else {
        double first = dayNumber(m_bars.first().start);
        double last = first;
        for (const GanttBar &b : m_bars) {
            // Both dates are compared for both limits, so a bar that ends before it starts still
            // lies within the range.
            first = std::min({first, dayNumber(b.start), dayNumber(b.end)});
            last = std::max({last, dayNumber(b.start), dayNumber(b.end)});
        }
        // Five percent of the span, but at least one day: 100 days get 5 on each side, 10 days get
        // 1. A single moment thus still has a span to draw.
        const double margin = std::max(1.0, (last - first) * 0.05);
        m_time = {first - margin, last + margin};
        // Row i is centred on i, so half a row is added at each end; three bars give -0.5 to 2.5.
        m_rows = {-0.5, double(m_bars.size()) - 0.5};
    }
    update();
}

// Keeps the centre and divides the span: factor 2 turns 0..40 into 10..30, and a factor below 1
// widens it. Zero or less is ignored, as it would divide by zero or turn the range around.
void GanttChart::zoom(double factor)
{
    if (factor <= 0)
        return;
    for (AxisRange *axis : {&m_time, &m_rows}) {
        const double centre = (axis->min + axis->max) / 2;
        const double half = (axis->max - axis->min) / factor / 2;
        *axis = {centre - half, centre + half};
    }
    update();
}

// Moves by a share of the visible span, so 25 percent turns 0..40 into 10..50 at any zoom. A
// negative value moves back.
void GanttChart::scroll(Qt::Orientation axis, double percent)
{
    AxisRange &range = axis == Qt::Horizontal ? m_time : m_rows;
    const double step = (range.max - range.min) * percent / 100;
    range = {range.min + step, range.max + step};
    update();
}

void GanttChart::render(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.fillRect(area, Qt::white);
    QFont titleFont = painter.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), TitleHeight), Qt::AlignCenter, m_title);
    painter.setFont(QFont());

    const QRectF plot(area.left() + LabelWidth, area.top() + TitleHeight, area.width() - LabelWidth - 10,
                      area.height() - TitleHeight - AxisHeight);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(plot);
    const double timeSpan = m_time.max - m_time.min;
    const double rowSpan = m_rows.max - m_rows.min;
    // Guards the divisions below, for example when the area is narrower than the label column. The
    // painter is restored on this way out too.
    if (timeSpan <= 0 || rowSpan <= 0 || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const auto x = [&](double day) { return plot.left() + (day - m_time.min) / timeSpan * plot.width(); };
    const auto y = [&](double row) { return plot.top() + (row - m_rows.min) / rowSpan * plot.height(); };

    // Day marks along the time axis, some ten of them.
    const double every = std::max(1.0, std::ceil(timeSpan / 10));
    for (double day = std::ceil(m_time.min / every) * every; day <= m_time.max; day += every) {
        const double at = x(day);
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at - 40, plot.bottom() + 2, 80, AxisHeight - 4), Qt::AlignHCenter | Qt::AlignTop,
                         dateOf(day).toString(QStringLiteral("dd.MM.yyyy")));
    }

    const double rowHeight = plot.height() / rowSpan;
    painter.setClipRect(area);
    for (int i = 0; i < m_bars.size(); ++i) {
        const GanttBar &bar = m_bars.at(i);
        const double centre = y(i);
        // A row is skipped only when its centre is more than a full row outside the plot, so
        // partly visible rows are still drawn.
        if (centre < plot.top() - rowHeight || centre > plot.bottom() + rowHeight)
            continue;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + 4, centre - rowHeight / 2, LabelWidth - 8, rowHeight),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, bar.label);
        // The bar is cut to the plot's edges. When nothing remains, the row keeps its label on the
        // left and gets no box.
        const double left = std::max(plot.left(), x(dayNumber(bar.start)));
        const double right = std::min(plot.right(), x(dayNumber(bar.end)));
        if (right <= left)
            continue;
        const QRectF box(left, centre - rowHeight * 0.3, right - left, rowHeight * 0.6);
        painter.fillRect(box, Qt::red);
        painter.setPen(Qt::white);
        painter.drawText(box.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, bar.label);
    }
    painter.restore();
}

void GanttChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter, rect());
}

} // namespace vexa::quotations
