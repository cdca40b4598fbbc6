#pragma once

#include "treasury/rates/rates.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// What a caller of the cost calculator hands it: the title, the rates, the
/// percentages and the tag that says who calls ("furetimhar", "irsaliye",
/// "teklif", "firsat"; "StokMaliyetLst": every line costs at its own
/// `TARIH`; "TeklifMaliyet": the sales amount is the line's `TUTAR` in its
/// own `DOVKOD`).
struct CostCalculatorTerms
{
    QString cBaslik{};
    /// A currency without a frozen rate converts at the rate table.
    bool lKurAl = true;
    /// The document's date: the dated average's bound and the day amounts
    /// and card prices convert at.
    QDate dTarih{};
    /// The document's frozen rates of "D", "E", "S", "Y" for the sales side.
    treasury::FrozenRates rates{};
    /// The expense percentage of every line; 0: each card's MASRAFYUZDE.
    double nMasrafYuzde = 0;
    /// The dealer percentage the sales amount and discount are divided by.
    double nBayiYuzde = 0;
    QString cGelYer{};
};

/// The calculator's costing methods, in its list's order.
enum class CalculatorMethod { AverageAll, AverageToDate, CardPrice, LinePrice };

/// The list's texts: the three shared methods' and "Hareket Bazlı Alış
/// Fiyat".
QStringList calculatorMethodTexts();
/// The method of a list text, letter case ignored and trailing blanks
/// significant; none for any other text.
std::optional<CalculatorMethod> calculatorMethodOf(const QString &text);

/// The cost calculator's work without its window: a copy of the caller's
/// lines taken when it opens, so that a caller that closes meanwhile is never
/// read, and per line what it cost to buy (by the method, in the report
/// currency), what it sells for, the floor-price ratio and the profit, in
/// `rows()` (one row per line in the lines' order: STOKKOD, CINSI, MIKTAR,
/// TUTAR, ALISTUTAR, ALISINDIRIM, ALISMASRAF, ALISNET, KAR, KARY,
/// ALISKATSAYI, INDIRIM, NETFIYAT, DIPFIYAT, DIPTUTAR, SAT_DIP, CTR,
/// BIRIMSFIYAT, BIRIMAFIYAT, NETFIYAT2, GIRFIYAT, GIRPCNS).
class CostCalculation
{
public:
    CostCalculation();
    ~CostCalculation();

    /// Copies every field and row of `lines` (the record being edited as
    /// edited).
    void takeLines(const platform::Dataset &lines);
    platform::MemoryDataset &lines() const;

    /// The rows' fields and display formats; run before a list design is
    /// applied over them.
    void makeFields(const core::Session &session);
    platform::MemoryDataset &rows() const;

    /// Computes every line anew (mHesap) by `method` (none: every purchase
    /// column 0) into `currency` (blank: the local one), one checkpoint per
    /// line. A cancel, or a field the method reads and the lines lack
    /// (LogicError "<field> alanı bulunamadı"), keeps the rows as they were.
    void compute(core::Session &session, const CostCalculatorTerms &terms, std::optional<CalculatorMethod> method,
                 const QString &currency, framework::Progress &progress);

    /// Σ KAR ÷ Σ ALISNET × 100 of the last computation, 100 without a
    /// purchase cost.
    double tnKary() const;

    /// Σ NETFIYAT ÷ Σ DIPTUTAR over those of `records` (1-based) whose
    /// DIPTUTAR is above 0; 0 when none is.
    double satDip(const std::vector<int> &records) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
