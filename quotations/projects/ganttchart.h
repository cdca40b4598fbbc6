#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace vexa::quotations {

/// One bar of a Gantt chart: a step from its start to its end.
struct GanttBar
{
    QString label;
    QDateTime start;
    QDateTime end;
};

/// The visible stretch of one axis.
struct AxisRange
{
    double min = 0;
    double max = 1;
    bool operator==(const AxisRange &) const = default;
};

/// A Gantt chart of our own: titled, one row per bar, red rectangles on a
/// time axis of days, each labelled with its text; the bars ordered by
/// their starts. It zooms about the centre and scrolls each axis by a share
/// of its visible stretch, keeping the stretch's width.
class GanttChart final : public QWidget
{
public:
    explicit GanttChart(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    /// The bars (sorted here by start; a bar without both dates is left
    /// out); the axes return to the whole chart.
    void setBars(QList<GanttBar> bars);
    const QList<GanttBar> &bars() const { return m_bars; }

    /// Shows the axes' stretch divided by `factor` (1.2 nearer, 0.8 farther).
    void zoom(double factor);
    /// Back to the whole chart.
    void resetZoom();
    /// Moves an axis by `percent` of its visible stretch.
    void scroll(Qt::Orientation axis, double percent);

    /// The time axis in days (Julian day numbers with the time as a fraction).
    AxisRange timeAxis() const { return m_time; }
    /// The rows' axis: row i stands at i.
    AxisRange rowAxis() const { return m_rows; }

    /// Draws the chart into `area` of `painter` (the screen and the printer).
    void render(QPainter &painter, const QRectF &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QList<GanttBar> m_bars;
    AxisRange m_time;
    AxisRange m_rows;
};

} // namespace vexa::quotations
