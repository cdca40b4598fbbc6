/*
 * Gives the lines of a quotation one discount rate per section. quotationSections collects the
 * distinct sections for the user to rate, and applySectionDiscounts puts the rates on the lines,
 * recalculates and saves through the caller's functions. Both compare section names through
 * sameSection, so a name collected by the first is found again by the second.
 */
#include "quotations/tools/discounts/sectiondiscounts.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/document/quotationlinetools.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/messages/messageservice.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/turkishtext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Question = u"Iskonto uygulamasına devam edecek misiniz?"_s;
const QString Done = u"İşlem tamamlanmıştır"_s;

bool sameSection(const QString &a, const QString &b)
{
    return platform::turkish::compare(a.trimmed(), b.trimmed()) == 0;
}

// The first matching entry wins. A section not in the list gives 0, so its lines lose the discount
// they had.
double rateOf(const QList<SectionDiscount> &sections, const QString &section)
{
    for (const SectionDiscount &s : sections)
        if (sameSection(s.section, section))
            return s.rate;
    return 0;
}

/// Each line's nets at the header's new totals, the current line kept.
void lineNets(core::Session &session, QuotationDocument &document)
{
    platform::Dataset &lines = document.tekhar;
    // Held for the whole walk, so that NoChange is in force while the nets are written.
    const invoicing::NoChangeScope quiet(document.NoChange);
    const platform::Bookmark place = lines.bookmark();
    for (lines.first(); !lines.eof(); lines.next())
        SatirNetHesapla(session, document.teklif, lines);
    lines.gotoBookmark(place);
}

} // namespace

// Reads by record number and not by moving the cursor, so the current line stays where it is.
// Lines "A", "B" and " a " give two sections, "A" and "B".
QList<SectionDiscount> quotationSections(const platform::Dataset &lines)
{
    QList<SectionDiscount> sections;
    if (!lines.isActive())
        return sections;
    const int column = lines.fieldByName(u"TEKGRUP"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const QString section = lines.valueTextAt(recNo, column).trimmed();
        if (std::none_of(sections.cbegin(), sections.cend(),
                         [&](const SectionDiscount &s) { return sameSection(s.section, section); }))
            sections << SectionDiscount{section, 0};
    }
    return sections;
}

// False covers both an answer other than Evet, where nothing was touched, and a save that ended in
// Abort. Other exceptions pass through to the caller.
bool applySectionDiscounts(core::Session &session, QuotationDocument &document, const QList<SectionDiscount> &sections,
                           const SectionDiscountWrite &write)
{
    if (core::MesajGoster(Question, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return false;
    changeEveryLine(session, document, [&](platform::Dataset &line) {
        line.edit();
        line.fieldByName(u"ISKONTO"_s).setValue(rateOf(sections, line.fieldByName(u"TEKGRUP"_s).asString()));
        return true;
    });
    // Must follow changeEveryLine, because the nets are worked out from the header totals, which
    // depend on the new rates.
    lineNets(session, document);
    try {
        write.save();
    } catch (const platform::Abort &) {
        // reload may be left unset, but save is called without a test and must be set. Without a
        // reload, the changed lines stay in memory after a failed save.
        if (write.reload)
            write.reload();
        return false;
    }
    core::UyariGoster(Done);
    return true;
}

} // namespace vexa::quotations
