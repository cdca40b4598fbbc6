/*
 * Turns an evaluated statement into printable pages. statementForm() supplies the texts and
 * switches of a kind, and statementPages() lays out each side, then the footnote, as a small
 * report of its own and strings their pages together in one model. The heading and the detail rows
 * both take their horizontal positions from amountLeft(), so captions, dates and figures stay
 * aligned when a column moves.
 */
#include "ledger/statements/statementreport.h"

#include "ledger/statements/statementrun.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

using namespace platform::report;

const StatementForm &statementForm(const QString &kind)
{
    // Static, so the returned reference stays valid for the rest of the program. The entries
    // follow the member order of StatementForm; a new member must be added at the same place in
    // each.
    static const StatementForm forms[] = {
        {u"BL"_s, u"Bilanço Tablosu"_s, u"muh_bilanco_tablosu"_s, u"İşletme Bilanço Tablosu"_s, false, true, u" / "_s,
         u"Dipnot"_s},
        {u"GL"_s, u"Gelir Tablosu"_s, u"muh_gelir_tablosu"_s, u"İşletme  Gelir Tablosu"_s, true, false, u" - "_s, {}},
        {u"SM"_s, u"Satışların Maliyeti Tablosu"_s, u"muh_satmal_tablosu"_s, u"Satışların Maliyeti Tablosu"_s, false,
         false, {}, {}},
    };
    for (const StatementForm &form : forms) {
        if (form.kind == kind)
            return form;
    }
    // An unknown kind is an error told to the user, as there is no form to fall back on.
    throw platform::UserError(u"Bilinmeyen mali tablo türü: %1"_s.arg(kind));
}

namespace {

constexpr double Width = 1040;
constexpr double AmountWidth = 100;
constexpr double AmountsLeft = 430;

// Left edge of amount column 0 to 5. Column 2 starts at 630 and ends at 730, column 3 starts at
// 740 after the gap, and column 5 runs from 940 to 1040, exactly Width. A change to one of the
// constants has to keep that sum.
double amountLeft(int column)
{
    // O1–O3, a gap, then D1–D3.
    return AmountsLeft + column * AmountWidth + (column >= 3 ? 10 : 0);
}

QString dates(const QDate &from, const QDate &to, const QString &separator)
{
    return from.toString(u"dd.MM.yyyy"_s) + separator + to.toString(u"dd.MM.yyyy"_s);
}

void addHead(Band &head, const StatementForm &form, const StatementRun &run, const QDateTime &printed)
{
    head.height = 84;
    TextItem &title = head.addText(QRectF(0, 0, Width, 24), TextContent::literal(form.title));
    title.font.setBold(true);
    title.font.setPointSizeF(13);
    title.alignment = Qt::AlignHCenter;
    head.addText(QRectF(0, 26, 200, 16), TextContent::date(printed, u"dd.MM.yyyy hh:mm"_s));
    // The current period's dates stand over D1–D3 and the past period's over O1–O3; the latter are
    // left out when the run has no valid past start date.
    if (!form.periodSeparator.isEmpty()) {
        head.addText(QRectF(amountLeft(3), 26, 3 * AmountWidth, 16),
                     TextContent::literal(dates(run.from, run.to, form.periodSeparator)))
            .alignment = Qt::AlignHCenter;
        if (run.pastFrom.isValid())
            head.addText(QRectF(amountLeft(0), 26, 3 * AmountWidth, 16),
                         TextContent::literal(dates(run.pastFrom, run.pastTo, form.periodSeparator)))
                .alignment = Qt::AlignHCenter;
    }
    // Each pair holds a caption and the first column of its three; both captions are printed even
    // when the run has no past period.
    for (const auto &[caption, first] : {std::pair{u"Önceki Dönem"_s, 0}, std::pair{u"Cari Dönem"_s, 3}}) {
        TextItem &cell = head.addText(QRectF(amountLeft(first), 46, 3 * AmountWidth, 18), TextContent::literal(caption));
        cell.font.setBold(true);
        cell.alignment = Qt::AlignHCenter;
        cell.frame.lines = FrameLine::Bottom;
    }
    head.addLine(QLineF(0, 82, Width, 82));
}

PageModel sidePages(const StatementForm &form, const StatementRun &run, platform::MemoryDataset &side,
                    const QDateTime &printed)
{
    Report r;
    r.name = form.caption;
    r.page.landscape = true;
    r.dataset = &side;
    addHead(r.pageHeader, form, run, printed);
    r.detail.height = 16;
    r.detail.alternateShade = LightRowShade;
    // Hidden rows stay in the dataset, since other code may count on them; they are only kept from
    // printing.
    r.detail.printWhen = [](const ReportContext &context) {
        return context.dataset()->fieldByName(u"RAPGOSTER"_s).asInteger() != 0;
    };
    // Ends 10 short of the first amount column, so a long description does not touch the figures.
    r.detail.addText(QRectF(0, 0, AmountsLeft - 10, 16), TextContent::field(u"ACIKLAMA"_s));
    const QString columns[] = {u"O1"_s, u"O2"_s, u"O3"_s, u"D1"_s, u"D2"_s, u"D3"_s};
    // The index picks both the field and its position, so the order of `columns` must match
    // amountLeft().
    for (int i = 0; i < 6; ++i)
        r.detail.addText(QRectF(amountLeft(i), 0, AmountWidth, 16), TextContent::field(columns[i], u",0.00"_s))
            .alignment = Qt::AlignRight;
    return layoutReport(r);
}

PageModel footnotePages(const StatementForm &form, const QString &footnote)
{
    Report r;
    r.name = form.caption;
    r.page.landscape = true;
    // The text starts at 0 without a heading and at 32 below one, which makes the band 16 or 48
    // high before the text stretches.
    double top = 0;
    if (!form.footnoteHeading.isEmpty()) {
        TextItem &heading = r.reportTitle.addText(QRectF(0, 0, Width, 24), TextContent::literal(form.footnoteHeading));
        heading.font.setBold(true);
        heading.font.setPointSizeF(13);
        heading.alignment = Qt::AlignHCenter;
        top = 32;
    }
    // The replacement runs on a copy, as replace() changes the string in place; line ends become a
    // plain "\n".
    TextItem &text = r.reportTitle.addText(QRectF(0, top, Width, 16),
                                           TextContent::literal(QString(footnote).replace(u"\r\n"_s, u"\n"_s)));
    // The item is one line high, so a longer footnote depends on wrapping and stretching together.
    text.wordWrap = true;
    text.stretch = true;
    r.reportTitle.height = top + 16;
    return layoutReport(r);
}

} // namespace

PageModel statementPages(const StatementForm &form, const StatementRun &run, const QDateTime &printed)
{
    PageModel model;
    model.name = form.caption;
    model.setup.landscape = true;
    const auto append = [&model](PageModel pages) {
        for (Page &page : pages.pages)
            model.pages.push_back(std::move(page));
    };
    // A separate layout for each side is what makes it start on a new page.
    for (const auto &side : run.sides)
        append(sidePages(form, run, *side, printed));
    // A footnote of blanks alone adds no page.
    if (!run.footnote.trimmed().isEmpty())
        append(footnotePages(form, run.footnote));
    return model;
}

} // namespace vexa::ledger::statements
