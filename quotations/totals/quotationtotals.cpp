#include "quotations/totals/quotationtotals.h"

#include "invoicing/totals/discountrates.h"
#include "invoicing/totals/exactnumber.h"

#include <QHash>

#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace vexa::quotations {

namespace exact = invoicing::exact;

namespace {

/// Runs `work` in the small exact width and, when a value needs more
/// digits, once more unbounded (as the documents' engine does).
template<typename Work>
auto inExactNumbers(const Work &work)
{
    try {
        return work(exact::Small());
    } catch (const std::overflow_error &) {
    }
    return work(exact::Unbounded());
}

template<typename Number>
struct Arithmetic
{
    int decimals;

    Number in(double value) const { return exact::fromStored<Number>(value); }
    static double out(const Number &value) { return exact::toStored(value); }
    Number R(const Number &value) const { return exact::rounded(value, decimals); }
};

bool sameCode(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

/// The session currency slot of a code, -1 for none; each code the lines
/// carry is asked once.
class Slots
{
public:
    explicit Slots(const std::array<QString, 4> &currencies)
        : m_currencies(currencies)
    {
    }

    int of(const QString &code)
    {
        const auto known = m_known.constFind(code);
        if (known != m_known.cend())
            return *known;
        int slot = -1;
        for (int n = 0; n < 4 && slot < 0; ++n)
            if (!m_currencies[std::size_t(n)].trimmed().isEmpty() && sameCode(code, m_currencies[std::size_t(n)]))
                slot = n;
        m_known.insert(code, slot);
        return slot;
    }

private:
    const std::array<QString, 4> &m_currencies;
    QHash<QString, int> m_known;
};

/// A running sum of stored amounts, exact: one of at most `decimals` (≤ 6)
/// decimals below 10^9 — which fromStored reads as that decimal — adds its
/// count of 10^-decimals as a whole number, any other its exact value.
template<typename Number>
class StoredSum
{
public:
    explicit StoredSum(int decimals)
        : m_decimals(decimals)
    {
        for (int d = 0; d < decimals; ++d)
            m_scale *= 10;
    }

    void add(double value)
    {
        if (m_decimals <= 6 && std::fabs(value) < 1e9) {
            const double scaled = std::nearbyint(value * m_scale);
            std::int64_t sum = 0;
            if (scaled / m_scale == value && !__builtin_add_overflow(m_count, std::int64_t(scaled), &sum)) {
                m_count = sum;
                return;
            }
        }
        m_rest += exact::fromStored<Number>(value);
    }

    Number value() const
    {
        return Number(exact::Integer<Number>(m_count), exact::powerOfTen<Number>(m_decimals)) + m_rest;
    }

private:
    int m_decimals;
    double m_scale = 1;
    std::int64_t m_count = 0;
    Number m_rest;
};

/// A stored value as the decimal exact::fromStored reads it, when that is
/// a whole number below 9 × 10^15 or has at most six decimals below 10^9:
/// its digits and its count of decimals.
struct ShortDecimal
{
    std::int64_t digits = 0;
    int decimals = 0;
};

std::optional<ShortDecimal> shortDecimal(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 9e15)
        return ShortDecimal{std::int64_t(value), 0};
    if (std::fabs(value) >= 1e9)
        return std::nullopt;
    double scale = 1;
    for (int decimals = 1; decimals <= 6; ++decimals) {
        scale *= 10;
        const double scaled = std::nearbyint(value * scale);
        if (scaled / scale == value)
            return ShortDecimal{std::int64_t(scaled), decimals};
    }
    return std::nullopt;
}

using Wide = __int128;

bool multiply(Wide &value, Wide by)
{
    return !__builtin_mul_overflow(value, by, &value);
}

/// A line's cascaded discounts as a whole count of 10^-fineDecimals, in
/// 128-bit integers: of an amount A and percentages p1 … p3 (each of what
/// the ones before left) they come to A × (1 − Π (1 − p / 100)), which is
/// A's digits × (D − M) over a power of ten, D being Π 100 × 10^q and M Π
/// (100 × 10^q − p's digits). None when a value is no short decimal, the
/// discounts have more decimals than the count or a product overflows; the
/// exact rationals take the line then.
std::optional<Wide> lineDiscountCount(double amount, const std::array<double, 3> &percents, int fineDecimals)
{
    const std::optional<ShortDecimal> a = shortDecimal(amount);
    if (!a)
        return std::nullopt;
    Wide all = 1;
    Wide left = 1;
    int decimals = a->decimals;
    for (const double percent : percents) {
        if (percent == 0)
            continue;
        const std::optional<ShortDecimal> p = shortDecimal(percent);
        if (!p || (decimals += p->decimals + 2) > fineDecimals)
            return std::nullopt;
        Wide whole = 100;
        for (int k = 0; k < p->decimals; ++k)
            whole *= 10;
        if (!multiply(all, whole) || !multiply(left, whole - p->digits))
            return std::nullopt;
    }
    Wide count = a->digits;
    if (!multiply(count, all - left))
        return std::nullopt;
    for (; decimals < fineDecimals; ++decimals)
        if (!multiply(count, 10))
            return std::nullopt;
    return count;
}

/// A 128-bit count of 10^-decimals as an exact number (an overflow of the
/// small width throws, as its arithmetic does).
template<typename Number>
Number fromCount(Wide count, int decimals)
{
    using Integer = exact::Integer<Number>;
    const bool negative = count < 0;
    const unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(count) : count;
    Integer value{std::uint64_t(magnitude)};
    if (const std::uint64_t high = std::uint64_t(magnitude >> 64)) {
        Integer upper{high};
        upper <<= 64;
        value += upper;
    }
    if (negative)
        value = -value;
    return Number(value, exact::powerOfTen<Number>(decimals));
}

bool finite(const QuotationLine &l)
{
    for (const double v : {l.MIKTAR, l.FIYAT, l.TUTAR, l.TUTARTL, l.NETTUTARD, l.ISKONTO, l.ISKONTO2, l.ISKONTO3, l.KDV})
        if (!std::isfinite(v))
            return false;
    return true;
}

/// What the walk over the lines gives the header: the first and second
/// rate, the gross and the groups' discounts unrounded, the groups' VAT,
/// and per session currency the gross, net and VAT; or the line that
/// brings a third rate.
template<typename Number>
struct LineSums
{
    std::optional<int> thirdRateLine;
    Number firstRate, secondRate, gross, discounts1, discounts2, vat1, vat2;
    std::array<Number, 4> slotGross, slotNet, slotVat;
};

/// An exact value in the unbounded width.
template<typename Number>
exact::Unbounded widened(const Number &value)
{
    if constexpr (std::is_same_v<Number, exact::Unbounded>) {
        return value;
    } else {
        using Integer = exact::Integer<exact::Unbounded>;
        return exact::Unbounded(Integer(exact::mp::numerator(value)), Integer(exact::mp::denominator(value)));
    }
}

template<typename Number>
LineSums<exact::Unbounded> widened(const LineSums<Number> &sums)
{
    LineSums<exact::Unbounded> w;
    w.thirdRateLine = sums.thirdRateLine;
    w.firstRate = widened(sums.firstRate);
    w.secondRate = widened(sums.secondRate);
    w.gross = widened(sums.gross);
    w.discounts1 = widened(sums.discounts1);
    w.discounts2 = widened(sums.discounts2);
    w.vat1 = widened(sums.vat1);
    w.vat2 = widened(sums.vat2);
    for (std::size_t n = 0; n < 4; ++n) {
        w.slotGross[n] = widened(sums.slotGross[n]);
        w.slotNet[n] = widened(sums.slotNet[n]);
        w.slotVat[n] = widened(sums.slotVat[n]);
    }
    return w;
}

/// The walk, once per line: in the small width where the values allow, as
/// it is the part that grows with the quotation.
template<typename Number>
LineSums<Number> sumLines(const QList<QuotationLine> &lines, const QuotationSettings &s)
{
    const Arithmetic<Number> a{s.amountDecimals};
    // Two stored rates are one exact rate when they are one double.
    const double firstRate = s.firstRate;
    double secondRate = 0;
    bool secondFound = false;
    // The line discounts (a percentage of a percentage …) count in finer
    // decimals than the stored amounts.
    using Sum = exact::DecimalSum<Number>;
    using Stored = StoredSum<Number>;
    const Sum fine(s.amountDecimals + 8);
    const Stored amounts(s.amountDecimals);
    Stored grossSum = amounts;
    // Per group (0: the first rate and 0 %, 1: the second rate): every
    // line's discounts, and the amounts and discounts of the lines the
    // group's rate taxes; a group's VAT is its rate of their net, which is
    // the sum of its lines' VAT exactly.
    std::array<Sum, 2> discounts{fine, fine};
    std::array<Stored, 2> taxedLocal{amounts, amounts};
    std::array<Sum, 2> taxedDiscount{fine, fine};
    // The same discounts where they are short decimals, counted in 128 bits.
    const int fineDecimals = s.amountDecimals + 8;
    std::array<Wide, 2> discountCounts{0, 0};
    std::array<Wide, 2> taxedDiscountCounts{0, 0};
    std::array<Stored, 4> slotGross{amounts, amounts, amounts, amounts};
    std::array<Stored, 4> slotNet{amounts, amounts, amounts, amounts};
    std::array<std::array<Stored, 2>, 4> slotTaxedNet{{{amounts, amounts}, {amounts, amounts}, {amounts, amounts},
                                                       {amounts, amounts}}};
    LineSums<Number> result;
    Slots slots(s.currencies);
    QuotationLine blank;
    for (int i = 0; i < lines.size(); ++i) {
        // A line holding no number counts as nothing rather than stop the run.
        const QuotationLine &l = finite(lines[i]) ? lines[i] : (blank = {.DOVKOD = lines[i].DOVKOD}, blank);
        const double local = l.TUTARTL;
        const double rate = l.KDV;
        const int slot = slots.of(l.DOVKOD);
        grossSum.add(local);
        if (slot >= 0) {
            slotNet[std::size_t(slot)].add(l.NETTUTARD);
            slotGross[std::size_t(slot)].add(l.TUTAR);
        }
        int group = -1;
        if ((rate == 0 || rate == firstRate) && local > 0) {
            group = 0;
        } else if (rate != 0 && local != 0 && rate != firstRate) {
            if (!secondFound) {
                secondRate = rate;
                secondFound = true;
            }
            if (rate != secondRate) {
                result.thirdRateLine = i;
                return result;
            }
            group = 1;
        }
        if (group < 0)
            continue;
        const std::size_t g = std::size_t(group);
        // The line's discounts, in 128 bits where they are short decimals.
        const auto counted = [&] {
            const std::optional<Wide> count = lineDiscountCount(local, {l.ISKONTO, l.ISKONTO2, l.ISKONTO3}, fineDecimals);
            Wide all = 0;
            Wide taxed = taxedDiscountCounts[g];
            if (!count || __builtin_add_overflow(discountCounts[g], *count, &all)
                || (rate != 0 && __builtin_add_overflow(taxed, *count, &taxed)))
                return false;
            discountCounts[g] = all;
            taxedDiscountCounts[g] = taxed;
            return true;
        };
        if ((l.ISKONTO != 0 || l.ISKONTO2 != 0 || l.ISKONTO3 != 0) && !counted()) {
            // The line's percentages in turn, each of what the ones before left.
            const Number amount = a.in(local);
            Number d;
            for (const double percent : {l.ISKONTO, l.ISKONTO2, l.ISKONTO3})
                if (percent != 0)
                    d += a.in(percent) * (amount - d) / 100;
            discounts[g] += d;
            if (rate != 0)
                taxedDiscount[g] += d;
        }
        if (rate != 0) {
            taxedLocal[g].add(local);
            if (slot >= 0)
                slotTaxedNet[std::size_t(slot)][g].add(l.NETTUTARD);
        }
    }

    result.firstRate = a.in(firstRate);
    result.secondRate = a.in(secondRate);
    result.gross = grossSum.value();
    result.discounts1 = discounts[0].value() + fromCount<Number>(discountCounts[0], fineDecimals);
    result.discounts2 = discounts[1].value() + fromCount<Number>(discountCounts[1], fineDecimals);
    const Number taxedDiscount1 = taxedDiscount[0].value() + fromCount<Number>(taxedDiscountCounts[0], fineDecimals);
    const Number taxedDiscount2 = taxedDiscount[1].value() + fromCount<Number>(taxedDiscountCounts[1], fineDecimals);
    result.vat1 = result.firstRate * (taxedLocal[0].value() - taxedDiscount1) / 100;
    result.vat2 = result.secondRate * (taxedLocal[1].value() - taxedDiscount2) / 100;
    for (std::size_t n = 0; n < 4; ++n) {
        result.slotGross[n] = slotGross[n].value();
        result.slotNet[n] = slotNet[n].value();
        result.slotVat[n] =
            (result.firstRate * slotTaxedNet[n][0].value() + result.secondRate * slotTaxedNet[n][1].value()) / 100;
    }
    return result;
}

/// The header's totals from the sums, in the unbounded width: a fixed
/// number of steps, whose shares divide the groups' exact sums.
QuotationTotals headerTotals(const LineSums<exact::Unbounded> &sums, const QuotationHeader &header,
                             const QuotationSettings &s)
{
    using Number = exact::Unbounded;
    const Arithmetic<Number> a{s.amountDecimals};
    const Number zero;
    const Number &firstRate = sums.firstRate;
    const Number &secondRate = sums.secondRate;
    const Number &discounts1 = sums.discounts1;
    const Number &discounts2 = sums.discounts2;
    Number vat1 = sums.vat1;
    Number vat2 = sums.vat2;
    std::array<Number, 4> slotVat = sums.slotVat;
    QuotationTotals result;
    const Number gross = a.R(sums.gross);
    const Number lineDiscounts = a.R(discounts1 + discounts2);

    // The account's discount field, which the percentages below may read.
    std::array<Number, 6> headerDiscounts;
    for (std::size_t k = 0; k < headerDiscounts.size(); ++k)
        headerDiscounts[k] = a.in(header.discounts[k]);
    if (s.account.named) {
        Number value;
        if (s.account.dealer && gross >= a.in(s.account.threshold))
            value = a.in(s.account.bulkPercent);
        result.header.accountDiscount = a.out(value);
        if (s.account.field)
            headerDiscounts[std::size_t(*s.account.field)] = value;
    }

    Number discount = a.R(headerDiscounts[0] * (gross - lineDiscounts) / 100);
    for (std::size_t k = 1; k < 5; ++k) {
        const Number &p = headerDiscounts[k];
        discount = s.cumulativeDiscounts ? a.R(p * gross / 100 + discount)
                                         : a.R(discount + p * (gross - lineDiscounts - discount) / 100);
    }
    discount = a.R(discount);
    const Number &amountDiscount = headerDiscounts[5];
    const Number allDiscounts = a.R(amountDiscount + discount + lineDiscounts);
    const Number subtotal = a.R(gross - allDiscounts);
    if (subtotal < zero && gross >= zero) {
        result.discountFailure = invoicing::TotalsFailure{invoicing::TotalsFailure::Kind::DiscountsExceedTotal, -1};
        return result;
    }

    // The header discounts spread over the two VAT groups by their shares
    // of the discounted gross; a gross discounted away leaves both at 0.
    Number share1, share2;
    const Number divisor = gross - discounts1 - discounts2;
    if (gross > zero && !divisor.is_zero()) {
        if (!firstRate.is_zero())
            share1 = vat1 * 100 / firstRate / divisor;
        if (secondRate > zero)
            share2 = vat2 * 100 / secondRate / divisor;
    }
    if (!vat1.is_zero())
        vat1 = a.R(vat1 - (amountDiscount + discount) * firstRate / 100 * share1);
    if (!vat2.is_zero())
        vat2 = a.R(vat2 - (amountDiscount + discount) * secondRate / 100 * share2);
    for (Number &v : slotVat)
        v = a.R(v);

    QuotationHeaderTotals &h = result.header;
    const Number denominator = a.in(header.TAHKDVPAYDA);
    Number collected = vat1;
    if (!denominator.is_zero()) {
        const Number withheldPart = denominator - a.in(header.TAHKDVPAY);
        const Number collectedAmount = vat1 / denominator * a.in(header.TAHKDVPAY);
        h.TEVKDVPAYDA = a.out(denominator);
        h.TEVKDVPAY = a.out(withheldPart);
        h.TEVKDVTUTAR = a.out(vat1 / denominator * withheldPart);
        h.TAHKDVTUTAR = a.out(collectedAmount);
        if (collectedAmount > zero)
            collected = collectedAmount;
    }
    const Number grand = a.R(subtotal + collected + vat2);

    h.ISKYUZDETOP = gross > zero ? a.out(a.R(discount * 100 / gross)) : 0;
    h.ISKYUZDE = a.out(discount);
    h.ARATUTAR = a.out(subtotal);
    h.ISKTUTAR = a.out(allDiscounts);
    h.SATISKTUT = a.out(lineDiscounts);
    h.KDVTOP = a.out(vat1 + vat2);
    h.TOPTUTAR = a.out(gross);
    h.KKDV = a.out(secondRate);
    h.FKDV = a.out(firstRate);
    h.KDVTOP_1 = a.out(vat1);
    h.KDVTOP_2 = a.out(vat2);
    h.GENTOP = a.out(grand);
    for (std::size_t n = 0; n < 4; ++n) {
        invoicing::CurrencyTotals &t = h.slots[n];
        const Number &net = sums.slotNet[n];
        const Number &slotGrossValue = sums.slotGross[n];
        t.GENTOP = a.out(a.R(net + slotVat[n]));
        t.ISKTUTAR = a.out(a.R(slotGrossValue - net));
        t.ARATUTAR = a.out(net);
        t.KDV = a.out(slotVat[n]);
        t.TOPTUTAR = a.out(slotGrossValue);
    }
    h.GENTOPC = currencyGrandTotal(h.GENTOP, header.DOVKOD, s.currencies[0], header.rates, header.GENTOPC,
                                   s.amountDecimals);
    return result;
}


} // namespace

double FrozenRates::rateOf(const QString &code) const
{
    const QString letter = code.trimmed().toUpper();
    const double rate = letter == u'D' ? USDDOVKUR
                        : letter == u'E' ? EURODOVKUR
                        : letter == u'S' ? STERLINDOVKUR
                        : letter == u'Y' ? YENDOVKUR
                                         : 1;
    return rate > 0 && std::isfinite(rate) ? rate : 1;
}

QuotationTotals quotationTotals(const QuotationHeader &header, const QList<QuotationLine> &lines,
                                const QuotationSettings &settings)
{
    if (const std::optional<invoicing::TotalsFailure> rates =
            invoicing::discountRateFailure(std::span(header.discounts).first<5>(), lines)) {
        QuotationTotals refused;
        refused.discountFailure = rates;
        return refused;
    }
    const LineSums<exact::Unbounded> sums =
        inExactNumbers([&](auto number) { return widened(sumLines<decltype(number)>(lines, settings)); });
    if (sums.thirdRateLine)
        return {sums.thirdRateLine, {}};
    return headerTotals(sums, header, settings);
}

std::optional<LineAmount> quotationLineAmount(double quantity, double price, const QString &currency,
                                              const FrozenRates &rates, int amountDecimals)
{
    if (!std::isfinite(quantity) || !std::isfinite(price))
        return std::nullopt;
    return inExactNumbers([&](auto number) -> std::optional<LineAmount> {
        using Number = decltype(number);
        const Arithmetic<Number> a{amountDecimals};
        const Number product = a.in(quantity) * a.in(price);
        static const Number largest(std::int64_t(9999999999999));
        if (product > largest || -product > largest)
            return std::nullopt;
        const Number amount = a.R(product);
        return LineAmount{a.out(amount), a.out(a.R(amount * a.in(rates.rateOf(currency))))};
    });
}

double localPrice(double price, const QString &currency, const QString &localCurrency, const FrozenRates &rates,
                  int amountDecimals)
{
    if (sameCode(currency, localCurrency) || !std::isfinite(price))
        return price;
    return inExactNumbers([&](auto number) {
        const Arithmetic<decltype(number)> a{amountDecimals};
        return a.out(a.R(a.in(price) * a.in(rates.rateOf(currency))));
    });
}

LineNet quotationLineNet(const NetHeader &header, const QuotationLine &line, int amountDecimals)
{
    return inExactNumbers([&](auto number) {
        using Number = decltype(number);
        const Arithmetic<Number> a{amountDecimals};
        const Number gross = a.in(header.TOPTUTAR);
        const Number headerPercent =
            gross > Number() ? (a.in(header.ISKTUTAR) - a.in(header.SATISKTUT)) * 100 / gross : Number();
        const Number local = a.in(line.TUTARTL);
        const Number amount = a.in(line.TUTAR);
        Number netLocal = local;
        Number net = amount;
        for (const double percent : {line.ISKONTO, line.ISKONTO2, line.ISKONTO3}) {
            if (percent > 0) {
                const Number p = a.in(percent);
                netLocal -= netLocal * p / 100;
                net -= net * p / 100;
            }
        }
        netLocal -= local * headerPercent / 100;
        net -= amount * headerPercent / 100;
        LineNet result;
        result.INDIRIM = a.out(a.R(local - netLocal));
        result.INDIRIMD = a.out(a.R(amount - net));
        if (line.MIKTAR > 0) {
            const Number quantity = a.in(line.MIKTAR);
            result.NETFIYAT = a.out(a.R(netLocal / quantity));
            result.NETFIYATD = a.out(a.R(net / quantity));
        }
        result.NETTUTAR = a.out(a.R(netLocal));
        result.NETTUTARD = a.out(a.R(net));
        return result;
    });
}

double currencyGrandTotal(double grandTotal, const QString &currency, const QString &localCurrency,
                          const FrozenRates &rates, double current, int amountDecimals)
{
    const QString code = currency.trimmed().toUpper();
    const bool frozen = code == QLatin1String("D") || code == QLatin1String("E") || code == QLatin1String("S")
                        || code == QLatin1String("Y");
    if (!frozen)
        return code.isEmpty() || sameCode(code, localCurrency) ? grandTotal : current;
    return inExactNumbers([&](auto number) {
        const Arithmetic<decltype(number)> a{amountDecimals};
        return a.out(a.R(a.in(grandTotal) / a.in(rates.rateOf(code))));
    });
}

} // namespace vexa::quotations
