#include "quotations/document/quotationdocument.h"

#include "quotations/totals/quotationdatasets.h"

#include "core/session/session.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"

#include <QScopedValueRollback>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::DatasetChange;

namespace {

/// The line columns whose edit changes the line's amount or the totals.
const QStringList LineAmountColumns{u"STOKKOD"_s, u"BIRIM"_s,    u"MIKTAR"_s,   u"FIYAT"_s,   u"KDV"_s,       u"DOVKOD"_s,
                                u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s, u"GIRFIYAT"_s, u"GIRISKONTO"_s};
/// The header's frozen rates.
const QStringList HeaderRateColumns{u"USDDOVKUR"_s, u"EURODOVKUR"_s, u"STERLINDOVKUR"_s, u"YENDOVKUR"_s};

} // namespace

void QuotationDocument::bindTotalsHandlers()
{
    for (const QString &name : LineAmountColumns)
        if (platform::Field *field = tekhar.findField(name))
            field->setOnChange([this, name](platform::Field &) { edtcolumn_exit(name); });
    tekhar.events().afterDelete = [this](Dataset &) {
        if (!NoChange)
            retotal();
    };
    for (const QString &name : HeaderRateColumns)
        teklif.fieldByName(name).setOnChange([this](platform::Field &) { ratesChanged(); });
    teklif.fieldByName(u"DOVKOD"_s).setOnChange([this](platform::Field &) {
        if (!NoChange)
            GentopcGuncelle(m_session, teklif);
    });

    // FIYATTL: the unit price in the local currency, kept for every line as
    // its price, its currency or the header's rates change.
    platform::Field &local = tekhar.addField(u"FIYATTL"_s, platform::FieldType::Float);
    local.setLabel(u"Fiyat TL"_s);
    local.setReadOnly(true);
    const auto fill = [this, &local](int recNo) {
        if (recNo < 1 || recNo > tekhar.recordCount())
            return;
        const double value = FiyatTL(m_session, teklif, tekhar, recNo);
        if (tekhar.valueAt(recNo, local.index()) != QVariant(value))
            tekhar.setFollowingValue(recNo, local, value);
    };
    // The reset the held-back fill ends in is its own.
    const auto filling = std::make_shared<bool>(false);
    const auto fillAll = [this, fill, filling] {
        if (!tekhar.isActive() || *filling)
            return;
        const QScopedValueRollback whileFilling(*filling, true);
        const platform::HeldControls held(tekhar);
        for (int r = 1; r <= tekhar.recordCount(); ++r)
            fill(r);
    };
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
            if (change.field && (change.field->name() == QLatin1String("FIYAT") || change.field->name() == QLatin1String("DOVKOD")))
                fill(change.recNo > 0 ? change.recNo : tekhar.recNo());
            break;
        default:
            break;
        }
    });
    m_localRatesWatch = teklif.subscribe([this, fillAll](const DatasetChange &change) {
        using Kind = DatasetChange::Kind;
        if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::Scrolled
            || (change.kind == Kind::FieldChanged && change.field && HeaderRateColumns.contains(change.field->name())))
            fillAll();
    });
}

void QuotationDocument::edtcolumn_exit(const QString &field)
{
    if (NoChange || !LineAmountColumns.contains(field) || !tekhar.isActive() || tekhar.isEmpty())
        return;
    const NoChangeScope quiet(NoChange);
    // The line being entered takes its amount and stays in entry (its post
    // runs the line's checks); a product beyond the limit is refused and
    // the typed value taken back. The header totals the lines as they stand.
    setLineAmount(m_session, teklif, tekhar);
    totals();
}

void QuotationDocument::retotal()
{
    if (!tekhar.isActive())
        return;
    const NoChangeScope quiet(NoChange);
    totals();
}

void QuotationDocument::totals()
{
    const std::optional<QuotationTotalsRun> run = faturaHesapla(m_session, teklif, tekhar);
    if (run && totalsShown)
        totalsShown(*run);
}

void QuotationDocument::ratesChanged()
{
    if (NoChange || !tekhar.isActive())
        return;
    const NoChangeScope quiet(NoChange);
    if (!tekhar.isEmpty()) {
        const platform::HeldControls held(tekhar);
        const platform::Bookmark place = tekhar.bookmark();
        for (tekhar.first(); !tekhar.eof(); tekhar.next())
            stokharu_satirhes(m_session, teklif, tekhar);
        tekhar.gotoBookmark(place);
    }
    totals();
}

} // namespace vexa::quotations
