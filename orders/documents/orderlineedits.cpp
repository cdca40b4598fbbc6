// The line reactions of an order: its stock, unit and coded columns as they
// are written, the grid's columns as they are entered and left, and the
// tools that walk every line.
#include "orders/documents/orderdocument.h"

#include "orders/documents/ordercodecolumns.h"
#include "orders/ordersmessages.h"
#include "orders/ordersparameters.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "invoicing/documents/linedefaults.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "quotations/texts/linedescriptions.h"
#include "stock/checks/stockchecks.h"
#include "stock/prices/prices.h"
#include "treasury/rates/rates.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

/// The columns whose change moves the order's amounts.
const QStringList AmountColumns{u"MIKTAR"_s,  u"FIYAT"_s,    u"KDV"_s,      u"BIRIM"_s,   u"DOVKUR"_s,
                                u"DOVKOD"_s,  u"ISKONTO"_s,  u"ISKONTO2"_s, u"ISKONTO3"_s, u"KDVDAH"_s};

// Closed and empty datasets both count as having no line, since neither has a current row to read
// or edit.
bool hasLine(const Dataset &lines)
{
    return lines.isActive() && !lines.isEmpty();
}

QDate dayOf(const Field &field)
{
    return field.asDateTime().date();
}

/// A price typed with VAT, net of it: rounded to the unit prices' decimals.
double netOfVat(core::Session &session, double price, double vat)
{
    // VAT is a percentage: 120 at 20 becomes 120 / 1.2 = 100, and a rate of 0 leaves the price
    // merely rounded.
    return core::Yuvarla(session.slot<core::Formats>().BFiyatDec, price / (1 + vat / 100));
}

} // namespace

void OrderDocument::bindCodeColumns()
{
    for (const invoicing::SlipCodeColumn &column : orderCodeColumns()) {
        // A coded column that the lines do not carry is passed over, so the list may name more
        // columns than siph has.
        Field *field = siph.findField(column.column);
        if (!field)
            continue;
        // The list is static: the handler, copied at every write of its
        // field, holds the column by its address.
        field->setOnChange([this, code = &column](Field &f) {
            // The typed code is judged together with the line's stock and the header's account,
            // both read when the column changes and not when the handler is bound. Codes the
            // document writes itself under NoChange are not checked.
            if (!NoChange)
                invoicing::checkSlipCode(m_session, *code, f.asString(), siph.fieldByName(u"STOKKOD"_s).asString(),
                                         sipm.fieldByName(u"KODU"_s).asString().trimmed());
        });
    }
}

void OrderDocument::proposePrice(bool withVat)
{
    Dataset &l = siph;
    const QString stockCode = l.fieldByName(u"STOKKOD"_s).asString();
    // The lookup reads the account, stock, unit and FISTURU from the line, so these must be in
    // place before it is called.
    const std::optional<stock::LinePrice> price =
        stock::StokFiyatAl(m_session, l.fieldByName(u"KODU"_s).asString(), stockCode, l.fieldByName(u"BIRIM"_s).asString(),
                           l.fieldByName(u"FISTURU"_s).asString());
    // Without a price the line stays as it was, its VAT rate included, even when withVat is set.
    if (!price)
        return;
    // Taking the price writes BIRIM among other fields; with the handlers live, unitChanged would
    // come back into this method.
    const NoChangeScope quiet(NoChange);
    invoicing::takeLinePrice(l, *price);
    if (withVat) {
        // A rate that does not read as a whole number, such as a blank one, counts as 0. The rate
        // has to be written before the net price is worked out, because the division below reads
        // KDV from the line.
        bool number = false;
        const int vat = core::DegerAl(m_session, u"STOK"_s, u"KDV"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode)).toInt(&number);
        l.fieldByName(u"KDV"_s).setValue(number ? vat : 0);
    }
    // A price list kept with VAT gives the net price, a unit's too.
    if (l.fieldByName(u"KDVDAH"_s).asString() == QLatin1String("E"))
        l.fieldByName(u"FIYAT"_s).setValue(netOfVat(m_session, price->price, l.fieldByName(u"KDV"_s).asFloat()));
}

// Both checks come before any write, so a refused stock leaves the line's price, name and
// descriptions untouched. The price goes first and brings the VAT rate, then the texts follow, and
// the stock rows are read last for the code now in the line.
void OrderDocument::stockChanged(Field &field)
{
    if (NoChange)
        return;
    const QString stockCode = field.asString();
    core::requireCode(m_session, u"STOK"_s, u"STOKKOD"_s, stockCode);
    // sipsatirkont2 has already given the message, so the abort only has to end the change: a line
    // with deliveries keeps to the stock that was delivered.
    if (!sipsatirkont2(true))
        throw platform::Abort();
    proposePrice(true);
    if (parameters::LineTakesStockName.read(m_session))
        setQuietly(siph, u"ACIKLAMA"_s,
                   core::DegerAl(m_session, u"STOK"_s, u"CINSI"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode)));
    {
        const NoChangeScope quiet(NoChange);
        // Position i feeds description i + 1: the first parameter fills \"1\" (STOKACIK), the
        // second \"2\" (STOKACIK2). A blank parameter leaves its column as it is.
        for (std::size_t i = 0; i < parameters::LineDescriptionColumns.size(); ++i) {
            const QString column = parameters::LineDescriptionColumns[i].read(m_session);
            if (!column.isEmpty())
                AciklamaEkle(column, stockCode, QString::number(i + 1));
        }
    }
    stokqryupd();
}

void OrderDocument::unitChanged(Field &)
{
    // A new unit asks for a new price but keeps the line's VAT rate, which comes from the stock
    // card and not from the unit.
    if (!NoChange)
        proposePrice(false);
}

void OrderDocument::AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd)
{
    quotations::AciklamaEkle(m_session, siph, cFldName, cStokKod, cFd);
}

void OrderDocument::columnEntered(const QString &field)
{
    // columnLeft compares against this value to tell a flag just turned to \"E\" from one that was
    // \"E\" all along.
    if (field == QLatin1String("KDVDAH") && hasLine(siph))
        FcKdvDahGiris = siph.fieldByName(u"KDVDAH"_s).asString();
}

// Runs in two stages. The first tidies the column that was left; the second, outside that chain,
// checks reservations and re-totals. The STOKACIK, stock and DOVKOD branches post what they edit,
// while the KDVDAH branch itself leaves the line in edit.
void OrderDocument::columnLeft(const QString &field)
{
    Dataset &l = siph;
    if (NoChange || !hasLine(l))
        return;
    const auto editLine = [&l] {
        if (!l.isEditing())
            l.edit();
    };
    if (field == QLatin1String("STOKACIK")) {
        editLine();
        l.post();
    } else if (field == QLatin1String("KDVDAH")) {
        editLine();
        Field &flag = l.fieldByName(u"KDVDAH"_s);
        // The flag is normalised before it is tested, so a typed \" e\" passes as \"E\"; a blank
        // is refused like any other letter.
        setQuietly(l, u"KDVDAH"_s, flag.asString().trimmed().toUpper());
        if (flag.asString() != QLatin1String("E") && flag.asString() != QLatin1String("H")) {
            invoicing::releaseControls(l);
            core::refuse(m_session, messages::YesOrNo);
        }
        Field &price = l.fieldByName(u"FIYAT"_s);
        // Only a turn to \"E\" since the column was entered takes the VAT out: 118 at 18 becomes
        // 100. A line that was \"E\" on entry is taken to hold a net price already and is not
        // divided.
        if (price.asFloat() != 0 && flag.asString() == QLatin1String("E") && FcKdvDahGiris != QLatin1String("E")) {
            setQuietly(l, u"FIYAT"_s, netOfVat(m_session, price.asFloat(), l.fieldByName(u"KDV"_s).asFloat()));
            // Leaving the column again divides no more.
            FcKdvDahGiris = u"E"_s;
        }
    } else if (field == QLatin1String("STOKKOD") || field == QLatin1String("STOKADI")) {
        editLine();
        {
            const NoChangeScope quiet(NoChange);
            // Only gaps are filled: a unit or rate already in the line stays. With NoChange held,
            // writing the unit does not make unitChanged propose another price.
            if (l.fieldByName(u"BIRIM"_s).asString().trimmed().isEmpty())
                l.fieldByName(u"BIRIM"_s)
                    .setValue(core::DegerAl(m_session, u"STOK"_s, u"BIRIM"_s,
                                            SqlCondition::equals(u"STOKKOD"_s, l.fieldByName(u"STOKKOD"_s).asString())));
            // A rate of 0 means none yet; for the local currency rateOf gives 0 again, so such a
            // line keeps it.
            if (l.fieldByName(u"DOVKUR"_s).asFloat() == 0)
                l.fieldByName(u"DOVKUR"_s)
                    .setValue(rateOf(l.fieldByName(u"DOVKOD"_s).asString(), dayOf(l.fieldByName(u"TARIH"_s))));
        }
        l.post();
    } else if (field == QLatin1String("DOVKOD")) {
        const QString currency = l.fieldByName(u"DOVKOD"_s).asString();
        const double rate = l.fieldByName(u"DOVKUR"_s).asFloat();
        const bool local = currency.trimmed().isEmpty() || treasury::isLocalCurrency(m_session, currency);
        // The rule is 0 for the local currency and something else for a foreign one, and only a
        // line that breaks it is written. A rate of 35 on a line turned local goes to 0, while a
        // foreign line that has a rate keeps it.
        if ((local && rate != 0) || (!local && rate == 0)) {
            editLine();
            setQuietly(l, u"DOVKUR"_s, rateOf(currency, dayOf(l.fieldByName(u"TARIH"_s))));
            l.post();
        }
    }
    // A reserved line is checked both when its reservation is set and when its quantity changes,
    // as either may ask for more stock.
    if ((field == QLatin1String("MIKTAR") || field == QLatin1String("REZERVE"))
        && l.fieldByName(u"REZERVE"_s).asString().trimmed().toUpper() == QLatin1String("E"))
        // It warns only: the save checks again and stops there.
        stock::SiparisRezerveKontrol(m_session, l.fieldByName(u"STOKKOD"_s).asString(), l.fieldByName(u"RAFKODU"_s).asString(),
                                     l.fieldByName(u"SIPHNO"_s).asFloat(), l.fieldByName(u"MIKTAR"_s).asFloat(),
                                     l.fieldByName(u"TESLIMEDILEN"_s).asFloat(), l.fieldByName(u"BIRIM"_s).asString(),
                                     l.fieldByName(u"FISTURU"_s).asString(), stock::StopNotice::Add);
    // This comes last so that the totals read the normalised flag, the net price and the corrected
    // rate from the branches above.
    if (AmountColumns.contains(field))
        sipHesapla();
}

void OrderDocument::sipHesapla()
{
    // Open is enough: an order without lines still goes to the engine.
    if (!siph.isActive())
        return;
    // The engine's posts are the document's own writes.
    const NoChangeScope quiet(NoChange);
    invoicing::FisHesapla(m_session, sipm, siph, m_defaultVat, u"99"_s);
}

void OrderDocument::HepsiniTeslimEt()
{
    everyLine([](Dataset &l) {
        // With 10 ordered and 4 delivered, VERILEN becomes 6.
        l.fieldByName(u"VERILEN"_s).setValue(l.fieldByName(u"MIKTAR"_s).asFloat() - l.fieldByName(u"TESLIMEDILEN"_s).asFloat());
    });
}

void OrderDocument::HepsiniRezerveEt()
{
    everyLine([](Dataset &l) { l.fieldByName(u"REZERVE"_s).setValue(u"E"_s); });
}

void OrderDocument::takeGivenQuantities(const Dataset &checked)
{
    if (!hasLine(siph))
        return;
    const platform::Field *key = checked.findField(u"SIPHNO"_s);
    const platform::Field *given = checked.findField(u"VERILEN"_s);
    if (!key || !given)
        return;
    // A line still in edit is posted first, since the search below moves the current row.
    if (siph.isEditing())
        siph.post();
    const platform::HeldControls held(siph);
    const int current = siph.recNo();
    for (int recNo = 1; recNo <= checked.recordCount(); ++recNo) {
        if (!siph.locate(u"SIPHNO"_s, checked.valueAt(recNo, key->index())))
            continue;
        siph.edit();
        siph.fieldByName(u"VERILEN"_s).setValue(checked.floatAt(recNo, given->index()));
        siph.post();
    }
    // The search has moved through the lines, so the row that was current is made current again.
    siph.setRecNo(current);
}

void OrderDocument::everyLine(const std::function<void(Dataset &)> &change)
{
    if (!siponay_kont() || !hasLine(siph))
        return;
    // No handler runs for these writes, the line check before posting included, so `change` must
    // itself leave a valid line.
    const NoChangeScope quiet(NoChange);
    const platform::HeldControls held(siph);
    const int current = siph.recNo();
    // Rows are reached by record number, counted from 1, so `change` must not add, remove or
    // reorder lines.
    for (int recNo = 1; recNo <= siph.recordCount(); ++recNo) {
        siph.setRecNo(recNo);
        siph.edit();
        change(siph);
        siph.post();
    }
    siph.setRecNo(current);
}

} // namespace vexa::orders
