/*
 * Keeps a quotation in memory and gives its header and lines their behaviour: the constructor
 * creates the fields first, then binds handlers to them by name. A new header or line gets its
 * defaults in its new-record handler, and a line has its unit factor refreshed and its required
 * fields checked before each post. Handlers write under a NoChange scope, so their own writes do
 * not start further handlers. A draft is copied quietly too, but its lines are appended and posted
 * with the handlers live, so they pass through the same defaults and checks as typed lines.
 */
#include "quotations/document/quotationdocument.h"

#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/save/quotationnewrecord.h"

#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "documents/quotes/quotationdraft.h"
#include "invoicing/documents/linedefaults.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/totals/discountrates.h"
#include "platform/data/field.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlcondition.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

/// What a new line starts with at 0.
const QStringList ZeroOnNewLine{u"REFNOK"_s, u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s, u"FIYAT"_s};
/// The account's discounts a new line takes where its own is 0.

/// Columns of a draft the new quotation or line decides itself. A new
/// quotation inherits no state: its approval, its being closed, its
/// follow-up and delivery, its tracking reference and who made it are its
/// own.
QStringList ownHeaderColumns()
{
    QStringList own{u"FISNO"_s,      u"FISTURU"_s,      u"TARIH"_s,     u"ONAYKODU"_s,
                    u"TAKIPREFNO"_s, u"TESLIMEDILDI"_s, u"RECINSUSER"_s};
    own << followUpFlags();
    // Companions are added just for flags that followUpFlags lists; the companion columns of
    // another flag are still copied from the draft.
    for (const FollowUpCompanions &flag : followUpCompanions())
        if (followUpFlags().contains(flag.flag))
            own << flag.columns;
    return own;
}
// tekharNewRecord has already filled these when the draft's values are laid over the line; copying
// them would give it the draft's key, document and position.
const QStringList OwnLineColumns{u"REFNO"_s, u"FISNO"_s, u"FISTURU"_s, u"TARIH"_s, u"REFNOK"_s, u"SIRANO"_s};

// Copies by column name: a value without a field in the dataset is skipped, and `own` is matched
// without regard to case. Callers hold NoChange, otherwise each setValue could run that field's
// change handler.
void setFrom(Dataset &dataset, const QVariantMap &values, const QStringList &own)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (Field *field = dataset.findField(it.key()); field && !own.contains(it.key(), Qt::CaseInsensitive))
            field->setValue(it.value());
}

} // namespace

framework::LineTable QuotationDocument::lineTable()
{
    // COALESCE counts a null REFNOK as 0; a plain comparison with 0 would drop those rows, since
    // null equals nothing in SQL.
    return {u"TEKHAR"_s, {u"FISNO"_s}, u"SIRANO"_s, SqlCondition(u"COALESCE(REFNOK, 0) = 0"_s)};
}

QuotationDocument::QuotationDocument(core::Session &session, const QString &fisTuru, double project)
    : kart(session.DBConn)
    , gorusulen(session.DBConn)
    , hazirlayan(session.DBConn)
    , hazirlayan2(session.DBConn)
    , kontroleden(session.DBConn)
    , maliyetci(session.DBConn)
    , kartiskv(session.DBConn)
    , teslimyer(session.DBConn)
    , sevksekli(session.DBConn)
    , teknikt(session.DBConn)
    , kartadres(session.DBConn)
    , stoklar(session.DBConn)
    , doviz(session.DBConn)
    , projects(session.DBConn)
    , m_session(session)
    , m_fisTuru(fisTuru)
    , m_project(project)
{
    m_defaultVat = invoicing::parameters::DefaultVatRate.read(session);
    m_writer = std::make_unique<framework::LinesWriter>(session.DBConn, lineTable());
    // Both field sets must exist before the bind calls below, which look the fields up by name.
    core::AlanlariOlusturConn(session, u"TEKLIF"_s, teklif, session.DBConn);
    core::AlanlariOlusturConn(session, u"TEKHAR"_s, tekhar, session.DBConn);
    bindLookupFields();
    bindHandlers();
    bindTotalsHandlers();
    invoicing::bindDiscountRateChecks(session, teklif, tekhar, NoChange);
}

QuotationDocument::~QuotationDocument() = default;

void QuotationDocument::bindHandlers()
{
    teklif.events().onNewRecord = [this](Dataset &d) { newQuotation(d); };
    teklif.fieldByName(u"EVRAKNO"_s).setOnChange([this](Field &f) { documentNumberChanged(f); });
    teklif.fieldByName(u"KODU"_s).setOnChange([this](Field &) { teklifKODUChange(); });
    teklif.fieldByName(u"VISKONTO"_s).setOnChange([this](Field &) { teklifVISKONTOChange(); });
    tekhar.events().onNewRecord = [this](Dataset &d) { tekharNewRecord(d); };
    tekhar.events().beforePost = [this](Dataset &d) { tekharBeforePost(d); };
}

void QuotationDocument::newQuotation(Dataset &h)
{
    if (NoChange)
        return;
    // Without the scope a default written to a field such as KODU or EVRAKNO would run that
    // field's change handler on a half-filled header.
    const NoChangeScope quiet(NoChange);
    teklifNewRecord(m_session, h, tekhar, {m_fisTuru, m_project, m_defaultVat});
}

void QuotationDocument::tekharNewRecord(Dataset &l)
{
    if (NoChange)
        return;
    const NoChangeScope quiet(NoChange);
    // One counter number serves as the line's key and, rounded, as its SIRANO, so lines sort by
    // the numbers they were given: 1042 comes before 1043.
    const double refno = core::NoAl(m_session, u"TEKHARREFNO"_s, u"TEKHAR"_s, u"REFNO"_s);
    l.fieldByName(u"REFNO"_s).setValue(refno);
    for (const char *name : {"FISNO", "TARIH", "FISTURU"})
        l.fieldByName(QLatin1String(name)).setValue(teklif.fieldByName(QLatin1String(name)).value());
    l.fieldByName(u"MD"_s).setValue(u"M"_s);
    l.fieldByName(u"SIRANO"_s).setValue(std::round(refno));
    for (const QString &name : ZeroOnNewLine)
        l.fieldByName(name).setValue(0);
    l.fieldByName(u"KDV"_s).setValue(m_defaultVat);
    l.fieldByName(u"DOVKOD"_s).setValue(m_session.slot<core::Formats>().DovKod1);
    const double headerProject = teklif.fieldByName(u"PRJNO"_s).asFloat();
    // The document's own project wins over the header's: 7 with a header of 12 gives 7, 0 with 12
    // gives 12, and two zeros give 0.
    l.fieldByName(u"PRJNO"_s).setValue(m_project > 0 ? m_project : headerProject > 0 ? headerProject : 0.0);
    l.fieldByName(u"KDVDAH"_s).setValue(invoicing::parameters::PricesIncludeVat.read(m_session) ? u"E"_s : u"H"_s);
    l.fieldByName(u"BCARPAN"_s).setValue(1);
    // Must follow the zeros written above, because the account's discounts go where the line's own
    // are 0.
    takeAccountDiscounts(l);
}

void QuotationDocument::takeAccountDiscounts(Dataset &l)
{
    invoicing::takeAccountDiscounts(m_session, l, teklif.fieldByName(u"KODU"_s).asString());
}

void QuotationDocument::tekharBeforePost(Dataset &l)
{
    if (NoChange)
        return;
    {
        const NoChangeScope quiet(NoChange);
        bool number = false;
        const double factor =
            core::DegerAl(m_session, u"STOKBIRIM"_s, u"BCARPAN"_s,
                          SqlCondition::equals(u"STOKKOD"_s, l.fieldByName(u"STOKKOD"_s).asString())
                              && SqlCondition::equals(u"BIRIM"_s, l.fieldByName(u"BIRIM"_s).asString()))
                .replace(u',', u'.')
                .toDouble(&number);
        l.fieldByName(u"BCARPAN"_s).setValue(number && std::isfinite(factor) ? factor : 1.0);
    }
    // Runs after the scope above has closed, so selectColumn is called with the handlers live
    // again.
    core::BosAlanKontrol(l, [this](const Field &f) {
        if (selectColumn)
            selectColumn(f.name());
    });
}

void QuotationDocument::documentNumberChanged(Field &field)
{
    if (NoChange)
        return;
    try {
        const std::optional<QString> number =
            numberProposal.complete(field.asString(), field.size(), teklif.fieldByName(u"FISNO"_s).value(),
                                    [this](const QString &prefix) { return nextDocumentNumber(m_session, prefix); });
        // No completed number means that the text stays as typed.
        if (!number)
            return;
        // Writing the number back would otherwise call this handler again for the same field.
        const NoChangeScope quiet(NoChange);
        field.setValue(*number);
    } catch (const platform::DbError &error) {
        core::UyariGoster(messages::NoDocumentNumber + u"\n\n"_s + error.text());
    }
}

void QuotationDocument::followUpClicked(const QString &flag, AcceptanceBox box)
{
    if (NoChange)
        return;
    const NoChangeScope quiet(NoChange);
    // The qualified name reaches the free function; unqualified, the call would find this member
    // itself.
    quotations::followUpClicked(teklif, flag, box, m_session.Bugun);
}

void QuotationDocument::loadLines()
{
    // Stored lines must not be treated as new ones: with NoChange held, a handler set off by the
    // read cannot draw a counter number or write defaults over them.
    const NoChangeScope quiet(NoChange);
    m_writer->read({teklif.isActive() && !teklif.isEmpty() ? teklif.fieldByName(u"FISNO"_s).value() : QVariant()},
                   tekhar);
}

void QuotationDocument::takeDraft(const documents::QuotationDraft &draft)
{
    {
        // The account is copied without teklifKODUChange, which could replace the draft's
        // discounts and open an empty first line.
        const NoChangeScope quiet(NoChange);
        setFrom(teklif, draft.header, ownHeaderColumns());
        // Comes after the copy so that it overrides a KAPALI value from the draft.
        teklif.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    }
    // The draft's "-" is the next number, as if typed.
    documentNumberChanged(teklif.fieldByName(u"EVRAKNO"_s));
    for (const QVariantMap &line : draft.lines) {
        // A line without a REFNOK value reads as 0 and is kept.
        if (line.value(u"REFNOK"_s).toDouble() != 0)
            continue;
        // Outside the scope on purpose: tekharNewRecord must run to give the line its key, order
        // and header values. The draft then overrides the other defaults, so a discount of 0 it
        // carries replaces the account's.
        tekhar.append();
        {
            const NoChangeScope quiet(NoChange);
            setFrom(tekhar, line, OwnLineColumns);
        }
        // Also outside the scope, so that tekharBeforePost sets BCARPAN from the unit and checks
        // the required fields.
        tekhar.post();
    }
    // The stock codes were written quietly, so tekharSTOKKODChange has not refreshed the stock
    // lookup for them.
    stokqryupd();
    // The header's totals are those of the lines it now has.
    tekhar.first();
    retotal();
}

} // namespace vexa::quotations
