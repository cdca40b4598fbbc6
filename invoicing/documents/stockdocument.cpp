/*
 * Holds a stock slip or a waybill as a header dataset with its lines, and fills, checks and totals
 * them through dataset events. The constructor settles the document's kind, defines the fields and
 * only then binds lookups and handlers, which find those fields by name. After that a new record
 * gets its defaults, a changed account, kind or number updates what depends on it, and a line is
 * checked before it is posted. The document's own writes raise the shared NoChange flag, which the
 * handlers test so that they do not answer them. While a bulk fill is under way, its state
 * remembers checks and reads already made.
 */
#include "invoicing/documents/stockdocument.h"

#include "invoicing/documents/linedefaults.h"

#include "invoicing/addlines/linelinks.h"
#include "invoicing/addlines/waybillsummary.h"
#include "invoicing/documents/kindnumber.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/slipcodecolumns.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/totals/datasettotals.h"
#include "invoicing/totals/discountrates.h"
#include "invoicing/totals/headerretotal.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "documents/documentsparameters.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/checks/stockchecks.h"
#include "stock/serials/serialnumbers.h"
#include "treasury/rates/rates.h"

#include <QDateTime>
#include <QSet>
#include <vector>
#include <QTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

/// The header fields a new line copies always, and those it copies only
/// when the header holds one.
const QStringList FromHeader{u"FISNO"_s, u"TARIH"_s, u"FISTURU"_s, u"GC"_s, u"DEPOKOD"_s, u"PKODU"_s, u"MD"_s, u"LOTNO"_s};
const QStringList FromHeaderWhenSet{u"ITHKODU"_s, u"MASMERKOD"_s};
/// What a waybill's new line copies: its key goes into IFISNO, FISNO waits
/// for the invoice.
const QStringList WaybillLineFromHeader{u"TARIH"_s, u"FISTURU"_s, u"GC"_s, u"DEPOKOD"_s, u"PKODU"_s, u"LOTNO"_s};
const QStringList ZeroOnNewLine{u"REFNOK"_s, u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s, u"INDIRIM"_s, u"MASRAF1"_s,
                                u"MASRAF2"_s, u"CREFNO"_s, u"FIYAT"_s, u"DOVKUR"_s, u"TUTAR"_s, u"TUTARTL"_s};
/// The totals and discounts a new slip or waybill starts from, besides its
/// record's link (KAPCREFNO, FATFISNO).
const QStringList ZeroOnNewHeader{u"TOPTUTAR"_s, u"FISKONTO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s,
                                  u"FISKONTO5"_s, u"SISKONTO"_s, u"KDVFARK"_s, u"KDVFARK2"_s, u"KDVTOP"_s,
                                  u"GENTOP"_s, u"GENTOPC"_s};

/// What the lines show of their items.
const QStringList ItemColumns{u"STOKKOD"_s, u"CINSI"_s,   u"MARKA"_s,      u"UKODU"_s, u"UALTKODU"_s,
                              u"USTOKKOD"_s, u"AKUGUC"_s, u"AKUADET"_s,    u"KAPASITE"_s, u"UBBNO"_s,
                              u"ACIKLAMA2"_s, u"OK1"_s,   u"OK2"_s,        u"OK3"_s,   u"OK4"_s};

} // namespace

// Disabling nests, so one enable may not be enough; the loop undoes each outstanding level. A
// refused line needs this before its Abort, so that the grid answers again at the column the user
// is sent to.
void releaseControls(Dataset &dataset)
{
    while (dataset.controlsDisabled())
        dataset.enableControls();
}

// Slips and waybills keep their lines in the same table and differ in the column that holds the
// header's key. Rows with a REFNOK other than 0 fall outside the condition, a null counting as 0;
// a new line gets REFNOK 0 and so belongs.
framework::LineTable StockDocument::lineTable(DocumentRecord record)
{
    return {u"STOKHAR"_s, {record == DocumentRecord::Waybill ? u"IFISNO"_s : u"FISNO"_s}, u"SIRANO"_s,
            SqlCondition(u"COALESCE(REFNOK, 0) = 0"_s)};
}

QString StockDocument::headerTable() const
{
    return isWaybill() ? u"IRSM"_s : u"STKFIS"_s;
}

QString StockDocument::totalsType() const
{
    // The totals engine gets "99" for a waybill of whatever kind, not the kind's own code, which
    // stays in m_opening.code.
    return isWaybill() ? u"99"_s : m_opening.code;
}

StockDocument::StockDocument(core::Session &session, const SlipOpening &opening)
    : kart(session.DBConn)
    , kartadres(session.DBConn)
    , depo(session.DBConn)
    , pers(session.DBConn)
    , doviz(session.DBConn)
    , teknikt(session.DBConn)
    , arz(session.DBConn)
    , projects(session.DBConn)
    , m_session(session)
    , m_opening(opening)
{
    // The two records settle their kind from opposite ends. A waybill is opened by kind name and
    // looks up its code, which is left empty for an unknown name. A slip is opened by code, a
    // blank one becoming "04", and looks up its name; an unknown code leaves m_kind null and
    // m_fisTuru untouched. This comes before the fields, since the header table and the code
    // columns depend on the record.
    if (isWaybill()) {
        m_fisTuru = m_opening.waybillKind;
        const WaybillKind *waybill = waybillKindNamed(m_fisTuru);
        m_opening.code = waybill ? waybill->code : QString();
    } else {
        if (m_opening.code.trimmed().isEmpty())
            m_opening.code = u"04"_s;
        m_kind = slipKindOfCode(m_opening.code);
        if (m_kind)
            m_fisTuru = m_kind->name;
    }
    m_defaultVat = parameters::DefaultVatRate.read(session);
    m_writer = std::make_unique<framework::LinesWriter>(session.DBConn, lineTable(m_opening.record));
    core::AlanlariOlusturConn(session, headerTable(), header, session.DBConn);
    core::AlanlariOlusturConn(session, u"STOKHAR"_s, lines, session.DBConn);
    stock::defineSerialFields(session, serials);
    for (const QString &name : ItemColumns)
        items.addField(name, name == QLatin1String("AKUADET") ? platform::FieldType::Float : platform::FieldType::Text, 255);
    items.open();
    defineWaybillSummary(topluirs);
    bindLookupFields();
    bindHandlers();
    bindDiscountRateChecks(session, header, lines, NoChange);
    m_headerTotals = retotalOnHeaderChange(header, lines, NoChange, [this] { retotal(); });
}

StockDocument::~StockDocument() = default;

void StockDocument::bindHandlers()
{
    header.events().onNewRecord = [this](Dataset &d) { isWaybill() ? newWaybill(d) : newSlip(d); };
    header.fieldByName(u"KODU"_s).setOnChange([this](Field &f) { accountChanged(f); });
    header.fieldByName(u"EVRAKNO"_s).setOnChange([this](Field &f) { documentNumberChanged(f); });
    header.fieldByName(u"FISTURU"_s).setOnChange([this](Field &f) { kindChanged(f); });

    lines.events().onNewRecord = [this](Dataset &d) { newLine(d); };
    lines.events().beforePost = [this](Dataset &d) { checkLine(d); };
    // Lines taken over from a waybill, an order or a request stay; on a
    // waybill every line is its own, those of an order or a request stay.
    lines.events().beforeDelete = [this](Dataset &d) {
        // Deletes made by the document itself pass unguarded.
        if (NoChange)
            return;
        guardLinkedLineDelete(d, isWaybill() ? WaybillLink::OwnWaybill : WaybillLink::Kept);
    };
    // A delete made under NoChange leaves the totals as they were, so code that removes lines
    // quietly has to call retotal itself afterwards.
    lines.events().afterDelete = [this](Dataset &) {
        if (!NoChange)
            retotal();
    };
    lines.fieldByName(u"STOKKOD"_s).setOnChange([this](Field &f) { itemChanged(f); });
    lines.fieldByName(u"BIRIM"_s).setOnChange([this](Field &f) { unitChanged(f); });
    // Each column gets its own handler with its own copy of the entry. Columns the line table does
    // not have are passed over, so an entry may name a field missing from the dictionary.
    for (const SlipCodeColumn &column : codeColumns()) {
        Field *field = lines.findField(column.column);
        if (!field)
            continue;
        field->setOnChange([this, column](Field &f) {
            if (NoChange)
                return;
            const QString stockCode = lines.fieldByName(u"STOKKOD"_s).asString();
            // A bulk fill checks each code of a column once (for each item or
            // account where the column's rows depend on it).
            const QString scope = column.filter == SlipCodeColumn::Filter::Item      ? stockCode
                                  : column.filter == SlipCodeColumn::Filter::Account ? header.fieldByName(u"KODU"_s).asString()
                                                                                     : QString();
            // Tabs keep the parts apart. Lot 7 of item A1 gives LOTNO, A1, 7 and is checked again
            // for item A2, while colour 5 gives RENKKOD, an empty scope, 5 and is checked once for
            // the whole fill.
            const QString passed = column.column + u'\t' + scope + u'\t' + f.asString();
            if (m_bulk && m_bulk->codesPassed.contains(passed))
                return;
            checkSlipCode(m_session, column, f.asString(), stockCode);
            // A refused code has left by Abort and is not remembered, so it is checked again on
            // the next line that brings it. A missing code that the column keeps is remembered, so
            // its card is not offered again for each line.
            if (m_bulk)
                m_bulk->codesPassed.insert(passed);
        });
    }
}

// Writes a field without setting off the handlers that test NoChange. A handler that writes back
// to its own field, as the document number's does, would otherwise start itself again.
void StockDocument::setQuietly(Dataset &dataset, const QString &field, const QVariant &value)
{
    const NoChangeScope quiet(NoChange);
    dataset.fieldByName(field).setValue(value);
}

void StockDocument::newSlip(Dataset &h)
{
    // Count slips come from the count's acceptance only.
    if (NoChange || m_opening.objectCode == QLatin1String("0059"))
        throw platform::Abort();
    // Raised before the first write: setting FISTURU would otherwise run kindChanged on a header
    // that is only half filled.
    const NoChangeScope quiet(NoChange);
    startedAsNew = true;
    const QDateTime today(m_session.Bugun, QTime(0, 0));
    // The key is drawn when the record starts, not at the save, so that new lines can copy it
    // straight away.
    h.fieldByName(u"FISNO"_s).setValue(core::NoAl(m_session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s));
    h.fieldByName(u"FISTURU"_s).setValue(m_fisTuru);
    for (const char *day : {"TARIH", "SEVKTAR", "ITARIH"})
        h.fieldByName(QLatin1String(day)).setValue(today);
    // The dates come from the session's working day, the time from the machine's clock, so the two
    // can fall on different days.
    h.fieldByName(u"FSAAT"_s).setValue(QDateTime::currentDateTime());
    h.fieldByName(u"MD"_s).setValue(u"M"_s);
    for (const char *flag : {"KAPALI", "KAPALIFAT", "FATONAY", "FATIPTAL"})
        h.fieldByName(QLatin1String(flag)).setValue(u"H"_s);
    h.fieldByName(u"FISTURU2"_s).setValue(m_opening.fisTuru2);
    h.fieldByName(u"MIKTAR"_s).setValue(1);
    // Kept after FISTURU is set, because the direction worked out at its end is read from that
    // field.
    applyOpeningDefaults(h);
}

void StockDocument::newWaybill(Dataset &h)
{
    // Appending a waybill while the document is writing its own data is stopped with Abort, where
    // a new line in that state is merely left without defaults.
    if (NoChange)
        throw platform::Abort();
    const NoChangeScope quiet(NoChange);
    startedAsNew = true;
    h.fieldByName(u"FISNO"_s).setValue(core::NoAl(m_session, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s));
    h.fieldByName(u"FISTURU"_s).setValue(m_fisTuru);
    h.fieldByName(u"TARIH"_s).setValue(QDateTime(m_session.Bugun, QTime(0, 0)));
    // One reading of the clock serves both fields, so they start out equal.
    const QDateTime now = QDateTime::currentDateTime();
    h.fieldByName(u"ISAAT"_s).setValue(now);
    h.fieldByName(u"SSAAT"_s).setValue(now);
    applyOpeningDefaults(h);
}

// The defaults that slips and waybills share. FISTURU must already be in the header, since GC is
// derived from it, and the caller must hold NoChange, as the writes here do not raise it.
void StockDocument::applyOpeningDefaults(Dataset &h)
{
    h.fieldByName(isWaybill() ? u"FATFISNO"_s : u"KAPCREFNO"_s).setValue(0);
    for (const QString &name : ZeroOnNewHeader)
        h.fieldByName(name).setValue(0);
    h.fieldByName(u"FKDV"_s).setValue(m_defaultVat);
    h.fieldByName(u"DOVKOD"_s).setValue(m_session.slot<core::Formats>().DovKod1);
    // A depot of blanks in the opening counts as none and gives way to the parameter's depot.
    h.fieldByName(u"DEPOKOD"_s).setValue(isBlank(m_opening.depot) ? documents::parameters::DefaultDepot.read(m_session)
                                                                  : m_opening.depot);
    if (!isBlank(m_opening.counterDepot))
        h.fieldByName(u"DEPOKODK"_s).setValue(m_opening.counterDepot);
    if (core::parameters::CardTakesUserRightCode.read(m_session))
        h.fieldByName(u"YETKIKODU"_s)
            .setValue(core::DegerAl(m_session, u"KULLANH"_s, u"YETKIKODU"_s,
                                    SqlCondition::equals(u"KNO"_s, m_session.KullaniciKodu)));
    // Without a project in the opening PRJNO is not written at all; new lines treat an unset or
    // zero project alike.
    if (m_opening.project > 0)
        h.fieldByName(u"PRJNO"_s).setValue(m_opening.project);
    h.fieldByName(u"GC"_s).setValue(direction());
}

void StockDocument::newLine(Dataset &l)
{
    // Lines appended while NoChange is up, as during a load, bring their own values and must not
    // draw a number or take defaults.
    if (NoChange)
        return;
    const NoChangeScope quiet(NoChange);
    const double refno = core::NoAl(m_session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s);
    l.fieldByName(u"REFNO"_s).setValue(refno);
    // The header's key goes into one of two columns and the other is zeroed. Waybill 500 gives
    // IFISNO 500 and FISNO 0, slip 500 gives FISNO 500 and IFISNO 0. This must agree with
    // lineTable, or the line would not be found under its document again.
    if (isWaybill()) {
        for (const QString &name : WaybillLineFromHeader)
            l.fieldByName(name).setValue(header.fieldByName(name).value());
        l.fieldByName(u"IFISNO"_s).setValue(header.fieldByName(u"FISNO"_s).value());
        l.fieldByName(u"FISNO"_s).setValue(0);
        l.fieldByName(u"MD"_s).setValue(u"M"_s);
    } else {
        for (const QString &name : FromHeader)
            l.fieldByName(name).setValue(header.fieldByName(name).value());
        for (const QString &name : FromHeaderWhenSet)
            if (!isBlank(header.fieldByName(name).asString()))
                l.fieldByName(name).setValue(header.fieldByName(name).value());
        l.fieldByName(u"IFISNO"_s).setValue(0);
    }
    // The parameter is read for each line typed by hand, but a bulk fill carries the answer with
    // it.
    const bool pricesIncludeVat = m_bulk ? m_bulk->pricesIncludeVat : parameters::PricesIncludeVat.read(m_session);
    l.fieldByName(u"KDVDAH"_s).setValue(pricesIncludeVat ? u"E"_s : u"H"_s);
    // A waybill header has no shelves.
    const bool shelfTransfer = !isWaybill() && m_fisTuru == QLatin1String("Raf Transfer");
    // Written for other kinds too, as empty text, so the shelves of a new line are blank and not
    // null.
    for (const char *shelf : {"RAFKODU", "RAFKODUK"})
        l.fieldByName(QLatin1String(shelf))
            .setValue(shelfTransfer ? header.fieldByName(QLatin1String(shelf)).value() : QVariant(QString()));
    l.fieldByName(u"HASARLI"_s).setValue(u"H"_s);
    l.fieldByName(u"GARANTI"_s).setValue(u"H"_s);
    l.fieldByName(u"SISNO"_s).setValue(m_opening.deviceNo);
    l.fieldByName(u"PRIMORAN"_s).setValue(0);
    // The line's place in the document follows its own number: REFNO 1207 gives SIRANO 1207.
    // Rounding is there because the number is held as a double.
    l.fieldByName(u"SIRANO"_s).setValue(std::round(refno));
    for (const QString &name : ZeroOnNewLine)
        l.fieldByName(name).setValue(0);
    l.fieldByName(u"KDV"_s).setValue(m_defaultVat);
    l.fieldByName(u"BCARPAN"_s).setValue(1);
    l.fieldByName(u"MIKTAR"_s).setValue(1);
    // Quantity starts at 1 but the unit starts empty, so checkLine refuses the line until an item
    // or the user has supplied one.
    l.fieldByName(u"BIRIM"_s).setValue(QString());
    l.fieldByName(u"DOVKOD"_s).setValue(m_session.slot<core::Formats>().DovKod1);
    const double headerProject = header.fieldByName(u"PRJNO"_s).asFloat();
    // The opening's project wins over the header's. With 12 in the opening and 30 in the header
    // the line gets 12, with 0 and 30 it gets 30, and with neither above zero it gets 0.
    l.fieldByName(u"PRJNO"_s).setValue(m_opening.project > 0 ? m_opening.project : headerProject > 0 ? headerProject : 0.0);

    const QString account = header.fieldByName(u"KODU"_s).asString();
    // Discounts come after the zeroing above; in the other order the ISKONTO fields would be set
    // back to 0.
    if (!m_bulk) {
        takeAccountDiscounts(m_session, l, account);
        return;
    }
    // A bulk fill's lines share the header's account: its discounts are read once.
    if (!m_bulk->accountDiscounts || m_bulk->discountsAccount != account) {
        m_bulk->accountDiscounts = readAccountDiscounts(m_session, account);
        m_bulk->discountsAccount = account;
    }
    takeAccountDiscounts(l, *m_bulk->accountDiscounts);
}

// Runs before a line is posted and stops the post by throwing. The item is checked first because
// the unit is looked up among that item's units, and the factor is taken only from a unit that
// passed.
void StockDocument::checkLine(Dataset &l)
{
    if (NoChange)
        return;
    // Does not return: it throws after moving to the column, so the checks below can rely on what
    // was tested before them. selectColumn is optional and may be unset when no grid is attached.
    const auto refuseAt = [&](const QString &column) {
        if (selectColumn)
            selectColumn(column);
        releaseControls(l);
        throw platform::Abort();
    };
    const QString stockCode = l.fieldByName(u"STOKKOD"_s).asString();
    if (isBlank(stockCode))
        refuseAt(u"STOKKOD"_s);
    // Only an exact zero is refused; a negative quantity passes.
    if (l.fieldByName(u"MIKTAR"_s).asFloat() == 0)
        refuseAt(u"MIKTAR"_s);
    const QString unit = l.fieldByName(u"BIRIM"_s).asString();
    if (isBlank(unit))
        refuseAt(u"BIRIM"_s);
    // A bulk fill checks each unit of an item once.
    const QString itemUnit = stockCode + u'\t' + unit;
    // Without a bulk fill this iterator is a default one that must not be read or compared, which
    // is why the test below asks for m_bulk first.
    const auto known = m_bulk ? m_bulk->unitFactors.constFind(itemUnit) : QHash<QString, double>::const_iterator();
    double factor = 0;
    if (m_bulk && known != m_bulk->unitFactors.constEnd()) {
        factor = *known;
    } else {
        const SqlCondition ofItem = SqlCondition::equals(u"STOKKOD"_s, stockCode);
        if (core::KodKontrol(m_session, u"STOKBIRIM"_s, u"BIRIM"_s, ofItem, stockCode, nullptr, core::CodeCheck::MustExist,
                             unit)
            == core::CodeCheckResult::Missing)
            refuseAt(u"BIRIM"_s);
        factor = stock::unitFactorOf(m_session, stockCode, unit);
        // Reached only by a unit that was not refused, so a factor found in the cache also stands
        // for a passed unit check.
        if (m_bulk)
            m_bulk->unitFactors.insert(itemUnit, factor);
    }
    {
        // The factor is written at each post and replaces the 1 a new line starts with, or a
        // factor left from an earlier unit. NoChange keeps the write from being taken for the
        // user's edit.
        const NoChangeScope quiet(NoChange);
        l.fieldByName(u"BCARPAN"_s).setValue(factor);
    }
    // A foreign line without a rate would be booked as local.
    const QString currency = l.fieldByName(u"DOVKOD"_s).asString().trimmed();
    // A blank currency passes as local, and a local line may have rate 0; only a foreign code with
    // rate 0 is stopped.
    if (!currency.isEmpty() && !treasury::isLocalCurrency(m_session, currency) && l.fieldByName(u"DOVKUR"_s).asFloat() == 0) {
        if (selectColumn)
            selectColumn(u"DOVKUR"_s);
        core::refuse(m_session, currency + messages::NoRateForLine);
    }
    core::BosAlanKontrol(l, [this](const Field &f) {
        if (selectColumn)
            selectColumn(f.name());
    });
}

void StockDocument::accountChanged(Field &field)
{
    if (NoChange)
        return;
    const QString account = field.asString();
    const SqlCondition ofAccount = SqlCondition::equals(u"KODU"_s, account);
    bool number = false;
    const int valor = core::DegerAl(m_session, u"KART"_s, u"VALOR"_s, ofAccount).toInt(&number);
    const NoChangeScope quiet(NoChange);
    Field &due = header.fieldByName(u"FVADE"_s);
    // Only an unset due date is filled, a date before 1900 counting as unset, so one already
    // chosen survives a change of account. With TARIH 10 March and a VALOR of 30 the due date
    // becomes 9 April; a VALOR that is zero, negative or not a number gives the session's day.
    if (due.isNull() || due.asDateTime().date() < QDate(1900, 1, 1)) {
        if (number && valor > 0)
            due.setValue(header.fieldByName(u"TARIH"_s).asDateTime().addDays(valor));
        else
            due.setValue(QDateTime(m_session.Bugun, QTime(0, 0)));
    }
    // The account's e-invoice or e-waybill flag.
    const QString flag = isWaybill() ? u"EIRSKES"_s : u"EFATKES"_s;
    // The flag has the same name on the header and on the account card, so one string serves both.
    // It is copied only for these two kinds and only while blank, so a value already set is not
    // overwritten by another account's.
    if (isBlank(header.fieldByName(flag).asString()) && (m_fisTuru == u"Satış"_s || m_fisTuru == u"İade verilen"_s))
        header.fieldByName(flag).setValue(core::DegerAl(m_session, u"KART"_s, flag, ofAccount));
}

void StockDocument::documentNumberChanged(Field &field)
{
    if (NoChange)
        return;
    // The next number of the prefix among the documents of the header's
    // kind, as it stands when the number is had (again at the save).
    const auto next = [this](const QString &prefix) {
        return nextNumberOfKind(m_session, headerTable(), header.fieldByName(u"FISTURU"_s).asString(), prefix);
    };
    try {
        const std::optional<QString> number =
            numberProposal.complete(field.asString(), field.size(), header.fieldByName(u"FISNO"_s).value(), next);
        // Written quietly because this is the very field whose change is being handled. With no
        // number returned, the text stays as typed.
        if (number)
            setQuietly(header, u"EVRAKNO"_s, *number);
    } catch (const platform::DbError &error) {
        // The number stays as typed.
        core::UyariGoster(messages::NoDocumentNumber + u"\n\n"_s + error.text());
    }
}

// Claims the header's number through the shared routine, with FISNO as this record's key and
// FISTURU limiting the comparison to documents of the same kind. The answer may differ from the
// number asked for, and only then is the field written, quietly, so that the result is not
// completed again as if it were a typed prefix.
void StockDocument::takeDocumentNumber()
{
    const QString number = header.fieldByName(u"EVRAKNO"_s).asString();
    const QString taken =
        core::takeDocumentNumber(m_session.DBConn, headerTable(), u"EVRAKNO"_s, number, {u"FISNO"_s},
                                 SqlCondition::equals(u"FISTURU"_s, header.fieldByName(u"FISTURU"_s).asString()),
                                 {header.fieldByName(u"FISNO"_s).value()}, numberProposal);
    if (taken != number)
        setQuietly(header, u"EVRAKNO"_s, taken);
}

// Fills in a number only where none stands. The same function that finds it now is handed to
// numberProposal together with the record's FISNO, so that the number can be worked out anew
// later. It asks without a prefix, unlike the completion of a typed one.
void StockDocument::proposeNumber()
{
    if (!isBlank(header.fieldByName(u"EVRAKNO"_s).asString()))
        return;
    const auto next = [this] {
        return nextNumberOfKind(m_session, headerTable(), header.fieldByName(u"FISTURU"_s).asString());
    };
    const QString number = next();
    numberProposal.propose(number, header.fieldByName(u"FISNO"_s).value(), next);
    setQuietly(header, u"EVRAKNO"_s, number);
}

void StockDocument::kindChanged(Field &field)
{
    if (NoChange)
        return;
    // The direction follows the kind just entered, taken from the changed field itself.
    setQuietly(header, u"GC"_s, direction(field.asString()));
}

QString StockDocument::direction() const
{
    return direction(header.fieldByName(u"FISTURU"_s).asString());
}

// The present GC goes into the rule along with the kind, so the result can depend on what the
// header already holds. GCOLD is read for slips only.
QString StockDocument::direction(const QString &fisTuru) const
{
    const QString gc = header.fieldByName(u"GC"_s).asString();
    return isWaybill() ? waybillGc(fisTuru, gc) : gCal(fisTuru, header.fieldByName(u"GCOLD"_s).asString(), gc);
}

std::span<const SlipCodeColumn> StockDocument::codeColumns() const
{
    return isWaybill() ? waybillCodeColumns() : slipCodeColumns();
}

void StockDocument::loadLines()
{
    const NoChangeScope quiet(NoChange);
    // A closed or empty header gives a null key instead of a read from a row that is not there.
    // That happens when the header watch calls this after the last record is removed.
    m_writer->read({header.isActive() && !header.isEmpty() ? header.fieldByName(u"FISNO"_s).value() : QVariant()},
                   lines);
    loadDetails();
}

// Needs the lines in place, since serials and items are both read for them. It raises NoChange
// itself and so can also be called apart from loadLines.
void StockDocument::loadDetails()
{
    const NoChangeScope quiet(NoChange);
    stock::SeriNoYukle(m_session, stock::SerialKey::Refno, serials, lines, stock::SerialLines::All);
    loadItems();
    loadSatellites();
}

// Fills the item lookup with one row for each distinct item on the lines. Rows are read by record
// number, so the current line does not move while the codes are gathered.
void StockDocument::loadItems()
{
    QSet<QString> seen;
    QVariantList codes;
    const int column = lines.fieldByName(u"STOKKOD"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const QString code = lines.valueAt(recNo, column).toString();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    std::vector<QVariantList> read;
    // With no codes there is no query, and the empty result then clears items left from an earlier
    // document.
    if (!codes.isEmpty()) {
        const SqlCondition ofLines = SqlCondition::in(u"STOKKOD"_s, codes);
        // The columns are selected in the order in which the constructor defined the item fields,
        // so position i means the same column in the query, the row and the dataset. A new item
        // column belongs in ItemColumns, which feeds both.
        platform::Query rows(m_session.DBConn, u"SELECT "_s + ItemColumns.join(u", "_s) + u" FROM STOK"_s
                                                   + ofLines.where() + u" ORDER BY STOKKOD"_s);
        rows.exec(ofLines.params());
        while (rows.next()) {
            QVariantList row;
            for (int i = 0; i < items.fieldCount(); ++i)
                row << rows.value(i);
            read.push_back(std::move(row));
        }
    }
    // The same items as shown: the names the lines show stand.
    bool same = items.isActive() && items.recordCount() == int(read.size());
    for (int recNo = 1; same && recNo <= items.recordCount(); ++recNo)
        for (int i = 0; same && i < items.fieldCount(); ++i)
            same = items.valueAt(recNo, i).toString() == read[std::size_t(recNo - 1)].at(i).toString();
    if (same)
        return;
    // The old rows go with the close. Controls are held until the function ends, so the grid does
    // not redraw for each row appended.
    const platform::HeldControls held(items);
    items.close();
    items.open();
    for (const QVariantList &row : read) {
        items.append();
        for (int i = 0; i < items.fieldCount(); ++i)
            items.field(i).setValue(row.at(i));
        items.post();
    }
    items.first();
}

void StockDocument::retotal()
{
    // A new line not typed into yet (the one the grid has just added) would
    // be dropped by the engine's walk over the lines: it stands aside while
    // the lines are totalled and is started again at its place, with its
    // defaults.
    const bool newLine = !NoChange && lines.state() == Dataset::State::Insert && !lines.isModified();
    const int place = lines.recNo();
    const auto restart = [&] {
        if (!newLine)
            return;
        // With three lines left, place 4 lies past the end and the line is appended; place 2 moves
        // to the second line and inserts there. The restarted line draws a fresh REFNO.
        if (place > lines.recordCount()) {
            lines.append();
        } else {
            lines.setRecNo(place);
            lines.insert();
        }
    };
    if (newLine)
        lines.cancel();
    try {
        // The engine's posts are the document's own writes.
        const NoChangeScope quiet(NoChange);
        FisHesapla(m_session, header, lines, m_defaultVat, totalsType());
    } catch (...) {
        // A failed total still gives the user the new line back before the error goes on to the
        // caller.
        restart();
        throw;
    }
    restart();
}

} // namespace vexa::invoicing
