/*
 * Checks an order before it is saved, the header first and then the lines in record order, and
 * stops at the first refusal by throwing. The line fields are looked up once and follow the
 * dataset's current record, so moving the cursor in run() is what changes the values checkLine()
 * reads. Two values are altered on the way, the header's KAPALI and a missing line rate, each
 * inside a NoChangeScope.
 */
#include "orders/save/orderchecks.h"

#include "orders/documents/orderdocument.h"
#include "orders/kinds/orderkinds.h"
#include "orders/ordersmessages.h"
#include "orders/ordersparameters.h"

#include "accounts/checks/accountchecks.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "documents/documentsmessages.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/requiredlinefields.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"
#include "stock/checks/stockchecks.h"
#include "treasury/rates/rates.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::Dataset;
using platform::SqlCondition;

namespace {

QString text(const Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString();
}

double number(const Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asFloat();
}

/// A code the order names, which must exist: a missing one is offered its
/// card and refused; "0" is no import file.
void mustExist(core::Session &session, const QString &table, const QString &key, const QString &code,
               const SqlCondition &filter = {}, const QString &extra = {})
{
    // Trimming comes before the comparison, so " 0 " also counts as no import file, while "00"
    // goes on to the lookup.
    const QString trimmed = code.trimmed();
    if (table == QLatin1String("ITHM") && trimmed == QLatin1String("0"))
        return;
    core::requireCode(session, table, key, trimmed, filter, extra);
}

// Made for a single run: it holds references into the session and the document, which must outlive
// it, and its set of checked projects starts empty each time.
class OrderChecks
{
public:
    OrderChecks(core::Session &session, OrderDocument &document)
        : s(session)
        , doc(document)
        , h(document.sipm)
        , l(document.siph)
        , line(document.siph)
    {
    }

    void run()
    {
        checkHeader();
        // Worked out once, after the header has passed, because the list is the same for every
        // line.
        const QStringList required = invoicing::requiredLineFields(l, parameters::RequiredLineFields.read(s));
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            // A refused line stays the current one.
            l.setRecNo(recNo);
            checkLine(required);
        }
        // Reached only when every line has passed; a refusal leaves by exception and skips this
        // move.
        l.first();
    }

private:
    void checkHeader()
    {
        const QString kind = text(h, "FISTURU");
        const QString account = text(h, "KODU");
        // This runs ahead of the required-field check, so the account code handed over may still
        // be empty.
        if (doc.lLastDSetStateIsInsert && kind == u"Alınan"_s)
            accounts::SevkEngelKontrol(s, account);
        core::BosAlanKontrol(h);
        core::abortUnless(core::DonemKontrol(s, h.fieldByName(u"TARIH"_s).asDateTime()));
        core::abortUnless(core::YetkiKoduKontrol(s, text(h, "YETKIKODU"), core::Notify::Show));
        if (!isOrderKind(kind))
            core::refuse(s, messages::WrongKind);
        {
            // The braces end the scope right after the assignment, before the remaining checks
            // run. A value such as " h " becomes "H" here, which the exact comparison below
            // depends on.
            const invoicing::NoChangeScope quiet(doc.NoChange);
            h.fieldByName(u"KAPALI"_s).setValue(text(h, "KAPALI").trimmed().toUpper());
        }
        if (!QStringList{u"E"_s, u"H"_s, u"K"_s}.contains(text(h, "KAPALI")))
            core::refuse(s, messages::WrongState);
        // A number the order proposed is taken again by the save when it is stored meanwhile.
        if (!doc.numberProposal.holds(text(h, "EVRAKNO"), h.fieldByName(u"SIPNO"_s).value())
            && core::EvrakNoMukerrer(s.DBConn, text(h, "EVRAKNO"), kind, u"SIPM"_s, u"SIPNO"_s, number(h, "SIPNO")))
            core::refuse(s, messages::NumberTaken, u"Uyarı"_s);
        mustExist(s, u"ITHM"_s, u"ITHKODU"_s, text(h, "ITHKODU"));
        core::abortUnless(core::ProjeNoKontrol(s, number(h, "PRJNO")));
        const QString device = text(h, "SISNO");
        // The lookup returns the same column it filters by, so a hit gives the device number back
        // and any other result means there is none. Blank numbers are skipped, but the others are
        // compared untrimmed.
        if (!device.trimmed().isEmpty()
            && core::DegerAl(s, u"TEKNIKT"_s, u"SISNO"_s, SqlCondition::equals(u"SISNO"_s, device)) != device)
            core::refuse(s, messages::NoSuchSystem);
        // After this test the line loop in run() has at least one record to visit.
        if (!l.isActive() || l.isEmpty())
            core::refuse(s, messages::NoLines);
    }

    void checkLine(const QStringList &required)
    {
        // The comparison is strict, so a fully delivered line passes: with a quantity of 10, 6
        // delivered and 4 given make 10 and are accepted, while 6 and 5 make 11 and are refused.
        if (line.delivered.asFloat() + line.given.asFloat() > line.quantity.asFloat())
            core::refuse(s, documents::messages::OverDelivered);
        // A lot is looked up together with the line's stock code, so the same lot number under
        // another stock does not satisfy it.
        const QString stockCode = line.stock.asString();
        const QString lot = line.lot.asString();
        if (!lot.trimmed().isEmpty())
            mustExist(s, u"STOKLOT"_s, u"LOTNO"_s, lot, SqlCondition::equals(u"STOKKOD"_s, stockCode), stockCode);
        mustExist(s, u"STOKRAF"_s, u"RAFKODU"_s, line.shelf.asString());
        const double project = line.project.asFloat();
        // Three lines on project 7 cost one call. The header's project is not entered in the set,
        // so a line that shares it is checked again.
        if (!m_projects.contains(project)) {
            m_projects.insert(project);
            core::abortUnless(core::ProjeNoKontrol(s, project));
        }
        mustExist(s, u"ITHM"_s, u"ITHKODU"_s, line.importFile.asString());
        if (line.reserved.asString() == QLatin1String("E"))
            core::abortUnless(stock::SiparisRezerveKontrol(s, stockCode, line.shelf.asString(), line.key.asFloat(),
                                                           line.quantity.asFloat(), line.delivered.asFloat(),
                                                           line.unit.asString(), text(h, "FISTURU"), stock::StopNotice::Add));
        // The rate is filled in before the required fields are tested, so a line can meet a
        // required DOVKUR with the rate just taken.
        checkRate();
        invoicing::checkRequiredLineFields(s, l, required);
    }

    /// A foreign line without a rate takes the nearest one; a currency
    /// without any is refused, since the line would count as local.
    void checkRate()
    {
        const QString currency = line.currency.asString().trimmed();
        // A rate of 0 stands for none; a rate already on the line is kept, whatever its value.
        if (currency.isEmpty() || line.rate.asFloat() != 0 || treasury::isLocalCurrency(s, currency))
            return;
        // The line's own date decides the rate, not the header's, so two lines in one currency can
        // receive different rates.
        const double rate = doc.rateOf(currency, line.date.asDateTime().date());
        if (rate == 0) {
            // The callback is optional. As the refused line is still current, selecting the column
            // points at the very cell that lacks a rate.
            if (doc.selectColumn)
                doc.selectColumn(u"DOVKUR"_s);
            core::refuse(s, currency + messages::NoRate);
        }
        // Declared before edit(), so the scope spans the edit, the assignment and the post, up to
        // the end of the function.
        const invoicing::NoChangeScope quiet(doc.NoChange);
        l.edit();
        line.rate.setValue(rate);
        l.post();
    }

    /// The line fields the checks read, looked up once for all the lines.
    struct LineFields
    {
        // These are references to the dataset's fields, not copies of values, so they must stay
        // valid for the whole run.
        explicit LineFields(const Dataset &l)
            : key(l.fieldByName(u"SIPHNO"_s))
            , stock(l.fieldByName(u"STOKKOD"_s))
            , unit(l.fieldByName(u"BIRIM"_s))
            , quantity(l.fieldByName(u"MIKTAR"_s))
            , delivered(l.fieldByName(u"TESLIMEDILEN"_s))
            , given(l.fieldByName(u"VERILEN"_s))
            , lot(l.fieldByName(u"LOTNO"_s))
            , shelf(l.fieldByName(u"RAFKODU"_s))
            , project(l.fieldByName(u"PRJNO"_s))
            , importFile(l.fieldByName(u"ITHKODU"_s))
            , reserved(l.fieldByName(u"REZERVE"_s))
            , currency(l.fieldByName(u"DOVKOD"_s))
            , rate(l.fieldByName(u"DOVKUR"_s))
            , date(l.fieldByName(u"TARIH"_s))
        {
        }
        platform::Field &key, &stock, &unit, &quantity, &delivered, &given, &lot, &shelf, &project, &importFile, &reserved,
            &currency, &rate, &date;
    };

    core::Session &s;
    OrderDocument &doc;
    Dataset &h;
    Dataset &l;
    LineFields line;
    /// Each project is checked once.
    QSet<double> m_projects;
};

} // namespace

void SiparisKayitKontrol(core::Session &session, OrderDocument &document)
{
    // While the flag is set nothing is checked and no rate is filled in, and the caller gets no
    // sign of the difference.
    if (document.NoChange)
        return;
    OrderChecks(session, document).run();
}

} // namespace vexa::orders
