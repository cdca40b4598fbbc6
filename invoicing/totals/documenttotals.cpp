#include "invoicing/totals/documenttotals.h"

#include "invoicing/totals/discountrates.h"
#include "invoicing/totals/exactnumber.h"

#include <vector>

namespace vexa::invoicing {

namespace {

/// The engine in one width of exact number (exactnumber.h); `Small`
/// throws std::overflow_error where a value needs more digits.
template<typename Number>
class Engine
{
public:
    Engine(const TotalsHeader &header, const QList<TotalsLine> &lines, const TotalsSettings &settings)
        : m_header(header)
        , m_input(lines)
        , m_settings(settings)
    {
    }

    DocumentTotals run();

private:
    /// What the passes keep of one line.
    struct Line
    {
        Number quantity;
        Number price;
        std::optional<Number> secondPrice;
        Number rate;
        Number amount;
        Number localAmount;
        Number discount;
        Number share;
        int currency = -1;
    };

    Number in(double value) const { return exact::fromStored<Number>(value); }
    static double out(const Number &value) { return exact::toStored(value); }
    Number R(const Number &value) const { return exact::rounded(value, m_settings.amountDecimals); }
    /// R(a * b / c), R(a * b) and R(a / c), each in one step.
    Number R(const Number &a, const Number &b, const Number &c) const
    {
        return exact::roundedProductQuotient(a, b, c, m_settings.amountDecimals);
    }
    Number product(const Number &a, const Number &b) const
    {
        return exact::roundedProduct(a, b, m_settings.amountDecimals);
    }
    Number quotient(const Number &a, const Number &c) const
    {
        return exact::roundedQuotient(a, c, m_settings.amountDecimals);
    }
    static bool tooLarge(const Number &amount)
    {
        constexpr std::int64_t largest = 9999999999999;
        // No larger a numerator is no larger a value.
        const auto &numerator = exact::mp::numerator(amount);
        if (numerator <= largest && numerator >= -largest)
            return false;
        static const Number limit(largest);
        return amount > limit || -amount > limit;
    }
    /// The first session currency the code is, exactly; -1 for none.
    int currencyOf(const QString &code) const
    {
        for (int n = 0; n < 4; ++n)
            if (code == m_settings.currencies[n])
                return n;
        return -1;
    }
    /// Which line takes the part of the document discount that the rounded
    /// shares leave: the last, unless its net would turn negative, then the
    /// one with the largest net; -1 when that one cannot either.
    int remainderLine(const Number &remainder) const;

    const TotalsHeader &m_header;
    const QList<TotalsLine> &m_input;
    const TotalsSettings &m_settings;
    std::vector<Line> m_lines;
};

template<typename Number>
int Engine<Number>::remainderLine(const Number &remainder) const
{
    const auto netAfter = [&](std::size_t i) {
        const Line &l = m_lines[i];
        return l.localAmount - l.discount - l.share - remainder;
    };
    if (remainder <= 0 || netAfter(m_lines.size() - 1) >= 0)
        return int(m_lines.size()) - 1;
    std::size_t largest = m_lines.size() - 1;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        const Line &best = m_lines[largest];
        if (l.localAmount - l.discount - l.share > best.localAmount - best.discount - best.share)
            largest = i;
    }
    return netAfter(largest) >= 0 ? int(largest) : -1;
}

template<typename Number>
DocumentTotals Engine<Number>::run()
{
    const TotalsSettings &s = m_settings;
    DocumentTotals result;
    const auto fail = [&](TotalsFailure::Kind kind, int line) {
        result.failure = TotalsFailure{kind, line};
        result.lines.clear();
        return result;
    };

    // Gross amounts and the lines' own cascaded discounts.
    const Number one(1);
    const Number hundred(100);
    // The sums of the lines' rounded amounts.
    using Sum = exact::DecimalSum<Number>;
    Sum lineGross(s.amountDecimals);
    Sum lineDiscountSum(s.amountDecimals);
    m_lines.reserve(std::size_t(m_input.size()));
    for (int i = 0; i < m_input.size(); ++i) {
        const TotalsLine &t = m_input[i];
        Line l;
        l.quantity = exact::rounded(in(t.MIKTAR), s.quantityDecimals);
        l.price = exact::rounded(in(t.FIYAT), s.priceDecimals);
        l.amount = product(l.quantity, l.price);
        if (t.FIYATYEDPAR) {
            l.secondPrice = exact::rounded(in(*t.FIYATYEDPAR), s.priceDecimals);
            l.amount = R(product(l.quantity, *l.secondPrice) + l.amount);
        }
        if (tooLarge(l.amount))
            return fail(TotalsFailure::Kind::AmountTooLarge, i);
        l.rate = in(t.DOVKUR);
        l.localAmount = !l.rate.is_zero() ? product(l.amount, l.rate) : l.amount;
        if (tooLarge(l.localAmount))
            return fail(TotalsFailure::Kind::AmountTooLarge, i);
        // Each discount on what the ones before it left (none: nothing).
        for (const double percent : {t.ISKONTO, t.ISKONTO2, t.ISKONTO3}) {
            if (percent != 0)
                l.discount += R(in(percent), l.localAmount - l.discount, hundred);
        }
        l.currency = currencyOf(t.DOVKOD);
        lineGross += l.localAmount;
        lineDiscountSum += l.discount;
        m_lines.push_back(std::move(l));
    }

    Number gross = lineGross.value();
    const Number lineDiscounts = lineDiscountSum.value();

    // The expenses, and their VAT at the default rate in the first band.
    const Number expenses = R(in(m_header.MASRAF1) + in(m_header.MASRAF2));
    const Number defaultVat(s.defaultVat);
    Number firstVat;
    if (s.expensesIncludeVat && defaultVat != -100) {
        const Number net = R(expenses * 100 / (100 + defaultVat));
        firstVat = expenses - net;
        gross += net;
    } else {
        firstVat = R(defaultVat * expenses / 100);
        gross += expenses;
    }
    std::array<Number, 4> currencyVat;
    currencyVat[0] = firstVat;

    // The document discounts: the percentages cascade, then the amount.
    const Number base = gross - lineDiscounts;
    Number percentages = R(in(m_header.FISKONTO[0]) * base / 100);
    for (std::size_t k = 1; k < m_header.FISKONTO.size(); ++k)
        percentages = R(percentages + in(m_header.FISKONTO[k]) * (base - percentages) / 100);
    const Number amountDiscount = R(in(m_header.SISKONTO));
    const Number documentDiscount = percentages + amountDiscount;
    const Number allDiscounts = amountDiscount + percentages + lineDiscounts;
    const Number subtotal = gross - allDiscounts;
    if (subtotal < 0 && gross >= 0)
        return fail(TotalsFailure::Kind::DiscountsExceedTotal, -1);

    // Each line's share of the document discount, by its net.
    Sum shares(s.amountDecimals);
    const Number shareOfNet = !base.is_zero() ? documentDiscount / base : Number();
    for (Line &l : m_lines) {
        l.share = product(shareOfNet, l.localAmount - l.discount);
        shares += l.share;
    }
    const Number remainder = documentDiscount - shares.value();
    const int remainderTaker = m_lines.empty() || remainder == 0 ? int(m_lines.size()) - 1 : remainderLine(remainder);
    if (remainderTaker >= 0)
        m_lines[std::size_t(remainderTaker)].share += remainder;

    // Net and currency amounts, the sums per currency and the VAT bands.
    int firstRate = 0;
    int secondRate = 0;
    // The nets of each band, overall and per currency (the third: no VAT);
    // the VAT is a band's rate of its net sum, the sum of its lines' VAT.
    const Sum empty(s.amountDecimals);
    std::array<Sum, 2> bandNet;
    bandNet.fill(empty);
    std::array<std::array<Sum, 3>, 4> currencyBandNet;
    for (std::array<Sum, 3> &nets : currencyBandNet)
        nets.fill(empty);
    std::array<Sum, 4> currencyGrossSum;
    currencyGrossSum.fill(empty);
    result.lines.reserve(m_input.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line &l = m_lines[i];
        if (i + 1 == m_lines.size() && remainderTaker < 0)
            return fail(TotalsFailure::Kind::DiscountExceedsLines, -1);
        l.discount += l.share;
        const Number net = l.localAmount - l.discount;
        const Number netPrice = !l.quantity.is_zero() ? quotient(net, l.quantity) : net;
        Number netInCurrency = net;
        Number netPriceInCurrency = netPrice;
        Number discountInCurrency = l.discount;
        if (!l.rate.is_zero() && l.rate != one) {
            // The line's whole discount rate applied to its own amount.
            netInCurrency = !l.localAmount.is_zero() ? R(l.amount, net, l.localAmount) : Number();
            netPriceInCurrency = !l.quantity.is_zero() ? quotient(netInCurrency, l.quantity) : netInCurrency;
            discountInCurrency = R(l.amount - netInCurrency);
        }
        if (l.currency >= 0)
            currencyGrossSum[std::size_t(l.currency)] += l.amount;
        const int rate = m_input[int(i)].KDV;
        std::size_t band = 2;
        if (rate != 0) {
            band = 0;
            if (rate == firstRate || (firstRate == 0 && rate != secondRate)) {
                firstRate = rate;
            } else if (rate == secondRate || secondRate == 0) {
                secondRate = rate;
                band = 1;
            } else {
                return fail(TotalsFailure::Kind::ThirdVatRate, int(i));
            }
            bandNet[band] += net;
        }
        if (l.currency >= 0)
            currencyBandNet[std::size_t(l.currency)][band] += netInCurrency;
        LineAmounts a;
        a.MIKTAR = out(l.quantity);
        a.FIYAT = out(l.price);
        if (l.secondPrice)
            a.FIYATYEDPAR = out(*l.secondPrice);
        a.TUTAR = out(l.amount);
        a.TUTARTL = out(l.localAmount);
        a.INDIRIM = out(l.discount);
        a.INDIRIMD = out(discountInCurrency);
        a.NETTUTAR = out(net);
        a.NETTUTARD = out(netInCurrency);
        a.NETFIYAT = out(netPrice);
        a.NETFIYATD = out(netPriceInCurrency);
        result.lines.append(a);
    }
    if (leavesHeaderAlone(s.typeCode))
        return result;
    const Number firstSum = firstVat + bandNet[0].value() * firstRate / 100;
    const Number secondSum = bandNet[1].value() * secondRate / 100;
    std::array<Number, 4> currencyNet;
    std::array<Number, 4> currencyGross;
    for (std::size_t n = 0; n < 4; ++n) {
        const std::array<Sum, 3> &nets = currencyBandNet[n];
        currencyVat[n] += nets[0].value() * firstRate / 100 + nets[1].value() * secondRate / 100;
        currencyNet[n] = nets[0].value() + nets[1].value() + nets[2].value();
        currencyGross[n] = currencyGrossSum[n].value();
    }

    // The header.
    HeaderTotals h;
    const Number vat1 = R(in(m_header.KDVFARK) + firstSum);
    const Number vat2 = R(in(m_header.KDVFARK2) + secondSum);
    Number vat = R(vat1 + vat2);
    std::array<Number, 4> currencyVatTotals;
    currencyVatTotals[0] = R(in(m_header.KDVFARK2) + (in(m_header.KDVFARK) + currencyVat[0]));
    for (std::size_t n = 1; n < 4; ++n)
        currencyVatTotals[n] = R(currencyVat[n]);

    // Withholding: the collected part of the VAT enters the total.
    const Number collectedNumerator = in(m_header.TAHKDVPAY);
    const Number denominator = in(m_header.TAHKDVPAYDA);
    const Number withheldNumerator = denominator != 0 ? denominator - collectedNumerator : Number();
    if (denominator != 0) {
        const Number withheld = R(withheldNumerator * vat / denominator);
        h.TEVKDVPAYDA = out(denominator);
        h.TEVKDVPAY = out(withheldNumerator);
        h.TEVKDVTUTAR = out(withheld);
        vat = R(vat - withheld);
        h.TAHKDVTUTAR = out(vat);
    }
    const auto added = [&](double value) { return value > 0 ? R(in(value)) : Number(); };
    const Number grand = R(subtotal + vat + added(m_header.KKEG1) + added(m_header.KKEG2) + added(m_header.KKEG3)
                           - added(m_header.KKEA1));

    h.TOPTUTAR = out(gross);
    h.SATISKTUT = out(lineDiscounts);
    h.ISKYUZDE = out(percentages);
    h.ISKTUTAR = out(allDiscounts);
    h.ARATUTAR = out(subtotal);
    h.FKDV = firstRate;
    h.KKDV = secondRate;
    h.KDVTOP = out(vat);
    h.KDVTOP_1 = out(vat1);
    h.KDVTOP_2 = out(vat2);
    h.GENTOP = out(grand);
    h.GENTOPC = m_header.GENTOPC;
    std::array<Number, 4> currencyGrand;
    for (std::size_t n = 0; n < 4; ++n) {
        CurrencyTotals &c = h.currencies[n];
        currencyGrand[n] = R(currencyNet[n] + currencyVatTotals[n]);
        c.TOPTUTAR = out(currencyGross[n]);
        c.ISKTUTAR = out(R(currencyGross[n] - currencyNet[n]));
        c.ARATUTAR = out(currencyNet[n]);
        c.KDV = out(currencyVatTotals[n]);
        c.GENTOP = out(currencyGrand[n]);
    }
    // The grand total in the document's currency: a local document's is
    // GENTOP, one in another session currency that currency's net and VAT
    // less the part withheld; any other currency keeps it.
    const QString currency = m_header.DOVKOD.trimmed();
    if (currency.isEmpty() || currency == s.currencies[0].trimmed()) {
        h.GENTOPC = h.GENTOP;
    } else {
        for (std::size_t n = 1; n < 4; ++n) {
            if (currency != s.currencies[n].trimmed())
                continue;
            const Number withheld = denominator != 0 ? R(withheldNumerator * currencyVatTotals[n] / denominator) : Number();
            h.GENTOPC = out(R(currencyNet[n] + currencyVatTotals[n] - withheld));
            break;
        }
    }
    result.header = h;
    return result;
}

} // namespace

bool leavesHeaderAlone(const QString &typeCode)
{
    return typeCode == QLatin1String("01") || typeCode == QLatin1String("02") || typeCode == QLatin1String("05");
}

DocumentTotals documentTotals(const TotalsHeader &header, const QList<TotalsLine> &lines, const TotalsSettings &settings)
{
    // A NaN or an infinity is no amount; the line that holds one is named.
    for (int i = 0; i < lines.size(); ++i) {
        const TotalsLine &l = lines[i];
        for (const double value : {l.MIKTAR, l.FIYAT, l.FIYATYEDPAR.value_or(0), l.DOVKUR, l.ISKONTO, l.ISKONTO2, l.ISKONTO3})
            if (!std::isfinite(value))
                return {TotalsFailure{TotalsFailure::Kind::AmountTooLarge, i}, {}, std::nullopt};
    }
    if (const std::optional<TotalsFailure> rates = discountRateFailure(header.FISKONTO, lines))
        return {rates, {}, std::nullopt};
    try {
        return Engine<exact::Small>(header, lines, settings).run();
    } catch (const std::overflow_error &) {
        // A value beyond 64-bit numerators and denominators: once more
        // without bounds, which fails only on a header's NaN or infinity.
    }
    try {
        return Engine<exact::Unbounded>(header, lines, settings).run();
    } catch (const std::overflow_error &) {
        return {TotalsFailure{TotalsFailure::Kind::AmountTooLarge, -1}, {}, std::nullopt};
    }
}

} // namespace vexa::invoicing
