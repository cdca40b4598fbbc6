#pragma once

#include "invoicing/totals/documenttotals.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

/// A quotation's own arithmetic (docs/quotations.md, "Totals"): pure
/// functions over plain structs, exact until a rule rounds, each rounding
/// half away from zero at the quotation's amount decimals (CAR_DEC_TEKLIF).
namespace vexa::quotations {

/// The header's four frozen rates, by currency letter: "D" USDDOVKUR, "E"
/// EURODOVKUR, "S" STERLINDOVKUR, "Y" YENDOVKUR. Every conversion inside a
/// quotation uses only these; any other code, and a rate of 0 or less,
/// counts at 1.
struct FrozenRates
{
    double USDDOVKUR = 0;
    double EURODOVKUR = 0;
    double STERLINDOVKUR = 0;
    double YENDOVKUR = 0;

    /// The rate a currency code converts at (upper-cased and trimmed).
    double rateOf(const QString &code) const;
};

/// What the totals read of one line.
struct QuotationLine
{
    double MIKTAR = 0;
    double FIYAT = 0;
    double TUTAR = 0;
    double TUTARTL = 0;
    double NETTUTARD = 0;
    double ISKONTO = 0;
    double ISKONTO2 = 0;
    double ISKONTO3 = 0;
    double KDV = 0;
    QString DOVKOD{};
};

/// The header discount fields, in the order the totals apply them.
enum class HeaderDiscount { FISKONTO, FISKONTO2, FISKONTO3, FISKONTO4, FISKONTO5, SISKONTO };

/// What the totals read of the header.
struct QuotationHeader
{
    /// FISKONTO … FISKONTO5, then SISKONTO (HeaderDiscount's order).
    std::array<double, 6> discounts{};
    double TAHKDVPAY = 0;
    double TAHKDVPAYDA = 0;
    QString DOVKOD{};
    double GENTOPC = 0;
    FrozenRates rates{};
};

/// The account's discount of the header field the parameter TOPSIPISKFLD
/// names: for a dealer the bulk percentage (TOPLUSIP) once the gross
/// reaches the threshold of its discount code (KARTISK.ALTSINIR), else 0.
/// `field` is the header discount it names, none for another field or none.
struct AccountDiscount
{
    bool named = false;
    std::optional<HeaderDiscount> field{};
    bool dealer = false;
    double threshold = 0;
    double bulkPercent = 0;
};

struct QuotationSettings
{
    int amountDecimals = 2;
    /// The four session currencies DovKod1 … DovKod4 (the first the local one).
    std::array<QString, 4> currencies;
    /// FKDV, else the default rate (KDV), else the shipped last rate.
    double firstRate = 0;
    bool cumulativeDiscounts = false;
    AccountDiscount account{};
};

/// What the totals write into the header.
struct QuotationHeaderTotals
{
    double ISKYUZDETOP = 0;
    double ISKYUZDE = 0;
    double ARATUTAR = 0;
    double ISKTUTAR = 0;
    double SATISKTUT = 0;
    double KDVTOP = 0;
    double TOPTUTAR = 0;
    double KKDV = 0;
    double FKDV = 0;
    double KDVTOP_1 = 0;
    double KDVTOP_2 = 0;
    double GENTOP = 0;
    double GENTOPC = 0;
    double TEVKDVPAY = 0;
    double TEVKDVPAYDA = 0;
    double TEVKDVTUTAR = 0;
    double TAHKDVTUTAR = 0;
    /// The totals of each session currency, in that currency.
    std::array<invoicing::CurrencyTotals, 4> slots{};
    /// The value of the field TOPSIPISKFLD names, when it names one.
    std::optional<double> accountDiscount{};
};

/// The totals' answer: the header's totals, or the index of the line that
/// brings a third VAT rate, or the discounts' failure (a rate outside
/// 0 … 100, invoicing::discountRateFailure, or discounts that bring the
/// quotation below zero); nothing is to be written then.
struct QuotationTotals
{
    std::optional<int> thirdRateLine;
    QuotationHeaderTotals header;
    std::optional<invoicing::TotalsFailure> discountFailure{};
};

QuotationTotals quotationTotals(const QuotationHeader &header, const QList<QuotationLine> &lines,
                                const QuotationSettings &settings);

/// A line's TUTAR and TUTARTL; none when MIKTAR × FIYAT is beyond
/// 9999999999999 either way (or no number).
struct LineAmount
{
    double TUTAR = 0;
    double TUTARTL = 0;
};
std::optional<LineAmount> quotationLineAmount(double quantity, double price, const QString &currency,
                                              const FrozenRates &rates, int amountDecimals);

/// A unit price in the local currency (FIYATTL): the price itself for the
/// local currency, else its conversion, rounded.
double localPrice(double price, const QString &currency, const QString &localCurrency, const FrozenRates &rates,
                  int amountDecimals);

/// What the net distribution reads of the header.
struct NetHeader
{
    double TOPTUTAR = 0;
    double ISKTUTAR = 0;
    double SATISKTUT = 0;
};

/// A line's net columns; NETFIYAT and NETFIYATD only for a quantity above 0.
struct LineNet
{
    double INDIRIM = 0;
    double INDIRIMD = 0;
    std::optional<double> NETFIYAT{};
    std::optional<double> NETFIYATD{};
    double NETTUTAR = 0;
    double NETTUTARD = 0;
};
LineNet quotationLineNet(const NetHeader &header, const QuotationLine &line, int amountDecimals);

/// GENTOPC after a change of GENTOP or of the header's DOVKOD: GENTOP in
/// the frozen rate of "D", "E", "S" or "Y" (GENTOP itself at a rate of 0),
/// GENTOP for the local currency (or none), `current` for any other code.
double currencyGrandTotal(double grandTotal, const QString &currency, const QString &localCurrency,
                          const FrozenRates &rates, double current, int amountDecimals);

} // namespace vexa::quotations
