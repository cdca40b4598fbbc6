/*
 * Lays out the cost centre statement as printable pages. The lines are first copied into an
 * in-memory dataset, where each gets its running balance, because the report's bands draw their
 * cells from dataset fields by name. Variables, bands and aggregates are then set up on the
 * report, and the layout engine turns the whole into the returned page model.
 */
#include "ledger/reports/costcentrestatementreport.h"

#include "ledger/reports/codesummary.h"
#include "ledger/reports/costcentrestatement.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using namespace platform::report;

PageModel costCentreStatementPages(const QList<CostCentreStatementLine> &lines, const CostCentreStatementRange &range,
                                   const QString &firm, const QDateTime &printed)
{
    // The report holds only a pointer to this dataset, so it has to live until the layout at the
    // end is done.
    platform::MemoryDataset data;
    using platform::FieldType;
    data.addField(u"TARIH"_s, FieldType::DateTime);
    data.addField(u"FISNO"_s, FieldType::Float);
    for (const QString &name : {u"FISTURU"_s, u"HESAPKODU"_s, u"MASMERKOD"_s, u"ACIKLAMA"_s, u"BA"_s})
        data.addField(name, FieldType::Text, 100);
    for (const QString &name : {u"BORCTL"_s, u"ALACAKTL"_s, u"BAKIYE"_s})
        data.addField(name, FieldType::Float);
    data.open();
    double balance = 0;
    for (const CostCentreStatementLine &line : lines) {
        // The balance accumulates in the order the lines arrive, starting from 0 with nothing
        // carried over from before the range. It stays signed here: 100 debit followed by 250
        // credit gives -150.
        balance += line.BORCTL - line.ALACAKTL;
        data.append();
        data.fieldByName(u"TARIH"_s).setValue(line.TARIH);
        data.fieldByName(u"FISNO"_s).setValue(line.FISNO);
        data.fieldByName(u"FISTURU"_s).setValue(line.FISTURU);
        data.fieldByName(u"HESAPKODU"_s).setValue(line.HESAPKODU);
        data.fieldByName(u"MASMERKOD"_s).setValue(line.MASMERKOD);
        data.fieldByName(u"ACIKLAMA"_s).setValue(line.ACIKLAMA);
        data.fieldByName(u"BORCTL"_s).setValue(line.BORCTL);
        data.fieldByName(u"ALACAKTL"_s).setValue(line.ALACAKTL);
        // The amount is printed without its sign and BA carries the side instead, so both must
        // come from the same signed balance.
        data.fieldByName(u"BAKIYE"_s).setValue(std::abs(balance));
        data.fieldByName(u"BA"_s).setValue(balanceSide(balance));
        data.post();
    }
    // Appending leaves the dataset on its last row; this goes back to the first before the report
    // reads it.
    data.first();

    const QString format = u",0.00"_s;
    Report r;
    r.name = u"Masraf Merkezi Ekstresi"_s;
    r.dataset = &data;
    // The summary band refers to these totals by name. The balance has no sum, as adding up
    // running balances would mean nothing.
    r.addAggregate(u"BORC_T"_s, AggregateKind::Sum, u"BORCTL"_s);
    r.addAggregate(u"ALACAK_T"_s, AggregateKind::Sum, u"ALACAKTL"_s);
    r.setVariable(u"FIRMA"_s, firm);
    // The three-argument arg replaces all places in one pass, so a percent sign within the cost
    // centre code is not taken for a placeholder.
    r.setVariable(u"BASLIK"_s, u"Masraf Merkezi : %1    Tarih : %2 - %3"_s.arg(range.code, range.from.toString(u"dd.MM.yyyy"_s),
                                                                               range.to.toString(u"dd.MM.yyyy"_s)));
    Band &head = r.pageHeader;
    head.height = 66;
    TextItem &firmText = head.addText(QRectF(0, 0, 518, 16), TextContent::variable(u"FIRMA"_s));
    firmText.font.setBold(true);
    head.addText(QRectF(518, 0, 200, 16), TextContent::date(printed, u"dd.MM.yyyy hh:mm"_s)).alignment = Qt::AlignRight;
    TextItem &title = head.addText(QRectF(0, 16, 718, 20), TextContent::literal(u"Masraf Merkezi Ekstresi"_s));
    title.font.setBold(true);
    title.font.setPointSizeF(12);
    title.alignment = Qt::AlignHCenter;
    head.addText(QRectF(0, 34, 600, 14), TextContent::variable(u"BASLIK"_s));
    head.addText(QRectF(600, 34, 118, 14), TextContent::pageNumber(u"Sayfa : %1"_s)).alignment = Qt::AlignRight;
    // One table drives both the captions in the page header and the cells in the detail band,
    // which keeps them aligned at the same x and width. The last column ends at 718, the right
    // edge of the header texts as well; a column made wider has to take its room from another.
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double x, width;
        const char16_t *format;
    } columns[] = {{u"Tarih", u"TARIH", 0, 70, u"dd.MM.yyyy"},     {u"Fiş No", u"FISNO", 70, 45, u"0"},
                   {u"Tür", u"FISTURU", 118, 25, nullptr},        {u"Hesap Kodu", u"HESAPKODU", 143, 85, nullptr},
                   {u"M.Merkezi", u"MASMERKOD", 228, 70, nullptr}, {u"Açıklama", u"ACIKLAMA", 298, 150, nullptr},
                   {u"Borç", u"BORCTL", 448, 85, u",0.00"},        {u"Alacak", u"ALACAKTL", 533, 85, u",0.00"},
                   {u"Bakiye", u"BAKIYE", 618, 85, u",0.00"},      {u"", u"BA", 703, 15, nullptr}};
    r.detail.height = 15;
    for (const auto &c : columns) {
        // A format starting with a comma marks an amount. The voucher number is formatted as a
        // plain "0", so it is named separately below to be right-aligned too.
        const bool amount = c.format && c.format[0] == u',';
        TextItem &caption = head.addText(QRectF(c.x, 50, c.width, 16), TextContent::literal(QString::fromUtf16(c.caption)));
        caption.font.setBold(true);
        caption.frame.lines = FrameLine::Bottom;
        TextItem &cell = r.detail.addText(QRectF(c.x, 0, c.width, 15),
                                          TextContent::field(QString::fromUtf16(c.field),
                                                             c.format ? QString::fromUtf16(c.format) : QString()));
        cell.font.setPointSizeF(9);
        if (amount || c.field == QStringView(u"FISNO")) {
            caption.alignment = Qt::AlignRight;
            cell.alignment = Qt::AlignRight;
        }
    }
    r.summary.height = 20;
    TextItem &label = r.summary.addText(QRectF(298, 2, 150, 16), TextContent::literal(u"Toplam :"_s));
    label.font.setBold(true);
    // These repeat the x of the debit and credit columns, and the width below repeats their 85;
    // moving those columns means changing the totals with them.
    const double sumX[] = {448, 533};
    const QString sums[] = {u"BORC_T"_s, u"ALACAK_T"_s};
    for (int i = 0; i < 2; ++i) {
        TextItem &sum = r.summary.addText(QRectF(sumX[i], 2, 85, 16), TextContent::aggregate(sums[i], format));
        sum.alignment = Qt::AlignRight;
        sum.font.setBold(true);
        sum.frame.lines = FrameLine::Top;
    }
    return layoutReport(r);
}

} // namespace vexa::ledger
