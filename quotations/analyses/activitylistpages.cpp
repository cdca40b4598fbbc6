/*
 * Lays out the printed activity list in three steps: the currency totals are taken from the
 * quotations, the quotations and their activities are flattened into a memory dataset, and a
 * report grouped by FISNO is laid out over it. Each flattened row repeats its quotation's fields,
 * so the group header can print them from the row while the detail band prints the activity. The
 * report refers to the flattened rows by pointer, so they have to live until the layout is done.
 */
#include "quotations/analyses/activitylistpages.h"

#include "quotations/analyses/activitylist.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using namespace platform::report;

namespace {

// The height of one text line. Vertical offsets in the bands are built from it, so changing it
// moves the lines below as well.
constexpr double Row = 13;

TextItem &text(Band &band, double left, double top, double width, TextContent content, bool bold = false,
               bool right = false)
{
    TextItem &t = band.addText(QRectF(left, top, width, Row), std::move(content));
    t.font.setPointSizeF(7.5);
    t.font.setBold(bold);
    t.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    return t;
}

// A row per activity of each quotation (one of empty activity fields for a
// quotation without any), the quotation's own fields on each.
const char *const QuotationFields[] = {"FISNO",      "EVRAKNO", "XFIRMA", "HAZIRLAYAN", "GORUSULEN",
                                       "TEKLIFKONU", "DOVKOD"};
// These are stored with the prefix A_, because GORUSULEN exists both in the quotation and in the
// activity and one row holds both.
const char *const ActivityFields[] = {"ADSOYAD", "GORUSULEN", "HANGI_YOLLA", "AKTIVITE", "PAZDURUM", "ACIKLAMA"};

// Walks the quotations from the first and runs one activity query for each. A quotation with three
// activities gives three rows, one without any gives a single row. The walk moves the cursor of
// the dataset passed in.
void fillRows(core::Session &session, platform::Dataset &quotations, platform::MemoryDataset &rows)
{
    for (const char *name : QuotationFields)
        rows.addField(QLatin1String(name), platform::FieldType::Text, 255);
    rows.addField(u"TARIH"_s, platform::FieldType::DateTime);
    rows.addField(u"GENTOPC"_s, platform::FieldType::Float);
    for (const char *name : ActivityFields)
        rows.addField(u"A_"_s + QLatin1String(name), platform::FieldType::Text, 255);
    rows.addField(u"A_TARIH"_s, platform::FieldType::DateTime);
    rows.open();
    const platform::HeldControls held(quotations);
    for (quotations.first(); !quotations.eof(); quotations.next()) {
        // Appends a row and leaves it unposted, so that the caller can still add the activity's
        // fields before it posts.
        const auto copyQuotation = [&] {
            rows.append();
            // A text field the quotations lack is skipped and stays empty in the row.
            for (const char *name : QuotationFields)
                if (const platform::Field *f = quotations.findField(QLatin1String(name)))
                    rows.fieldByName(QLatin1String(name)).setValue(f->asString());
            rows.fieldByName(u"TARIH"_s).setValue(quotations.fieldByName(u"TARIH"_s).value());
            rows.fieldByName(u"GENTOPC"_s).setValue(quotations.fieldByName(u"GENTOPC"_s).value());
        };
        const framework::SqlStatement statement = quotationActivitiesStatement(quotations.fieldByName(u"FISNO"_s).asFloat());
        platform::Query q(session.DBConn, statement.sql);
        q.exec(statement.params);
        bool any = false;
        while (q.next()) {
            any = true;
            copyQuotation();
            for (const char *name : ActivityFields)
                rows.fieldByName(u"A_"_s + QLatin1String(name)).setValue(q.value(QLatin1String(name)).toString());
            rows.fieldByName(u"A_TARIH"_s).setValue(platform::Query::toDateTime(q.value(u"TARIH"_s)));
            rows.post();
        }
        // The report prints what the rows hold, so a quotation without activities needs this row
        // to appear at all.
        if (!any) {
            copyQuotation();
            rows.post();
        }
    }
    rows.first();
}

} // namespace

PageModel activityListPages(core::Session &session, platform::Dataset &quotations, const QString &title,
                            const QDateTime &printedAt)
{
    const core::Formats &f = session.slot<core::Formats>();
    const std::array<QString, 4> codes{f.DovKod1, f.DovKod2, f.DovKod3, f.DovKod4};
    // The sums come from the quotations and not from the flattened rows, where a quotation of 100
    // with three activities would count as 300.
    const CurrencyTotals totals = currencyTotals(quotations, codes);
    platform::MemoryDataset rows;
    fillRows(session, quotations, rows);

    Report r;
    r.name = title;
    r.dataset = &rows;
    r.setVariable(u"baslikk"_s, title);
    // The order matters: entry i receives the sum of codes[i], and the summary pairs the two by
    // the same index again.
    const char *const totalNames[] = {"nbakl", "nbakd", "nbake", "nbakm"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        r.setVariable(u"dovkod%1"_s.arg(i + 1), codes[i]);
        r.setVariable(QLatin1String(totalNames[i]), totals.sums[i]);
    }
    // Counts quotations, not printed rows, for the same reason as the totals.
    r.setVariable(u"nkayit"_s, quotations.recordCount());

    const double width = r.page.printableWidth();
    TextItem &heading = r.pageHeader.addText(QRectF(0, 0, width, 22), TextContent::variable(u"baslikk"_s));
    heading.font.setPointSizeF(12);
    heading.font.setBold(true);
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    text(r.pageHeader, width - 150, 0, 150, TextContent::date(printedAt), false, true);
    text(r.pageHeader, width - 150, Row, 150, TextContent::pageNumber(u"Sayfa No : %1"_s), false, true);
    r.pageHeader.height = 34;

    // fillRows writes a quotation's rows one after the other, so they share one group and its
    // header is not repeated for each activity.
    Group &g = r.addGroup(GroupKey::byField(u"FISNO"_s));
    const struct
    {
        const char *caption;
        TextContent content;
    } header[] = {
        {"Firma Ünvanı", TextContent::field(u"XFIRMA"_s)},
        {"Müşteri Temsilcisi", TextContent::field(u"HAZIRLAYAN"_s)},
        {"Müşteri Yetkilisi", TextContent::field(u"GORUSULEN"_s)},
        {"Teklif Tarihi", TextContent::field(u"TARIH"_s, u"dd.MM.yyyy"_s)},
        {"Teklif Konusu", TextContent::field(u"TEKLIFKONU"_s)},
    };
    // The running position within the group header. Five lines of 13 take it from 4 to 69, where
    // the amount line goes. Another 13 and a gap of 2 give 84 for the column captions.
    double top = 4;
    for (const auto &h : header) {
        text(g.header, 0, top, 110, TextContent::literal(QString::fromUtf8(h.caption)), true);
        text(g.header, 110, top, 400, h.content);
        top += Row;
    }
    text(g.header, 0, top, 110, TextContent::literal(u"Teklif Tutarı"_s), true);
    text(g.header, 110, top, 90, TextContent::field(u"GENTOPC"_s, u",0.00"_s), false, true);
    text(g.header, 205, top, 40, TextContent::field(u"DOVKOD"_s));
    text(g.header, 250, top, 200, TextContent::field(u"EVRAKNO"_s).withPattern(u"Evrak No : %1"_s));
    top += Row + 2;
    // Captions and values share these positions. The last column takes what is left of the
    // printable width, so the page has to be wider than 462.
    const struct
    {
        const char *caption;
        const char *field;
        double left, width;
    } activity[] = {{"Tarih", "A_TARIH", 10, 60},         {"Görüşen", "A_ADSOYAD", 72, 90},
                    {"Görüşülen", "A_GORUSULEN", 164, 90}, {"İrtibat", "A_HANGI_YOLLA", 256, 70},
                    {"Aktivite", "A_AKTIVITE", 328, 70},   {"Paz. Durumu", "A_PAZDURUM", 400, 60},
                    {"Açıklama", "A_ACIKLAMA", 462, width - 462}};
    // Each entry places two items: the caption at the foot of the group header and the value in
    // the detail band, with the same left edge and width so that they line up.
    for (const auto &a : activity) {
        text(g.header, a.left, top, a.width, TextContent::literal(QString::fromUtf8(a.caption)), true);
        // Only the date needs a pattern; the other activity fields were stored as text.
        text(r.detail, a.left, 0, a.width,
             QLatin1String(a.field) == u"A_TARIH"_s ? TextContent::field(u"A_TARIH"_s, u"dd.MM.yyyy"_s)
                                                     : TextContent::field(QLatin1String(a.field)));
    }
    // The rule lies just under the captions: with top at 84 it is drawn at 98, and the header ends
    // at 100.
    g.header.addLine(QLineF(0, top + Row + 1, width, top + Row + 1));
    g.header.height = top + Row + 3;
    r.detail.height = Row;

    text(r.summary, 0, 6, 250, TextContent::variable(u"nkayit"_s, u",0"_s).withPattern(u"Listelenen Kayıt : %1"_s), true);
    text(r.summary, 0, 6 + Row, 150, TextContent::literal(u"Toplam Teklif Tutarı"_s), true);
    // The first two lines hold the count and the caption, hence i + 2. The totals start at 32, 45,
    // 58 and 71, and the last one ends at 84, which is the band's height of 6 + 13 * 6.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const double at = 6 + Row * double(i + 2);
        text(r.summary, 0, at, 110, TextContent::variable(QLatin1String(totalNames[i]), u",0.00"_s), false, true);
        text(r.summary, 115, at, 40, TextContent::variable(u"dovkod%1"_s.arg(i + 1)));
    }
    r.summary.height = 6 + Row * 6;
    return layoutReport(r);
}

} // namespace vexa::quotations
