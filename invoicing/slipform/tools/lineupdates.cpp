/*
 * Bulk changes to a document's lines: new currency rates, or prices turned from VAT-inclusive to
 * VAT-exclusive. Both go through changeLines, which takes a small function that edits one line and
 * returns whether it changed anything. The header goes into edit first, the lines are rewritten
 * while the no-change flag is held, and the total is worked out once at the end.
 */
#include "invoicing/slipform/tools/lineupdates.h"

#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// Runs `change` on the lines `which` names, the lines' own writes held
/// quiet, then re-totals and makes the first line current.
template<typename Change>
void changeLines(platform::Dataset &header, platform::Dataset &lines, bool &noChange, bool allLines,
                 const std::function<void()> &retotal, Change change)
{
    if (!header.isActive() || header.isEmpty() || !lines.isActive() || lines.isEmpty())
        return;
    if (!header.isEditing())
        header.edit();
    {
        // The inner block ends this scope before the re-total, so the flag covers the line writes
        // and not the totalling.
        const NoChangeScope quiet(noChange);
        // An edit already open on the current line is posted first, so the cursor can move and the
        // change starts from a stored line.
        if (lines.isEditing())
            lines.post();
        const auto one = [&] {
            if (change(lines) && lines.isEditing())
                lines.post();
        };
        if (allLines)
            for (lines.first(); !lines.eof(); lines.next())
                one();
        else
            one();
    }
    retotal();
    lines.first();
}

template<typename Change>
void changeLines(StockDocument &doc, bool allLines, Change change)
{
    changeLines(doc.header, doc.lines, doc.NoChange, allLines, [&doc] { doc.retotal(); }, change);
}

} // namespace

void KurGuncelle(core::Session &session, platform::Dataset &header, platform::Dataset &lines, bool &noChange,
                 const SlotRates &rates, const std::function<void()> &retotal)
{
    const core::Formats &f = session.slot<core::Formats>();
    const std::array<QString, 4> codes{f.DovKod1.trimmed(), f.DovKod2.trimmed(), f.DovKod3.trimmed(), f.DovKod4.trimmed()};
    changeLines(header, lines, noChange, true, retotal, [&](platform::Dataset &line) {
        const QString currency = line.fieldByName(u"DOVKOD"_s).asString().trimmed();
        // With codes TRY, USD, EUR and rates 1, 32.5, 0, a USD line gets 32.5, while the EUR and
        // TRY lines keep their rate. The first slot that fits wins.
        for (std::size_t n = 0; n < codes.size(); ++n) {
            // The local currency's rate is 1 whatever its slot says.
            if (rates[n] == 0 || codes[n].isEmpty() || currency != codes[n] || currency == codes[0])
                continue;
            line.edit();
            line.fieldByName(u"DOVKUR"_s).setValue(rates[n]);
            return true;
        }
        return false;
    });
}

void KurGuncelle(core::Session &session, StockDocument &document, const SlotRates &rates)
{
    KurGuncelle(session, document.header, document.lines, document.NoChange, rates, [&document] { document.retotal(); });
}

void KdvGuncelle(StockDocument &document, VatInclusiveLines which)
{
    changeLines(document, which == VatInclusiveLines::All, [](platform::Dataset &lines) {
        if (lines.fieldByName(u"KDVDAH"_s).asString() == QLatin1String("E"))
            return false;
        const double vat = lines.fieldByName(u"KDV"_s).asFloat();
        lines.edit();
        lines.fieldByName(u"KDVDAH"_s).setValue(u"E"_s);
        // A FIYAT of 120 with KDV 20 becomes 120 / 1.2 = 100. Flag and price change in the same
        // edit.
        lines.fieldByName(u"FIYAT"_s).setValue(lines.fieldByName(u"FIYAT"_s).asFloat() / (1 + vat / 100));
        return true;
    });
}

} // namespace vexa::invoicing
