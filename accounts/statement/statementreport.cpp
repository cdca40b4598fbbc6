/*
 * Lays a statement out by flattening its accounts, movements and invoice lines into a dataset of
 * index rows, then grouping those rows into bands. The dataset holds only the positions A, M and
 * L; the text callbacks look up the data through Rows for whichever row the layout stands on. The
 * account group is the outermost, inside it come two groups per movement, and the detail band
 * prints the stock lines. Statement, Rows and dataset are held by reference or pointer, so they
 * must live until layoutReport returns. Amounts, balances and totals come ready from the
 * statement; none is summed here.
 */
#include "accounts/statement/statementreport.h"

#include "accounts/balances/accountbalance.h"
#include "accounts/reportcolumns.h"
#include "accounts/statement/accountstatement.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

namespace vexa::accounts {

namespace rpt = platform::report;

namespace {

QString day(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The movement columns fill the 718 units of an A4 page inside 10 mm margins.
const ReportColumn Tarih{0, 58, "Tarih"};
// Columns join edge to edge, each left being the previous left plus its width (58 + 58 = 116 for
// Evrak). The exception is Para: Bakiye ends at 600 and Para starts at 606, which keeps the
// right-aligned balance off the currency. The last column ends at 634 + 84 = 718, so widening one
// means taking the room from another.
const ReportColumn Vade{58, 58, "Vade"};
const ReportColumn Evrak{116, 70, "Evrak"};
const ReportColumn Islem{186, 24, "İşl."};
const ReportColumn Aciklama{210, 170, "Açıklama"};
const ReportColumn Borc{380, 72, "Borç", Qt::AlignRight};
const ReportColumn Alacak{452, 72, "Alacak", Qt::AlignRight};
const ReportColumn Bakiye{524, 76, "Bakiye", Qt::AlignRight};
const ReportColumn Para{606, 28, "P."};
const ReportColumn LTutar{634, 84, "L Tutar", Qt::AlignRight};

// The invoice lines, indented under their movement.
const ReportColumn StokKod{58, 90, "Stok Kod"};
const ReportColumn Cinsi{148, 150, "Cinsi"};
const ReportColumn SatirAciklama{298, 170, "Açıklama"};
const ReportColumn Miktar{468, 70, "Miktar", Qt::AlignRight};
const ReportColumn Fiyat{538, 66, "Fiyat", Qt::AlignRight};
const ReportColumn Tutar{604, 62, "Tutar", Qt::AlignRight};
// Has no title, and invoiceBlock leaves it out of the title row. It starts 2 units after Tutar
// ends at 666 and closes the row at 718.
const ReportColumn DovAdi{668, 50, ""};

/// Reads the statement's parts behind the walked row: the account, the
/// movement and the invoice line (L -1: none).
class Rows
{
public:
    // Keeps a reference, not a copy, so the statement must outlive this object.
    explicit Rows(const Statement &st)
        : m_st(st)
    {
    }

    const StatementAccount &account(const rpt::ReportContext &c) const { return m_st.accounts.at(index(c, "A")); }
    // Goes through the account because M counts from 0 again in each one; M alone doesn't identify
    // a movement.
    const StatementMovement &movement(const rpt::ReportContext &c) const
    {
        return account(c).movements.at(index(c, "M"));
    }
    // Has to hold before line() is called, as -1 is no valid position for at().
    bool hasLine(const rpt::ReportContext &c) const { return index(c, "L") >= 0; }
    const StatementInvoiceLine &line(const rpt::ReportContext &c) const { return movement(c).lines.at(index(c, "L")); }

private:
    // Reads the dataset's current row, so the same callback gives a different answer as the layout
    // moves on.
    static int index(const rpt::ReportContext &c, const char *field)
    {
        return c.dataset()->fieldByName(QLatin1String(field)).value().toInt();
    }

    const Statement &m_st;
};

// Each text callback says it returns a QString: a concatenation would
// otherwise come back as a builder over temporaries that are gone.
using Text = std::function<QString(const rpt::ReportContext &)>;

// The text is computed during layout, not here. The item is returned so that callers can still set
// its font, wrapping or frame.
rpt::TextItem &cell(rpt::Band &band, const ReportColumn &column, double top, Text text, double height = ReportRowHeight)
{
    return columnText(band, column, top, rpt::TextContent::computed(std::move(text)), height);
}

// The firm's name is looked up as the variable "firma", which statementPages sets. Print time and
// title are literals fixed while the report is built, so they read the same on each page.
void pageHeader(rpt::Report &r, const Statement &st)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.pageHeader;
    b.height = 44;
    b.addText(QRectF(0, 0, 400, 16), rpt::TextContent::variable(QStringLiteral("firma"))).font.setBold(true);
    b.addText(QRectF(width - 200, 0, 200, 16),
              rpt::TextContent::literal(st.printedAt.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" / ")
                                        + st.printedAt.toString(QStringLiteral("HH:mm:ss"))))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    rpt::TextItem &title = b.addText(QRectF(0, 16, width, 22), rpt::TextContent::literal(st.title()));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.addText(QRectF(width - 150, 20, 150, 16), rpt::TextContent::pageNumber(QStringLiteral("Sayfa No : %1")))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    b.addLine(QLineF(0, 42, width, 42));
}

// The name takes the units 2 to 18, then follow the title row and the "Devir" row, one
// ReportRowHeight each; the height leaves 2 units spare below them. A further row means raising
// b.height too.
void accountHeader(rpt::Group &g, const Statement &st, const Rows &rows)
{
    rpt::Band &b = g.header;
    b.height = 16 + ReportRowHeight * 2 + 4;
    rpt::TextItem &who = b.addText(QRectF(0, 2, 718, 16), rpt::TextContent::computed([&rows](const rpt::ReportContext &c) -> QString {
        const StatementAccount &a = rows.account(c);
        return QStringLiteral("Müşteri : %1, %2").arg(a.FIRMA, a.KODU);
    }));
    who.font.setBold(true);
    columnTitles(b, 18, {&Tarih, &Vade, &Evrak, &Islem, &Aciklama, &Borc, &Alacak, &Bakiye, &Para, &LTutar});
    const double devir = 18 + ReportRowHeight;
    cell(b, Tarih, devir, [](const rpt::ReportContext &) -> QString { return QStringLiteral("Devir"); }).font.setBold(true);
    // The carried-forward amounts beside their currencies, DovKod1, DovKod2, DovKod4, DovKod3.
    for (int i = 0; i < 4; ++i) {
        // Slots are 130 apart and 125 wide, starting at 116, 246, 376 and 506. The last ends at
        // 631, just short of LTutar at 634, so a fifth slot would not fit.
        const ReportColumn at{Evrak.left + i * 130, 125, "", Qt::AlignRight};
        // value() gives an empty text past the list's end. A currency that is missing leaves its
        // slot blank and the later ones keep their places, as the position depends on i alone.
        const QString currency = st.currencies.value(i);
        if (currency.isEmpty())
            continue;
        // Amount and currency are matched by position, so carriedForward() must have at least four
        // entries in the order of st.currencies. The currency is captured by value because the
        // local is gone by the time the layout runs.
        cell(b, at, devir, [&rows, i, currency](const rpt::ReportContext &c) -> QString {
            return reportAmount(rows.account(c).carriedForward().at(i)) + QLatin1Char(' ') + currency;
        });
    }
    cell(b, LTutar, devir, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.account(c).DEVTL); });
}

// Stands in a group header, so a movement prints once even when its invoice spreads over several
// dataset rows.
void movementRow(rpt::Group &g, const Rows &rows)
{
    rpt::Band &b = g.header;
    b.height = ReportRowHeight;
    cell(b, Tarih, 0, [&rows](const rpt::ReportContext &c) -> QString { return day(rows.movement(c).HTARIH); });
    cell(b, Vade, 0, [&rows](const rpt::ReportContext &c) -> QString { return day(rows.movement(c).CVADE); });
    cell(b, Evrak, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.movement(c).CEVRAK; });
    cell(b, Islem, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.movement(c).ICINSI; });
    cell(b, Aciklama, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.movement(c).CACIKLAMA; });
    // TUTAR goes to just one of the two columns and the other is given 0: a debit of 100 passes
    // 100 to Borç and 0 to Alacak.
    cell(b, Borc, 0, [&rows](const rpt::ReportContext &c) -> QString {
        const StatementMovement &m = rows.movement(c);
        return reportAmount(m.isDebit() ? m.TUTAR : 0);
    });
    cell(b, Alacak, 0, [&rows](const rpt::ReportContext &c) -> QString {
        const StatementMovement &m = rows.movement(c);
        return reportAmount(m.isDebit() ? 0 : m.TUTAR);
    });
    cell(b, Bakiye, 0, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.movement(c).balance); });
    cell(b, Para, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.movement(c).currency; });
    cell(b, LTutar, 0, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.movement(c).TUTARTL); });
}

// The titles are the header of the inner movement group, the stock lines the report's detail band
// and the totals the group's footer. All three hang on the same condition, so they appear and
// vanish together, except that an invoice without lines shows titles and totals alone.
void invoiceBlock(rpt::Report &r, rpt::Group &g, const Rows &rows, bool fullDescriptions)
{
    // Captures `rows` by reference and is itself copied into the bands, so it stays usable after
    // this function returns.
    const rpt::PrintCondition block = [&rows](const rpt::ReportContext &c) {
        return c.variable(QStringLiteral("detay")).toBool() && rows.movement(c).isInvoice();
    };
    g.header.height = ReportRowHeight;
    g.header.printWhen = block;
    columnTitles(g.header, 0, {&StokKod, &Cinsi, &SatirAciklama, &Miktar, &Fiyat, &Tutar});

    r.detail.height = ReportRowHeight;
    // The detail band is common to the whole report and meets rows of plain movements too, hence
    // the block test. hasLine adds the case of an invoice without stock lines, whose single row
    // has L -1 and must not reach line().
    r.detail.printWhen = [&rows, block](const rpt::ReportContext &c) { return block(c) && rows.hasLine(c); };
    cell(r.detail, StokKod, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.line(c).STOKKOD; });
    cell(r.detail, Cinsi, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.line(c).CINSI; });
    rpt::TextItem &text = cell(r.detail, SatirAciklama, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.line(c).ACIKLAMA; });
    // Wrapping and stretching go together: wrapped text needs a cell that can grow, while a short
    // print keeps the fixed row height.
    text.wordWrap = fullDescriptions;
    text.stretch = fullDescriptions;
    cell(r.detail, Miktar, 0, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.line(c).MIKTAR); });
    cell(r.detail, Fiyat, 0, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.line(c).FIYAT); });
    cell(r.detail, Tutar, 0, [&rows](const rpt::ReportContext &c) -> QString { return reportAmount(rows.line(c).TUTARTL); });
    cell(r.detail, DovAdi, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.line(c).DOVADI; });

    g.footer.height = ReportRowHeight + 4;
    g.footer.printWhen = block;
    // The three totals differ only in place, label and field, so a pointer to member picks the
    // field. Each is 220 wide, starting at 58, 278 and 498, and the last ends at 718.
    const struct
    {
        double left;
        const char *label;
        QVariant StatementMovement::*total;
    } totals[] = {
        {StokKod.left, "Toplam Tutar : ", &StatementMovement::TOPTUTAR},
        {StokKod.left + 220, "Toplam İskonto : ", &StatementMovement::ISKTOP},
        {StokKod.left + 440, "Toplam KDV : ", &StatementMovement::KDVTOP},
    };
    for (const auto &t : totals) {
        // The labels hold Turkish letters outside ASCII and have to be decoded as UTF-8.
        const QString label = QString::fromUtf8(t.label);
        const auto member = t.total;
        rpt::TextItem &item = cell(g.footer, ReportColumn{t.left, 220, ""}, 2, [&rows, label, member](const rpt::ReportContext &c) -> QString {
            // A null total prints its label alone, which keeps "not known" apart from a real 0.
            const QVariant v = rows.movement(c).*member;
            return label + (v.isNull() ? QString() : reportAmount(v.toDouble()));
        });
        item.frame.lines = rpt::FrameLine::Top;
    }
}

// Room for four currency lines is always kept, whatever the account has, so the balance line and
// the record count stand at fixed heights. Lines beyond the account's totals print empty texts.
void accountFooter(rpt::Group &g, const Statement &st, const Rows &rows)
{
    rpt::Band &b = g.footer;
    b.addLine(QLineF(0, 1, 718, 1));
    // One line per session currency: its credits, its debits and its balance.
    for (int i = 0; i < 4; ++i) {
        const double top = 3 + i * ReportRowHeight;
        // Gives null when the account has fewer than i + 1 totals, and the cells below test that
        // before reading. They take this lambda by value, since it is local to the loop.
        const auto total = [&rows, i](const rpt::ReportContext &c) -> const StatementCurrencyTotal * {
            const QList<StatementCurrencyTotal> &totals = rows.account(c).totals;
            return i < totals.size() ? &totals.at(i) : nullptr;
        };
        cell(b, Aciklama, top, [total](const rpt::ReportContext &c) -> QString {
            return total(c) ? QStringLiteral("Toplam ") + total(c)->currency : QString();
        }).font.setBold(true);
        cell(b, Borc, top, [total](const rpt::ReportContext &c) -> QString { return total(c) ? reportAmount(total(c)->debit) : QString(); });
        cell(b, Alacak, top, [total](const rpt::ReportContext &c) -> QString { return total(c) ? reportAmount(total(c)->credit) : QString(); });
        cell(b, Bakiye, top, [total](const rpt::ReportContext &c) -> QString { return total(c) ? reportAmount(total(c)->balance) : QString(); });
        cell(b, Para, top, [total](const rpt::ReportContext &c) -> QString { return total(c) ? total(c)->currency : QString(); });
    }
    // Starts below the four reserved lines, at 3 + 4 * ReportRowHeight.
    const double top = 3 + 4 * ReportRowHeight;
    const int decimals = st.decimals;
    cell(b, ReportColumn{Aciklama.left, 300, ""}, top, [&rows, decimals](const rpt::ReportContext &c) -> QString {
        return QStringLiteral("Bakiye : ")
            + balanceText(rows.account(c).tbakiye, decimals, c.variable(QStringLiteral("dovkod1")).toString());
    }).font.setBold(true);
    // Counts movements, not dataset rows: two invoices of three stock lines each are 2 records,
    // though they make 6 rows.
    cell(b, ReportColumn{Tarih.left, 200, ""}, top, [&rows](const rpt::ReportContext &c) -> QString {
        return QStringLiteral("Listelenen Kayıt : %1").arg(rows.account(c).movements.size());
    });
    b.height = top + ReportRowHeight + 10;
}

} // namespace

// The steps build on each other: fill the index rows, set the variables the bands read, add the
// groups from outer to inner, then lay out.
rpt::PageModel statementPages(const Statement &st)
{
    // One row per printed movement, or per stock line of a movement's
    // invoice when its lines print; the bands read the statement through
    // the indexes.
    platform::MemoryDataset walk;
    for (const char *field : {"A", "M", "L"})
        walk.addField(QLatin1String(field), platform::FieldType::Integer);
    walk.open();
    const auto add = [&walk](int a, int m, int l) {
        walk.append();
        walk.fieldByName(QStringLiteral("A")).setValue(a);
        walk.fieldByName(QStringLiteral("M")).setValue(m);
        walk.fieldByName(QStringLiteral("L")).setValue(l);
        walk.post();
    };
    for (int a = 0; a < st.accounts.size(); ++a) {
        const QList<StatementMovement> &movements = st.accounts.at(a).movements;
        for (int m = 0; m < movements.size(); ++m) {
            const StatementMovement &mv = movements.at(m);
            // Details switched off, a movement that is no invoice and an invoice without lines all
            // give 0, and so one row with L -1. A plain movement followed by an invoice of two
            // lines gives (0,0,-1), (0,1,0), (0,1,1). An account without movements adds no row and
            // therefore gets no header or footer.
            const int lines = st.options.invoiceDetails && mv.isInvoice() ? int(mv.lines.size()) : 0;
            if (lines == 0)
                add(a, m, -1);
            for (int l = 0; l < lines; ++l)
                add(a, m, l);
        }
    }
    walk.first();

    // The callbacks made below refer to this one object, so it must not be moved into a narrower
    // scope than the layout call.
    const Rows rows(st);
    rpt::Report r;
    r.name = st.title();
    r.dataset = &walk;
    r.setVariable(QStringLiteral("firma"), st.firma);
    // Must be the same flag that shaped the rows above: invoiceBlock reads it back to decide
    // whether titles, lines and totals print.
    r.setVariable(QStringLiteral("detay"), st.options.invoiceDetails);
    r.setVariable(QStringLiteral("tekdov"), st.options.singleCurrency);
    r.setVariable(QStringLiteral("tekdovkod"), st.options.singleCurrency ? st.options.reportCurrency : QString());
    r.setVariable(QStringLiteral("aciklama"), st.options.fullDescriptions);
    // The list is ordered 1, 2, 4, 3, so the last two are swapped back: i = 2 sets "dovkod3" from
    // position 3, and i = 3 sets "dovkod4" from position 2.
    for (int i = 0; i < 4; ++i)
        r.setVariable(QStringLiteral("dovkod%1").arg(i + 1), st.currencies.value(i == 2 ? 3 : i == 3 ? 2 : i));

    pageHeader(r, st);
    // Both indexes go into the key, as two neighbouring accounts with one movement each would both
    // have M 0. The colon keeps pairs distinct: 1 and 11 give "1:11", 11 and 1 give "11:1".
    const auto movementKey = [](const platform::Dataset &d) {
        return QVariant(d.fieldByName(QStringLiteral("A")).value().toString() + QLatin1Char(':')
                        + d.fieldByName(QStringLiteral("M")).value().toString());
    };
    // The order of addGroup is the nesting. The account group has to come first, also because its
    // footer is reached through groups.front() below.
    accountHeader(r.addGroup(rpt::GroupKey::byField(QStringLiteral("A"))), st, rows);
    movementRow(r.addGroup(rpt::GroupKey::byValue(movementKey)), rows);
    // A second group on the same key gives the movement another header, the stock line titles,
    // which can be left out without losing the movement's own row.
    invoiceBlock(r, r.addGroup(rpt::GroupKey::byValue(movementKey)), rows, st.options.fullDescriptions);
    accountFooter(r.groups.front(), st, rows);
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
