/*
 * Carries values between the open header and line datasets and the totals arithmetic: fields,
 * session formats and parameters go into plain structs, and the results come back into fields.
 * setLineAmount gives a line its TUTAR and TUTARTL, stokharu_toplamal sums the lines into the
 * header, and the net functions spread the header's TOPTUTAR, ISKTUTAR and SATISKTUT over the
 * lines again, so they belong after a totals run. Refusals come before the first write. A field a
 * dataset lacks is no error: it reads as 0 or empty text, and a write to it is skipped.
 */
#include "quotations/totals/quotationdatasets.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/totals/quotationtotals.h"
#include "quotations/totals/totalsparameters.h"

#include <QVariant>

#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

double number(const platform::Dataset &dataset, const QString &name)
{
    const platform::Field *field = dataset.findField(name);
    return field ? field->asFloat() : 0;
}

QString text(const platform::Dataset &dataset, const QString &name)
{
    const platform::Field *field = dataset.findField(name);
    return field ? field->asString() : QString();
}

void set(platform::Dataset &dataset, const QString &name, double value)
{
    if (platform::Field *field = dataset.findField(name))
        field->setValue(value);
}

// A rate of 0, as a missing field gives, does no harm to the conversions: FrozenRates::rateOf
// takes 1 for a rate that is not above 0.
FrozenRates ratesOf(const platform::Dataset &header)
{
    return {number(header, u"USDDOVKUR"_s), number(header, u"EURODOVKUR"_s), number(header, u"STERLINDOVKUR"_s),
            number(header, u"YENDOVKUR"_s)};
}

// The position matters: it is the index into QuotationHeader::discounts and the value of
// HeaderDiscount. The totals take the first five as percentages and the last, SISKONTO, as an
// amount.
const QString DiscountNames[] = {u"FISKONTO"_s,  u"FISKONTO2"_s, u"FISKONTO3"_s,
                                 u"FISKONTO4"_s, u"FISKONTO5"_s, u"SISKONTO"_s};

QuotationHeader readHeader(const platform::Dataset &header)
{
    QuotationHeader h;
    for (std::size_t k = 0; k < h.discounts.size(); ++k)
        h.discounts[k] = number(header, DiscountNames[k]);
    h.TAHKDVPAY = number(header, u"TAHKDVPAY"_s);
    h.TAHKDVPAYDA = number(header, u"TAHKDVPAYDA"_s);
    h.DOVKOD = text(header, u"DOVKOD"_s);
    h.GENTOPC = number(header, u"GENTOPC"_s);
    h.rates = ratesOf(header);
    return h;
}

/// The line fields the totals read, found once for a walk.
struct LineFields
{
    // A field the dataset lacks stays null, which the readers check. The pointers are not owned,
    // so a LineFields must not outlive the dataset's fields.
    explicit LineFields(const platform::Dataset &lines)
        : MIKTAR(lines.findField(u"MIKTAR"_s))
        , FIYAT(lines.findField(u"FIYAT"_s))
        , TUTAR(lines.findField(u"TUTAR"_s))
        , TUTARTL(lines.findField(u"TUTARTL"_s))
        , NETTUTARD(lines.findField(u"NETTUTARD"_s))
        , ISKONTO(lines.findField(u"ISKONTO"_s))
        , ISKONTO2(lines.findField(u"ISKONTO2"_s))
        , ISKONTO3(lines.findField(u"ISKONTO3"_s))
        , KDV(lines.findField(u"KDV"_s))
        , DOVKOD(lines.findField(u"DOVKOD"_s))
    {
    }

    static double number(const platform::Field *field) { return field ? field->asFloat() : 0; }

    // Reads the current record; readAt fills the same members for a given record number, so a
    // member added to one belongs in the other.
    QuotationLine read() const
    {
        QuotationLine l;
        l.MIKTAR = number(MIKTAR);
        l.FIYAT = number(FIYAT);
        l.TUTAR = number(TUTAR);
        l.TUTARTL = number(TUTARTL);
        l.NETTUTARD = number(NETTUTARD);
        l.ISKONTO = number(ISKONTO);
        l.ISKONTO2 = number(ISKONTO2);
        l.ISKONTO3 = number(ISKONTO3);
        l.KDV = number(KDV);
        if (DOVKOD)
            l.DOVKOD = DOVKOD->asString();
        return l;
    }

    /// The line of record number `recNo`, the edit buffer for the line
    /// being edited, without moving to it.
    QuotationLine readAt(const platform::Dataset &lines, int recNo) const
    {
        const auto at = [&](const platform::Field *field) { return field ? lines.floatAt(recNo, field->index()) : 0.0; };
        QuotationLine l;
        l.MIKTAR = at(MIKTAR);
        l.FIYAT = at(FIYAT);
        l.TUTAR = at(TUTAR);
        l.TUTARTL = at(TUTARTL);
        l.NETTUTARD = at(NETTUTARD);
        l.ISKONTO = at(ISKONTO);
        l.ISKONTO2 = at(ISKONTO2);
        l.ISKONTO3 = at(ISKONTO3);
        l.KDV = at(KDV);
        if (DOVKOD)
            l.DOVKOD = lines.valueTextAt(recNo, DOVKOD->index());
        return l;
    }

    const platform::Field *MIKTAR, *FIYAT, *TUTAR, *TUTARTL, *NETTUTARD, *ISKONTO, *ISKONTO2, *ISKONTO3, *KDV, *DOVKOD;
};

/// "3. satır (VIDA): " and the text, for the line of record number recNo.
[[noreturn]] void refuseLine(core::Session &session, int recNo, const QString &stockCode, const QString &what)
{
    // linePlace takes a place counted from 0, hence recNo - 1. The function does not return, so
    // callers need no exit of their own after it.
    core::refuse(session, invoicing::linePlace(recNo - 1, stockCode.trimmed()) + u": "_s + what);
}

/// FKDV, else the default rate, else the shipped last rate.
double firstRateOf(core::Session &session, const platform::Dataset &header)
{
    const double own = number(header, u"FKDV"_s);
    // A rate of 0 counts as not given. As a totals run writes the first rate it used back to FKDV,
    // later runs find it here and keep it even if the default changes.
    if (own != 0)
        return own;
    if (const int defaultRate = invoicing::parameters::DefaultVatRate.read(session))
        return defaultRate;
    return parameters::LastVatRate.read(session);
}

/// A header field a parameter names, null for none or one the header lacks.
platform::Field *namedField(const platform::Dataset &header, const QString &name)
{
    return name.isEmpty() ? nullptr : header.findField(name);
}

// Gives the discount's index, FISKONTO3 being 2. With none, the account discount is still written
// to the field the parameter names but takes no part in the totals.
std::optional<HeaderDiscount> discountNamed(const QString &name)
{
    for (std::size_t k = 0; k < std::size(DiscountNames); ++k)
        if (name.compare(DiscountNames[k], Qt::CaseInsensitive) == 0)
            return HeaderDiscount(k);
    return std::nullopt;
}

// Filled by position: the gross, all discounts, then the discounts of the lines alone.
NetHeader netHeaderOf(const platform::Dataset &header)
{
    return {number(header, u"TOPTUTAR"_s), number(header, u"ISKTUTAR"_s), number(header, u"SATISKTUT"_s)};
}

/// The net columns of a line with their values; NETFIYAT and NETFIYATD
/// none for a quantity of 0 or less, which leaves them as they are.
std::array<std::pair<QString, std::optional<double>>, 6> netColumns(const LineNet &net)
{
    return {{{u"INDIRIM"_s, net.INDIRIM},
             {u"INDIRIMD"_s, net.INDIRIMD},
             {u"NETFIYAT"_s, net.NETFIYAT},
             {u"NETFIYATD"_s, net.NETFIYATD},
             {u"NETTUTAR"_s, net.NETTUTAR},
             {u"NETTUTARD"_s, net.NETTUTARD}}};
}

} // namespace

void setLineAmount(core::Session &session, platform::Dataset &header, platform::Dataset &lines)
{
    const core::Formats &formats = session.slot<core::Formats>();
    // Computed before the line is touched, so a refusal leaves it unchanged. TUTARTL comes from
    // the rounded TUTAR: at 2 decimals, 3 × 2.50 in D with USDDOVKUR 30 gives 7.50 and 225.00.
    const std::optional<LineAmount> amount =
        quotationLineAmount(number(lines, u"MIKTAR"_s), number(lines, u"FIYAT"_s), text(lines, u"DOVKOD"_s),
                            ratesOf(header), formats.CarDecTeklif);
    // There is no amount either when quantity or price is not a finite number; that gets the same
    // message.
    if (!amount)
        refuseLine(session, lines.recNo(), text(lines, u"STOKKOD"_s), invoicing::messages::AmountTooLarge);
    if (!lines.isEditing())
        lines.edit();
    set(lines, u"TUTAR"_s, amount->TUTAR);
    set(lines, u"TUTARTL"_s, amount->TUTARTL);
}

void stokharu_satirhes(core::Session &session, platform::Dataset &header, platform::Dataset &lines)
{
    // A refusal leaves from inside this call, so the line is then not posted.
    setLineAmount(session, header, lines);
    lines.post();
}

// Works in three stages: settings from the session, parameters and account; the calculation over
// copies of the header and lines; then the writing. Both refusals stand between the second and
// third.
QuotationTotalsRun stokharu_toplamal(core::Session &session, platform::Dataset &header, platform::Dataset &lines)
{
    const core::Formats &formats = session.slot<core::Formats>();
    QuotationSettings settings;
    settings.amountDecimals = formats.CarDecTeklif;
    // The order sets the numbered header fields: DovKod1 fills GENTOP1, KDV1 and so on. The first
    // code also serves as the local currency when GENTOPC is computed.
    settings.currencies = {formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
    settings.firstRate = firstRateOf(session, header);
    settings.cumulativeDiscounts = parameters::CumulativeDiscounts.read(session);

    // The account's discounts: a dealer's bulk discount into one field, a
    // customer's turnover band beside another.
    const QString bulkName = parameters::BulkDiscountField.read(session);
    platform::Field *bulkField = namedField(header, bulkName);
    const bool cardDiscountNamed = namedField(header, parameters::CardDiscountField.read(session)) != nullptr;
    const QString account = text(header, u"KODU"_s).trimmed();
    bool dealer = false;
    if (bulkField || cardDiscountNamed) {
        // Asked only when one of the two parameters names a field of the header, as nothing else
        // here depends on the kind of account.
        dealer = session.DBConn.scalar(u"SELECT CKP FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, account}})
                     .toString()
                     .trimmed()
                     .toUpper()
                 == u"B"_s;
    }
    if (bulkField) {
        // Once named, the account discount is computed on each run, as 0 for an account that is no
        // dealer or a gross below the threshold, so an earlier percentage is cleared. With a
        // threshold of 1000 and 5 percent, a gross of 1000 gives 5 and 999.99 gives 0.
        settings.account.named = true;
        settings.account.field = discountNamed(bulkName);
        settings.account.dealer = dealer;
        if (dealer) {
            settings.account.threshold =
                session.DBConn
                    .scalar(u"SELECT K.ALTSINIR FROM KARTISK K JOIN KART C ON C.BISKONTO = K.BISKONTO "
                            "WHERE C.KODU = :KODU"_s,
                            {{u"KODU"_s, account}})
                    .toDouble();
            settings.account.bulkPercent = numberIn(parameters::BulkDiscountPercent.read(session));
        }
    }

    // The lines are read where they stand, the one being entered from its
    // edit buffer: the cursor and the line's state stay as they were.
    QList<QuotationLine> input;
    const LineFields fields(lines);
    // A closed line dataset counts as no lines, and the header is then totalled over none.
    const int count = lines.isActive() ? lines.recordCount() : 0;
    input.reserve(count);
    for (int recNo = 1; recNo <= count; ++recNo)
        input.append(fields.readAt(lines, recNo));
    const QuotationTotals totals = quotationTotals(readHeader(header), input, settings);
    if (totals.thirdRateLine) {
        const platform::Field *stock = lines.findField(u"STOKKOD"_s);
        // The totals count lines from 0 in the order of input, records count from 1: index 2 is
        // record 3.
        const int recNo = *totals.thirdRateLine + 1;
        refuseLine(session, recNo, stock ? lines.valueAt(recNo, stock->index()).toString() : QString(),
                   invoicing::messages::ThirdVatRate);
    }
    if (totals.discountFailure) {
        const int recNo = totals.discountFailure->line + 1;
        const platform::Field *stock = lines.findField(u"STOKKOD"_s);
        // A failure that belongs to no line carries -1, which makes recNo 0; no stock code is read
        // then.
        const QString stockCode = stock && recNo > 0 ? lines.valueAt(recNo, stock->index()).toString() : QString();
        core::refuse(session, invoicing::totalsFailureText(*totals.discountFailure, stockCode));
    }

    // The first change to the header. It has to stay below both refusals, so that a refused run
    // leaves the header as it was.
    if (!header.isEditing())
        header.edit();
    const QuotationHeaderTotals &t = totals.header;
    // The totals above already used this percentage in place of the field's old value, so writing
    // it keeps field and totals in step.
    if (bulkField && t.accountDiscount)
        bulkField->setValue(*t.accountDiscount);
    const std::pair<const char16_t *, double> values[] = {
        {u"ISKYUZDETOP", t.ISKYUZDETOP}, {u"ISKYUZDE", t.ISKYUZDE},       {u"ARATUTAR", t.ARATUTAR},
        {u"ISKTUTAR", t.ISKTUTAR},       {u"SATISKTUT", t.SATISKTUT},     {u"KDVTOP", t.KDVTOP},
        {u"TOPTUTAR", t.TOPTUTAR},       {u"KKDV", t.KKDV},               {u"FKDV", t.FKDV},
        {u"KDVTOP_1", t.KDVTOP_1},       {u"KDVTOP_2", t.KDVTOP_2},       {u"GENTOP", t.GENTOP},
        {u"GENTOPC", t.GENTOPC},         {u"TEVKDVPAY", t.TEVKDVPAY},     {u"TEVKDVPAYDA", t.TEVKDVPAYDA},
        {u"TEVKDVTUTAR", t.TEVKDVTUTAR}, {u"TAHKDVTUTAR", t.TAHKDVTUTAR},
    };
    for (const auto &[name, value] : values)
        set(header, QString::fromUtf16(name), value);
    // Slots count from 0 and field names from 1: slots[0] goes to GENTOP1, ISKTUTAR1, ARATUTAR1,
    // KDV1 and TOPTUTAR1.
    for (std::size_t n = 0; n < 4; ++n) {
        const invoicing::CurrencyTotals &slot = t.slots[n];
        const QString suffix = QString::number(n + 1);
        set(header, u"GENTOP"_s + suffix, slot.GENTOP);
        set(header, u"ISKTUTAR"_s + suffix, slot.ISKTUTAR);
        set(header, u"ARATUTAR"_s + suffix, slot.ARATUTAR);
        set(header, u"KDV"_s + suffix, slot.KDV);
        set(header, u"TOPTUTAR"_s + suffix, slot.TOPTUTAR);
    }

    QuotationTotalsRun run;
    // The label is set even when no band holds the gross; the discount is none then. The band is
    // looked up by the gross before discounts, and its discount is only reported, not applied to
    // the totals.
    if (cardDiscountNamed && !dealer) {
        run.turnoverLabel = true;
        run.turnoverDiscount = turnoverBandDiscount(session, t.TOPTUTAR);
    }
    return run;
}

// The lower bound belongs to the band and the upper does not: with bands 0 to 1000 and 1000 to
// 5000, a gross of 1000 takes the second. Where bands overlap, the order picks the one with the
// lowest ALTSINIRMUS.
std::optional<double> turnoverBandDiscount(core::Session &session, double gross)
{
    const QVariant band = session.DBConn.scalar(u"SELECT ISKORANMUS FROM KARTISK WHERE ALTSINIRMUS <= :ALT AND USTSINIRMUS > :UST "
                                                "ORDER BY ALTSINIRMUS, BISKONTO"_s,
                                                {{u"ALT"_s, gross}, {u"UST"_s, gross}});
    if (!band.isValid() || band.isNull())
        return std::nullopt;
    return band.toDouble();
}

std::optional<QuotationTotalsRun> faturaHesapla(core::Session &session, platform::Dataset &header,
                                                platform::Dataset &lines)
{
    // Leaves the header alone: stokharu_toplamal would take closed lines for an empty quotation
    // and overwrite its totals.
    if (!lines.isActive())
        return std::nullopt;
    return stokharu_toplamal(session, header, lines);
}

void SatirNetHesapla(core::Session &session, platform::Dataset &header, platform::Dataset &lines)
{
    // The header's own discounts become a percentage of its gross, taken from the line's amount
    // before line discounts. With TOPTUTAR 1000, ISKTUTAR 150 and SATISKTUT 50 it is 10 percent; a
    // line of TUTARTL 200 with ISKONTO 5 goes to 190, then less 20 to a NETTUTAR of 170 and an
    // INDIRIM of 30.
    const LineNet net =
        quotationLineNet(netHeaderOf(header), LineFields(lines).read(), session.slot<core::Formats>().CarDecTeklif);
    if (!lines.isEditing())
        lines.edit();
    for (const auto &[name, value] : netColumns(net))
        if (value)
            set(lines, name, *value);
    lines.post();
}

void showLineNets(core::Session &session, const platform::Dataset &header, platform::Dataset &lines)
{
    if (!lines.isActive())
        return;
    const NetHeader totals = netHeaderOf(header);
    const int decimals = session.slot<core::Formats>().CarDecTeklif;
    const LineFields fields(lines);
    // Goes by record number, so the cursor stays where the user has it; for the line being edited,
    // readAt gives the values of the edit buffer.
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        for (const auto &[name, value] : netColumns(quotationLineNet(totals, fields.readAt(lines, recNo), decimals))) {
            platform::Field *field = lines.findField(name);
            if (!field || !value)
                continue;
            const QVariant shown = lines.valueAt(recNo, field->index());
            // A null is written even when the net is 0, since it would compare equal as a number
            // and stay blank. Equal values are left alone.
            if (shown.isNull() || shown.toDouble() != *value)
                lines.setFollowingValue(recNo, *field, *value);
        }
    }
}

void GentopcGuncelle(core::Session &session, platform::Dataset &header)
{
    const core::Formats &formats = session.slot<core::Formats>();
    const double current = number(header, u"GENTOPC"_s);
    // The current value is passed in because currencyGrandTotal returns it for a code that is
    // neither empty, local nor one with a frozen rate. A GENTOP of 300 in E with EURODOVKUR 40
    // gives 7.50.
    const double value = currencyGrandTotal(number(header, u"GENTOP"_s), text(header, u"DOVKOD"_s), formats.DovKod1,
                                            ratesOf(header), current, formats.CarDecTeklif);
    // Without a change the header is not put into edit, so merely running this does not open the
    // record.
    if (value == current)
        return;
    if (!header.isEditing())
        header.edit();
    set(header, u"GENTOPC"_s, value);
}

// A price already in DovKod1 comes back as entered, without rounding; others are multiplied by the
// frozen rate and rounded to the quotation decimals.
double FiyatTL(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines)
{
    const core::Formats &formats = session.slot<core::Formats>();
    return localPrice(number(lines, u"FIYAT"_s), text(lines, u"DOVKOD"_s), formats.DovKod1, ratesOf(header),
                      formats.CarDecTeklif);
}

double FiyatTL(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines, int recNo)
{
    const core::Formats &formats = session.slot<core::Formats>();
    const auto at = [&](const QString &name) {
        const platform::Field *field = lines.findField(name);
        return field ? lines.valueAt(recNo, field->index()) : QVariant();
    };
    // The rates are read only from a header that is open and has a record; otherwise default rates
    // stand in, so a line's price can be asked for without one.
    const FrozenRates rates = header.isActive() && !header.isEmpty() ? ratesOf(header) : FrozenRates{};
    return localPrice(at(u"FIYAT"_s).toDouble(), at(u"DOVKOD"_s).toString(), formats.DovKod1, rates,
                      formats.CarDecTeklif);
}

} // namespace vexa::quotations
