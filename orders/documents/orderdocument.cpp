/*
 * Holds an order while it is edited: the header sipm, its lines siph and the lookups beside them.
 * The constructor creates the fields and then binds the handlers, which fill new orders and lines,
 * check typed codes, propose due date, rate and number, and keep delivered lines from being
 * deleted. They share the switch NoChange: while it is on, the handlers below do nothing, so code
 * that writes fields itself turns it on through a NoChangeScope. New lines copy their order number
 * and account from the header, which must therefore be filled first.
 */
#include "orders/documents/orderdocument.h"

#include "orders/kinds/orderkinds.h"
#include "orders/ordersmessages.h"
#include "orders/ordersparameters.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/documentsparameters.h"
#include "invoicing/documents/linedefaults.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/totals/discountrates.h"
#include "invoicing/totals/headerretotal.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"
#include "stock/checks/stockchecks.h"
#include "treasury/rates/rates.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

/// The totals and discounts a new order starts from.
const QStringList ZeroOnNewOrder{u"TOPTUTAR"_s, u"FISKONTO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s,
                                 u"FISKONTO5"_s, u"SISKONTO"_s, u"KDVFARK"_s, u"KDVFARK2"_s, u"KDVTOP"_s,
                                 u"GENTOP"_s, u"GENTOPC"_s};
// TESLIMEDILEN at 0 is what lets sipsatirkont2 allow a new line to be deleted again.
const QStringList ZeroOnNewLine{u"TESLIMEDILEN"_s, u"VERILEN"_s, u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s,
                                u"INDIRIM"_s};

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

/// A date field that holds no day (null, or the zero date).
bool noDay(const Field &field)
{
    // The zero date is 30.12.1899, so whatever lies before 1900 counts as empty, while 01.01.1900
    // is a day.
    return field.isNull() || field.asDateTime().date() < QDate(1900, 1, 1);
}

} // namespace

framework::LineTable OrderDocument::lineTable()
{
    return {u"SIPH"_s, {u"SIPNO"_s}, u"SIRANO"_s};
}

OrderDocument::OrderDocument(core::Session &session, const OrderOpening &opening)
    : kart(session.DBConn)
    , yetkili(session.DBConn)
    , nakliyeci(session.DBConn)
    , kullanici(session.DBConn)
    , kartadres(session.DBConn)
    , pers(session.DBConn)
    , teknikt(session.DBConn)
    , doviz(session.DBConn)
    , projects(session.DBConn)
    , stoklar(session.DBConn)
    , m_session(session)
    , m_opening(opening)
{
    // Null when the two types match no kind; m_approval then keeps its initial value, and newOrder
    // takes the received orders' team.
    m_kind = orderKindOf(opening.fisTuru, opening.fisTuru2);
    if (m_kind)
        m_approval = documents::parameters::newOrderApproval(session, m_kind->approvalParameter);
    m_defaultVat = invoicing::parameters::DefaultVatRate.read(session);
    m_writer = std::make_unique<framework::LinesWriter>(session.DBConn, lineTable());
    // The fields have to exist before bindHandlers looks them up by name.
    core::AlanlariOlusturConn(session, u"SIPM"_s, sipm, session.DBConn);
    core::AlanlariOlusturConn(session, u"SIPH"_s, siph, session.DBConn);
    bindLookupFields();
    bindComputedFields();
    bindHandlers();
    invoicing::bindDiscountRateChecks(session, sipm, siph, NoChange);
    m_headerTotals = invoicing::retotalOnHeaderChange(sipm, siph, NoChange, [this] { sipHesapla(); });
}

OrderDocument::~OrderDocument() = default;

void OrderDocument::bindHandlers()
{
    sipm.events().onNewRecord = [this](Dataset &d) { newOrder(d); };
    sipm.fieldByName(u"KODU"_s).setOnChange([this](Field &f) { accountChanged(f); });
    sipm.fieldByName(u"DOVKOD"_s).setOnChange([this](Field &f) { currencyChanged(f); });
    sipm.fieldByName(u"EVRAKNO"_s).setOnChange([this](Field &f) { documentNumberChanged(f); });
    siph.events().onNewRecord = [this](Dataset &d) { newLine(d); };
    siph.events().beforePost = [this](Dataset &d) { checkLine(d); };
    // A line with a delivered quantity stays; the order totals again
    // without one that goes.
    siph.events().beforeDelete = [this](Dataset &) {
        // sipsatirkont2 has told the refusal by then; the Abort is what stops the delete.
        if (!NoChange && !sipsatirkont2(true))
            throw platform::Abort();
    };
    siph.events().afterDelete = [this](Dataset &) {
        if (!NoChange)
            sipHesapla();
    };
    siph.fieldByName(u"STOKKOD"_s).setOnChange([this](Field &f) { stockChanged(f); });
    siph.fieldByName(u"BIRIM"_s).setOnChange([this](Field &f) { unitChanged(f); });
    bindCodeColumns();
}

// Writes a field without waking its change handler. A handler that writes the very field it hangs
// on needs this, as documentNumberChanged does, or it would be called again by its own write.
void OrderDocument::setQuietly(Dataset &dataset, const QString &field, const QVariant &value)
{
    const NoChangeScope quiet(NoChange);
    dataset.fieldByName(field).setValue(value);
}

// Gives 0 for the local currency and for a blank one; currencyChanged reads that 0 as "no rate
// entered yet".
double OrderDocument::rateOf(const QString &currency, const QDate &day) const
{
    if (isBlank(currency) || treasury::isLocalCurrency(m_session, currency))
        return 0;
    return treasury::nearestRate(m_session, currency, day);
}

void OrderDocument::newOrder(Dataset &h)
{
    if (NoChange)
        return;
    // Without this, writing DOVKOD below would run currencyChanged and its code check while the
    // order is half filled.
    const NoChangeScope quiet(NoChange);
    lLastDSetStateIsInsert = true;
    const QDateTime today = m_session.Bugun.startOfDay();
    h.fieldByName(u"FISTURU"_s).setValue(m_opening.fisTuru);
    h.fieldByName(u"FISTURU2"_s).setValue(m_opening.fisTuru2);
    // Drawn now and not at the save, because newLine copies SIPNO into each line.
    h.fieldByName(u"SIPNO"_s).setValue(core::NoAl(m_session, u"SIPNO"_s, u"SIPM"_s, u"SIPNO"_s));
    h.fieldByName(u"TARIH"_s).setValue(today);
    h.fieldByName(u"TERMINTAR"_s).setValue(today);
    h.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    for (const QString &name : ZeroOnNewOrder)
        h.fieldByName(name).setValue(0);
    h.fieldByName(u"FKDV"_s).setValue(m_defaultVat);
    const QString local = m_session.slot<core::Formats>().DovKod1;
    h.fieldByName(u"DOVKOD"_s).setValue(local);
    // An order that starts in the local currency gets rate 0, so the first foreign currency chosen
    // later has its rate looked up.
    h.fieldByName(u"DOVKUR"_s).setValue(rateOf(local, m_session.Bugun));
    h.fieldByName(u"ISLAH"_s).setValue(parameters::NewOrderState.read(m_session));
    if (m_opening.project > 0)
        h.fieldByName(u"PRJNO"_s).setValue(m_opening.project);
    // A team that is no whole number is no team.
    const int team = (m_kind && !m_kind->received() ? parameters::GivenOrderTeam : parameters::ReceivedOrderTeam)
                         .read(m_session);
    if (team > 0)
        h.fieldByName(u"EKIPNO"_s).setValue(team);
    h.fieldByName(u"SIPONAY"_s).setValue(m_approval);
    h.fieldByName(u"SIPDURUM"_s).setValue(parameters::NewOrderStatus.read(m_session));
    h.fieldByName(u"SIPIPTAL"_s).setValue(u"H"_s);
    if (core::parameters::CardTakesUserRightCode.read(m_session))
        h.fieldByName(u"YETKIKODU"_s)
            .setValue(core::DegerAl(m_session, u"KULLANH"_s, u"YETKIKODU"_s,
                                    SqlCondition::equals(u"KNO"_s, m_session.KullaniciKodu)));
    // A new order has no lines.
    m_writer->read({QVariant()}, siph);
}

void OrderDocument::newLine(Dataset &l)
{
    if (NoChange)
        return;
    const NoChangeScope quiet(NoChange);
    const double siphno = core::NoAl(m_session, u"SIPHNO"_s, u"SIPH"_s, u"SIPHNO"_s);
    l.fieldByName(u"SIPHNO"_s).setValue(siphno);
    // The line takes these values as the header shows them at this moment, so account, currency
    // and rate should be entered before the first line.
    for (const char *name : {"FISTURU", "SIPNO", "KODU", "DOVKOD", "DOVKUR", "TARIH"})
        l.fieldByName(QLatin1String(name)).setValue(sipm.fieldByName(QLatin1String(name)).value());
    // The line's place is its own key without a fraction: SIPHNO 1042 gives SIRANO 1042. New lines
    // thus follow the earlier ones as long as the counter rises.
    l.fieldByName(u"SIRANO"_s).setValue(std::trunc(siphno));
    l.fieldByName(u"MIKTAR"_s).setValue(1);
    l.fieldByName(u"BCARPAN"_s).setValue(1);
    for (const QString &name : ZeroOnNewLine)
        l.fieldByName(name).setValue(0);
    l.fieldByName(u"DURUM"_s).setValue(u"S"_s);
    l.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    l.fieldByName(u"REZERVE"_s).setValue(parameters::NewLinesReserve.read(m_session) ? u"E"_s : u"H"_s);
    const Field &promised = sipm.fieldByName(u"TERMINTAR"_s);
    // A header without a promised day hands the line the order date instead, so the line does not
    // start with an empty TERMINTAR.
    l.fieldByName(u"TERMINTAR"_s).setValue(noDay(promised) ? sipm.fieldByName(u"TARIH"_s).value() : promised.value());
    l.fieldByName(u"KDV"_s).setValue(m_defaultVat);
    l.fieldByName(u"KDVDAH"_s).setValue(invoicing::parameters::PricesIncludeVat.read(m_session) ? u"E"_s : u"H"_s);
    l.fieldByName(u"MD"_s).setValue(u"M"_s);
    l.fieldByName(u"RAFKODU"_s).setValue(QString());
    const double headerProject = sipm.fieldByName(u"PRJNO"_s).asFloat();
    // The project the form was opened for beats the header's: opened with 12, header 7, the line
    // gets 12; opened with none it gets 7, and 0 if neither is set.
    l.fieldByName(u"PRJNO"_s).setValue(m_opening.project > 0 ? m_opening.project : headerProject > 0 ? headerProject : 0.0);
    l.fieldByName(u"LOTNO"_s).setValue(sipm.fieldByName(u"LOTNO"_s).value());
    if (!isBlank(sipm.fieldByName(u"ITHKODU"_s).asString()))
        l.fieldByName(u"ITHKODU"_s).setValue(sipm.fieldByName(u"ITHKODU"_s).value());

    // Comes after ISKONTO, ISKONTO2 and ISKONTO3 were set to 0; called earlier, the account's
    // discounts would be wiped again.
    invoicing::takeAccountDiscounts(m_session, l, sipm.fieldByName(u"KODU"_s).asString());
}

// Runs before a line is posted: first what must be filled, then the three state letters, each
// tidied before its test, and last the unit factor.
void OrderDocument::checkLine(Dataset &l)
{
    if (NoChange)
        return;
    const auto refuseAt = [&](const QString &column, const QString &text) {
        // selectColumn is optional, so a document used without a grid refuses a line just the
        // same.
        if (selectColumn && !column.isEmpty())
            selectColumn(column);
        invoicing::releaseControls(l);
        core::refuse(m_session, text);
    };
    if (isBlank(l.fieldByName(u"STOKKOD"_s).asString()))
        refuseAt(u"STOKKOD"_s, messages::NoStockCode);
    if (l.fieldByName(u"MIKTAR"_s).asFloat() == 0)
        refuseAt(u"MIKTAR"_s, messages::NoQuantity);
    // From here on the check itself writes into the line, which must not wake the change handlers.
    const NoChangeScope quiet(NoChange);
    Field &state = l.fieldByName(u"DURUM"_s);
    // Tidied before the test, so that " s " is accepted and stored as S.
    state.setValue(state.asString().trimmed().toUpper());
    if (!QStringList{u"S"_s, u"D"_s, u"Y"_s}.contains(state.asString()))
        refuseAt(u"DURUM"_s, messages::WrongLogisticsState);
    Field &closed = l.fieldByName(u"KAPALI"_s);
    closed.setValue(closed.asString().trimmed().toUpper());
    if (!QStringList{u"E"_s, u"H"_s, u"K"_s}.contains(closed.asString())) {
        // Put back to H before the refusal, so the line is left with a valid state; a wrong DURUM
        // above stays as typed.
        closed.setValue(u"H"_s);
        refuseAt(u"KAPALI"_s, messages::WrongLineState);
    }
    Field &reserved = l.fieldByName(u"REZERVE"_s);
    // An empty reservation counts as H, whereas an empty KAPALI is refused above.
    reserved.setValue(isBlank(reserved.asString()) ? u"H"_s : reserved.asString().trimmed().toUpper());
    if (!QStringList{u"E"_s, u"H"_s}.contains(reserved.asString())) {
        reserved.setValue(u"H"_s);
        refuseAt(u"REZERVE"_s, messages::WrongReservation);
    }
    // Looked up again at each checked post from the stock and its unit, so the stored factor fits
    // the unit the line ends up with, whatever BCARPAN held before.
    l.fieldByName(u"BCARPAN"_s)
        .setValue(stock::unitFactorOf(m_session, l.fieldByName(u"STOKKOD"_s).asString(), l.fieldByName(u"BIRIM"_s).asString()));
}

void OrderDocument::accountChanged(Field &field)
{
    if (NoChange)
        return;
    const QString account = field.asString();
    // Checked before anything is written: a missing account ends in Abort with the due date
    // untouched.
    if (core::KodKontrol(m_session, u"KART"_s, u"KODU"_s, {}, QString(), nullptr, core::CodeCheck::MustExist, account)
        == core::CodeCheckResult::Missing)
        throw platform::Abort();
    bool number = false;
    const QString term = core::DegerAl(m_session, u"KART"_s, u"VALOR"_s, SqlCondition::equals(u"KODU"_s, account)).trimmed();
    // Gives 0 with number false when the term is empty or no whole number, which the second test
    // below treats like a term of 0.
    const int days = term.toInt(&number);
    const NoChangeScope quiet(NoChange);
    Field &due = sipm.fieldByName(u"FVADE"_s);
    // A due date already entered stays. With none, a term of 30 on an order of 1 March gives 31
    // March, counted from the order date; a term of 0 or no number gives the working date.
    if (noDay(due) && number && days > 0)
        due.setValue(sipm.fieldByName(u"TARIH"_s).asDateTime().addDays(days));
    // A negative term leaves the due date empty.
    if (noDay(due) && (!number || days == 0))
        due.setValue(m_session.Bugun.startOfDay());
}

void OrderDocument::currencyChanged(Field &field)
{
    if (NoChange)
        return;
    // The code is checked first, and a missing one ends in Abort before the rate is touched. The
    // rate is then sought for the order's date, not for today, so TARIH decides which one is
    // found.
    const QString currency = field.asString();
    if (core::KodKontrol(m_session, u"DOVIZ"_s, u"DOVKOD"_s, {}, QString(), nullptr, core::CodeCheck::MustExist, currency)
        == core::CodeCheckResult::Missing)
        throw platform::Abort();
    // A rate already entered stays.
    if (sipm.fieldByName(u"DOVKUR"_s).asFloat() == 0)
        setQuietly(sipm, u"DOVKUR"_s, rateOf(currency, sipm.fieldByName(u"TARIH"_s).asDateTime().date()));
}

QString OrderDocument::nextNumber(const QString &prefix) const
{
    // The prefix is only put in front; the number itself is drawn from the counter for
    // SIPM.EVRAKNO in the configured format, whatever the prefix.
    return prefix + core::EvrakNoAl(m_session, parameters::DocumentNumberFormat.key, u"SIPM"_s, u"EVRAKNO"_s);
}

void OrderDocument::documentNumberChanged(Field &field)
{
    if (NoChange)
        return;
    // complete() gets the typed text, the field's length and the order's key, and may draw a
    // number for a prefix through nextNumber. Without a result the typed text stays as it is.
    const std::optional<QString> number =
        numberProposal.complete(field.asString(), field.size(), sipm.fieldByName(u"SIPNO"_s).value(),
                                [this](const QString &prefix) { return nextNumber(prefix); });
    if (number)
        setQuietly(sipm, u"EVRAKNO"_s, *number);
}

void OrderDocument::proposeNumber()
{
    // A number already typed or stored is kept, so calling this again draws no second one.
    if (!isBlank(sipm.fieldByName(u"EVRAKNO"_s).asString()))
        return;
    const auto next = [this] { return nextNumber(QString()); };
    const QString number = next();
    // The number is drawn once, and the same one is noted under the order's key and then shown.
    // next goes along as the way to draw a further one.
    numberProposal.propose(number, sipm.fieldByName(u"SIPNO"_s).value(), next);
    setQuietly(sipm, u"EVRAKNO"_s, number);
}

void OrderDocument::loadLines()
{
    const NoChangeScope quiet(NoChange);
    // The lines' item names wait for the items of the lines read: neither
    // the lines before nor the new ones are filled from the items before.
    siph.close();
    stoklar.close();
    // Without a current order the key is null, which reads no lines, just as newOrder does for a
    // new one.
    m_writer->read({sipm.isActive() && !sipm.isEmpty() ? sipm.fieldByName(u"SIPNO"_s).value() : QVariant()}, siph);
    stokqryupd();
}

void OrderDocument::detail_refresh()
{
    if (!sipm.isActive())
        return;
    // The deliveries come first: they are worked out for the stored order, and loadLines then
    // reads the lines with the result. The other way round the screen would show the quantities
    // from before.
    refreshDeliveries();
    loadLines();
}

void OrderDocument::refreshDeliveries()
{
    // A new order is left out, since its lines are not stored yet and there is nothing to
    // recompute.
    if (sipm.isActive() && !sipm.isEmpty() && sipm.state() != Dataset::State::Insert)
        documents::recomputeOrderDeliveries(m_session, sipm.fieldByName(u"SIPNO"_s).asFloat(),
                                            documents::GivenQuantities::Cleared);
}

bool OrderDocument::siponay_kont() const
{
    // No order at all is answered like an unapproved one, with the same message and false.
    if (sipm.isActive() && !sipm.isEmpty() && sipm.fieldByName(u"SIPONAY"_s).asString() == messages::Shippable)
        return true;
    core::UyariGoster(messages::NotApproved);
    return false;
}

bool OrderDocument::sipsatirkont2(bool warn) const
{
    // Looks at the current line only, so the caller has to stand on the line it asks about. True
    // means the line may be changed or deleted: so with no line or TESLIMEDILEN 0, but not with 3
    // delivered.
    if (!siph.isActive() || siph.isEmpty() || siph.fieldByName(u"TESLIMEDILEN"_s).asFloat() <= 0)
        return true;
    // With warn false the answer comes silently, for callers that only want to know.
    if (warn)
        core::UyariGoster(messages::Delivered);
    return false;
}

} // namespace vexa::orders
