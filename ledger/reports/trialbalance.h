#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::ledger {

/// What the trial balance lists.
struct TrialBalanceOptions
{
    /// "Hesap Kodu": the account range (codeRangeCondition).
    QString fromCode{};
    QString toCode{};
    /// "Tarih": the lines dated in the range count, nothing carried in
    /// from before it.
    QDate from{};
    QDate to{};
    /// "Hesap Seviyesi": the deepest level listed, a level being the number
    /// of "." in a code (0 lists the main accounts).
    int level = 1;
    /// "Hareket Görmeyenler" and "Bakiye Vermeyenler": "Listelenecek".
    bool listWithoutMovement = true;
    bool listZeroBalance = true;
};

/// The grand totals, over the sub-accounts (ALT) of the account range
/// whatever the level and the two listing filters.
struct TrialBalanceTotals
{
    double BORC = 0;
    double ALACAK = 0;
    double BBORC = 0;
    double BALACAK = 0;
};

/// "Mizan Raporu": every account of the chart in the range with the debit
/// and credit of its whole subtree's lines in the date range (special
/// vouchers, type "55", left out) and the balance on its side. The lines
/// are summed by one GROUP BY per account code and rolled up the code tree
/// here, each code adding to itself and every code above it.
///
/// The rows: HESAPKODU (the code after level + 1 blanks), HESAPADI, BORC,
/// ALACAK, BBORC (BORC − ALACAK when positive, else 0), BALACAK (ALACAK −
/// BORC otherwise), ALT; in code order. Amounts are rounded to CAR_DEC.
class TrialBalance
{
public:
    TrialBalance();
    ~TrialBalance();

    /// The rows' fields with the firm's display formats (once).
    void makeFields(core::Session &session);
    /// Reads the chart and the lines in one read transaction.
    void run(core::Session &session, const TrialBalanceOptions &options);

    platform::MemoryDataset &rows() const;
    const TrialBalanceTotals &totals() const;

private:
    std::unique_ptr<platform::MemoryDataset> m_rows;
    TrialBalanceTotals m_totals;
};

} // namespace vexa::ledger
