/*
 * Lays out a finished waybill list as report pages, running no query itself, so the list must have
 * been run before. Its rows feed nested bands: the account by KODU, the waybill by FISNO and, when
 * lines were asked for, a second FISNO group with the lines' titles above the detail rows. The
 * account footers take their sums from accounts() instead, joined to the rows by KODU.
 */
#include "invoicing/reports/waybilllistreport.h"

#include "accounts/reportcolumns.h"
#include "framework/grid/displayformats.h"
#include "invoicing/reports/invoicereports.h"
#include "invoicing/reports/waybilllist.h"
#include "platform/data/displayformatter.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace rpt = platform::report;
using accounts::columnText;
using accounts::columnTitles;
using accounts::ReportColumn;
using accounts::ReportRowHeight;

namespace {

// Left edge, width, title and alignment. The columns adjoin up to Genel Top., which ends at 455 +
// 85 = 540; Açıklama starts at 548 so that its left-aligned text keeps clear of the right-aligned
// amount.
const ReportColumn IrsNo{0, 80, "İrs. No"};
const ReportColumn FisTuru{80, 80, "Fiş Türü"};
const ReportColumn Tarih{160, 60, "Tarih"};
const ReportColumn KdvToplami{220, 75, "Kdv Toplamı", Qt::AlignRight};
const ReportColumn AlisIrs{295, 80, "Alış Irs.Top.", Qt::AlignRight};
const ReportColumn SatisIrs{375, 80, "Satış Irs.Top", Qt::AlignRight};
const ReportColumn GenelTop{455, 85, "Genel Top.", Qt::AlignRight};
const ReportColumn Aciklama{548, 170, "Açıklama"};

// The line columns start 20 in, under their waybill, and end at 610 + 108 = 718, the same right
// edge as the waybill's 548 + 170.
const ReportColumn StokKod{20, 90, "Stok Kod"};
const ReportColumn Cinsi{110, 180, "Cinsi"};
const ReportColumn SatirAciklama{290, 150, "Açıklama"};
const ReportColumn Miktar{440, 80, "Miktar", Qt::AlignRight};
const ReportColumn Fiyat{520, 90, "Fiyat", Qt::AlignRight};
const ReportColumn Tutar{610, 108, "Tutar", Qt::AlignRight};

} // namespace

rpt::PageModel waybillListPages(const WaybillList &list)
{
    const WaybillListOptions &o = list.options();
    rpt::Report r;
    r.name = u"İrsaliye Listesi"_s;
    r.dataset = &list.rows();
    const double width = r.page.printableWidth();
    // The amounts in the decimals the list rounded its sums to.
    const QString amount = framework::numberFormat(list.decimals());
    titleBand(r, u"İRSALİYE LİSTESİ"_s, u"Memo40"_s, dateRangeText(o.from, o.to, u" / "_s));

    r.pageHeader.height = ReportRowHeight + 4;
    columnTitles(r.pageHeader, 0, {&IrsNo, &FisTuru, &Tarih, &KdvToplami, &AlisIrs, &SatisIrs, &GenelTop, &Aciklama});

    // The account group must be added first: the waybill groups nest inside it, and the footer
    // below finds it as groups.front().
    rpt::Band &account = r.addGroup(rpt::GroupKey::byField(u"KODU"_s)).header;
    account.height = ReportRowHeight + 6;
    columnText(account, ReportColumn{0, width, ""}, 3, rpt::TextContent::computed([](const rpt::ReportContext &c) {
        const platform::Dataset &row = *c.dataset();
        return u"Cari Kodu : %1   %2"_s.arg(row.fieldByName(u"KODU"_s).asString(), row.fieldByName(u"FIRMA"_s).asString());
    })).font.setBold(true);

    // The waybill row is a group header, so a waybill with several lines prints it once, from the
    // first row, which holds the amounts.
    rpt::Band &w = r.addGroup(rpt::GroupKey::byField(u"FISNO"_s)).header;
    w.height = ReportRowHeight;
    columnText(w, IrsNo, 0, rpt::TextContent::field(u"EVRAKNO"_s));
    columnText(w, FisTuru, 0, rpt::TextContent::field(u"FISTURU"_s));
    columnText(w, Tarih, 0, rpt::TextContent::field(u"TARIH"_s, u"dd.MM.yyyy"_s));
    columnText(w, KdvToplami, 0, rpt::TextContent::field(u"KDVTOP"_s, amount));
    columnText(w, AlisIrs, 0, rpt::TextContent::field(u"ALISFAT"_s, amount));
    columnText(w, SatisIrs, 0, rpt::TextContent::field(u"SATISFAT"_s, amount));
    columnText(w, GenelTop, 0, rpt::TextContent::field(u"GENTOP"_s, amount));
    columnText(w, Aciklama, 0, rpt::TextContent::field(u"ACIKLAMA"_s));
    if (o.withLines) {
        // The lines' titles, under a waybill that has lines: its first row holds one.
        const auto hasLine = [](const rpt::ReportContext &c) { return !c.dataset()->fieldByName(u"STOKKOD"_s).isNull(); };
        // Grouping by FISNO again puts the titles between the waybill row and its first line. As a
        // band of their own they can be left out by printWhen while the waybill row still prints.
        rpt::Band &titles = r.addGroup(rpt::GroupKey::byField(u"FISNO"_s)).header;
        titles.height = ReportRowHeight + 4;
        titles.printWhen = hasLine;
        columnTitles(titles, 0, {&StokKod, &Cinsi, &SatirAciklama, &Miktar, &Fiyat, &Tutar});
        rpt::Band &line = r.detail;
        line.height = ReportRowHeight;
        // A waybill without lines still has one row, with a null STOKKOD, which would otherwise
        // print as an empty line.
        line.printWhen = hasLine;
        columnText(line, StokKod, 0, rpt::TextContent::field(u"STOKKOD"_s));
        columnText(line, Cinsi, 0, rpt::TextContent::field(u"CINSI"_s));
        columnText(line, SatirAciklama, 0, rpt::TextContent::field(u"SACIKLAMA"_s));
        columnText(line, Miktar, 0, rpt::TextContent::field(u"MIKTAR"_s, u",0.###"_s));
        columnText(line, Fiyat, 0, rpt::TextContent::field(u"FIYAT"_s, amount));
        columnText(line, Tutar, 0, rpt::TextContent::field(u"TUTARTL"_s, amount));
    }

    rpt::Band &foot = r.groups.front().footer;
    foot.height = ReportRowHeight + 8;
    foot.addLine(QLineF(0, 1, width, 1));
    const struct
    {
        const char *field;
        const ReportColumn &under;
    } sums[] = {{"KDVTOP", KdvToplami}, {"ALISFAT", AlisIrs}, {"SATISFAT", SatisIrs}, {"GENTOP", GenelTop}};
    // The account's sums, as the list added them.
    QHash<QString, QHash<QString, double>> totals;
    platform::MemoryDataset &accounts = list.accounts();
    for (int recNo = 1; recNo <= accounts.recordCount(); ++recNo) {
        const auto value = [&](const char *field) { return accounts.valueAt(recNo, accounts.fieldByName(QLatin1String(field)).index()); };
        // Inside this loop sums is the account's own hash, created on first use, and hides the
        // array above.
        QHash<QString, double> &sums = totals[value("KODU").toString()];
        for (const char *field : {"KDVTOP", "ALISFAT", "SATISFAT", "GENTOP"})
            sums.insert(QLatin1String(field), value(field).toDouble());
    }
    for (const auto &s : sums) {
        const QString field = QLatin1String(s.field);
        // The lambda runs during the layout, after this loop has ended, so it captures copies. A
        // KODU missing from totals gives 0, as both value() calls fall back to a default.
        columnText(foot, s.under, 3, rpt::TextContent::computed([totals, field, amount](const rpt::ReportContext &c) {
            const QString kodu = c.dataset()->fieldByName(u"KODU"_s).asString();
            return platform::DisplayFormatter::formatNumber(totals.value(kodu).value(field), amount);
        })).font.setBold(true);
    }
    return rpt::layoutReport(r);
}

} // namespace vexa::invoicing
