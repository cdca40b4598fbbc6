/*
 * Lays the activity report out as pages by walking one small in-memory table. Each walked row
 * holds only a part number K and an index R; the bands use K to decide whether they print and R to
 * fetch their text from the ActivityReport. The rows run account, note lines, activities, and
 * nested groups supply the bands around the one detail band. The band callbacks hold the report by
 * reference, so it must outlive the layout.
 */
#include "accounts/cardactions/activityreportpages.h"

#include "accounts/cardactions/activityreport.h"
#include "accounts/reportcolumns.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QDateTime>

namespace vexa::accounts {

namespace rpt = platform::report;

namespace {

// The columns fill the 718 units of an A4 page inside 10 mm margins.
const ReportColumn Tarih{0, 58, "Tarih"};
// A column starts where the one before it ends, here 0 + 58, and the last closes the width at 438
// + 280 = 718. Widening one means shifting those to its right and taking the gain from another.
const ReportColumn Gorusen{58, 70, "Görüşen"};
const ReportColumn Gorusulen{128, 100, "Görüşülen"};
const ReportColumn Irtibat{228, 70, "İrtibat"};
const ReportColumn Aktivite{298, 70, "Aktivite"};
const ReportColumn PazDurum{368, 70, "Paz.Durumu"};
const ReportColumn Aciklama{438, 280, "Açıklama"};

/// What a walked row stands for: the account, a line of its note, an activity.
enum Part { Account, Note, Activity };

using Text = std::function<QString(const rpt::ReportContext &)>;

int part(const rpt::ReportContext &c)
{
    return c.dataset()->fieldByName(QStringLiteral("K")).value().toInt();
}

// R counts within its own part, not along the walk: the first activity has R 0 however many note
// lines precede it.
int index(const rpt::ReportContext &c)
{
    return c.dataset()->fieldByName(QStringLiteral("R")).value().toInt();
}

rpt::PrintCondition on(Part which)
{
    return [which](const rpt::ReportContext &c) { return part(c) == which; };
}

// Takes the title from r.name, so the name must be set before this runs.
void pageHeader(rpt::Report &r, const QDateTime &printedAt)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.pageHeader;
    b.height = 46;
    rpt::TextItem &title = b.addText(QRectF(0, 0, width, 22), rpt::TextContent::literal(r.name));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.addText(QRectF(0, 24, 200, 16), rpt::TextContent::literal(printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))))
        .font.setPointSizeF(8);
    rpt::TextItem &page = b.addText(QRectF(width - 150, 24, 150, 16), rpt::TextContent::pageNumber(QStringLiteral("%1 / %2")));
    page.font.setPointSizeF(8);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    b.addLine(QLineF(0, 43, width, 43));
}

/// A caption and its value on one line of the account block.
void labelled(rpt::Band &b, double left, double top, double width, const char *caption, const QString &value)
{
    columnText(b, ReportColumn{left, 70, ""}, top, rpt::TextContent::literal(QString::fromUtf8(caption))).font.setBold(true);
    rpt::TextItem &text = columnText(b, ReportColumn{left + 70, width - 70, ""}, top, rpt::TextContent::literal(value));
    text.wordWrap = true;
    text.stretch = true;
}

void accountBlock(rpt::Band &b, const ActivityReportCard &card, double width)
{
    b.printWhen = on(Account);
    const double row = ReportRowHeight + 2;
    labelled(b, 0, 4, width, "Ünvanı :", card.FIRMA);
    labelled(b, 0, 4 + row, width, "Yetkili :", card.YETKILI);
    QStringList address{card.ADRES, card.SEMT, card.SEHIR};
    // Empty parts go before the join, so an address without a district has one space between
    // street and city; a part made of blanks alone would stay.
    address.removeAll(QString());
    labelled(b, 0, 4 + 2 * row, width, "Adres :", address.join(QLatin1Char(' ')));
    const double third = width / 3;
    labelled(b, 0, 4 + 3 * row, third, "Telefon 1 :", card.TELEFON);
    labelled(b, third, 4 + 3 * row, third, "Telefon 2 :", card.TELEFON2);
    labelled(b, 2 * third, 4 + 3 * row, third, "Fax :", card.FAX);
    b.height = 4 + 4 * row + 6;
}

void noteLine(rpt::Band &b, const ActivityReport &report, double width)
{
    b.printWhen = on(Note);
    b.height = ReportRowHeight;
    rpt::TextItem &text = columnText(b, ReportColumn{0, width, ""}, 0, rpt::TextContent::computed([&report](const rpt::ReportContext &c) {
        return report.notes.at(index(c));
    }));
    text.wordWrap = true;
    text.stretch = true;
}

void activityTitles(rpt::Band &b, double width)
{
    // The band is the header of the group on K, which opens for the account and the notes too; the
    // condition keeps it to the activities. Without activities no row has that K, and the heading
    // does not print.
    b.printWhen = on(Activity);
    rpt::TextItem &title = b.addText(QRectF(0, 8, width, 18), rpt::TextContent::literal(QStringLiteral("Aktiviteler")));
    title.font.setPointSizeF(10);
    title.font.setBold(true);
    columnTitles(b, 28, {&Tarih, &Gorusen, &Gorusulen, &Irtibat, &Aktivite, &PazDurum, &Aciklama});
    b.height = 28 + ReportRowHeight + 2;
}

void activityRow(rpt::Band &b, const ActivityReport &report)
{
    // The stated reference return type matters: a deduced one would copy the whole row for each of
    // the seven cells.
    const auto row = [&report](const rpt::ReportContext &c) -> const ActivityReportRow & { return report.activities.at(index(c)); };
    const auto cell = [&b](const ReportColumn &column, Text text) -> rpt::TextItem & {
        return columnText(b, column, 0, rpt::TextContent::computed(std::move(text)));
    };
    b.printWhen = on(Activity);
    b.height = ReportRowHeight;
    cell(Tarih, [row](const rpt::ReportContext &c) -> QString {
        return row(c).TARIH.isValid() ? row(c).TARIH.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    });
    cell(Gorusen, [row](const rpt::ReportContext &c) -> QString { return row(c).GORUSEN; });
    cell(Gorusulen, [row](const rpt::ReportContext &c) -> QString { return row(c).GORUSULEN; });
    cell(Irtibat, [row](const rpt::ReportContext &c) -> QString { return row(c).HANGI_YOLLA; });
    cell(Aktivite, [row](const rpt::ReportContext &c) -> QString { return row(c).AKTIVITE; });
    cell(PazDurum, [row](const rpt::ReportContext &c) -> QString { return row(c).PAZDURUM; });
    rpt::TextItem &text = cell(Aciklama, [row](const rpt::ReportContext &c) -> QString { return row(c).ACIKLAMA; });
    text.wordWrap = true;
    text.stretch = true;
}

void activityNotes(rpt::Band &b, const ActivityReport &report, double width)
{
    // The part is tested first because R may lie past the end of the activities on another part's
    // row: with two activities, a note row with R 5 would ask for an element that does not exist.
    b.printWhen = [&report](const rpt::ReportContext &c) {
        return part(c) == Activity && !report.activities.at(index(c)).GORUSDETAY.trimmed().isEmpty();
    };
    b.height = ReportRowHeight + 4;
    columnText(b, ReportColumn{Gorusen.left, 60, ""}, 0, rpt::TextContent::literal(QStringLiteral("Notlar"))).font.setBold(true);
    rpt::TextItem &text = columnText(b, ReportColumn{Gorusen.left + 60, width - Gorusen.left - 60, ""}, 0,
                                     rpt::TextContent::computed([&report](const rpt::ReportContext &c) {
                                         return report.activities.at(index(c)).GORUSDETAY.trimmed();
                                     }));
    text.wordWrap = true;
    text.stretch = true;
}

} // namespace

rpt::PageModel activityReportPages(const ActivityReport &report, const QDateTime &printedAt)
{
    platform::MemoryDataset walk;
    walk.addField(QStringLiteral("K"), platform::FieldType::Integer);
    walk.addField(QStringLiteral("R"), platform::FieldType::Integer);
    walk.open();
    // Numbers the rows of one part from 0; a count of 0 adds none, so that part's bands stay out.
    const auto add = [&walk](Part which, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            walk.append();
            walk.fieldByName(QStringLiteral("K")).setValue(int(which));
            walk.fieldByName(QStringLiteral("R")).setValue(int(i));
            walk.post();
        }
    };
    // The order of these calls is the print order, and it keeps rows of equal K together so that
    // the group on K opens once per part.
    add(Account, 1);
    add(Note, report.notes.size());
    add(Activity, report.activities.size());
    walk.first();

    rpt::Report r;
    r.name = QStringLiteral("AKTİVİTE RAPORU");
    r.dataset = &walk;
    const double width = r.page.printableWidth();
    pageHeader(r, printedAt);
    // Each part heads its rows once; every row is a band of its own part.
    const rpt::GroupKey eachRow = rpt::GroupKey::byValue([](const platform::Dataset &row) {
        // Gives every row its own key: the note row with R 3 is 1000003, the first activity
        // 2000000. This holds while R stays below 1000000; beyond that a note's key would run into
        // those of the activities.
        return QVariant(row.fieldByName(QStringLiteral("K")).value().toInt() * 1000000 + row.fieldByName(QStringLiteral("R")).value().toInt());
    });
    activityTitles(r.addGroup(rpt::GroupKey::byField(QStringLiteral("K"))).header, width);
    rpt::Group &perRow = r.addGroup(eachRow);
    accountBlock(perRow.header, report.card, width);
    // A footer, since the notes must come after the detail row that prints the same activity.
    activityNotes(perRow.footer, report, width);
    // A second group on the same key adds another header band per row, as the first group's header
    // already carries the account block.
    noteLine(r.addGroup(eachRow).header, report, width);
    activityRow(r.detail, report);
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
