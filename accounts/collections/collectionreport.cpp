/*
 * Builds the printed list as a banded report over the list's items and lays it out into pages.
 * collectionReportPages first indexes the account cards by code, because an item row carries just
 * the code, then sets the variables and the two sums that the bands read by name, and last fills
 * the page header, the account group and the detail row. The sums T and V feed the running balance
 * and, through weightedDays, the day count and average date of each footer.
 */
#include "accounts/collections/collectionreport.h"

#include "accounts/collections/collectionlist.h"
#include "accounts/collections/openitems.h"
#include "accounts/reportcolumns.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QHash>

namespace vexa::accounts {

namespace rpt = platform::report;

namespace {

// The columns fill the 718 units of an A4 page inside 10 mm margins.
const ReportColumn VadeTar{0, 62, "Vade Tar."};
// A column is a left edge and a width: this one ends at 62 + 86 = 148 and the next starts at 156,
// so right-aligned amounts keep 8 units from the dates.
const ReportColumn Tutar{62, 86, "Tutar", Qt::AlignRight};
const ReportColumn IslemTarihi{156, 66, "İşlem Tarihi"};
const ReportColumn Gun{222, 40, "Gün", Qt::AlignRight};
const ReportColumn EvrakNo{270, 84, "Evrak No"};
const ReportColumn Aciklama{354, 240, "Açıklama"};
const ReportColumn Ba{594, 30, "B/A"};
const ReportColumn Bakiye{624, 94, "Bakiye", Qt::AlignRight};

const QString Day = QStringLiteral("dd.MM.yyyy");
const QString AmountFormat = QStringLiteral(",0.00");

using Text = std::function<QString(const rpt::ReportContext &)>;

/// The card's title and telephone of each listed account, by its code.
using Cards = QHash<QString, QPair<QString, QString>>;

Cards cardsOf(platform::MemoryDataset &accounts)
{
    Cards cards;
    const platform::Field &kodu = accounts.fieldByName(QStringLiteral("KODU"));
    const platform::Field &firma = accounts.fieldByName(QStringLiteral("FIRMA"));
    const platform::Field &telefon = accounts.fieldByName(QStringLiteral("TELEFON"));
    // Record numbers start at 1. Should a code come twice, the later row's title and telephone
    // win, as insert replaces.
    for (int recNo = 1; recNo <= accounts.recordCount(); ++recNo)
        cards.insert(accounts.valueAt(recNo, kodu.index()).toString(),
                     {accounts.valueAt(recNo, firma.index()).toString(), accounts.valueAt(recNo, telefon.index()).toString()});
    return cards;
}

QString code(const rpt::ReportContext &c)
{
    return c.dataset()->fieldByName(QStringLiteral("KODU")).value().toString();
}

void pageHeader(rpt::Report &r)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.pageHeader;
    b.height = 44;
    rpt::TextItem &title = b.addText(QRectF(0, 0, width, 22), rpt::TextContent::variable(QStringLiteral("baslik")));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    columnText(b, ReportColumn{0, 220, ""}, 24,
               rpt::TextContent::variable(QStringLiteral("raportarihi"), Day).withPattern(QStringLiteral("Rapor Tarihi: %1")));
    columnText(b, ReportColumn{width - 150, 150, "", Qt::AlignRight}, 24,
               rpt::TextContent::pageNumber(QStringLiteral("Sayfa No : %1")));
    b.addLine(QLineF(0, 41, width, 41));
}

void accountHeader(rpt::Group &g, const Cards &cards)
{
    rpt::Band &b = g.header;
    b.height = 18 + ReportRowHeight + 2;
    // The lambda keeps its own copy of cards, so it does not depend on the caller's variable when
    // the layout calls it. A code without a card prints with a blank title and telephone. The
    // three-argument arg fills all places in one pass, so a %1 inside a title stays as it is.
    rpt::TextItem &who = columnText(b, ReportColumn{0, 718, ""}, 2, rpt::TextContent::computed([cards](const rpt::ReportContext &c) -> QString {
        const QString kodu = code(c);
        const QPair<QString, QString> card = cards.value(kodu);
        return QStringLiteral("C.H.Kodu : %1   %2   %3").arg(kodu, card.first, card.second);
    }));
    who.font.setBold(true);
    columnTitles(b, 18, {&VadeTar, &Tutar, &IslemTarihi, &Gun, &EvrakNo, &Aciklama, &Ba, &Bakiye});
}

void detail(rpt::Report &r)
{
    rpt::Band &b = r.detail;
    b.height = ReportRowHeight;
    columnText(b, VadeTar, 0, rpt::TextContent::field(QStringLiteral("CVADE"), Day));
    columnText(b, Tutar, 0, rpt::TextContent::field(QStringLiteral("TUTARTL"), AmountFormat));
    columnText(b, IslemTarihi, 0, rpt::TextContent::field(QStringLiteral("HTARIH"), Day));
    columnText(b, Gun, 0, rpt::TextContent::field(QStringLiteral("GUN")));
    columnText(b, EvrakNo, 0, rpt::TextContent::field(QStringLiteral("CEVRAK")));
    columnText(b, Aciklama, 0, rpt::TextContent::field(QStringLiteral("CACIKLAMA")));
    columnText(b, Ba, 0, rpt::TextContent::field(QStringLiteral("BA")));
    // T read in a detail row is the sum so far: open parts 10, 30 and 60 print 10, 40 and 100.
    columnText(b, Bakiye, 0, rpt::TextContent::aggregate(QStringLiteral("T"), AmountFormat));
}

void accountFooter(rpt::Group &g)
{
    rpt::Band &b = g.footer;
    b.height = ReportRowHeight + 10;
    b.addLine(QLineF(0, 1, 718, 1));
    columnText(b, Tutar, 3, rpt::TextContent::aggregate(QStringLiteral("T"), AmountFormat)).font.setBold(true);
    rpt::TextItem &v = columnText(b, ReportColumn{IslemTarihi.left, 104, "", Qt::AlignRight}, 3,
                                  rpt::TextContent::aggregate(QStringLiteral("V"), AmountFormat));
    v.printable = false;
    // Reads the sums straight from the aggregates, so it does not depend on the V text item above.
    const auto days = [](const rpt::ReportContext &c) {
        return weightedDays(c.aggregate(QStringLiteral("V")).toDouble(), c.aggregate(QStringLiteral("T")).toDouble());
    };
    columnText(b, ReportColumn{EvrakNo.left, 110, ""}, 3, rpt::TextContent::computed([days](const rpt::ReportContext &c) -> QString {
        return QStringLiteral("Gün : %1").arg(days(c));
    })).font.setBold(true);
    // Negative days move the date back: V -2200 over T 400 gives -5 days, so the date printed is
    // five days before the report date.
    columnText(b, ReportColumn{Aciklama.left, 200, ""}, 3, rpt::TextContent::computed([days](const rpt::ReportContext &c) -> QString {
        return QStringLiteral("Tarih : ")
            + c.variable(QStringLiteral("raportarihi")).toDate().addDays(days(c)).toString(Day);
    })).font.setBold(true);
}

} // namespace

rpt::PageModel collectionReportPages(const CollectionList &list, const QString &caption)
{
    const Cards cards = cardsOf(list.accounts());
    rpt::Report r;
    r.name = caption;
    // The report holds a pointer to the items, so list must outlive the layout below.
    r.dataset = &list.items();
    r.setVariable(QStringLiteral("baslik"), caption);
    r.setVariable(QStringLiteral("raportarihi"), list.options().reportDate);
    // The final 0 picks the account group added below, so both sums start afresh with each
    // account.
    r.addAggregate(QStringLiteral("T"), rpt::AggregateKind::Sum, QStringLiteral("TUTARTL"), rpt::AggregateScope::Group, 0);
    r.addAggregate(QStringLiteral("V"), rpt::AggregateKind::Sum, QStringLiteral("TOPVADETUT"), rpt::AggregateScope::Group,
                   0);
    pageHeader(r);
    // Items of one account must stand together, as they do in the list's account order, or the
    // account would be split over several groups.
    rpt::Group &account = r.addGroup(rpt::GroupKey::byField(QStringLiteral("KODU")));
    accountHeader(account, cards);
    accountFooter(account);
    detail(r);
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
