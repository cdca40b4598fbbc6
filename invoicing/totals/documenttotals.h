#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vexa::invoicing {

/// What the totals engine reads of one line of a document (STOKHAR, SIPH,
/// a service ticket's materials …). FIYATYEDPAR, a second unit price, only
/// where the document's lines have it.
struct TotalsLine
{
    double MIKTAR = 0;
    double FIYAT = 0;
    std::optional<double> FIYATYEDPAR{};
    double DOVKUR = 0;
    double ISKONTO = 0;
    double ISKONTO2 = 0;
    double ISKONTO3 = 0;
    QString DOVKOD{};
    int KDV = 0;
};

/// What it reads of the document's header; GENTOPC is kept as it is for a
/// document in a currency that is none of the session's.
struct TotalsHeader
{
    double MASRAF1 = 0;
    double MASRAF2 = 0;
    std::array<double, 5> FISKONTO{};
    double SISKONTO = 0;
    double KDVFARK = 0;
    double KDVFARK2 = 0;
    double TAHKDVPAY = 0;
    double TAHKDVPAYDA = 0;
    double KKEG1 = 0;
    double KKEG2 = 0;
    double KKEG3 = 0;
    double KKEA1 = 0;
    QString DOVKOD{};
    double GENTOPC = 0;
};

/// The session's and the caller's part: decimals of quantities
/// (STK_MIKDEC), unit prices (BFIYAT_DEC) and everything else (CAR_DEC),
/// MASRAFKDV, the four session currencies DovKod1 … DovKod4, the default
/// VAT rate and the document's type code.
struct TotalsSettings
{
    int quantityDecimals = 0;
    int priceDecimals = 0;
    int amountDecimals = 2;
    bool expensesIncludeVat = false;
    std::array<QString, 4> currencies;
    int defaultVat = 0;
    QString typeCode;
};

/// What the engine writes back into a line.
struct LineAmounts
{
    double MIKTAR = 0;
    double FIYAT = 0;
    std::optional<double> FIYATYEDPAR{};
    double TUTAR = 0;
    double TUTARTL = 0;
    double INDIRIM = 0;
    double INDIRIMD = 0;
    double NETTUTAR = 0;
    double NETTUTARD = 0;
    double NETFIYAT = 0;
    double NETFIYATD = 0;
};

/// The totals of the lines priced in one session currency, in that
/// currency: TOPTUTARn, ISKTUTARn, ARATUTARn, KDVn and GENTOPn.
struct CurrencyTotals
{
    double TOPTUTAR = 0;
    double ISKTUTAR = 0;
    double ARATUTAR = 0;
    double KDV = 0;
    double GENTOP = 0;
};

/// What the engine writes into the header.
struct HeaderTotals
{
    double TOPTUTAR = 0;
    double SATISKTUT = 0;
    double ISKYUZDE = 0;
    double ISKTUTAR = 0;
    double ARATUTAR = 0;
    int FKDV = 0;
    int KKDV = 0;
    double KDVTOP = 0;
    double KDVTOP_1 = 0;
    double KDVTOP_2 = 0;
    double GENTOP = 0;
    double GENTOPC = 0;
    double TEVKDVPAY = 0;
    double TEVKDVPAYDA = 0;
    double TEVKDVTUTAR = 0;
    double TAHKDVTUTAR = 0;
    /// Session currency 1 (the local one) to 4.
    std::array<CurrencyTotals, 4> currencies;
};

/// Why a document cannot be totalled; `line` is the line's index, -1 when
/// the reason is the document's.
struct TotalsFailure
{
    enum class Kind {
        /// A line's amount (TUTAR or TUTARTL) beyond 9999999999999.
        AmountTooLarge,
        /// A third distinct non-zero VAT rate.
        ThirdVatRate,
        /// The document discount's remainder fits no line.
        DiscountExceedsLines,
        /// A line's or the header's discount rate outside 0 … 100.
        DiscountRateOutOfRange,
        /// The discounts bring a document of no negative gross below zero.
        DiscountsExceedTotal,
    };
    Kind kind;
    int line = -1;

    friend bool operator==(const TotalsFailure &, const TotalsFailure &) = default;
};

/// The engine's answer: a failure, or the amounts of every line in order
/// and the header's totals (none for the type codes that leave the header
/// alone).
struct DocumentTotals
{
    std::optional<TotalsFailure> failure;
    QList<LineAmounts> lines;
    std::optional<HeaderTotals> header;
};

/// The type codes whose documents have their lines priced but their header
/// left as it is: "01" production, "02" issue to production, "05" internal
/// consumption.
bool leavesHeaderAlone(const QString &typeCode);

/// The pricing of one document (FisHesapla, docs/document-totals.md), a
/// pure function: rounds quantities and prices, computes each line's
/// gross, discount, net and currency amounts, shares the document discount
/// out over the lines, sums per session currency, puts the VAT into at most
/// two rates, applies the withholding and totals the header. Every product,
/// sum and quotient is exact; a value is rounded (half away from zero) only
/// where the rule says so, and each result is the double nearest to it.
DocumentTotals documentTotals(const TotalsHeader &header, const QList<TotalsLine> &lines,
                              const TotalsSettings &settings);

} // namespace vexa::invoicing
