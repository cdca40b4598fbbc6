/*
 * Carries an edit of a line through to the header's totals. A changed column has its code checked,
 * a stock code brings its VAT and texts, stock and unit bring a price, and then the line's amount
 * and the totals are computed. A changed header rate recomputes every line instead. NoChange is
 * shared by these paths: a step that writes fields holds it, so that one edit does not set off
 * another. The local price FIYATTL is kept apart from this, by watches on both datasets.
 */
#include "quotations/document/quotationdocument.h"

#include "quotations/document/lineparameters.h"
#include "quotations/document/quotationcodecolumns.h"
#include "quotations/quotationsmessages.h"
#include "quotations/texts/linedescriptions.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/sqlcondition.h"
#include "stock/prices/prices.h"

#include <QScopedValueRollback>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::DatasetChange;
using platform::SqlCondition;

namespace {

/// The line columns whose edit changes the line's amount or the totals.
const QStringList LineAmountColumns{u"STOKKOD"_s, u"BIRIM"_s,    u"MIKTAR"_s,   u"FIYAT"_s,   u"KDV"_s,       u"DOVKOD"_s,
                                u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s, u"GIRFIYAT"_s, u"GIRISKONTO"_s};
/// The header's frozen rates.
const QStringList HeaderRateColumns{u"USDDOVKUR"_s, u"EURODOVKUR"_s, u"STERLINDOVKUR"_s, u"YENDOVKUR"_s};

} // namespace

void QuotationDocument::bindTotalsHandlers()
{
    // The union of amount columns and coded columns, without duplicates, so each field gets one
    // handler. A column that is just coded, such as PRJNO, is checked on change but leaves the
    // amounts alone.
    QStringList edited = LineAmountColumns;
    for (const invoicing::SlipCodeColumn &column : quotationCodeColumns())
        if (!edited.contains(column.column))
            edited << column.column;
    // A listed column that the dataset does not have is skipped.
    for (const QString &name : std::as_const(edited))
        if (platform::Field *field = tekhar.findField(name))
            field->setOnChange([this](platform::Field &f) { lineFieldChanged(f); });
    tekhar.events().afterDelete = [this](Dataset &) {
        if (!NoChange)
            retotal();
    };
    for (const QString &name : HeaderRateColumns)
        teklif.fieldByName(name).setOnChange([this](platform::Field &) { ratesChanged(); });
    // The header's currency affects the general totals alone, so the lines are not computed again
    // here.
    teklif.fieldByName(u"DOVKOD"_s).setOnChange([this](platform::Field &) {
        if (!NoChange)
            GentopcGuncelle(m_session, teklif);
    });

    // FIYATTL: the unit price in the local currency, kept for every line as
    // its price, its currency or the header's rates change.
    platform::Field &local = tekhar.addField(u"FIYATTL"_s, platform::FieldType::Float);
    local.setLabel(u"Fiyat TL"_s);
    local.setReadOnly(true);
    // Record numbers start at 1; a number outside the rows, such as 0, is ignored. `local` refers
    // to the field in tekhar and not to a variable of this function, so the lambda can be kept by
    // the watches.
    const auto fill = [this, &local](int recNo) {
        if (recNo < 1 || recNo > tekhar.recordCount())
            return;
        const double value = FiyatTL(m_session, teklif, tekhar, recNo);
        // Writes just a differing value, so a refresh that changes nothing sends no notification.
        if (tekhar.valueAt(recNo, local.index()) != QVariant(value))
            tekhar.setFollowingValue(recNo, local, value);
    };
    // The reset the held-back fill ends in is its own.
    const auto filling = std::make_shared<bool>(false);
    const auto fillAll = [this, fill, filling] {
        if (!tekhar.isActive() || *filling)
            return;
        // Must be declared before `held`: locals are destroyed in reverse order, so the controls
        // are released while the flag is still set and the watch ignores the reset this causes.
        const QScopedValueRollback whileFilling(*filling, true);
        const platform::HeldControls held(tekhar);
        for (int r = 1; r <= tekhar.recordCount(); ++r)
            fill(r);
    };
    // These watches do not look at NoChange, so a price or currency written quietly, as takePrice
    // does, still refreshes FIYATTL. Writing FIYATTL does not loop back, since a field change
    // counts here just for FIYAT and DOVKOD.
    m_localPriceWatch = tekhar.subscribe([this, fill, fillAll, filling](const DatasetChange &change) {
        using Kind = DatasetChange::Kind;
        if (*filling)
            return;
        switch (change.kind) {
        case Kind::Reset:
            fillAll();
            break;
        case Kind::RowInserted:
        case Kind::RowChanged:
            fill(change.recNo);
            break;
        case Kind::FieldChanged:
            // A change reported without a record number is taken to be on the current line.
            if (change.field && (change.field->name() == QLatin1String("FIYAT") || change.field->name() == QLatin1String("DOVKOD")))
                fill(change.recNo > 0 ? change.recNo : tekhar.recNo());
            break;
        default:
            break;
        }
    });
    m_localRatesWatch = teklif.subscribe([this, fillAll](const DatasetChange &change) {
        using Kind = DatasetChange::Kind;
        // Another header row brings other frozen rates, so each of these events refreshes all
        // lines, not just the current one.
        if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::Scrolled
            || (change.kind == Kind::FieldChanged && change.field && HeaderRateColumns.contains(change.field->name())))
            fillAll();
    });
}

void QuotationDocument::lineFieldChanged(platform::Field &field)
{
    if (NoChange)
        return;
    const QString name = field.name();
    // The code check comes before the steps that look up VAT, texts and price by that code.
    for (const invoicing::SlipCodeColumn &column : quotationCodeColumns())
        if (column.column == name)
            invoicing::checkSlipCode(m_session, column, field.asString(), tekhar.fieldByName(u"STOKKOD"_s).asString(),
                                     teklif.fieldByName(u"KODU"_s).asString().trimmed());
    // Has to precede lineCellLeft: the stock change may set the line's KDV, which the amount
    // computed there depends on.
    if (name == QLatin1String("STOKKOD"))
        tekharSTOKKODChange(field);
    lineCellLeft(name);
}

void QuotationDocument::edtcolumn_exit(const QString &field, const QVariant &value)
{
    if (NoChange || !tekhar.isActive() || tekhar.isEmpty())
        return;
    platform::Field &column = tekhar.fieldByName(field);
    if (!tekhar.isEditing())
        tekhar.edit();
    // Values are compared as text. A differing one is written, its change handler ends in
    // lineCellLeft by itself, and the return keeps those steps from running twice.
    if (column.asString() != value.toString()) {
        // The column's own change runs, then the editor's steps.
        column.setValue(value);
        return;
    }
    lineCellLeft(field);
}

void QuotationDocument::lineCellLeft(const QString &field)
{
    if (NoChange || !tekhar.isActive() || tekhar.isEmpty())
        return;
    // Held to the end of the method: takePrice writes FIYAT, DOVKOD and BIRIM, which have change
    // handlers of their own, and BIRIM's would look the price up again.
    const NoChangeScope quiet(NoChange);
    if (field == QLatin1String("STOKKOD")) {
        if (!tekhar.isEditing())
            tekhar.edit();
        const QString stockCode = tekhar.fieldByName(u"STOKKOD"_s).asString();
        tekhar.fieldByName(u"TEKGRUP1"_s)
            .setValue(core::DegerAl(m_session, u"STOK"_s, u"TEKGRUP1"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode)));
        // When StockNameDescribesLine is on, tekharSTOKKODChange has already put the stock's CINSI
        // into ACIKLAMA, and the price's description must not replace it.
        takePrice(tekhar.fieldByName(u"BIRIM"_s).asString(), !parameters::StockNameDescribesLine.read(m_session));
        // Just while the header itself is being inserted; in a stored quotation a new stock code
        // leaves the discounts as they are.
        if (teklif.state() == Dataset::State::Insert)
            takeAccountDiscounts(tekhar);
    } else if (field == QLatin1String("BIRIM")) {
        // tekharBIRIMChange: the unit's price, whose description the line
        // takes whatever TEKHARSTOKACIK0 says.
        takePrice(tekhar.fieldByName(u"BIRIM"_s).asString(), true);
    }
    // Coded columns that do not enter the amount, such as MODEL or PRJNO, end here.
    if (!LineAmountColumns.contains(field))
        return;
    // The line being entered takes its amount and stays in entry (its post
    // runs the line's checks); a product beyond the limit is refused and
    // the typed value taken back. The header totals the lines as they stand.
    setLineAmount(m_session, teklif, tekhar);
    totals();
}

void QuotationDocument::takeStockCode(const QString &code)
{
    platform::Field &field = tekhar.fieldByName(u"STOKKOD"_s);
    {
        // Keeps lineFieldChanged, and with it the price lookup, from running; the stock change is
        // then called directly.
        const NoChangeScope quiet(NoChange);
        field.setValue(code);
    }
    if (!NoChange)
        tekharSTOKKODChange(field);
}

void QuotationDocument::tekharSTOKKODChange(platform::Field &field)
{
    if (NoChange)
        return;
    const QString stockCode = field.asString();
    // A missing code is only asked about: the line keeps it.
    core::KodKontrol(m_session, u"STOK"_s, u"STOKKOD"_s, {}, {}, nullptr, core::CodeCheck::MustExist, stockCode);
    {
        const NoChangeScope quiet(NoChange);
        if (!tekhar.isEditing())
            tekhar.edit();
        const SqlCondition ofStock = SqlCondition::equals(u"STOKKOD"_s, stockCode);
        const QString account = teklif.fieldByName(u"KODU"_s).asString().trimmed();
        const QString accountVat =
            account.isEmpty() ? QString()
                              : core::DegerAl(m_session, u"KART"_s, u"KDV"_s, SqlCondition::equals(u"KODU"_s, account)).trimmed();
        bool number = false;
        // The account's rate goes before the stock's. With 10 on the account and 20 on the stock
        // the line gets 10; with a blank account rate it gets 20. An account rate of "0" counts as
        // filled in, so the stock is not asked.
        if (!accountVat.isEmpty()) {
            // An account's rate of 0 leaves the line's own.
            const int vat = accountVat.toInt(&number);
            if (number && vat > 0)
                tekhar.fieldByName(u"KDV"_s).setValue(vat);
        } else if (const QString stockVat = core::DegerAl(m_session, u"STOK"_s, u"KDV"_s, ofStock).trimmed();
                   !stockVat.isEmpty()) {
            const int vat = stockVat.toInt(&number);
            // Stock text that is no whole number gives 0, whereas blank text never gets here and
            // leaves the line's rate.
            tekhar.fieldByName(u"KDV"_s).setValue(number ? vat : 0);
        }
        if (parameters::StockNameDescribesLine.read(m_session))
            tekhar.fieldByName(u"ACIKLAMA"_s).setValue(core::DegerAl(m_session, u"STOK"_s, u"CINSI"_s, ofStock));
        // Each parameter names the line column for one stock text, and a blank name switches that
        // text off. Texts are numbered from 1, so index 0 asks for "1".
        for (std::size_t i = 0; i < parameters::StockTextColumns.size(); ++i)
            if (const QString column = parameters::StockTextColumns[i].read(m_session); !column.isEmpty())
                AciklamaEkle(m_session, tekhar, column, stockCode, QString::number(i + 1));
    }
    stokqryupd();
}

// Expects NoChange to be held by the caller, as lineCellLeft does. Received quotations take the
// purchase price, others the sales price.
void QuotationDocument::takePrice(const QString &unit, bool withDescription)
{
    const QString kind = m_fisTuru == messages::Received ? u"Alış"_s : u"Satış"_s;
    const std::optional<stock::LinePrice> price =
        stock::StokFiyatAl(m_session, teklif.fieldByName(u"KODU"_s).asString().trimmed(),
                           tekhar.fieldByName(u"STOKKOD"_s).asString(), unit, kind);
    if (!price)
        return;
    tekhar.fieldByName(u"FIYAT"_s).setValue(price->price);
    tekhar.fieldByName(u"DOVKOD"_s).setValue(price->currency);
    // The price's own unit replaces the one asked for, so that price and unit on the line belong
    // together.
    tekhar.fieldByName(u"BIRIM"_s).setValue(price->unit);
    if (withDescription)
        tekhar.fieldByName(u"ACIKLAMA"_s).setValue(price->description);
}

// The entry for callers that do not hold NoChange; without open lines the header keeps its totals.
void QuotationDocument::retotal()
{
    if (!tekhar.isActive())
        return;
    const NoChangeScope quiet(NoChange);
    totals();
}

// Writes to header and lines, so NoChange must be held before the call. The line nets are shown
// even when faturaHesapla returns no run, while the form is told just of an actual one.
void QuotationDocument::totals()
{
    const std::optional<QuotationTotalsRun> run = faturaHesapla(m_session, teklif, tekhar);
    showLineNets(m_session, teklif, tekhar);
    if (run && totalsShown)
        totalsShown(*run);
}

void QuotationDocument::ratesChanged()
{
    if (NoChange || !tekhar.isActive())
        return;
    amountsAgain();
}

void QuotationDocument::amountsAgain()
{
    // Checked before the scope because KurGuncelle calls this without knowing whether the lines
    // are open.
    if (!tekhar.isActive())
        return;
    const NoChangeScope quiet(NoChange);
    // Without lines the walk is skipped but the totals still run.
    if (!tekhar.isEmpty()) {
        const platform::HeldControls held(tekhar);
        // stokharu_satirhes works on the current line, so the loop has to move through the
        // dataset; the bookmark brings the user's line back, and the held controls do not follow
        // the walk.
        const platform::Bookmark place = tekhar.bookmark();
        for (tekhar.first(); !tekhar.eof(); tekhar.next())
            stokharu_satirhes(m_session, teklif, tekhar);
        tekhar.gotoBookmark(place);
    }
    totals();
}

} // namespace vexa::quotations
