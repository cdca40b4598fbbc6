// The header's account, payment term and rates as they change, and the
// VAT-inclusive price of a line.
#include "quotations/document/quotationdocument.h"

#include "quotations/document/lineeditmessages.h"
#include "quotations/document/lineparameters.h"
#include "quotations/document/vatinclusive.h"
#include "quotations/totals/quotationdatasets.h"
#include "quotations/totals/totalsparameters.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"
#include "platform/data/floattext.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Field;
using platform::SqlCondition;

namespace {

/// A number written as text (a parameter, a dictionary text column); 0
/// when it is none.
double numberIn(const QString &text)
{
    bool number = false;
    // Accepts a decimal comma: " 12,5 " gives 12.5. Text with a thousands point, such as
    // "1.234,5", turns into "1.234.5", is no number and gives 0.
    const double value = text.trimmed().replace(u',', u'.').toDouble(&number);
    return number && std::isfinite(value) ? value : 0;
}

/// The header's frozen rate of a currency letter: "D", "E", "S", "Y".
QString rateColumnOf(const QString &currency)
{
    static const std::array<std::pair<const char *, QString>, 4> columns{{{"D", u"USDDOVKUR"_s},
                                                                          {"E", u"EURODOVKUR"_s},
                                                                          {"S", u"STERLINDOVKUR"_s},
                                                                          {"Y", u"YENDOVKUR"_s}}};
    for (const auto &[letter, column] : columns)
        if (currency.trimmed().compare(QLatin1String(letter), Qt::CaseInsensitive) == 0)
            return column;
    // An empty name tells KurGuncelle that the currency has no frozen rate column.
    return {};
}

} // namespace

// Takes the preparer and the card discounts from the new account in one read, then totals once.
// The outer join keeps an account whose BISKONTO has no KARTISK row; its ISKORAN then counts as 0.
void QuotationDocument::teklifKODUChange()
{
    if (NoChange)
        return;
    // Another account's turnover band is no figure of this one's.
    if (totalsShown)
        totalsShown(QuotationTotalsRun{});
    const QString account = teklif.fieldByName(u"KODU"_s).asString().trimmed();
    platform::Query card(m_session.DBConn, u"SELECT K.CKP, K.EKISKONTO, K.DTS, K.TEMSILCI, I.ISKORAN FROM KART K "
                                           "LEFT OUTER JOIN KARTISK I ON I.BISKONTO = K.BISKONTO WHERE K.KODU = :KODU"_s);
    card.exec({{u"KODU"_s, account}});
    // A blank or unknown account leaves `found` false, and the two readers below then give empty
    // text and 0 instead of touching a row that is not there.
    const bool found = !account.isEmpty() && card.next();
    const auto text = [&](const QString &column) { return found ? card.text(column).trimmed() : QString(); };
    const auto number = [&](const QString &column) { return found ? numberIn(card.value(column).toString()) : 0.0; };
    bool totalsAgain = false;
    {
        const NoChangeScope quiet(NoChange);
        // A preparer already entered is kept; the account's TEMSILCI fills just a blank one.
        if (Field &preparer = teklif.fieldByName(u"HAZIRLAYAN"_s); preparer.asString().trimmed().isEmpty() && found)
            preparer.setValue(text(u"TEMSILCI"_s));
        // The parameter names the header column to fill; findField gives null when the header has
        // no such column, and the step is skipped.
        if (Field *discount = teklif.findField(parameters::CardDiscountField.read(m_session))) {
            // The two percentages are added, not applied in turn: 10 and 5 give 15.
            if (text(u"CKP"_s) == QLatin1String("B"))
                discount->setValue(number(u"ISKORAN"_s) + number(u"EKISKONTO"_s));
            totalsAgain = true;
        }
        if (Field *discount = teklif.findField(parameters::DtsDiscountField.read(m_session))) {
            discount->setValue(text(u"DTS"_s) == QLatin1String("E") ? numberIn(parameters::DtsDiscountPercent.read(m_session))
                                                                    : 0.0);
            totalsAgain = true;
        }
    }
    // Waits until both discounts are written, so one run covers them.
    if (totalsAgain)
        retotal();
    // An account chosen for an empty quotation opens its first line.
    if (tekhar.isActive() && tekhar.isEmpty() && tekhar.state() != platform::Dataset::State::Insert)
        tekhar.append();
}

// The payment term's discount goes into the header column a parameter names; without that column
// neither the discount nor the totals change. A rate that is no number is written as 0.
void QuotationDocument::teklifVISKONTOChange()
{
    if (NoChange)
        return;
    Field *discount = teklif.findField(parameters::PaymentTermDiscountField.read(m_session));
    if (!discount)
        return;
    {
        const NoChangeScope quiet(NoChange);
        discount->setValue(numberIn(core::DegerAl(m_session, u"KARTISKV"_s, u"VADEISKORAN"_s,
                                                  SqlCondition::equals(u"VISKONTO"_s, teklif.fieldByName(u"VISKONTO"_s).asString()))));
    }
    retotal();
}

void QuotationDocument::KurGuncelle(double nd1, double nd2, double nd3, double nd4)
{
    if (!teklif.isActive() || teklif.isEmpty())
        return;
    const core::Formats &f = m_session.slot<core::Formats>();
    const std::array<std::pair<QString, double>, 4> slots{{{f.DovKod1, nd1}, {f.DovKod2, nd2}, {f.DovKod3, nd3}, {f.DovKod4, nd4}}};
    {
        // Keeps ratesChanged from recomputing all lines after each single rate; amountsAgain does
        // it once below.
        const NoChangeScope quiet(NoChange);
        for (const auto &[currency, rate] : slots) {
            const QString column = rateColumnOf(currency);
            // A rate of 0 means no new rate, so the stored one stays. With DovKod1 "D" and nd1
            // 32.5, USDDOVKUR becomes 32.5.
            if (rate == 0 || column.isEmpty())
                continue;
            if (!teklif.isEditing())
                teklif.edit();
            teklif.fieldByName(column).setValue(rate);
        }
    }
    amountsAgain();
    // Needed because amountsAgain goes back to the line it started from.
    if (tekhar.isActive())
        tekhar.first();
}

// The flag and price are changed through their references, and just after a Yes; a price of 0 or
// less is not asked about. At 20 percent a price of 120 becomes 120 / 1.2 = 100, rounded to the
// BFiyatDec setting.
void u4KdvDahil(core::Session &session, QString &cKdvDah, double &nFiyat, double nKdv)
{
    if (nFiyat <= 0)
        return;
    if (core::MesajGoster(messages::RemoveVatQuestion + platform::floatText(nFiyat), u"Uyarı"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    cKdvDah = u"E"_s;
    nFiyat = core::Yuvarla(session.slot<core::Formats>().BFiyatDec, nFiyat / (1 + nKdv / 100));
}

void QuotationDocument::removeVatFromLinePrice()
{
    if (!tekhar.isActive() || tekhar.isEmpty())
        return;
    QString flag = tekhar.fieldByName(u"KDVDAH"_s).asString();
    double price = tekhar.fieldByName(u"FIYAT"_s).asFloat();
    u4KdvDahil(m_session, flag, price, tekhar.fieldByName(u"KDV"_s).asFloat());
    // The question worked on copies, so an equal price means it was declined, not asked, or took
    // nothing off. At a rate of 0 the price 100 stays 100 and the new flag is not stored either.
    if (price == tekhar.fieldByName(u"FIYAT"_s).asFloat())
        return;
    // The totals at the end write to the header, so it is put into edit together with the line.
    if (!teklif.isEditing())
        teklif.edit();
    if (!tekhar.isEditing())
        tekhar.edit();
    {
        const NoChangeScope quiet(NoChange);
        tekhar.fieldByName(u"KDVDAH"_s).setValue(flag);
        tekhar.fieldByName(u"FIYAT"_s).setValue(price);
    }
    // Posted outside the scope so that tekharBeforePost still runs its checks; the amount is
    // computed after the post, from the new price.
    tekhar.post();
    {
        const NoChangeScope quiet(NoChange);
        stokharu_satirhes(m_session, teklif, tekhar);
    }
    retotal();
}

} // namespace vexa::quotations
