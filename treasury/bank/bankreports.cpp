/*
 * Turns bank figures into printable pages. Both entry functions fetch their data first, describe a
 * Report in memory and hand it to layoutReport, which yields the pages. The summary needs no
 * dataset: its figures are report variables placed in the title band. The statement flattens its
 * groups into a memory dataset with one row per line, and the report then groups and sums those
 * rows again. Items sit at absolute coordinates, so captions and figures line up only because they
 * share the same x and width.
 */
#include "treasury/bank/bankreports.h"

#include "core/connection/connection.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using namespace platform::report;

namespace {

// Two decimals give ",0.00". Zero or a negative count gives ",0", so no bare decimal point is left
// at the end.
QString amountFormat(int decimals)
{
    return decimals > 0 ? u",0."_s + QString(decimals, u'0') : u",0"_s;
}

// Hands back the item just added so the caller can set its alignment or frame; callers finish with
// it before adding another item to the same band.
TextItem &boldText(Band &band, const QRectF &box, const QString &text)
{
    TextItem &t = band.addText(box, TextContent::literal(text));
    t.font.setBold(true);
    return t;
}

} // namespace

PageModel bankSummaryPages(core::Session &session, const QString &bankCode, const QString &hesapNo,
                           const QString &currency)
{
    // The figures depend on the card code and currency alone; hesapNo is only printed.
    const BankSummary s = bankSummary(session, bankCode, currency);
    const QString format = amountFormat(session.slot<core::Formats>().CarDec);
    Report r;
    r.name = u"Hesap Özeti"_s;
    Band &title = r.reportTitle;
    // Must hold the whole table: the seventh row starts at 118 + 6 * 18 = 226 and ends at 242.
    title.height = 260;
    TextItem &heading = boldText(title, QRectF(0, 0, 718, 24), u"Hesap Özeti"_s);
    heading.alignment = Qt::AlignHCenter;
    title.addText(QRectF(518, 0, 200, 16), TextContent::date(platform::civilNow(), u"dd.MM.yyyy hh:mm"_s))
        .alignment = Qt::AlignRight;
    const QString header[][2] = {{u"Banka"_s, bankCode}, {u"Hesap No"_s, hesapNo}, {u"P.Cinsi"_s, currency}};
    for (int i = 0; i < 3; ++i) {
        boldText(title, QRectF(0, 32 + i * 18, 100, 16), header[i][0]);
        title.addText(QRectF(105, 32 + i * 18, 300, 16), TextContent::literal(header[i][1]));
    }
    const struct
    {
        const char16_t *caption;
        BankSummaryRow row;
    } rows[] = {{u"Cari Hesap", s.cariHesap},
                {u"Takas Çekleri", s.takasCekleri},
                {u"Kesilen Çekler", s.kesilenCekler},
                {u"Takas Senetleri", s.takasSenetleri},
                {u"Verilen Fir.Senetleri", s.verilenSenetler},
                {u"Kredi Kartı Hesabı", s.krediKarti},
                {u"Toplam", s.toplam()}};
    const QString columns[] = {u"Borç"_s, u"Alacak"_s, u"Bakiye"_s};
    // The columns start at 200, 370 and 540. The row loop below uses the same formula, so change
    // both together.
    for (int c = 0; c < 3; ++c)
        boldText(title, QRectF(200 + c * 170, 96, 165, 18), columns[c]).alignment = Qt::AlignRight;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const double y = 118 + i * 18;
        boldText(title, QRectF(0, y, 195, 16), QString::fromUtf16(rows[i].caption));
        const double values[] = {rows[i].row.borc, rows[i].row.alacak, rows[i].row.bakiye()};
        for (int c = 0; c < 3; ++c) {
            // Items find their value by name, so every cell needs its own: row 2, column 1 is
            // V2_1. A variable keeps the figure numeric, which lets `format` apply to it.
            const QString name = u"V%1_%2"_s.arg(i).arg(c);
            r.setVariable(name, values[c]);
            title.addText(QRectF(200 + c * 170, y, 165, 16), TextContent::variable(name, format)).alignment
                = Qt::AlignRight;
        }
    }
    r.pageFooter.height = 16;
    r.pageFooter.addText(QRectF(518, 0, 200, 16), TextContent::pageNumber(u"Sayfa No: %1"_s)).alignment
        = Qt::AlignRight;
    return layoutReport(r);
}

PageModel bankStatementPages(core::Session &session, const BankStatementRange &range)
{
    const QList<BankStatementGroup> groups = bankStatement(session, range);
    platform::MemoryDataset lines;
    using platform::FieldType;
    for (const QString &name : {u"GRUP"_s, u"ISLEMTUR"_s, u"ACIKLAMA"_s, u"EVRAK"_s})
        lines.addField(name, FieldType::Text, 255);
    lines.addField(u"TARIH"_s, FieldType::DateTime);
    for (const QString &name : {u"DEVIR"_s, u"BORC"_s, u"ALACAK"_s, u"BAKIYE"_s, u"SONBAKIYE"_s})
        lines.addField(name, FieldType::Float);
    lines.open();
    // Heading, carried balance and closing balance are repeated on each row, because the group
    // bands read them as dataset fields. A group without lines adds no row and so prints nothing.
    for (const BankStatementGroup &group : groups)
        for (const BankStatementLine &line : group.lines) {
            lines.append();
            lines.fieldByName(u"GRUP"_s).setValue(group.heading());
            lines.fieldByName(u"DEVIR"_s).setValue(group.devir);
            lines.fieldByName(u"SONBAKIYE"_s).setValue(group.bakiye());
            // An unknown kind code gives nullptr and is printed as it is stored.
            const BankKind *kind = bankKind(line.ISLEMTUR);
            lines.fieldByName(u"ISLEMTUR"_s).setValue(kind ? kind->shortText : line.ISLEMTUR);
            lines.fieldByName(u"ACIKLAMA"_s).setValue(line.ACIKLAMA);
            lines.fieldByName(u"EVRAK"_s).setValue(line.EVRAK);
            lines.fieldByName(u"TARIH"_s).setValue(line.TARIH);
            // Only one amount column is set per row: "A" goes to ALACAK, any other value to BORC.
            lines.fieldByName(line.BA == u"A"_s ? u"ALACAK"_s : u"BORC"_s).setValue(line.TUTAR);
            lines.fieldByName(u"BAKIYE"_s).setValue(line.bakiye);
            lines.post();
        }

    const QString format = u",0.00"_s;
    Report r;
    r.name = u"Banka Ekstre"_s;
    // The report gets the address of a local dataset, so the layout has to run while `lines` is in
    // scope.
    r.dataset = &lines;
    r.reportTitle.height = 46;
    boldText(r.reportTitle, QRectF(0, 0, 518, 18), core::ServisAlanOku(session, u"FIRMAADI"_s).trimmed());
    boldText(r.reportTitle, QRectF(0, 20, 518, 22), u"Banka Ekstre"_s);
    r.reportTitle.addText(QRectF(518, 0, 200, 16), TextContent::date(platform::civilNow(), u"dd.MM.yyyy hh:mm"_s))
        .alignment = Qt::AlignRight;
    // Group scope gives every heading its own totals. The count takes no field because it counts
    // rows.
    r.addAggregate(u"BORC_T"_s, AggregateKind::Sum, u"BORC"_s, AggregateScope::Group, 0);
    r.addAggregate(u"ALACAK_T"_s, AggregateKind::Sum, u"ALACAK"_s, AggregateScope::Group, 0);
    r.addAggregate(u"KAYIT"_s, AggregateKind::Count, QString(), AggregateScope::Group, 0);

    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        double x, width;
        bool amount;
    } columns[] = {{u"Tarih", u"TARIH", 0, 70, false},    {u"İşlem Tür ", u"ISLEMTUR", 70, 80, false},
                   {u"Açıklama", u"ACIKLAMA", 150, 200, false}, {u"Borç", u"BORC", 350, 85, true},
                   {u"Alacak", u"ALACAK", 435, 85, true},   {u"Bakiye", u"BAKIYE", 520, 95, true},
                   {u"Evrak", u"EVRAK", 620, 98, false}};
    // The heading text is the group key, which relies on the loop above appending the rows of a
    // group one after another.
    Group &group = r.addGroup(GroupKey::byField(u"GRUP"_s));
    group.header.height = 58;
    boldText(group.header, QRectF(0, 4, 60, 16), u"Banka :"_s);
    group.header.addText(QRectF(62, 4, 450, 16), TextContent::field(u"GRUP"_s));
    boldText(group.header, QRectF(0, 22, 60, 16), u"Devir :"_s);
    group.header.addText(QRectF(62, 22, 150, 16), TextContent::field(u"DEVIR"_s, format));
    r.detail.height = 16;
    for (const auto &c : columns) {
        TextItem &head = boldText(group.header, QRectF(c.x, 40, c.width, 18), QString::fromUtf16(c.caption));
        head.frame.lines = FrameLine::Bottom;
        // The date column is recognised by its x of 0. Moving it, or placing another text column
        // at 0, changes which cell gets the date pattern.
        TextItem &cell = r.detail.addText(QRectF(c.x, 0, c.width, 16),
                                          TextContent::field(QString::fromUtf16(c.field),
                                                             c.amount ? format : (c.x == 0 ? u"dd.MM.yyyy"_s : QString())));
        if (c.amount) {
            head.alignment = Qt::AlignRight;
            cell.alignment = Qt::AlignRight;
        }
    }
    group.footer.height = 20;
    boldText(group.footer, QRectF(150, 2, 130, 16), u"Listelenen Kayıt :"_s);
    group.footer.addText(QRectF(280, 2, 60, 16), TextContent::aggregate(u"KAYIT"_s));
    group.footer.addText(QRectF(350, 2, 85, 16), TextContent::aggregate(u"BORC_T"_s, format)).alignment = Qt::AlignRight;
    group.footer.addText(QRectF(435, 2, 85, 16), TextContent::aggregate(u"ALACAK_T"_s, format)).alignment
        = Qt::AlignRight;
    // A field, not a sum: the closing balance is the same on all rows of the group, so it does not
    // matter which row the footer reads.
    group.footer.addText(QRectF(520, 2, 95, 16), TextContent::field(u"SONBAKIYE"_s, format)).alignment
        = Qt::AlignRight;
    return layoutReport(r);
}

} // namespace vexa::treasury
