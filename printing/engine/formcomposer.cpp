/*
 * Turns a document's datasets and its form design into text pages. The constructor sorts the
 * design's rows once: rows of type H become the line layout, the others a list ordered by type,
 * and the line count fixes the number of pages. For each page, compose() clears it, prints the
 * document lines, then prints the other rows, whose closing rows are placed by the offset the line
 * pass returned, and hands the page over. The running sums and the line sequence carry on from one
 * page to the next, while the discount tally starts again on each, so pages must be composed in
 * order.
 */
#include "printing/engine/formcomposer.h"

#include "core/messages/messageservice.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "printing/engine/designlanguage.h"
#include "printing/engine/designwords.h"
#include "printing/engine/discounttally.h"
#include "printing/page/tformyazici.h"
#include "printing/printingmessages.h"

#include <QMap>
#include <algorithm>
#include <array>

namespace vexa::printing {

using platform::Dataset;

namespace {

const QString Gecfat = QStringLiteral("GECFAT");

/// F_ARZ1 keeps the discount tally without running sums.
const QString ServiceTicket = QStringLiteral("F_ARZ1");

// The position in this list is also the slot of the running sums the field adds to, so the two
// orders must change together.
const std::array<const char *, 4> SumFields = {"TUTARTL", "NETTUTAR", "TUTAR", "NETTUTARD"};

double lineNumber(Dataset &line, const char *name)
{
    // A missing field stops the print with its name in the message; it does not count as zero,
    // which would give wrong totals unnoticed.
    const platform::Field *f = line.findField(QLatin1String(name));
    if (!f)
        throw platform::UserError(QStringLiteral("Belgenin satırlarında %1 alanı yok.").arg(QLatin1String(name)));
    return f->asFloat();
}

Dataset *namedIn(const QList<NamedDataset> &sets, const QString &name)
{
    // An entry without a dataset is passed over, so a later entry of the same name can still
    // match. Otherwise the first match wins.
    for (const NamedDataset &n : sets)
        if (n.dataset && n.name.compare(name, Qt::CaseInsensitive) == 0)
            return n.dataset;
    return nullptr;
}

bool isBlankLine(const QString &row)
{
    // Only the plain blank counts, and an empty row is blank too.
    return std::all_of(row.begin(), row.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

int decimalsOf(const FormDesignItem &item)
{
    return item.GETDEC.isNull() ? 0 : item.GETDEC.toInt();
}

/// The rows of one document line's layout by the layout line (YATAY) they
/// print on, in line order, each line's rows in design order.
using LineLayout = QMap<int, QList<const FormDesignItem *>>;

/// The line rows of a design as its line layout. The layout pass and the
/// closing rows' place both count on it: a row at line 0 or below is off
/// the page, prints nothing and takes no room.
LineLayout lineLayout(const QList<FormDesignItem> &items)
{
    // Rows at YATAY 1, 1 and 3 give two entries, 1 with two rows and 3 with one. The map holds
    // pointers into `items`, so that list must outlive the layout and stay unchanged.
    LineLayout layout;
    for (const FormDesignItem &item : items)
        if (item.DOKTIP.trimmed() == QLatin1String("H") && item.YATAY >= 1)
            layout[item.YATAY] << &item;
    return layout;
}

} // namespace

bool keepsNoTotals(const QString &code)
{
    static const QStringList listA = {
        QStringLiteral("F_CEK1"),         QStringLiteral("F_SEN1"),          QStringLiteral("F_ARZ_BAKIMONARIM"),
        QStringLiteral("F_EMIR"),         QStringLiteral("F_TALEP"),         QStringLiteral("F_MHFISM"),
        QStringLiteral("F_CARIHARTOPLU"), QStringLiteral("F_BANKAHARTOPLU"), QStringLiteral("F_MALTESLIM"),
        QStringLiteral("F_KREDIK1"),      QStringLiteral("F_ODEMEPLNM"),     QStringLiteral("F_ARZ_ON1")};
    return listA.contains(code.trimmed(), Qt::CaseInsensitive);
}

struct FormComposer::Private
{
    // Design and data are kept by reference, and the layout points into the design's items: both
    // must live as long as the composer.
    Private(core::Session &session, const FormDesign &design, const DocumentData &data)
        : language(session)
        , design(design)
        , data(data)
        , layout(lineLayout(design.items))
    {
        for (const FormDesignItem &item : design.items)
            if (item.DOKTIP.trimmed() != QLatin1String("H"))
                otherRows << item;
        // Every-page rows, whose type is blank, come before N rows and those before S rows. The
        // sort is stable so that rows of one type keep their design order.
        std::stable_sort(otherRows.begin(), otherRows.end(), [](const FormDesignItem &a, const FormDesignItem &b) {
            return a.DOKTIP.trimmed() < b.DOKTIP.trimmed();
        });
        tally = !keepsNoTotals(data.code);
        // A listed code turns both off, F_ARZ1 only the running sums. Where they are on, each
        // document line must have the fields they read, or lineNumber throws.
        runningSums = tally && data.code.trimmed().compare(ServiceTicket, Qt::CaseInsensitive) != 0;
        const int lines = hasLines() ? data.detail->recordCount() : 0;
        // XWIDTH is the number of document lines per page; below 1, all lines go on one page. The
        // outer minimum of 1 keeps the division below valid for a document without lines.
        linesPerPage = qMax(1, design.master.XWIDTH < 1 ? lines : design.master.XWIDTH);
        // Rounds up: 25 lines at 10 per page give (25 + 9) / 10 = 3 pages. Without lines there is
        // still one page, for the every-page and closing rows.
        pages = qMax(1, (lines + linesPerPage - 1) / linesPerPage);
    }

    bool hasLines() const { return data.detail && data.detail->isActive(); }

    /// The dataset a row's DOSYA names: the sender's, then the engine's
    /// own; every-page and closing rows also find STKFIS as SERFATURA and
    /// the other way round among the sender's.
    Dataset *datasetOf(const QString &name, bool swap) const
    {
        // GECFAT means the line dataset whatever the sender's list holds, and may give null.
        if (name.trimmed().compare(Gecfat, Qt::CaseInsensitive) == 0)
            return data.detail;
        if (Dataset *d = namedIn(data.sender, name.trimmed()))
            return d;
        if (Dataset *d = namedIn(data.own, name.trimmed()))
            return d;
        // Tried only after both direct lookups failed, so a dataset under its own name is
        // preferred to its counterpart.
        if (swap) {
            if (name.trimmed().compare(QLatin1String("STKFIS"), Qt::CaseInsensitive) == 0)
                return namedIn(data.sender, QStringLiteral("SERFATURA"));
            if (name.trimmed().compare(QLatin1String("SERFATURA"), Qt::CaseInsensitive) == 0)
                return namedIn(data.sender, QStringLiteral("STKFIS"));
        }
        return nullptr;
    }

    DesignContext context(DesignSection section, const FormDesignItem &item, Dataset *row) const
    {
        // The tally and the sums go in as pointers to the composer's own, so a row sees them as
        // they stand when it is evaluated.
        DesignContext c;
        c.section = section;
        c.row = row;
        c.rowName = item.DOSYA;
        c.line = data.detail;
        c.master = data.master;
        c.BOY = item.BOY;
        c.GETDEC = decimalsOf(item);
        c.lineNumber = lineSequence;
        c.tally = &discounts;
        c.sums = &sums;
        return c;
    }

    /// Places a value by the placing rule and returns the text placed.
    static QString place(TFormYazici &page, int line, int column, const FormDesignItem &item, const DesignValue &value)
    {
        // A blank value writes nothing and returns an empty text, so the caller's column does not
        // move on.
        if (value.text.trimmed().isEmpty())
            return QString();
        QString text = value.text;
        // Numbers are set to the right of their width: "12,50" with BOY 8 gets three blanks in
        // front.
        if (value.numeric && text.size() < item.BOY)
            text.prepend(QString(item.BOY - text.size(), QLatin1Char(' ')));
        // A CR/LF pair thus takes one column and cannot break the page's row.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).remove(QLatin1Char('\n'));
        // BOY 0 means no limit on the length.
        if (item.BOY != 0)
            text.truncate(item.BOY);
        page.Yaz(line, column, text);
        return text;
    }

    void addDiscounts(Dataset &line)
    {
        // Each rate applies to what the rates before it left. With TUTARTL 1000, ISKONTO 10 and
        // ISKONTO2 5, the tally gets 100 at rate 10, the base falls to 900, and 45 is added at
        // rate 5.
        double base = lineNumber(line, "TUTARTL");
        for (const char *name : {"ISKONTO", "ISKONTO2", "ISKONTO3"}) {
            const double r = lineNumber(line, name);
            if (r > 0)
                discounts.ToplamEkle(r, r * base / 100);
            base = (100 - r) * base / 100;
        }
    }

    /// The line rows for each of this page's lines; returns the line offset
    /// the closing rows are placed by.
    int composeLines(TFormYazici &page, int p)
    {
        int k = -1;
        if (!layout.isEmpty() && hasLines())
            k = composeLayout(page, p);
        // With a one-line layout k is then the count of lines printed, so
        // that a closing row one line below the layout lands right below the
        // last.
        if (layout.size() == 1)
            ++k;
        return k;
    }

    int composeLayout(TFormYazici &page, int p)
    {
        int k = -1;
        const FormDesignMaster &m = design.master;
        Dataset &detail = *data.detail;
        // Taken before this page's lines are added, so it holds the total of the pages before.
        sums.broughtForward = sums.running;
        discounts.clear();
        // The cursor moves only where it must: a one-record document printed
        // from its form stays as the form holds it (in edit, say).
        const int count = detail.recordCount();
        // Records count from 1: with 10 lines per page, page 2 starts at 10 and its first record
        // is 11.
        const int start = (p - 1) * linesPerPage;
        for (int n = 0; n < linesPerPage && start + n < count; ++n) {
            if (detail.recNo() != start + n + 1)
                detail.setRecNo(start + n + 1);
            // Done before the rows are evaluated, so a row on this line already sees its
            // discounts. The line number and running sums move on only after the rows.
            if (tally)
                addDiscounts(detail);
            ++k;
            // A layout line that prints nothing for this document line gives
            // its place to the next one.
            int collapsed = 0;
            for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
                const int pageLine = m.XTOP + it.key() + k - collapsed;
                for (const FormDesignItem *item : it.value()) {
                    if (item->SAHA.trimmed().isEmpty())
                        continue;
                    Dataset *row = datasetOf(item->DOSYA, false);
                    if (!row)
                        continue;
                    place(page, pageLine, m.XLEFT + item->DIKEY, *item,
                          language.evaluate(context(DesignSection::Line, *item, row), item->SAHA));
                }
                // The first layout line keeps its place even when blank. Every-page rows are
                // written later, so their text cannot stop a blank line from collapsing. The bound
                // keeps the read on the page when the line lies outside it.
                if (it != layout.cbegin() && isBlankLine(page.row(qBound(1, pageLine, TFormYazici::Rows))))
                    ++collapsed;
            }
            k += layout.lastKey() - layout.firstKey() - collapsed;
            ++lineSequence;
            if (runningSums)
                for (std::size_t i = 0; i < SumFields.size(); ++i)
                    sums.running[i] += lineNumber(detail, SumFields[i]);
        }
        // Skipped when already on the first record, so a one-record document is not moved here
        // either.
        if (count > 0 && detail.recNo() != 1)
            detail.first();
        return k;
    }

    void composeOthers(TFormYazici &page, int p, int k)
    {
        const FormDesignMaster &m = design.master;
        sums.page = p;
        sums.pages = pages;
        for (const FormDesignItem &row : std::as_const(otherRows)) {
            if (row.YATAY < 1)
                continue;
            const QString kind = row.DOKTIP.trimmed();
            int column = row.DIKEY;
            // Parts joined by "+" follow each other on one line: if the first, at column 10,
            // places 8 characters, the next starts at 18. BOY applies to each part by itself.
            for (const QString &part : row.SAHA.split(QLatin1Char('+'))) {
                const QString item = part.trimmed();
                if (item.isEmpty())
                    continue;
                const bool lines = row.DOSYA.trimmed().compare(Gecfat, Qt::CaseInsensitive) == 0;
                // Header words are handled before the row's type is looked at, so they print on
                // each page at the row's own line, without the closing offset. GECFAT rows skip
                // this step, as their fields belong to the document lines.
                if (const HeaderWord *word = lines ? nullptr : language.headerWord(item)) {
                    if (data.master)
                        column += place(page, m.XTOP + row.YATAY, m.XLEFT + column, row,
                                        {word->evaluate(language.session(), *data.master)})
                                      .size();
                    continue;
                }
                DesignSection section;
                int line = m.XTOP + row.YATAY;
                if (kind.isEmpty()) {
                    section = DesignSection::EveryPage;
                } else if (kind == QLatin1String("N") && pages > 1) {
                    section = DesignSection::CarryOver;
                } else if (kind == QLatin1String("S") && p == pages) {
                    section = DesignSection::Closing;
                    line += k - 1;
                } else {
                    continue;
                }
                Dataset *set = datasetOf(row.DOSYA, section != DesignSection::CarryOver);
                // An item that needs no dataset is still evaluated, with a null row.
                if (!set && language.needsDataset(section, item))
                    continue;
                column += place(page, line, m.XLEFT + column, row, language.evaluate(context(section, row, set), item)).size();
            }
        }
    }

    DesignLanguage language;
    const FormDesign &design;
    const DocumentData &data;
    const LineLayout layout;
    QList<FormDesignItem> otherRows;
    bool tally = false;
    bool runningSums = false;
    int linesPerPage = 1;
    int pages = 1;
    // Starts at 1 and runs on over the page breaks.
    int lineSequence = 1;
    DiscountTally discounts;
    CarryOverSums sums;
};

FormComposer::FormComposer(core::Session &session, const FormDesign &design, const DocumentData &data)
    : d(std::make_unique<Private>(session, design, data))
{
}

// Defined here because unique_ptr needs the complete Private to delete it.
FormComposer::~FormComposer() = default;

int FormComposer::pageCount() const
{
    return d->pages;
}

void FormComposer::compose(TFormYazici &page, PagePrompt prompt, const std::function<void(const TFormYazici &)> &deliver)
{
    for (int p = 1; p <= d->pages; ++p) {
        if (p > 1 && prompt == PagePrompt::Ask)
            core::UyariGoster(messages::NextPage);
        // One page object serves all pages, so `deliver` must take what it needs before it
        // returns.
        page.Temizle();
        // The line pass is an argument of the call and therefore finishes first; the other rows
        // rely on its offset, sums and tally.
        d->composeOthers(page, p, d->composeLines(page, p));
        deliver(page);
    }
}

} // namespace vexa::printing
