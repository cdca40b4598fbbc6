/*
 * A finished stock statement is flattened into one record per movement and laid out as report
 * pages. The column constants drive everything: they give the dataset its fields, the page its
 * positions and titles, and the footer the places of its sums. fillStatementRows() repeats each
 * stock's own data on every one of its records, so that the report can group by stock and print
 * the group header from the current record. statementPages() fills the dataset, describes the
 * bands against its field names and runs the layout before the dataset goes away.
 */
#include "stock/statement/statementpages.h"

#include "framework/grid/displayformats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "stock/statement/stockstatement.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace rpt = platform::report;
using platform::FieldType;

namespace {

// Height of each text made by text(); the band heights below are computed from it, so a change
// here moves them too.
constexpr double RowHeight = 14;

// Decides a column's alignment, its number or date format and the type of its dataset field.
enum class Shows { Text, Date, Quantity, Amount };

/// A column of the statement: its title (two lines when `title2` is set),
/// width and field.
struct Column
{
    const char *title;
    const char *title2;
    double width;
    const char *field;
    Shows shows;
};

// The columns of the three layouts; Açıklama takes what is left of the
// landscape page.
const Column Tarih{"Tarih", nullptr, 62, "TARIH", Shows::Date};
const Column Kodu{"C.H. Kodu", nullptr, 72, "KODU", Shows::Text};
const Column Evrak{"Evrak No", nullptr, 82, "EVRAKNO", Shows::Text};
const Column GirMiktar{"Gir. Miktar", nullptr, 66, "GMIKTAR", Shows::Quantity};
const Column CikMiktar{"Çık. Miktar", nullptr, 66, "CMIKTAR", Shows::Quantity};
const Column Bakiye{"Bakiye", nullptr, 70, "BAKIYE", Shows::Quantity};
const Column GirTutar{"Gir. Tutar", nullptr, 80, "GTUTAR", Shows::Amount};
const Column CikTutar{"Çık. Tutar", nullptr, 80, "CTUTAR", Shows::Amount};
const Column Birim{"Birim", "Maliyet", 72, "BIRIM", Shows::Amount};
const Column Maliyet{"Maliyet", nullptr, 80, "MALIYET", Shows::Amount};
const Column BakiyeTutar{"Bakiye Tutar", nullptr, 96, "BAKIYETUTAR", Shows::Amount};

// Chooses the columns in print order. Before Açıklama is added the widths come to 668 on the plain
// statement, 884 by FIFO and 956 by average, which alone has the 72 wide Birim. Firma gives up 120
// on the financial layouts.
std::vector<Column> columnsOf(const StatementOptions &o)
{
    if (!o.financial)
        return {Tarih, Kodu, {"Firma", nullptr, 250, "CFIRMA", Shows::Text}, Evrak, GirMiktar, CikMiktar, Bakiye};
    std::vector<Column> columns{Tarih,     Kodu,      {"Firma", nullptr, 130, "CFIRMA", Shows::Text},
                                Evrak,     GirMiktar, CikMiktar,
                                Bakiye,    GirTutar,  CikTutar};
    if (o.costing == StatementCosting::Average)
        columns.push_back(Birim);
    columns.push_back(Maliyet);
    columns.push_back(BakiyeTutar);
    return columns;
}

// Fields the dataset gets whatever the options are. Firma and Açıklama are missing here because
// they have no shared constant; fillStatementRows() adds their fields by name. A new column
// constant must be listed here too, or the report would name a field the dataset lacks.
const Column Fields[] = {Tarih,    Kodu,     Evrak,   GirMiktar, CikMiktar,  Bakiye,
                         GirTutar, CikTutar, Birim,   Maliyet,   BakiyeTutar};

/// Where each column stands on the page, Açıklama last over the rest.
struct Placed
{
    Column column;
    double left;
};

// Each column starts where the one before it ends: Tarih at 0, Kodu at 62, the next at 134.
// Açıklama gets the remaining width but at least 60, so with 668 taken of 780 it is 112 wide.
std::vector<Placed> place(const std::vector<Column> &columns, double width)
{
    std::vector<Placed> placed;
    double left = 0;
    for (const Column &c : columns) {
        placed.push_back({c, left});
        left += c.width;
    }
    placed.push_back({{"Açıklama", nullptr, std::max(width - left, 60.0), "ACIKLAMA", Shows::Text}, left});
    return placed;
}

bool isNumber(Shows shows)
{
    return shows == Shows::Quantity || shows == Shows::Amount;
}

// Adds one line of 8 point text, numbers to the right and the rest to the left. The item is
// returned so that the caller can go on to make it bold.
rpt::TextItem &text(rpt::Band &band, double left, double width, double top, rpt::TextContent content, Shows shows)
{
    rpt::TextItem &t = band.addText(QRectF(left, top, width, RowHeight), std::move(content));
    t.font.setPointSizeF(8);
    t.alignment = (isNumber(shows) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    return t;
}

// Null when the chosen layout has no such column; callers then leave out the text that would stand
// under it. The pointer is into `placed`, which must not change while it is used.
const Placed *find(const std::vector<Placed> &placed, const char *field)
{
    for (const Placed &p : placed)
        if (qstrcmp(p.column.field, field) == 0)
            return &p;
    return nullptr;
}

} // namespace

void fillStatementRows(const StockStatement &statement, platform::MemoryDataset &rows)
{
    const StatementOptions &o = statement.options();
    for (const char *name : {"STOKKOD", "CINSI", "DEPOKOD", "CFIRMA", "ACIKLAMA"})
        rows.addField(QLatin1String(name), FieldType::Text);
    for (const char *name : {"DEVIR", "DEVIRTUTAR"})
        rows.addField(QLatin1String(name), FieldType::Float);
    // The column's kind gives the field type: dates as DateTime, text as Text, quantities and
    // amounts as Float.
    for (const Column &c : Fields)
        rows.addField(QLatin1String(c.field), c.shows == Shows::Date ? FieldType::DateTime
                                                  : c.shows == Shows::Text ? FieldType::Text
                                                                           : FieldType::Float);
    rows.open();
    const auto set = [&rows](const char *field, const QVariant &value) { rows.fieldByName(QLatin1String(field)).setValue(value); };
    for (const StatementStock &stock : statement.stocks()) {
        // A stock's movements are one unbroken slice of rows(): firstRow 5 with rowCount 3 means
        // rows 5, 6 and 7.
        for (int i = stock.firstRow; i < stock.firstRow + stock.rowCount; ++i) {
            const StatementMovement &m = statement.rows()[std::size_t(i)];
            rows.append();
            set("STOKKOD", stock.STOKKOD);
            set("CINSI", stock.CINSI);
            set("DEVIR", stock.opening());
            set("DEVIRTUTAR", stock.BAKIYETUT);
            set("DEPOKOD", m.DEPOKOD);
            set("TARIH", m.TARIH);
            set("KODU", m.KODU);
            set("CFIRMA", m.CFIRMA);
            set("EVRAKNO", m.evrakNo());
            set(m.incoming ? "GMIKTAR" : "CMIKTAR", m.MIKTAR);
            set("BAKIYE", m.balance);
            // On the plain statement these fields exist but are never set, and its layout has no
            // columns for them.
            if (o.financial) {
                set(m.incoming ? "GTUTAR" : "CTUTAR", m.TUTARD);
                set("MALIYET", m.cost);
                if (o.costing == StatementCosting::Average)
                    set("BIRIM", m.unitCost);
                set("BAKIYETUTAR", m.balanceAmount);
            }
            set("ACIKLAMA", m.ACIKLAMA);
            rows.post();
        }
    }
    // Appending leaves the dataset on its last record; go back so that a reader starts at the top.
    rows.first();
}

rpt::PageModel statementPages(const StockStatement &statement, int quantityDecimals, int amountDecimals)
{
    const StatementOptions &o = statement.options();
    platform::MemoryDataset rows;
    fillStatementRows(statement, rows);

    rpt::Report r;
    r.name = statement.title();
    r.page.landscape = true;
    // The report only points at this local dataset, so layoutReport() has to run before this
    // function returns.
    r.dataset = &rows;
    const double width = r.page.printableWidth();
    const std::vector<Placed> placed = place(columnsOf(o), width);
    const QString quantity = framework::numberFormat(quantityDecimals);
    const QString amount = framework::numberFormat(amountDecimals);
    const auto formatOf = [&](Shows shows) {
        return shows == Shows::Quantity ? quantity : shows == Shows::Amount ? amount : shows == Shows::Date ? u"dd.MM.yyyy"_s : QString();
    };
    // An open end prints as nothing: a first date of 1 March 2024 without a last one gives
    // "01.03.2024 - ".
    const auto dayText = [](const QDate &day) { return day.isValid() ? day.toString(u"dd.MM.yyyy"_s) : QString(); };
    r.setVariable(u"BASLIK"_s, statement.title());
    r.setVariable(u"TARIH"_s, QString(dayText(o.from) + u" - "_s + dayText(o.to)));
    r.setVariable(u"RAF"_s, o.shelf);

    // The title, the dates and the page, then the columns' titles.
    rpt::Band &head = r.pageHeader;
    rpt::TextItem &title = head.addText(QRectF(0, 0, width, 22), rpt::TextContent::variable(u"BASLIK"_s));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    text(head, 0, 300, 24, rpt::TextContent::variable(u"TARIH"_s), Shows::Text);
    // Passed as an amount only for the right alignment, which ends the page number at the page's
    // right edge.
    text(head, width - 150, 150, 24, rpt::TextContent::pageNumber(u"Sayfa : %1"_s), Shows::Amount);
    const double titles = 42;
    for (const Placed &p : placed) {
        // A column without a second title is skipped on the second line, leaving its title on the
        // upper one.
        for (const auto &[line, top] : {std::pair{p.column.title, titles}, std::pair{p.column.title2, titles + RowHeight}})
            if (line)
                text(head, p.left, p.column.width, top, rpt::TextContent::literal(QString::fromUtf8(line)), p.column.shows)
                    .font.setBold(true);
    }
    // 42 + 2 × 14 + 3 = 73, room for two title lines whether or not a column uses both; the rule
    // is drawn at 72.
    head.height = titles + 2 * RowHeight + 3;
    head.addLine(QLineF(0, head.height - 1, width, head.height - 1));

    // A page per stock: where it is and what it began with.
    rpt::Group &stock = r.addGroup(rpt::GroupKey::byField(u"STOKKOD"_s));
    stock.startOnNewPage = true;
    rpt::Band &g = stock.header;
    const auto bold = [](rpt::TextItem &t) { t.font.setBold(true); };
    bold(text(g, 0, 200, 3, rpt::TextContent::field(u"DEPOKOD"_s).withPattern(u"Depo Kod : %1"_s), Shows::Text));
    bold(text(g, 200, 200, 3, rpt::TextContent::variable(u"RAF"_s).withPattern(u"Raf Kodu : %1"_s), Shows::Text));
    // Two fields share one text, so it is computed from the current record. Both values go into a
    // single arg() call, which keeps a "%2" inside a stock code from being taken for the second
    // place.
    bold(text(g, 400, width - 400, 3, rpt::TextContent::computed([](const rpt::ReportContext &c) {
             const platform::Dataset &row = *c.dataset();
             return u"Stok Kodu / Stok Adı : %1 / %2"_s.arg(row.fieldByName(u"STOKKOD"_s).asString(),
                                                            row.fieldByName(u"CINSI"_s).asString());
         }), Shows::Text));
    // The opening row stands at 3 + 14 + 2 = 19 and the band is 35 high.
    const double devir = 3 + RowHeight + 2;
    if (const Placed *e = find(placed, "EVRAKNO"))
        bold(text(g, e->left, e->column.width, devir, rpt::TextContent::literal(u"Devir"_s), Shows::Text));
    // The opening stands in the balance column, so the first movement's balance reads on from the
    // figure above it. The opening amount follows only where the layout has Bakiye Tutar.
    if (const Placed *b = find(placed, "BAKIYE"))
        text(g, b->left, b->column.width, devir, rpt::TextContent::field(u"DEVIR"_s, quantity), Shows::Quantity);
    if (const Placed *b = find(placed, "BAKIYETUTAR"))
        text(g, b->left, b->column.width, devir, rpt::TextContent::field(u"DEVIRTUTAR"_s, amount), Shows::Amount);
    g.height = devir + RowHeight + 2;

    r.detail.height = RowHeight;
    r.detail.alternateShade = rpt::LightRowShade;
    // Reuses the positions and widths of the titles, which keeps the values under them.
    for (const Placed &p : placed)
        text(r.detail, p.left, p.column.width, 0, rpt::TextContent::field(QLatin1String(p.column.field), formatOf(p.column.shows)),
             p.column.shows);

    // The stock's count and sums.
    rpt::Band &foot = stock.footer;
    foot.addLine(QLineF(0, 1, width, 1));
    // Counts records, so no field is named. Group 0 is the STOKKOD group, the only one added,
    // which makes the count and the sums below start again with each stock.
    r.addAggregate(u"KAYIT"_s, rpt::AggregateKind::Count, QString(), rpt::AggregateScope::Group, 0);
    bold(text(foot, 0, 250, 3, rpt::TextContent::aggregate(u"KAYIT"_s, u"0"_s).withPattern(u"Listelenen Kayıt : %1"_s),
              Shows::Text));
    // Each sum takes its field's name and stands under its own column. The plain layout has no
    // amount columns, so only the two quantities are summed there.
    for (const char *field : {"GMIKTAR", "CMIKTAR", "GTUTAR", "CTUTAR"}) {
        const Placed *p = find(placed, field);
        if (!p)
            continue;
        const QString name = QLatin1String(field);
        r.addAggregate(name, rpt::AggregateKind::Sum, name, rpt::AggregateScope::Group, 0);
        bold(text(foot, p->left, p->column.width, 3, rpt::TextContent::aggregate(name, formatOf(p->column.shows)),
                  p->column.shows));
    }
    foot.height = 3 + RowHeight + 2;
    return rpt::layoutReport(r);
}

} // namespace vexa::stock
