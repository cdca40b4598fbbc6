/*
 * Turns finished cost centre rows into printable pages. The rows are copied into an in-memory
 * dataset, a report is described over it, and layoutReport makes the page model that is returned.
 * One column table supplies the captions, the cells and the totals, so the three stay in line. The
 * level flags of a row decide which band shows it, and the sums at the end come from
 * costCentreStatusTotal, not from the report engine.
 */
#include "ledger/reports/costcentrestatusreport.h"

#include "ledger/reports/costcentrestatus.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using namespace platform::report;

PageModel costCentreStatusPages(const QList<CostCentreStatusRow> &rows, bool detail, const QDateTime &printed)
{
    platform::MemoryDataset data;
    using platform::FieldType;
    for (const QString &name : {u"MASMERKOD"_s, u"MASMERADI"_s, u"ALT"_s, u"ARA"_s, u"ANA"_s})
        data.addField(name, FieldType::Text, 20);
    for (const QString &name : {u"BORC"_s, u"ALACAK"_s, u"BBAK"_s, u"ABAK"_s})
        data.addField(name, FieldType::Float);
    data.open();
    for (const CostCentreStatusRow &row : rows) {
        data.append();
        data.fieldByName(u"MASMERKOD"_s).setValue(row.MASMERKOD);
        data.fieldByName(u"MASMERADI"_s).setValue(row.MASMERADI);
        data.fieldByName(u"ALT"_s).setValue(row.ALT);
        data.fieldByName(u"ARA"_s).setValue(row.ARA);
        data.fieldByName(u"ANA"_s).setValue(row.ANA);
        data.fieldByName(u"BORC"_s).setValue(row.BORC);
        data.fieldByName(u"ALACAK"_s).setValue(row.ALACAK);
        data.fieldByName(u"BBAK"_s).setValue(row.BBAK);
        data.fieldByName(u"ABAK"_s).setValue(row.ABAK);
        data.post();
    }
    // The appends leave the cursor on the last row, so it goes back to the first before the report
    // reads the data.
    data.first();
    // The amounts already hold whole subtrees, so a plain sum over the rows would count postings
    // twice: a main centre of 100 with a child of 60 inside it would give 160 instead of 100.
    const CostCentreStatusRow total = costCentreStatusTotal(rows);

    const QString format = u",0.00"_s;
    Report r;
    r.name = u"Masraf Merkezi Durum Raporu"_s;
    // The report holds only a pointer, so `data` must stay alive until layoutReport has run.
    r.dataset = &data;
    // Positions and widths leave a gap of 2 between columns (0 + 110, then 112) and end at 608 +
    // 110 = 718, the width of the title box. A text column carries a total of 0 that is not
    // printed.
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double x, width;
        double total;
    } columns[] = {{u"M.Merkezi Kodu", u"MASMERKOD", 0, 110, 0},     {u"Masraf Merkezi Adı", u"MASMERADI", 112, 170, 0},
                   {u"Borç", u"BORC", 284, 105, total.BORC},          {u"Alacak", u"ALACAK", 391, 105, total.ALACAK},
                   {u"Bakiye Borç", u"BBAK", 498, 108, total.BBAK},   {u"Bakiye Alacak", u"ABAK", 608, 110, total.ABAK}};
    Band &head = r.pageHeader;
    head.height = 64;
    TextItem &title = head.addText(QRectF(0, 0, 718, 24), TextContent::literal(u"Masraf Merkezi Durum Raporu"_s));
    title.font.setBold(true);
    title.font.setPointSizeF(12);
    title.alignment = Qt::AlignHCenter;
    head.addText(QRectF(0, 26, 200, 16), TextContent::date(printed, u"dd.MM.yyyy hh:mm"_s));
    head.addText(QRectF(518, 26, 200, 16), TextContent::pageNumber(u"Sayfa : %1"_s)).alignment = Qt::AlignRight;
    for (const auto &c : columns) {
        TextItem &caption = head.addText(QRectF(c.x, 46, c.width, 18), TextContent::literal(QString::fromUtf16(c.caption)));
        caption.font.setBold(true);
        caption.frame.lines = FrameLine::Bottom;
        // The position doubles as the test for an amount: the text columns start at 0 and 112, the
        // amounts at 284 and beyond. A text column moved past 200 would be right-aligned,
        // number-formatted and totalled.
        if (c.x > 200)
            caption.alignment = Qt::AlignRight;
    }

    // A row prints in one of three bands by its level: a main cost centre
    // in bold (its group's header), an intermediate one in italics (its
    // group's footer), any other as the detail. Every row is a group of its
    // own.
    enum class Level { Main, Intermediate, Other };
    // Without `detail` each row counts as Other, so the list prints in one plain style. ANA is
    // tested before ARA, so a row with both flags set is a main one.
    const auto levelOf = [detail](const ReportContext &context) {
        const platform::Dataset &row = *context.dataset();
        if (!detail)
            return Level::Other;
        if (!row.fieldByName(u"ANA"_s).asString().trimmed().isEmpty())
            return Level::Main;
        if (!row.fieldByName(u"ARA"_s).asString().trimmed().isEmpty())
            return Level::Intermediate;
        return Level::Other;
    };
    const auto fill = [&](Band &band, Level level) {
        band.height = 16;
        // The condition is kept in the band and called later, so it holds copies of `levelOf` and
        // `level`, not references.
        band.printWhen = [levelOf, level](const ReportContext &context) { return levelOf(context) == level; };
        for (const auto &c : columns) {
            const bool amount = c.x > 200;
            TextItem &cell = band.addText(QRectF(c.x, 0, c.width, 16),
                                          TextContent::field(QString::fromUtf16(c.field), amount ? format : QString()));
            cell.font.setBold(level == Level::Main);
            cell.font.setItalic(level == Level::Intermediate);
            if (amount)
                cell.alignment = Qt::AlignRight;
        }
    };
    // The record number differs from row to row, so each row opens and closes its own group.
    // Header, detail and footer are then offered once per row and just one passes its condition,
    // which keeps the rows in their given order.
    Group &row = r.addGroup(GroupKey::byValue([](const platform::Dataset &d) { return QVariant(d.recNo()); }));
    fill(row.header, Level::Main);
    fill(r.detail, Level::Other);
    fill(row.footer, Level::Intermediate);

    r.summary.height = 20;
    TextItem &label = r.summary.addText(QRectF(112, 2, 170, 16), TextContent::literal(u"Toplam :"_s));
    label.font.setBold(true);
    for (const auto &c : columns) {
        if (c.x < 200)
            continue;
        // Each amount gets a report variable named after its field, such as T_BORC for BORC, which
        // the summary cell below reads back.
        const QString name = u"T_"_s + QString::fromUtf16(c.field);
        r.setVariable(name, c.total);
        TextItem &sum = r.summary.addText(QRectF(c.x, 2, c.width, 16), TextContent::variable(name, format));
        sum.alignment = Qt::AlignRight;
        sum.font.setBold(true);
        sum.frame.lines = FrameLine::Top;
    }
    return layoutReport(r);
}

} // namespace vexa::ledger
