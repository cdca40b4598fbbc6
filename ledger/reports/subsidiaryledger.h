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

/// The subsidiary ledger's selection ("Muavin Defteri").
struct SubsidiaryLedgerOptions
{
    /// "Tarih".
    QDate from{};
    QDate to{};
    /// "Hesap Kodu" (codeRangeCondition) and "Özel Kod" (the chart's
    /// OZELKOD): empty bounds are open.
    QString fromCode{};
    QString toCode{};
    QString fromSpecial{};
    QString toSpecial{};
    /// "P.Cinsi": only the lines of that currency, in the lines and in the
    /// opening balance.
    QString currency{};
};

/// The accounts with a line up to the end date, in code order, each with
/// its opening balance (its lines dated before the start, a missing side
/// counting 0) and its lines of the range with the running balance.
///
/// The rows: one per line, and one for an account without a line in the
/// range (SATIR 0) so that its opening balance prints. Every row holds its
/// account's HESAPKODU, HESAPADI and opening DEVIR (BORCTL − ALACAKTL as an
/// amount, DEVIRBA "(B)" for a debit, "(A)" for a credit balance); a line
/// (SATIR 1) its EVRAKNO (of the voucher), TARIH, FISKOD (the type's name),
/// ACIKLAMA, DOVKOD, BORC, ALACAK, BORCTL, ALACAKTL and the balance after it,
/// BAKIYE as an amount and BA its side (an account's row without a line
/// holds its opening balance there).
class SubsidiaryLedger
{
public:
    SubsidiaryLedger();
    ~SubsidiaryLedger();

    /// Reads the accounts and their lines in one read transaction.
    void run(core::Session &session, const SubsidiaryLedgerOptions &options);

    platform::MemoryDataset &rows() const;
    int accountCount() const;

private:
    std::unique_ptr<platform::MemoryDataset> m_rows;
    int m_accounts = 0;
};

} // namespace vexa::ledger
