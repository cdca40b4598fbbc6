#include "invoicing/totals/documenttotals.h"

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
    static bool tooLarge(const Number &amount)
    {
        static const Number limit(std::int64_t(9999999999999));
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
    Number gross;
    Number lineDiscounts;
    m_lines.reserve(std::size_t(m_input.size()));
    for (int i = 0; i < m_input.size(); ++i) {
        const TotalsLine &t = m_input[i];
        Line l;
        l.quantity = exact::rounded(in(t.MIKTAR), s.quantityDecimals);
        l.price = exact::rounded(in(t.FIYAT), s.priceDecimals);
        l.amount = R(l.quantity * l.price);
        if (t.FIYATYEDPAR) {
            l.secondPrice = exact::rounded(in(*t.FIYATYEDPAR), s.priceDecimals);
            l.amount = R(R(l.quantity * *l.secondPrice) + l.amount);
        }
        if (tooLarge(l.amount))
            return fail(TotalsFailure::Kind::AmountTooLarge, i);
        l.rate = in(t.DOVKUR);
        l.localAmount = l.rate != 0 ? R(l.amount * l.rate) : l.amount;
        if (tooLarge(l.localAmount))
            return fail(TotalsFailure::Kind::AmountTooLarge, i);
        const Number d1 = R(l.localAmount * in(t.ISKONTO) / 100);
        const Number d2 = R(in(t.ISKONTO2) * (l.localAmount - d1) / 100);
        const Number d3 = R(in(t.ISKONTO3) * (l.localAmount - d1 - d2) / 100);
        l.discount = d1 + d2 + d3;
        l.currency = currencyOf(t.DOVKOD);
        gross += l.localAmount;
        lineDiscounts += l.discount;
        m_lines.push_back(std::move(l));
    }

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

    // Each line's share of the document discount, by its net.
    Number shared;
    for (Line &l : m_lines) {
        l.share = base != 0 ? R(documentDiscount * (l.localAmount - l.discount) / base) : Number();
        shared += l.share;
    }
    const Number remainder = documentDiscount - shared;
    const int remainderTaker = m_lines.empty() || remainder == 0 ? int(m_lines.size()) - 1 : remainderLine(remainder);
    if (remainderTaker >= 0)
        m_lines[std::size_t(remainderTaker)].share += remainder;

    // Net and currency amounts, the sums per currency and the VAT bands.
    int firstRate = 0;
    int secondRate = 0;
    Number firstSum = firstVat;
    Number secondSum;
    std::array<Number, 4> currencyNet;
    std::array<Number, 4> currencyGross;
    result.lines.reserve(m_input.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line &l = m_lines[i];
        if (i + 1 == m_lines.size() && remainderTaker < 0)
            return fail(TotalsFailure::Kind::DiscountExceedsLines, -1);
        l.discount += l.share;
        const Number net = l.localAmount - l.discount;
        const Number netPrice = l.quantity != 0 ? R(net / l.quantity) : R(net);
        Number netInCurrency = net;
        Number netPriceInCurrency = netPrice;
        Number discountInCurrency = l.discount;
        if (l.rate != 0 && l.rate != 1) {
            // The line's whole discount rate applied to its own amount.
            netInCurrency = l.localAmount != 0 ? R(l.amount * net / l.localAmount) : Number();
            netPriceInCurrency = l.quantity != 0 ? R(netInCurrency / l.quantity) : netInCurrency;
            discountInCurrency = R(l.amount - netInCurrency);
        }
        if (l.currency >= 0) {
            currencyNet[std::size_t(l.currency)] += netInCurrency;
            currencyGross[std::size_t(l.currency)] += l.amount;
        }
        const int rate = m_input[int(i)].KDV;
        if (rate != 0) {
            Number *band = nullptr;
            if (rate == firstRate || (firstRate == 0 && rate != secondRate)) {
                firstRate = rate;
                band = &firstSum;
            } else if (rate == secondRate || secondRate == 0) {
                secondRate = rate;
                band = &secondSum;
            } else {
                return fail(TotalsFailure::Kind::ThirdVatRate, int(i));
            }
            *band += net * rate / 100;
            if (l.currency >= 0)
                currencyVat[std::size_t(l.currency)] += netInCurrency * rate / 100;
        }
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
