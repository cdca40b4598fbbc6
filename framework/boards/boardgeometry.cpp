/*
 * Computes where a board's panels and grid columns go, turning sizes and rectangles into new ones
 * without touching a widget or keeping state. The tiled and standard layouts start from the host's
 * size, while a keyboard step starts from the panel's present rectangle and ends in keptInside.
 * The standard column and detail places share the cell size of cellsOf, so a change there moves
 * both. Divisions of the host's size go through floorDiv, which rounds the same way when a host is
 * smaller than its margins.
 */
#include "framework/boards/boardgeometry.h"

#include <algorithm>
#include <cmath>

namespace vexa::framework {

namespace {

constexpr int ArrangementMargin = 3;
constexpr int HostMargin = 3;
constexpr int TileMargin = 5;

/// Division rounded towards minus infinity, as the arrangements' Floor.
int floorDiv(int a, int b)
{
    // C++ division cuts towards zero, so a remainder with operands of opposite sign needs one
    // less: -7 / 2 gives -3, which becomes -4. The divisor must not be 0.
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool anyMatches(const QList<PanelMatch> &rules, const ArrangedPanel &panel)
{
    return std::any_of(rules.begin(), rules.end(), [&](const PanelMatch &rule) { return rule.matches(panel); });
}

struct ArrangementCells
{
    int C;
    int R;
};

ArrangementCells cellsOf(QSize host)
{
    // A host of 1000 × 700 gives C = 165 − 3 = 162 and R = 347.
    const int M = ArrangementMargin;
    return {floorDiv(host.width() - 2 * M, 6) - M, floorDiv(host.height() - 2 * M, 2)};
}

} // namespace

bool PanelMatch::matches(const ArrangedPanel &panel) const
{
    // A rule without any condition matches nothing; without this test it would pass the checks
    // below and match every panel. The conditions that are filled in must all hold.
    if (keys.isEmpty() && code.isEmpty() && value.isEmpty())
        return false;
    if (!keys.isEmpty() && !keys.contains(panel.key))
        return false;
    if (!code.isEmpty() && panel.code != code)
        return false;
    return value.isEmpty() || panel.value == value;
}

QList<int> boardColumnWidths(const QList<int> &weights, int gridWidth)
{
    long long sum = 0;
    for (int weight : weights)
        sum += weight;
    if (weights.isEmpty() || sum <= 0)
        return weights;
    QList<int> widths;
    widths.reserve(weights.size());
    // 25 pixels are held back before the width is shared: weights 1, 1, 2 on a width of 425 give a
    // unit of 100 and widths 100, 100, 200.
    const double unit = double(gridWidth - 25) / double(sum);
    for (int weight : weights)
        widths << std::max(0, int(std::floor(weight * unit)));
    return widths;
}

QList<QRect> tiledPanels(int count, QSize host)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    // Five panels give 3 columns and, rounded up, 2 rows, so the last row starts at index 3.
    const int cols = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + cols - 1) / cols;
    int w = floorDiv(host.width() - 2 * TileMargin, cols);
    const int h = floorDiv(host.height() - 2 * TileMargin, rows);
    const int lastRowStart = (rows - 1) * cols;
    int left = TileMargin;
    int top = TileMargin;
    // With five panels on a 610 × 410 host the first three are 200 × 200 at x 5, 205 and 405; the
    // last two are 300 wide at x 5 and 305, y 205.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (i % cols == 0) {
                left = TileMargin;
                top += h;
            } else {
                left += w;
            }
        }
        // The last row's panels share the whole width.
        if (i == lastRowStart)
            w = floorDiv(host.width() - 2 * TileMargin, count - i);
        rects << QRect(left, top, w, h);
    }
    return rects;
}

QRect keptInside(QRect panel, QSize host)
{
    const int W = host.width();
    const int H = host.height();
    int left = panel.x();
    int top = panel.y();
    int width = panel.width();
    int height = panel.height();
    // The position is corrected with the full size first. A panel too big for the host gets a
    // negative place here, which the maximum below lifts to the margin before the size is cut.
    if (top + height > H - HostMargin)
        top = H - height - HostMargin;
    if (left + width > W - HostMargin)
        left = W - width - HostMargin;
    top = std::max(top, HostMargin);
    left = std::max(left, HostMargin);
    width = std::min(width, W - 2 * HostMargin);
    height = std::min(height, H - 2 * HostMargin);
    return QRect(left, top, width, height);
}

QRect steppedPanel(QRect panel, PanelStep step, int distance, QSize host)
{
    switch (step) {
    case PanelStep::MoveUp:
        panel.translate(0, -distance);
        break;
    case PanelStep::MoveDown:
        panel.translate(0, distance);
        break;
    case PanelStep::MoveLeft:
        panel.translate(-distance, 0);
        break;
    case PanelStep::MoveRight:
        panel.translate(distance, 0);
        break;
    case PanelStep::Shorter:
        panel.setHeight(panel.height() - distance);
        break;
    case PanelStep::Taller:
        panel.setHeight(panel.height() + distance);
        break;
    case PanelStep::Narrower:
        panel.setWidth(panel.width() - distance);
        break;
    case PanelStep::Wider:
        panel.setWidth(panel.width() + distance);
        break;
    }
    return keptInside(panel, host);
}

BorderZone borderZoneAt(QPoint point, QSize panel, int margin)
{
    // Both limits are inclusive: with margin 3 and width 100, x up to 3 is left and x from 97 is
    // right. Corners are tested before edges, since a corner point passes an edge test too.
    const bool left = point.x() <= margin;
    const bool right = point.x() >= panel.width() - margin;
    const bool top = point.y() <= margin;
    const bool bottom = point.y() >= panel.height() - margin;
    if (top && left)
        return BorderZone::TopLeft;
    if (top && right)
        return BorderZone::TopRight;
    if (bottom && left)
        return BorderZone::BottomLeft;
    if (bottom && right)
        return BorderZone::BottomRight;
    if (left)
        return BorderZone::Left;
    if (right)
        return BorderZone::Right;
    if (top)
        return BorderZone::Top;
    if (bottom)
        return BorderZone::Bottom;
    return BorderZone::Inside;
}

QRect standardColumnPlace(const StandardArrangement &rules, const ArrangedPanel &panel, QRect current, QSize host)
{
    const int M = ArrangementMargin;
    const auto [C, R] = cellsOf(host);
    const int height = anyMatches(rules.shortPanels, panel) ? floorDiv(R, 2) + 33 : R;
    const int top = anyMatches(rules.topRow, panel) ? M : R + M;
    int left = current.x();
    // The first match ends the search, so the order of the rules matters. With C = 162, two
    // columns and a gap give 324 + 20 + 3 = 347.
    for (const LeftPlace &place : rules.lefts)
        if (place.match.matches(panel)) {
            left = place.columns * C + (place.gap ? 20 : 0) + M;
            break;
        }
    return QRect(left, top, C, height);
}

QRect standardDetailPlace(QSize host)
{
    const int M = ArrangementMargin;
    const auto [C, R] = cellsOf(host);
    // On a 1000 × 700 host half is 173: a short panel in the lower row covers y 350 to 555, and
    // this place starts at 556 and ends at the bottom margin.
    const int half = floorDiv(R, 2);
    return QRect(M, 3 * half + 34 + M, 3 * C, R - half - 33);
}

} // namespace vexa::framework
