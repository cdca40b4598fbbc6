/*
 * Lays a report out into pages in a single walk over its dataset's rows. Construction resolves
 * fonts, fields, aggregates and fixed texts first, so the walk works on prepared bands. A body
 * band is measured into buffers by layBand, tested by fits, moved to a new page by breakPage if
 * need be, and committed by appendBand. The running totals, the cursor and the vertical position
 * are shared state, so the order of accumulating, resetting and placing decides what a band
 * prints. Page-number texts are laid out a second time at the end, once the page count is known.
 */
#include "platform/report/reportlayout.h"

#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/fieldvalue.h"
#include "platform/logicerror.h"
#include "platform/report/fontmap.h"
#include "platform/report/report.h"
#include "platform/report/textmeasure.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vexa::platform::report {

namespace {

/// What measuring in floating point may round away, in report units.
constexpr double Slack = 0.01;

/// The picture at the largest size its box holds with its proportions,
/// centred in the box.
PlacedPicture placePicture(const PictureItem &picture, QPointF origin)
{
    const QRectF box = picture.rect.translated(origin);
    // An image of 400 by 200 in a box of 100 by 100 becomes 100 by 50, and centring leaves 25 free
    // above and below it.
    const QSizeF size = QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center());
    return PlacedPicture{rect, picture.image};
}

/// Neumaier's compensated sum: a long column of amounts adds up to what the
/// amounts say, not to what binary fractions make of them.
struct Accumulator
{
    double sum = 0;
    double compensation = 0;
    // Meaningful only while count is above 0; aggregateValue returns a null value otherwise.
    double min = 0;
    double max = 0;
    qint64 count = 0;

    void add(double value)
    {
        const double t = sum + value;
        // Keeps the low digits that the addition to sum drops, taken from whichever operand is
        // smaller. Adding 1e16, 1 and -1e16 leaves sum at 0 but compensation at 1, so total()
        // gives 1.
        compensation += std::abs(sum) >= std::abs(value) ? (sum - t) + value : (value - t) + sum;
        sum = t;
        // The first value sets both bounds; otherwise the initial 0 would pass for the minimum of
        // a column of positive amounts.
        if (count == 0 || value < min)
            min = value;
        if (count == 0 || value > max)
            max = value;
        ++count;
    }
    double total() const { return sum + compensation; }
};

/// A text item with its names resolved once, before the walk.
struct PreparedText
{
    // Points into the Report, which must stay alive and unchanged until the layout is done.
    const TextItem *item = nullptr;
    QFont font;
    TextMeasure::LineMetrics metrics;
    const Field *field = nullptr;
    // Index into the aggregates and their totals, or -1 for a text of another kind.
    int aggregate = -1;
    QString format;
    /// Variables and dates do not change while the report is laid out.
    QString constant;
    // False when the pattern is exactly "%1": the value is then the whole text and needs no
    // substitution.
    bool patterned = false;
};

// A band of the report with its texts prepared. One that was never prepared has a null band and
// counts as empty, so isEmpty must be asked before band is dereferenced.
struct PreparedBand
{
    const Band *band = nullptr;
    /// The rows its fields and pictures read.
    const Dataset *rows = nullptr;
    std::vector<PreparedText> texts;

    bool isEmpty() const { return band == nullptr || band->isEmpty(); }
};

struct PreparedList
{
    // Not const, because placeLists moves this dataset's cursor itself.
    Dataset *rows = nullptr;
    PreparedBand header;
    PreparedBand detail;
};

struct PreparedAggregate
{
    const Aggregate *aggregate = nullptr;
    // Null when a callback supplies the values, and for a count that simply counts rows.
    const Field *field = nullptr;
};

/// A page-number text, laid out again once the page count is known.
struct PageNumberText
{
    // Page and text are positions rather than pointers, because the page and text vectors may
    // still reallocate as the walk appends to them. The page counts from 0.
    int page = 0;
    std::size_t text = 0;
    // Points into a prepared band's texts, so the prepared bands must not change after
    // construction.
    const PreparedText *prepared = nullptr;
    QPointF origin;
};

/// Keeps the dataset's controls quiet during the walk and brings the cursor
/// back to where the caller had it.
class CursorKeeper
{
public:
    explicit CursorKeeper(Dataset *dataset)
        : m_dataset(dataset)
    {
        if (!m_dataset)
            return;
        // Controls go quiet before any move of the cursor, so they do not follow the walk row by
        // row.
        m_dataset->disableControls();
        m_bookmark = m_dataset->bookmark();
    }
    ~CursorKeeper()
    {
        if (!m_dataset)
            return;
        // The cursor goes back before the controls are enabled, so they wake up on the caller's
        // row. As a destructor this also runs when a callback throws in the middle of the walk.
        if (m_bookmark.isValid())
            m_dataset->gotoBookmark(m_bookmark);
        m_dataset->enableControls();
    }
    // A copy would restore the cursor and enable the controls a second time for a single disable.
    CursorKeeper(const CursorKeeper &) = delete;
    CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
    Dataset *m_dataset;
    Bookmark m_bookmark;
};

/// Sets the values into the pattern's "%1", "%2" … in one pass, so a
/// value's own "%1" stays as it is; a placeholder without a value stays too.
QString substitute(const QString &pattern, std::initializer_list<QString> values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            // Reads one digit only: "%12" is the first value followed by a "2". A character that
            // is no digit gives -1, so it fails the range test and the percent sign is copied as
            // it stands. With the values 3 and 12, "%1 / %2" becomes "3 / 12".
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && std::size_t(n) <= values.size()) {
                out += values.begin()[n - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString fieldText(const Field &field, const QString &format)
{
    // Without a format of the text's own, the formatter decides from the field, null values
    // included. With one, a null prints as empty text, and types that take no format here fall
    // back to the same display text.
    if (format.isEmpty())
        return DisplayFormatter::displayText(field, field.value());
    if (field.isNull())
        return QString();
    switch (field.type()) {
    case FieldType::Float:
        return DisplayFormatter::formatNumber(field.asFloat(), format);
    case FieldType::Integer:
        return DisplayFormatter::formatNumber(field.asInteger(), format);
    case FieldType::DateTime:
        return field.asDateTime().toString(format);
    default:
        return DisplayFormatter::displayText(field, field.value());
    }
}

QString variableText(const QVariant &value, const QString &format)
{
    // Comes before the type switch, because a null value can still carry a type and would
    // otherwise print as a 0.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format.isEmpty() ? fieldvalue::text(value.toDouble(), FieldType::Float)
                                : DisplayFormatter::formatNumber(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return format.isEmpty() ? QString::number(value.toLongLong())
                                : DisplayFormatter::formatNumber(value.toLongLong(), format);
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format);
    case QMetaType::QDateTime:
        return format.isEmpty() ? fieldvalue::text(value, FieldType::DateTime) : value.toDateTime().toString(format);
    default:
        return value.toString();
    }
}

// Holds the state of one layout and is at the same time the context handed to the report's
// callbacks, so they see the page, totals and rows as they stand at the moment of the call. An
// instance is good for one run.
class Layout final : public ReportContext
{
public:
    explicit Layout(const Report &report);

    PageModel run();

    const Dataset *dataset() const override { return m_rows; }
    // The page is appended before its header is laid out, so the page count is already the number
    // of the page being filled.
    int pageNumber() const override { return m_model.pageCount(); }
    bool atReportEnd() const override { return m_atEnd; }
    QVariant variable(const QString &name) const override;
    QVariant aggregate(const QString &name) const override;

private:
    const Field *findField(const Dataset *rows, const QString &name) const;
    PreparedBand prepareBand(const Band &band, const Dataset *rows);
    PreparedText prepareText(const TextItem &item, const Dataset *rows);
    void prepareAggregates();
    int aggregateIndex(const QString &name) const;

    void walkRows();
    void readKeys(std::vector<QVariant> &keys) const;
    void openGroups(int from, bool firstRow);
    void closeGroups(int from);
    void placeDetail();
    void placeLists();
    void place(const PreparedBand &band);
    void placeAtHead(const PreparedBand &band);
    bool prints(const PreparedBand &band) const;
    // On a fresh page the answer is yes whatever the height; breaking again would only leave an
    // empty page behind. The slack lets a band that ends exactly on the limit pass despite
    // rounding.
    bool fits() const { return m_fresh || m_y + m_bandHeight <= m_limit + Slack; }
    void layBand(const PreparedBand &band, double top);
    void appendBand();
    void startPage();
    void finishPage();
    void breakPage();
    void resolvePageNumbers();

    QString resolve(const PreparedText &text) const;
    /// The picture the current row of `rows` names as a file in `field`.
    QImage rowPicture(const Dataset *rows, const QString &field);
    PlacedText layText(const PreparedText &text, QPointF origin, const QString &value);

    void accumulateRow();
    void resetAggregates(AggregateScope scope, int fromGroup = 0);
    QVariant aggregateValue(int index) const;
    QString aggregateText(int index, const QString &format) const;

    const Report &m_report;
    Dataset *m_dataset;
    /// The rows the band being laid out reads: the report's, or a list's.
    const Dataset *m_rows;
    TextMeasure m_measure;
    PageModel m_model;

    PreparedBand m_title;
    PreparedBand m_pageHeader;
    PreparedBand m_detail;
    PreparedBand m_summary;
    PreparedBand m_pageFooter;
    std::vector<PreparedBand> m_groupHeaders;
    std::vector<PreparedBand> m_groupFooters;
    std::vector<PreparedList> m_lists;
    // Runs parallel to the report's groups, as do the header and footer vectors and the keys: one
    // index addresses the same level in each.
    std::vector<const Field *> m_keyFields;
    std::vector<PreparedAggregate> m_aggregates;
    QHash<QString, int> m_aggregateIndex;
    std::vector<Accumulator> m_totals;
    // The totals as they were before the current row, for a row that has to move to the next page.
    std::vector<Accumulator> m_savedTotals;
    std::vector<QVariant> m_keys;
    std::vector<QVariant> m_nextKeys;
    std::vector<PageNumberText> m_pageNumbers;

    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
    // The lowest point the body may reach: the bottom margin less the page footer's declared
    // height.
    double m_limit = 0;
    double m_y = 0;
    /// Nothing but the title and the page header on the page yet: a band
    /// placed now stays, however tall.
    bool m_fresh = true;
    /// The detail rows placed since the innermost group began, for the
    /// alternate shading.
    int m_detailRow = 0;
    bool m_atEnd = false;

    /// The band being laid out, before it goes onto its page.
    double m_bandHeight = 0;
    QPointF m_bandOrigin;
    // These buffers hold one band only and are refilled by each layBand call; nothing is on a page
    // until appendBand.
    std::vector<PlacedText> m_bandTexts;
    std::vector<PlacedLine> m_bandLines;
    std::vector<PlacedPicture> m_bandPictures;
    QHash<QString, QImage> m_pictureFiles;
    // The position of each page-number text within m_bandTexts, with its prepared text.
    std::vector<std::pair<std::size_t, const PreparedText *>> m_bandPageNumbers;
};

Layout::Layout(const Report &report)
    : m_report(report)
    , m_dataset(report.dataset)
    , m_rows(report.dataset)
{
    m_model.name = report.name;
    m_model.setup = report.page;
    const PageSetup &page = report.page;
    m_left = page.leftMm * UnitsPerMm;
    m_top = page.topMm * UnitsPerMm;
    m_right = m_left + page.printableWidth();
    m_bottom = page.pageUnits().height() - page.bottomMm * UnitsPerMm;
    // The room is held back on each page, even where the footer's print condition turns it down.
    m_limit = m_bottom - (report.pageFooter.isEmpty() ? 0.0 : report.pageFooter.height);

    // Must come before the bands: prepareText looks aggregates up by name and borrows their
    // formats.
    prepareAggregates();
    for (const Group &group : report.groups) {
        // A null entry keeps the levels aligned and tells readKeys to call the group's callback
        // instead.
        if (group.key.value)
            m_keyFields.push_back(nullptr);
        else
            m_keyFields.push_back(findField(m_dataset, group.key.field));
        m_groupHeaders.push_back(prepareBand(group.header, m_dataset));
        m_groupFooters.push_back(prepareBand(group.footer, m_dataset));
    }
    m_title = prepareBand(report.reportTitle, m_dataset);
    m_pageHeader = prepareBand(report.pageHeader, m_dataset);
    m_detail = prepareBand(report.detail, m_dataset);
    m_summary = prepareBand(report.summary, m_dataset);
    m_pageFooter = prepareBand(report.pageFooter, m_dataset);
    for (const List &list : report.lists) {
        if (!list.dataset)
            throw LogicError(QStringLiteral("Raporun bir listesinin veri kümesi yok"));
        m_lists.push_back({list.dataset, prepareBand(list.header, list.dataset), prepareBand(list.detail, list.dataset)});
    }
}

const Field *Layout::findField(const Dataset *rows, const QString &name) const
{
    // A report may do without a dataset as long as nothing in it reads a field. The pointer
    // returned is kept for the whole layout, so the dataset must keep its field objects until
    // then.
    if (!rows)
        throw LogicError(QStringLiteral("Raporun veri kümesi yok; %1 alanı okunamaz").arg(name));
    return &rows->fieldByName(name);
}

void Layout::prepareAggregates()
{
    const int levels = int(m_report.groups.size());
    for (const Aggregate &a : m_report.aggregates) {
        if (m_aggregateIndex.contains(a.name))
            throw LogicError(QStringLiteral("Raporda iki %1 toplamı var").arg(a.name));
        // With two groups the valid levels are 0 and 1, the outermost being 0.
        if (a.scope == AggregateScope::Group && (a.group < 0 || a.group >= levels))
            throw LogicError(QStringLiteral("%1 toplamının grubu %2 yok").arg(a.name).arg(a.group));
        PreparedAggregate prepared{&a, nullptr};
        // A callback wins over a field name. Only a count may have neither; it then counts rows.
        if (!a.value && !a.field.isEmpty())
            prepared.field = findField(m_dataset, a.field);
        else if (!a.value && a.kind != AggregateKind::Count)
            throw LogicError(QStringLiteral("%1 toplamının değerleri yok").arg(a.name));
        // Inserted before the push, so the current size is the index the aggregate is about to
        // get.
        m_aggregateIndex.insert(a.name, int(m_aggregates.size()));
        m_aggregates.push_back(prepared);
    }
    m_totals.resize(m_aggregates.size());
}

int Layout::aggregateIndex(const QString &name) const
{
    const auto it = m_aggregateIndex.constFind(name);
    if (it == m_aggregateIndex.cend())
        throw LogicError(QStringLiteral("Raporda %1 toplamı yok").arg(name));
    return *it;
}

PreparedBand Layout::prepareBand(const Band &band, const Dataset *rows)
{
    PreparedBand prepared;
    prepared.band = &band;
    prepared.rows = rows;
    prepared.texts.reserve(band.texts.size());
    for (const TextItem &item : band.texts)
        prepared.texts.push_back(prepareText(item, rows));
    return prepared;
}

PreparedText Layout::prepareText(const TextItem &item, const Dataset *rows)
{
    PreparedText p;
    p.item = &item;
    p.font = installedFont(item.font);
    p.metrics = m_measure.lineMetrics(p.font);
    const TextContent &c = item.content;
    p.patterned = c.pattern != QLatin1String("%1");
    p.format = c.format;
    switch (c.kind) {
    case TextContent::Kind::Literal:
    case TextContent::Kind::PageNumber:
        break;
    case TextContent::Kind::Field:
        p.field = findField(rows, c.text);
        break;
    case TextContent::Kind::Variable: {
        const auto it = m_report.variables.constFind(c.text);
        if (it == m_report.variables.cend())
            throw LogicError(QStringLiteral("Raporda %1 değişkeni yok").arg(c.text));
        const QString value = variableText(*it, c.format);
        // Worked out once here, because resolve returns the constant as it is each time the band
        // is laid out.
        p.constant = p.patterned ? substitute(c.pattern, {value}) : value;
        break;
    }
    case TextContent::Kind::Aggregate: {
        p.aggregate = aggregateIndex(c.text);
        const PreparedAggregate &a = m_aggregates[std::size_t(p.aggregate)];
        // The first format found wins: the text's own, the aggregate's, then the display format of
        // the summed field. A count skips the last, since three amounts should print as 3 and not
        // in the style of an amount.
        if (p.format.isEmpty())
            p.format = a.aggregate->format;
        if (p.format.isEmpty() && a.field && a.aggregate->kind != AggregateKind::Count)
            p.format = a.field->displayFormat();
        break;
    }
    case TextContent::Kind::DateTime: {
        const QString value = c.dateTime.toString(c.format);
        p.constant = p.patterned ? substitute(c.pattern, {value}) : value;
        break;
    }
    case TextContent::Kind::Computed:
        // Caught before the walk; calling an empty function would throw only when the band comes
        // up.
        if (!c.callback)
            throw LogicError(QStringLiteral("Raporun hesaplanan bir metninin işlevi yok"));
        break;
    }
    return p;
}

QVariant Layout::variable(const QString &name) const
{
    const auto it = m_report.variables.constFind(name);
    if (it == m_report.variables.cend())
        throw LogicError(QStringLiteral("Raporda %1 değişkeni yok").arg(name));
    return *it;
}

QVariant Layout::aggregate(const QString &name) const
{
    return aggregateValue(aggregateIndex(name));
}

PageModel Layout::run()
{
    CursorKeeper keeper(m_dataset);
    // The cursor stands on the first row before the first page starts, because the title and the
    // page header may read fields.
    if (m_dataset)
        m_dataset->first();
    startPage();
    if (m_dataset)
        walkRows();
    // Set before the summary is placed, since its print condition and that of the last footer may
    // ask for it.
    m_atEnd = true;
    place(m_summary);
    placeLists();
    finishPage();
    // Waits for the last page to be finished: only then are the page count and the list of
    // page-number texts complete.
    resolvePageNumbers();
    // Moved out of the member, which leaves this object without pages.
    return std::move(m_model);
}

void Layout::readKeys(std::vector<QVariant> &keys) const
{
    keys.resize(m_keyFields.size());
    for (std::size_t level = 0; level < m_keyFields.size(); ++level) {
        const Field *field = m_keyFields[level];
        // Both ways read the row under the cursor, so the cursor must stand on the row whose keys
        // are wanted.
        keys[level] = field ? field->value() : m_report.groups[level].key.value(*m_dataset);
    }
}

void Layout::walkRows()
{
    Dataset &ds = *m_dataset;
    const int levels = int(m_keyFields.size());
    bool firstRow = true;
    while (!ds.eof()) {
        readKeys(m_nextKeys);
        // The outermost level whose key changed; levels means none did. Lowering it inside the
        // loop also ends the loop. Keys going from A, 1, x to A, 2, x give 1, so the inner level
        // closes and opens too although its own key is equal. The first row takes 0, and the still
        // empty m_keys is not read.
        int changed = firstRow ? 0 : levels;
        for (int level = 0; level < changed; ++level) {
            if (m_nextKeys[std::size_t(level)] != m_keys[std::size_t(level)])
                changed = level;
        }
        if (!firstRow && changed < levels) {
            // The footers see the group's last row.
            ds.prior();
            // The new row is not in the totals yet, as placeDetail adds it later, so the footers
            // print the closed group's rows alone.
            closeGroups(changed);
            // Back to the new group's first row before its headers are laid out.
            ds.next();
        }
        // The keys just read become the current ones; the old vector is overwritten by the next
        // readKeys.
        std::swap(m_keys, m_nextKeys);
        if (changed < levels)
            openGroups(changed, firstRow);
        placeDetail();
        firstRow = false;
        ds.next();
    }
    // No row follows to trigger the last footers, so they are closed here. A dataset without rows
    // has opened no group and prints neither headers nor footers.
    if (!firstRow)
        closeGroups(0);
}

void Layout::openGroups(int from, bool firstRow)
{
    const int levels = int(m_groupHeaders.size());
    m_detailRow = 0;
    // Groups outside the changed level keep their totals running: a change at level 1 clears
    // levels 1 and deeper and leaves level 0 alone.
    resetAggregates(AggregateScope::Group, from);
    bool newPage = false;
    // Counts declared heights, before any stretching; a header that grows beyond its share is
    // still checked by place. Print conditions are asked here and again when placing, so they
    // should not depend on how often they are called.
    double need = m_detail.isEmpty() ? 0.0 : m_detail.band->height;
    for (int level = from; level < levels; ++level) {
        newPage = newPage || (!firstRow && m_report.groups[std::size_t(level)].startOnNewPage);
        if (prints(m_groupHeaders[std::size_t(level)]))
            need += m_groupHeaders[std::size_t(level)].band->height;
    }
    // A header keeps with its group's first row.
    if (!m_fresh && (newPage || m_y + need > m_limit + Slack))
        breakPage();
    for (int level = from; level < levels; ++level)
        place(m_groupHeaders[std::size_t(level)]);
}

void Layout::closeGroups(int from)
{
    // Innermost first, so footers nest the way the headers did: with three levels and from at 1,
    // level 2 prints before level 1.
    for (int level = int(m_groupFooters.size()) - 1; level >= from; --level)
        place(m_groupFooters[std::size_t(level)]);
}

void Layout::placeDetail()
{
    m_savedTotals = m_totals;
    // Added before the band is laid out, so a running total on the row includes the row itself. A
    // row whose band does not print still counts.
    accumulateRow();
    if (!prints(m_detail))
        return;
    layBand(m_detail, m_y);
    if (!fits()) {
        // The row counts on the page it lands on: the carried-forward total
        // at the foot of this page leaves it out.
        m_totals = m_savedTotals;
        // With 10 and 20 on the page and a row of 5 that does not fit, the footer here shows 30.
        // The new page then clears page totals, and adding the row again makes them 5, while a
        // report total goes on to 35.
        breakPage();
        for (std::size_t level = 0; level < m_groupHeaders.size(); ++level)
            if (m_report.groups[level].reprintHeader)
                placeAtHead(m_groupHeaders[level]);
        accumulateRow();
        // The first try is dropped: position, page number and page totals have all changed since.
        layBand(m_detail, m_y);
    }
    // Shades the first, third, fifth printed row of a group across the printable width, at the
    // height the band reached after stretching.
    if (const QColor &shade = m_detail.band->alternateShade; shade.isValid() && m_detailRow % 2 == 0)
        m_model.pages.back().fills.push_back(
            PlacedFill{QRectF(m_left, m_bandOrigin.y(), m_right - m_left, m_bandHeight), shade});
    ++m_detailRow;
    appendBand();
    m_y += m_bandHeight;
    m_fresh = false;
}

void Layout::placeLists()
{
    for (const PreparedList &list : m_lists) {
        // Each list gets its own keeper, released at the end of its turn, also when the list is
        // skipped.
        CursorKeeper keeper(list.rows);
        if (!list.rows->isActive() || list.rows->isEmpty())
            continue;
        // Set before the header's print condition is asked, so callbacks see the list's dataset
        // and not the report's.
        m_rows = list.rows;
        list.rows->first();
        // The header keeps with the first row.
        double need = prints(list.header) ? list.header.band->height : 0.0;
        if (!list.detail.isEmpty())
            need += list.detail.band->height;
        if (!m_fresh && m_y + need > m_limit + Slack)
            breakPage();
        place(list.header);
        // List rows add nothing to the aggregates; only the detail rows of the report's own
        // dataset do.
        for (; !list.rows->eof(); list.rows->next())
            place(list.detail);
    }
    // The last page's footer comes after the lists and must see the report's rows again.
    m_rows = m_dataset;
}

bool Layout::prints(const PreparedBand &band) const
{
    return !band.isEmpty() && (!band.band->printWhen || band.band->printWhen(*this));
}

void Layout::place(const PreparedBand &band)
{
    if (!prints(band))
        return;
    layBand(band, m_y);
    // One break is enough: the new page is fresh, so the band stays there even if it is taller
    // than the page. It is laid out again because its position and its texts may differ on the new
    // page.
    if (!fits()) {
        breakPage();
        layBand(band, m_y);
    }
    appendBand();
    m_y += m_bandHeight;
    m_fresh = false;
}

// Places a band without testing whether it fits and without ending the page's fresh state. It is
// used while a page is being started, where a break would start yet another page, and it lets the
// first body band after it stay however tall.
void Layout::placeAtHead(const PreparedBand &band)
{
    if (!prints(band))
        return;
    layBand(band, m_y);
    appendBand();
    m_y += m_bandHeight;
}

void Layout::startPage()
{
    m_model.pages.emplace_back();
    m_y = m_top;
    // Cleared after the previous page's footer has printed and before this page's header, which
    // therefore sees page totals without rows.
    resetAggregates(AggregateScope::Page);
    if (m_model.pageCount() == 1)
        placeAtHead(m_title);
    placeAtHead(m_pageHeader);
    m_fresh = true;
}

void Layout::finishPage()
{
    if (!prints(m_pageFooter))
        return;
    const double height = m_pageFooter.band->height;
    // The height is known only after laying out. A footer declared 40 high that stretches to 60
    // above a bottom of 1000 is first laid at 960, then again at 940, so that it ends on the
    // margin.
    layBand(m_pageFooter, m_bottom - height);
    if (m_bandHeight > height + Slack)
        layBand(m_pageFooter, m_bottom - m_bandHeight);
    appendBand();
}

void Layout::breakPage()
{
    // The footer must be laid out first, while the old page is still the last one and its page
    // totals are intact.
    finishPage();
    startPage();
}

void Layout::layBand(const PreparedBand &band, double top)
{
    // Clearing here lets a band be laid out repeatedly; each call replaces the try before it. Text
    // callbacks may therefore run more than once for the same band.
    m_bandTexts.clear();
    m_bandLines.clear();
    m_bandPictures.clear();
    m_bandPageNumbers.clear();
    m_bandOrigin = QPointF(m_left, top);
    // Only stretching texts can raise this. In a band 20 high, a text that grows to end 33 below
    // the band's top makes it 33; lines and pictures leave it as it is.
    double height = band.band->height;
    for (const PreparedText &text : band.texts) {
        // Recorded before the push, when the size is the index the text will have.
        if (text.item->content.kind == TextContent::Kind::PageNumber)
            m_bandPageNumbers.emplace_back(m_bandTexts.size(), &text);
        m_bandTexts.push_back(layText(text, m_bandOrigin, resolve(text)));
        if (text.item->stretch)
            height = std::max(height, m_bandTexts.back().rect.bottom() - top);
    }
    for (const LineItem &line : band.band->lines)
        m_bandLines.push_back(PlacedLine{line.line.translated(m_bandOrigin), line.width, line.color});
    for (const PictureItem &picture : band.band->pictures) {
        if (!picture.field.isEmpty()) {
            // A copy takes the row's image, so the report's own item stays untouched.
            PictureItem row = picture;
            row.image = rowPicture(band.rows, picture.field);
            if (!row.image.isNull())
                m_bandPictures.push_back(placePicture(row, m_bandOrigin));
        } else if (!picture.image.isNull()) {
            m_bandPictures.push_back(placePicture(picture, m_bandOrigin));
        }
    }
    m_bandHeight = height;
}

void Layout::appendBand()
{
    Page &page = m_model.pages.back();
    // Runs before the texts are inserted, because the page's present text count is the offset:
    // with 7 texts on the page, the band's text at index 1 ends up at 8.
    for (const auto &[index, text] : m_bandPageNumbers)
        m_pageNumbers.push_back(PageNumberText{m_model.pageCount() - 1, page.texts.size() + index, text, m_bandOrigin});
    page.texts.insert(page.texts.end(), std::make_move_iterator(m_bandTexts.begin()),
                      std::make_move_iterator(m_bandTexts.end()));
    page.lines.insert(page.lines.end(), m_bandLines.begin(), m_bandLines.end());
    page.pictures.insert(page.pictures.end(), m_bandPictures.begin(), m_bandPictures.end());
}

void Layout::resolvePageNumbers()
{
    const QString count = QString::number(m_model.pageCount());
    for (const PageNumberText &n : m_pageNumbers) {
        // On the first of three pages "%1/%2" gives "1/3".
        const QString text = substitute(n.prepared->item->content.pattern, {QString::number(n.page + 1), count});
        // Laid out afresh instead of just swapping the string, because the width, and with it
        // alignment and clipping, depends on the final digits. The saved origin keeps it in its
        // band's place.
        m_model.pages[std::size_t(n.page)].texts[n.text] = layText(*n.prepared, n.origin, text);
    }
}

QString Layout::resolve(const PreparedText &text) const
{
    const TextContent &c = text.item->content;
    QString value;
    switch (c.kind) {
    // Literal and computed texts are returned as they are, without going through the pattern.
    case TextContent::Kind::Literal:
        return c.text;
    case TextContent::Kind::Variable:
    case TextContent::Kind::DateTime:
        return text.constant;
    case TextContent::Kind::PageNumber: {
        // Laid out again at the end, with the page count.
        const QString page = QString::number(pageNumber());
        return substitute(c.pattern, {page, page});
    }
    case TextContent::Kind::Computed:
        return c.callback(*this);
    case TextContent::Kind::Field:
        value = fieldText(*text.field, text.format);
        break;
    case TextContent::Kind::Aggregate:
        value = aggregateText(text.aggregate, text.format);
        break;
    }
    // A pattern prints its own words around an empty value too: "Total: %1" over a null field
    // gives "Total: ".
    return text.patterned ? substitute(c.pattern, {value}) : value;
}

QImage Layout::rowPicture(const Dataset *rows, const QString &field)
{
    // A missing field is no error here, unlike in a text; the picture is simply not printed.
    const Field *source = rows ? rows->findField(field) : nullptr;
    if (!source || rows->isEmpty())
        return {};
    const QString path = source->asString().trimmed();
    if (path.isEmpty())
        return {};
    // An unreadable file is remembered as a null image, so it is not tried again for later rows.
    auto it = m_pictureFiles.constFind(path);
    if (it == m_pictureFiles.constEnd())
        it = m_pictureFiles.insert(path, QImage(path));
    return *it;
}

PlacedText Layout::layText(const PreparedText &text, QPointF origin, const QString &value)
{
    const TextItem &item = *text.item;
    const QMarginsF &pad = item.padding;
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = item.alignment & Qt::AlignVertical_Mask;

    PlacedText placed;
    placed.rect = item.rect.translated(origin);
    placed.font = text.font;
    placed.color = item.color;
    placed.background = item.background;
    placed.alignment = horizontal;
    placed.frame = item.frame;
    placed.printable = item.printable;

    std::vector<QString> lines;
    std::vector<double> widths;
    const auto measure = [&] {
        widths.clear();
        for (const QString &line : lines)
            widths.push_back(m_measure.width(text.font, line));
    };
    // The natural lines, broken only where the text itself breaks; wrapped lines have to wait
    // until the final box width is known.
    if (item.autoWidth || !item.wordWrap) {
        lines = m_measure.lines(text.font, value, 0);
        measure();
    }
    if (item.autoWidth) {
        // Relies on at least one line coming back, also for an empty text.
        const double width = *std::max_element(widths.begin(), widths.end()) + pad.left() + pad.right();
        // A box from 50 to 150 that needs a width of 60 starts at 90 when right aligned and at 70
        // when centred. The left edge is moved first, since setting the width then moves the right
        // one.
        if (horizontal & Qt::AlignRight)
            placed.rect.setLeft(placed.rect.right() - width);
        else if (horizontal & Qt::AlignHCenter)
            placed.rect.setLeft(placed.rect.center().x() - width / 2);
        placed.rect.setWidth(width);
    }
    // The cut comes before the content width is taken, so wrapping and alignment work within the
    // margin. A box that begins beyond the margin gets width 0, not a negative one.
    if (placed.rect.right() > m_right)
        placed.rect.setRight(std::max(placed.rect.left(), m_right));

    const double contentLeft = placed.rect.left() + pad.left();
    const double contentWidth = std::max(0.0, placed.rect.width() - pad.left() - pad.right());
    if (item.wordWrap && !item.autoWidth) {
        // A box with no room left still breaks, a character a line.
        lines = m_measure.lines(text.font, value, std::max(contentWidth, Slack));
        measure();
    }

    // Lines stand a line spacing apart; the last needs only its own height.
    const double lineSpacing = text.metrics.lineSpacing;
    const double lineHeight = text.metrics.height;
    // Needs a count of at least 1. With a height of 14 and a spacing of 16, three lines take 46.
    const auto heightOf = [&](std::size_t count) { return double(count - 1) * lineSpacing + lineHeight; };
    double boxHeight = placed.rect.height() - pad.top() - pad.bottom();
    double contentHeight = heightOf(lines.size());
    if (item.stretch && contentHeight > boxHeight + Slack) {
        placed.rect.setHeight(contentHeight + pad.top() + pad.bottom());
        boxHeight = contentHeight;
    } else if (!item.stretch && contentHeight > boxHeight + Slack) {
        // The number of lines that fit below the first. A height of 40 with lines of 14 spaced 16
        // apart gives 26 / 16, rounded down to 1, so two lines stay. The first line is kept even
        // when the box is too low for it.
        const double room = std::floor((boxHeight - lineHeight + Slack) / lineSpacing);
        const std::size_t fit = room > 0 ? std::size_t(room) + 1 : 1;
        if (lines.size() > fit) {
            lines.resize(fit);
            // Widths must stay as long as lines; the placing loop below reads both by one index.
            widths.resize(fit);
            contentHeight = heightOf(fit);
        }
    }
    // Still true after dropping lines when the single line left is taller than the box.
    placed.clip = contentHeight > boxHeight + Slack;

    double top = placed.rect.top() + pad.top();
    if (vertical & Qt::AlignBottom)
        top += boxHeight - contentHeight;
    else if (vertical & Qt::AlignVCenter)
        top += (boxHeight - contentHeight) / 2;

    placed.lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double width = widths[i];
        double x = contentLeft;
        if (horizontal & Qt::AlignRight)
            x += contentWidth - width;
        else if (horizontal & Qt::AlignHCenter)
            x += (contentWidth - width) / 2;
        placed.clip = placed.clip || width > contentWidth + Slack;
        // The point is the left end of the baseline, hence the ascent added to the line's top.
        placed.lines.push_back(
            TextLine{std::move(lines[i]), QPointF(x, top + text.metrics.ascent + double(i) * lineSpacing), width});
    }
    return placed;
}

void Layout::accumulateRow()
{
    for (std::size_t i = 0; i < m_aggregates.size(); ++i) {
        const PreparedAggregate &a = m_aggregates[i];
        Accumulator &total = m_totals[i];
        const bool counting = a.aggregate->kind == AggregateKind::Count;
        if (a.field) {
            // Nulls do not enter the count either, so 10, null and 20 average to 15.
            if (a.field->isNull())
                continue;
            // A count does not convert the value, so it also works on a field that holds no
            // number.
            if (counting)
                ++total.count;
            else
                total.add(a.field->asFloat());
        } else if (a.aggregate->value) {
            const QVariant value = a.aggregate->value(*m_dataset);
            if (!value.isValid() || value.isNull())
                continue;
            if (counting) {
                ++total.count;
                continue;
            }
            bool ok = false;
            const double number = value.toDouble(&ok);
            // Stops the layout instead of letting the value enter the sum as 0.
            if (!ok)
                throw LogicError(QStringLiteral("%1 toplamına sayı olmayan bir değer geldi").arg(a.aggregate->name));
            total.add(number);
        } else {
            ++total.count;
        }
    }
}

void Layout::resetAggregates(AggregateScope scope, int fromGroup)
{
    for (std::size_t i = 0; i < m_aggregates.size(); ++i) {
        const Aggregate &a = *m_aggregates[i].aggregate;
        // The level matters for group totals only. The walk resets just the Group and Page scopes;
        // an aggregate of another scope runs through the whole report.
        if (a.scope == scope && (scope != AggregateScope::Group || a.group >= fromGroup))
            m_totals[i] = Accumulator();
    }
}

QVariant Layout::aggregateValue(int index) const
{
    const Accumulator &total = m_totals[std::size_t(index)];
    // Without values a count and a sum are 0, while minimum, maximum and average are null and
    // print as empty text.
    switch (m_aggregates[std::size_t(index)].aggregate->kind) {
    case AggregateKind::Count:
        return QVariant(qlonglong(total.count));
    case AggregateKind::Sum:
        return QVariant(total.total());
    case AggregateKind::Min:
        return total.count ? QVariant(total.min) : QVariant();
    case AggregateKind::Max:
        return total.count ? QVariant(total.max) : QVariant();
    case AggregateKind::Avg:
        return total.count ? QVariant(total.total() / double(total.count)) : QVariant();
    }
    return QVariant();
}

QString Layout::aggregateText(int index, const QString &format) const
{
    const QVariant value = aggregateValue(index);
    if (!value.isValid())
        return QString();
    // Only a count arrives as a whole number; the other kinds are doubles and take the
    // floating-point path below.
    if (value.typeId() == QMetaType::LongLong)
        return format.isEmpty() ? QString::number(value.toLongLong())
                                : DisplayFormatter::formatNumber(qint64(value.toLongLong()), format);
    return format.isEmpty() ? fieldvalue::text(value, FieldType::Float)
                            : DisplayFormatter::formatNumber(value.toDouble(), format);
}

} // namespace

PageModel layoutReport(const Report &report)
{
    // The layout lives for this one expression, so the pointers it keeps into the report need the
    // report no longer than this call.
    return Layout(report).run();
}

} // namespace vexa::platform::report
