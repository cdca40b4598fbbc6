/*
 * Draws the tiles of a layout, alternates the frames of tiles that have more than one, and handles
 * clicks and drags on them. The owner fills tiles() and then calls rebuild, which measures the
 * geometry, empties the file cache and restarts the turns; painting, hit tests and drops all rely
 * on that geometry. A timer moves the turns on in animationTick, while painting works out how far
 * a pass has got from the same clock. The mouse handlers report through callbacks, which the owner
 * may leave unset.
 */
#include "shell/desktop/tiledesktop.h"

#include "shell/desktop/tilegeometry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace vexa::shell {

namespace {

// At 40 ms a passing tile is redrawn up to 25 times a second.
constexpr int TickMs = 40;
constexpr int Segments = 4;
constexpr int Padding = 8;
constexpr int PictureSize = 80;

/// Where a tile with two frames is in its turns.
struct FrameTurn
{
    // Index of the frame on show, 0 or 1. It is flipped with 1 - shown, so only a tile's first two
    // frames take turns.
    int shown = 0;
    // Time on the widget's clock when the next change is due; not looked at while a pass runs.
    qint64 switchAt = 0;
    /// While it passes to the other frame: when that began.
    std::optional<qint64> passingSince;
    /// The order the segments of a segmented fade change in.
    QList<int> segmentOrder;
};

// Zero or a negative interval means that the tile has none of its own.
int intervalOf(const DesktopTile &tile)
{
    return tile.intervalMs > 0 ? tile.intervalMs : TileDesktop::DefaultIntervalMs;
}

} // namespace

struct TileDesktop::Private
{
    TileLayout layout;
    int columnRows = TileGeometry::DefaultColumnRows;
    // Built from the two members above, so it must stay declared after them.
    TileGeometry geometry{layout, columnRows};
    QList<QImage> pictures;
    // Pictures by file path. A file that fails to load is kept as a null image, so it is not tried
    // again at each repaint; rebuild empties the cache and so gives it another try.
    QHash<QString, QImage> files;
    QHash<QString, FrameTurn> turns;
    QElapsedTimer clock;
    QTimer *timer = nullptr;
    bool animating = true;

    std::optional<QString> pressed;
    QPoint pressedAt;
    bool dragging = false;
    QPoint dragAt;

    // The reference points into the hash and holds only until the next insert or clear.
    const QImage &fileImage(const QString &path)
    {
        auto it = files.find(path);
        if (it == files.end())
            it = files.insert(path, QImage(path));
        return *it;
    }

    // A file takes precedence over a number, and one that cannot be read leaves the tile without a
    // picture instead of falling back to the number. With 204 pictures the numbers 0 to 203 draw;
    // -1 or 204 draws none.
    QImage pictureOf(const TileFrame &frame)
    {
        if (!frame.pictureFile.isEmpty())
            return fileImage(frame.pictureFile);
        if (frame.pictureNumber >= 0 && frame.pictureNumber < pictures.size())
            return pictures.at(frame.pictureNumber);
        return {};
    }

    bool anyTurns() const
    {
        for (const TileLayout::Group &group : layout.groups())
            for (const DesktopTile &tile : group.tiles)
                if (tile.frames.size() > 1)
                    return true;
        return false;
    }

    void paintFrame(QPainter &p, const QRect &r, const DesktopTile &tile, const TileFrame &frame, const QFont &base)
    {
        QFont font = base;
        const int defaultSize = tile.size == TileSize::Small ? DefaultFontSize - 2 : DefaultFontSize;
        font.setPointSize(frame.fontSize > 0 ? frame.fontSize : defaultSize);
        const QFontMetrics metrics(font);
        const QRect inner = r.adjusted(Padding, Padding, -Padding, -Padding);
        QStringList lines;
        // Empty texts are left out, so a frame with only its second text shows it on the bottom
        // line with no gap.
        for (const QString &text : {frame.text1, frame.text2})
            if (!text.isEmpty())
                lines << text;
        // A small tile has room for its picture only.
        if (tile.size == TileSize::Small)
            lines.clear();
        const int textHeight = int(lines.size()) * metrics.height();

        const QImage picture = pictureOf(frame);
        if (!picture.isNull()) {
            const QRect room = inner.adjusted(0, 0, 0, -textHeight);
            // The picture takes what the text leaves, up to 80 pixels: in a room 134 wide and 60
            // high it is fitted into a square of 60. With no room left it is skipped.
            const int side = std::min({PictureSize, room.width(), room.height()});
            if (side > 0) {
                const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawImage(room.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
            }
        }
        p.setFont(font);
        p.setPen(Qt::white);
        // The text sits on the lower edge. If inner.bottom() is 141 and two lines of 20 are drawn,
        // y starts at 102, and the lines cover 102 to 121 and 122 to 141; the 1 is there because
        // QRect::bottom() is the last row inside.
        int y = inner.bottom() - textHeight + 1;
        for (const QString &line : std::as_const(lines)) {
            p.drawText(QRect(inner.left(), y, inner.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(line, Qt::ElideRight, inner.width()));
            y += metrics.height();
        }
    }

    /// The frames of `tile` as they show now, over its background.
    void paintContent(QPainter &p, const QRect &r, const DesktopTile &tile, const QBrush &background, const QFont &font,
                      qint64 now)
    {
        if (tile.frames.isEmpty())
            return;
        const auto turn = turns.constFind(tile.code);
        // A tile without a turn, such as one with a single frame, shows its first frame.
        const int shown = turn == turns.cend() ? 0 : turn->shown;
        // The index is capped in case the tile has fewer frames now than when its turn was made.
        const TileFrame &current = tile.frames.at(qMin(shown, int(tile.frames.size()) - 1));
        if (turn == turns.cend() || !turn->passingSince || tile.frames.size() < 2) {
            paintFrame(p, r, tile, current, font);
            return;
        }
        const TileFrame &next = tile.frames.at(1 - shown);
        // The share of the pass that is done, from 0 to 1. A late tick cannot push it beyond 1, so
        // the new frame rests in its final place until animationTick ends the pass.
        const double t = std::clamp(double(now - *turn->passingSince) / TransitionMs, 0.0, 1.0);
        // A dragged tile is drawn see-through; its frames stay so.
        const qreal opacity = p.opacity();
        p.save();
        // Keeps the scrolling frames from being drawn over neighbouring tiles.
        p.setClipRect(r);
        // Offsets are in tile sizes. With ScrollDown at t = 0.25 on a tile 200 high, the old frame
        // is drawn 50 lower and the new one 150 higher, so the two stay joined edge to edge.
        const auto shifted = [&](const TileFrame &frame, double dx, double dy) {
            p.save();
            p.translate(dx * r.width(), dy * r.height());
            paintFrame(p, r, tile, frame, font);
            p.restore();
        };
        switch (tile.animation) {
        // animationTick starts no pass for None but swaps its frames at once; it shares the fade
        // here only so that the switch names it.
        case TileAnimation::None:
        case TileAnimation::Fade:
            p.setOpacity(opacity * (1 - t));
            paintFrame(p, r, tile, current, font);
            p.setOpacity(opacity * t);
            paintFrame(p, r, tile, next, font);
            break;
        case TileAnimation::ScrollDown:
            shifted(current, 0, t);
            shifted(next, 0, t - 1);
            break;
        case TileAnimation::ScrollUp:
            shifted(current, 0, -t);
            shifted(next, 0, 1 - t);
            break;
        case TileAnimation::ScrollLeft:
            shifted(current, -t, 0);
            shifted(next, 1 - t, 0);
            break;
        case TileAnimation::ScrollRight:
            shifted(current, t, 0);
            shifted(next, t - 1, 0);
            break;
        case TileAnimation::SegmentedFade:
        case TileAnimation::RandomSegmentedFade:
            paintFrame(p, r, tile, current, font);
            for (int k = 0; k < Segments; ++k) {
                // Falls back to the natural order, left to right, where the list has no entry.
                const int segment = turn->segmentOrder.value(k, k);
                // Both edges come from the full width, so rounding leaves neither gap nor overlap:
                // a width of 150 is cut at 0, 37, 75, 112 and 150.
                const int left = r.left() + segment * r.width() / Segments;
                const int right = r.left() + (segment + 1) * r.width() / Segments;
                p.save();
                p.setClipRect(QRect(left, r.top(), right - left, r.height()));
                // The segments fade one after another, each in its own quarter of the pass. At t =
                // 0.6 the value is 2.4 - k: the first two are done, the third is at 0.4 and the
                // fourth has not begun.
                p.setOpacity(opacity * std::clamp(t * Segments - k, 0.0, 1.0));
                // The segment's own background covers the old frame.
                p.fillRect(r, background);
                paintFrame(p, r, tile, next, font);
                p.restore();
            }
            break;
        }
        p.restore();
    }

    void paintTile(QPainter &p, const QRect &r, const DesktopTile &tile, const QFont &font, qint64 now)
    {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, framework::toQColor(tile.gradientStart));
        gradient.setColorAt(1, framework::toQColor(tile.gradientEnd));
        p.fillRect(r, gradient);
        paintContent(p, r, tile, gradient, font, now);
        // The border is drawn after the content so that passing frames do not cover it. The pen is
        // 2 wide and centred on its line, so the rectangle is drawn 1 pixel further in to keep the
        // border inside the tile.
        p.setPen(QPen(framework::toQColor(tile.border), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
};

TileDesktop::TileDesktop(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("dxTileControl1"));
    setMouseTracking(true);
    // Started once and not reset, so that the times stored in the turns stay comparable with later
    // readings.
    d->clock.start();
    d->timer = new QTimer(this);
    d->timer->setInterval(TickMs);
    connect(d->timer, &QTimer::timeout, this, [this] { animationTick(); });
}

TileDesktop::~TileDesktop() = default;

// After tiles are added, removed or moved through this reference, rebuild has to follow, or the
// geometry and the turns no longer match the layout.
TileLayout &TileDesktop::tiles()
{
    return d->layout;
}

const TileLayout &TileDesktop::tiles() const
{
    return d->layout;
}

void TileDesktop::setPictures(const QList<QImage> &pictures)
{
    d->pictures = pictures;
    update();
}

// The widget takes the exact size of the geometry; inside a scroll area that size decides how far
// it scrolls.
void TileDesktop::place()
{
    d->geometry = TileGeometry(d->layout, d->columnRows);
    setFixedSize(d->geometry.size());
    update();
}

void TileDesktop::setColumnRows(int rows)
{
    // A resize that leaves the row count as it was costs no new placing.
    if (rows == d->columnRows)
        return;
    d->columnRows = rows;
    place();
}

// Starts every turning tile again at its first frame with a full interval, also after a drag.
// Tiles with fewer than two frames get no turn, and without any turn the timer stays off.
void TileDesktop::rebuild()
{
    place();
    d->files.clear();
    d->turns.clear();
    const qint64 now = d->clock.elapsed();
    for (const TileLayout::Group &group : d->layout.groups()) {
        for (const DesktopTile &tile : group.tiles) {
            if (tile.frames.size() < 2)
                continue;
            FrameTurn turn;
            turn.switchAt = now + intervalOf(tile);
            d->turns.insert(tile.code, turn);
        }
    }
    if (d->animating && !d->turns.isEmpty())
        d->timer->start();
    else
        d->timer->stop();
}

// A pass that is cut off here does not count: `shown` is not flipped, so the tile goes back to the
// frame it was leaving.
void TileDesktop::stopAnimation()
{
    d->animating = false;
    d->timer->stop();
    for (FrameTurn &turn : d->turns)
        turn.passingSince.reset();
    update();
}

void TileDesktop::startAnimation()
{
    d->animating = true;
    const qint64 now = d->clock.elapsed();
    // New times are set because those from before the pause may have gone by, and all such tiles
    // would change at the first tick.
    for (auto it = d->turns.begin(); it != d->turns.end(); ++it)
        if (const DesktopTile *tile = d->layout.tile(it.key()))
            it->switchAt = now + intervalOf(*tile);
    if (!d->turns.isEmpty())
        d->timer->start();
}

bool TileDesktop::isAnimating() const
{
    return d->animating;
}

// While a pass runs this is still the frame being left; it changes when the pass ends.
int TileDesktop::shownFrame(const QString &code) const
{
    const auto turn = d->turns.constFind(code);
    return turn == d->turns.cend() ? 0 : turn->shown;
}

// Gives an empty rectangle for a code that is not in the layout.
QRect TileDesktop::tileRect(const QString &code) const
{
    const std::optional<TilePlace> place = d->layout.find(code);
    return place ? d->geometry.tileRect(*place) : QRect();
}

std::optional<QString> TileDesktop::tileAt(QPoint point) const
{
    const std::optional<TilePlace> place = d->geometry.tileAt(point);
    if (!place)
        return std::nullopt;
    return d->layout.groups()[place->group].tiles[place->index].code;
}

QSize TileDesktop::sizeHint() const
{
    return d->geometry.size();
}

// Each turn waits until switchAt, passes for TransitionMs, then flips its frame and waits again.
// The interval is counted from the end of the pass, so a full round takes the interval plus the
// pass.
void TileDesktop::animationTick()
{
    const qint64 now = d->clock.elapsed();
    bool changed = false;
    for (auto it = d->turns.begin(); it != d->turns.end(); ++it) {
        const DesktopTile *tile = d->layout.tile(it.key());
        if (!tile)
            continue;
        FrameTurn &turn = *it;
        if (turn.passingSince) {
            // Set also on the tick that ends the pass, so that the resting frame is painted once
            // more.
            changed = true;
            if (now - *turn.passingSince >= TransitionMs) {
                turn.shown = 1 - turn.shown;
                turn.passingSince.reset();
                turn.switchAt = now + intervalOf(*tile);
            }
        } else if (now >= turn.switchAt) {
            changed = true;
            if (tile->animation == TileAnimation::None) {
                turn.shown = 1 - turn.shown;
                turn.switchAt = now + intervalOf(*tile);
                continue;
            }
            turn.passingSince = now;
            turn.segmentOrder.resize(Segments);
            // Fills in 0, 1, 2, 3, which the random fade then shuffles; an order of 2, 0, 3, 1
            // makes the third segment from the left change first.
            std::iota(turn.segmentOrder.begin(), turn.segmentOrder.end(), 0);
            if (tile->animation == TileAnimation::RandomSegmentedFade)
                std::shuffle(turn.segmentOrder.begin(), turn.segmentOrder.end(), *QRandomGenerator::global());
        }
    }
    if (changed)
        update();
}

void TileDesktop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qint64 now = d->clock.elapsed();
    // Found by code at each repaint, so if the dragged tile has left the layout, nothing is drawn
    // as dragged.
    const std::optional<TilePlace> dragged = d->dragging && d->pressed ? d->layout.find(*d->pressed) : std::nullopt;
    for (int g = 0; g < d->layout.groups().size(); ++g) {
        const QList<DesktopTile> &tiles = d->layout.groups()[g].tiles;
        for (int i = 0; i < tiles.size(); ++i) {
            const bool isDragged = dragged && *dragged == TilePlace{g, i};
            p.setOpacity(isDragged ? 0.3 : 1.0);
            d->paintTile(p, d->geometry.tileRect({g, i}), tiles[i], font(), now);
        }
    }
    p.setOpacity(1.0);
    if (!dragged)
        return;

    // Where the tile would go, then the tile under the pointer.
    const TilePlace drop = d->geometry.dropPlace(d->dragAt);
    p.setPen(QPen(palette().color(QPalette::Highlight), 3));
    // A group beyond the last has no tiles to drop between, so its whole area is outlined with
    // dashes instead of marking a gap.
    if (drop.group >= d->layout.groups().size()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        p.drawRect(d->geometry.groupRect(drop.group).adjusted(1, 1, -1, -1));
    } else {
        const QList<DesktopTile> &tiles = d->layout.groups()[drop.group].tiles;
        // An index behind the last tile has no rectangle of its own. In a group of three, index 3
        // takes the tile at index 2 and puts the mark half a gap to its right; for 0 to 2 the mark
        // goes half a gap to the left of that tile.
        const QRect at = drop.index < tiles.size() ? d->geometry.tileRect(drop)
                                                   : d->geometry.tileRect({drop.group, int(tiles.size()) - 1});
        const int x = drop.index < tiles.size() ? at.left() - TileGeometry::Gap / 2 : at.right() + TileGeometry::Gap / 2;
        p.drawLine(x, at.top(), x, at.bottom());
    }
    const QRect from = d->geometry.tileRect(*dragged);
    // Moves with the pointer and keeps the point where it was gripped: pressed at 50, 50 and now
    // at 80, 40, the tile is drawn 30 further right and 10 higher.
    const QRect moving = from.translated(d->dragAt - d->pressedAt);
    p.setOpacity(0.8);
    d->paintTile(p, moving, d->layout.groups()[dragged->group].tiles[dragged->index], font(), now);
}

void TileDesktop::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const std::optional<QString> code = tileAt(at);
    // The right button acts on the press and leaves a left-button press as it was. Beside the
    // tiles the callback gets an empty code.
    if (event->button() == Qt::RightButton) {
        if (contextMenuRequested)
            contextMenuRequested(event->globalPosition().toPoint(), code.value_or(QString()));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Empty when the press is beside the tiles; the move and release handlers then ignore it.
    d->pressed = code;
    d->pressedAt = at;
    d->dragging = false;
}

void TileDesktop::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->pressed)
        return;
    const QPoint at = event->position().toPoint();
    // Below the platform's drag distance the press still counts as a click. Once a drag has begun
    // it stays one, even if the pointer returns to its start.
    if (!d->dragging && (at - d->pressedAt).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
        d->dragging = true;
    if (d->dragging) {
        d->dragAt = at;
        update();
    }
}

void TileDesktop::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !d->pressed)
        return;
    // The code is copied and the press cleared before any callback runs, as a callback may rebuild
    // the tiles and must find no press pending.
    const QString code = *d->pressed;
    const bool dragged = d->dragging;
    d->pressed.reset();
    d->dragging = false;
    const QPoint at = event->position().toPoint();
    if (!dragged) {
        // A click counts only if the button is released over the tile it was pressed on.
        if (tileAt(at) == code && tileClicked)
            tileClicked(code);
        return;
    }
    if (d->layout.move(code, d->geometry.dropPlace(at))) {
        // The tiles are placed anew before the owner hears of the move, so that the geometry
        // already fits the changed layout.
        rebuild();
        if (tileMoved)
            tileMoved();
    } else {
        // Nothing moved, but the drop mark and the floating tile still have to be wiped off.
        update();
    }
}

} // namespace vexa::shell
