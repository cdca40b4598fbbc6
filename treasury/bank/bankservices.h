#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The account movement (CARIHAR) a bank movement of a money transfer
/// writes: its values as the row stores them.
struct BankAccountRow
{
    QString KODU;
    QString BA;
    double TUTAR = 0;
    QString DOVKOD;
    double TUTARTL = 0;
    QDateTime TARIH; ///< the row's date and due date
    QString CEVRAK;
    QString CACIKLAMA;
    QString OZELKOD;
    QString MASKOD;
    double PRJNO = 0;
};

/// What the bank movements need of the modules built after the treasury,
/// filled by them: the accounts write the account rows, the ledger checks
/// its accounts and the postings.
struct BankMovementServices
{
    /// Inside the caller's transaction, throws: makes the account rows of
    /// bank movement `brefno` (source "B", linked by BREFNO) the one row
    /// given, or none.
    std::function<void(core::Session &, double brefno, const std::optional<BankAccountRow> &row)> accountRow;
    /// Whether a movement posted to ledger voucher `mhfisno` may still
    /// change; tells its own refusal. Unfilled: every movement may.
    std::function<bool(core::Session &, double mhfisno)> postingCheck;
    /// Whether `code` is a ledger account of the lowest level; tells its
    /// own refusal. Unfilled: every code passes.
    std::function<bool(core::Session &, const QString &code)> ledgerAccountCheck;
};

} // namespace vexa::treasury
