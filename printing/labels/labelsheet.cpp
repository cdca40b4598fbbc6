/*
 * Lays label rows out on sheets. LabelGeometry turns the settings into report units, layoutLabels
 * has the report layer set all labels under one another on a strip, and Sheets moves each piece to
 * its label's place on a page. Barcodes are added afterwards, directly onto the finished pages.
 * Both steps number the labels from 0 in dataset order, and that shared number is what brings a
 * row's texts and bars together.
 */
#include "printing/labels/labelsheet.h"

#include "printing/labels/barcodebars.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelmessages.h"
#include "printing/labels/labelsettings.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

namespace report = platform::report;

namespace {

double positive(const LabelSettings &settings, LabelSettings::Line line)
{
    const double value = settings.number(line);
    if (value <= 0)
        throw platform::UserError(LabelSettings::caption(line) + labelmessages::NotPositive);
    return value;
}

double notNegative(const LabelSettings &settings, LabelSettings::Line line)
{
    // A negative margin or gap counts as 0 and is not refused; text that is no number still is.
    return std::max(0.0, settings.number(line));
}

// The labels are laid out by the report layer one under the other on a
// strip as wide as a label, then moved to their places on the sheets.
class Sheets
{
public:
    Sheets(const LabelGeometry &geometry, report::PageModel &sheets)
        : m_geometry(geometry)
        , m_sheets(sheets)
    {
    }

    // An item's top edge tells which label of the strip page it belongs to, and m_offset adds the
    // labels of the strip pages before it. The strip's pages must therefore be taken in order.
    void placeStrip(const report::PageModel &strip, int labelCount)
    {
        for (const report::Page &page : strip.pages) {
            int used = 0;
            for (const report::PlacedPicture &picture : page.pictures) {
                report::PlacedPicture placed = picture;
                const int local = bandOf(picture.rect.top(), labelCount, used);
                placed.rect.translate(shift(local));
                target(local).pictures.push_back(std::move(placed));
            }
            for (const report::PlacedText &text : page.texts) {
                report::PlacedText placed = text;
                const int local = bandOf(text.rect.top(), labelCount, used);
                const QPointF d = shift(local);
                placed.rect.translate(d);
                for (report::TextLine &line : placed.lines)
                    line.origin += d;
                target(local).texts.push_back(std::move(placed));
            }
            for (const report::PlacedLine &line : page.lines) {
                report::PlacedLine placed = line;
                const int local = bandOf(std::min(line.line.y1(), line.line.y2()), labelCount, used);
                placed.line.translate(shift(local));
                target(local).lines.push_back(std::move(placed));
            }
            // Moves on by the highest label found on this page plus one: with items in labels 0 to
            // 4, the next strip page starts at label 5.
            m_offset += used;
        }
    }

    report::Page &pageOfLabel(int label)
    {
        // Sheets are added when a label first needs them. Growing the list can move its pages, so
        // a reference from an earlier call must not be kept across this one.
        const std::size_t page = std::size_t(label / m_geometry.labelsPerPage());
        if (m_sheets.pages.size() <= page)
            m_sheets.pages.resize(page + 1);
        return m_sheets.pages[page];
    }

    QPointF originOfLabel(int label) const { return m_geometry.labelOrigin(label % m_geometry.labelsPerPage()); }

private:
    int bandOf(double top, int labelCount, int &used) const
    {
        // The 0.001 makes up for rounding: with labels 400 high, a top of 799.9995 belongs to
        // label 2, not 1. The clamp gives items above the first label or below the last one to the
        // nearest label there is.
        const int local = std::clamp(int(std::floor((top + 0.001) / m_geometry.labelHeight)), 0,
                                     std::max(0, labelCount - m_offset - 1));
        used = std::max(used, local + 1);
        return local;
    }
    QPointF shift(int local) const
    {
        // The item already lies `local` label heights down its strip page, so that much is taken
        // off the label's origin. With two across and no row gap, label 3 sits in row 1 and moves
        // up by two label heights, less the top margin.
        return originOfLabel(m_offset + local) - QPointF(0, local * m_geometry.labelHeight);
    }
    report::Page &target(int local) { return pageOfLabel(m_offset + local); }

    const LabelGeometry &m_geometry;
    report::PageModel &m_sheets;
    // The number of the label at which the current strip page starts.
    int m_offset = 0;
};

void addBars(report::Page &page, const QRectF &box, const BarcodeBars &bars)
{
    if (bars.size.isEmpty())
        return;
    // Width and height are scaled separately so that the drawing fills the box: bars 100 wide in a
    // box 600 wide are stretched by 6, whatever the height does.
    const double sx = box.width() / bars.size.width();
    const double sy = box.height() / bars.size.height();
    for (const QRectF &bar : bars.bars) {
        // A bar is placed as a text that has just a rectangle and a black background.
        report::PlacedText placed;
        placed.rect = QRectF(box.left() + bar.x() * sx, box.top() + bar.y() * sy, bar.width() * sx, bar.height() * sy);
        placed.background = Qt::black;
        page.texts.push_back(std::move(placed));
    }
}

} // namespace

LabelGeometry LabelGeometry::fromSettings(const LabelSettings &settings)
{
    using L = LabelSettings;
    LabelGeometry g;
    g.page.paperMm = QSizeF(positive(settings, L::PageWidth), positive(settings, L::PageHeight));
    g.page.topMm = notNegative(settings, L::TopMargin);
    g.page.bottomMm = notNegative(settings, L::BottomMargin);
    g.page.leftMm = notNegative(settings, L::LeftMargin);
    g.page.rightMm = notNegative(settings, L::RightMargin);
    g.across = int(positive(settings, L::Across));
    // A value such as 0.5 passes positive() but is cut to 0, and labelsPerPage() would then be 0
    // and used as a divisor. 2.9 counts as 2.
    if (g.across < 1)
        throw platform::UserError(L::caption(L::Across) + labelmessages::NotPositive);
    g.columnGap = notNegative(settings, L::ColumnGap) * report::UnitsPerMm;
    g.labelWidth = positive(settings, L::LabelWidth) * report::UnitsPerMm;
    g.labelHeight = positive(settings, L::LabelHeight) * report::UnitsPerMm;
    g.rowGap = notNegative(settings, L::RowGap) * report::UnitsPerMm;
    return g;
}

int LabelGeometry::rowsPerPage() const
{
    const double pitch = labelHeight + rowGap;
    // The last row needs no gap after it, so one gap is added to the height before dividing: 130
    // printable with labels of 40 and gaps of 5 gives 135 / 45 = 3 rows. The 0.01 absorbs
    // rounding. A label taller than the page still gets one row, which keeps labelsPerPage() above
    // 0.
    return std::max(1, int(std::floor((page.printableHeight() + rowGap + 0.01) / pitch)));
}

QPointF LabelGeometry::labelOrigin(int indexOnPage) const
{
    // With two across, index 3 is column 1 of row 1.
    const int column = indexOnPage % across;
    const int row = indexOnPage / across;
    return QPointF(page.leftMm * report::UnitsPerMm + column * (labelWidth + columnGap),
                   page.topMm * report::UnitsPerMm + row * (labelHeight + rowGap));
}

void checkLabelFields(const LabelLayout &layout, const platform::Dataset &rows)
{
    for (const QString &name : layout.fields())
        if (!rows.findField(name))
            throw platform::UserError(name + labelmessages::FieldMissing);
}

report::PageModel layoutLabels(const LabelLayout &layout, const LabelGeometry &geometry, std::optional<int> symbology,
                               platform::Dataset &rows)
{
    // Both checks come before the return for empty rows, so an unfit layout is refused even when
    // there is nothing to print.
    checkLabelFields(layout, rows);
    for (const BarcodeItem &item : layout.barcodes)
        if (!symbology && !item.symbology)
            throw platform::UserError(labelmessages::NoBarType);
    report::PageModel sheets;
    sheets.setup = geometry.page;
    const int count = rows.recordCount();
    if (count == 0) {
        sheets.pages.resize(1);
        return sheets;
    }

    report::Report strip;
    strip.dataset = &rows;
    // Without margins, and with the band's height forced to the label's, row n starts n label
    // heights down the strip. bandOf divides by that height to find the label again, so the two
    // must stay equal.
    strip.page.leftMm = strip.page.topMm = strip.page.rightMm = strip.page.bottomMm = 0;
    strip.page.paperMm = QSizeF(geometry.labelWidth / report::UnitsPerMm,
                                (count * geometry.labelHeight + 10) / report::UnitsPerMm);
    strip.detail = layout.band;
    strip.detail.height = geometry.labelHeight;
    // A text that is too wide ends at the label's width rounded down to whole millimetres: on a
    // 90.5 mm label, one starting at 10 mm becomes 80 mm wide.
    const double narrowed = std::floor(geometry.labelWidth / report::UnitsPerMm) * report::UnitsPerMm;
    for (report::TextItem &text : strip.detail.texts)
        if (text.rect.width() > geometry.labelWidth)
            text.rect.setWidth(narrowed - text.rect.left());
    if (layout.outline) {
        report::TextItem &edge = strip.detail.addText(QRectF(1, 1, geometry.labelWidth, geometry.labelHeight),
                                                      report::TextContent::literal(QString()));
        edge.frame.lines = report::Frame::All;
        edge.printable = false;
    }

    Sheets placing(geometry, sheets);
    placing.placeStrip(report::layoutReport(strip), count);

    if (!layout.barcodes.empty()) {
        // Bars are made once for each pair of symbology and text, so rows with the same code share
        // one drawing.
        QHash<std::pair<int, QString>, BarcodeBars> drawn;
        // The loop moves the caller's dataset, so its row is remembered here and restored
        // afterwards.
        const int bookmark = rows.recNo();
        int label = 0;
        for (rows.first(); !rows.eof(); rows.next(), ++label) {
            report::Page &page = placing.pageOfLabel(label);
            const QPointF origin = placing.originOfLabel(label);
            for (const BarcodeItem &item : layout.barcodes) {
                // The type chosen for the print wins over the layout's own; the check at the top
                // has made sure that one of them is set.
                const std::pair key{symbology ? *symbology : *item.symbology, rows.fieldByName(item.field).asString()};
                auto found = drawn.find(key);
                if (found == drawn.end())
                    found = drawn.insert(key, barcodeBars(key.first, key.second));
                addBars(page, item.rect.translated(origin), *found);
            }
        }
        rows.setRecNo(bookmark);
    }
    return sheets;
}

} // namespace vexa::printing
