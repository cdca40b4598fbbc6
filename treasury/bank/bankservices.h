#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The account movement (CARIHAR) a treasury record writes (a bank
/// movement of a money transfer, a cheque or note voucher): its values as
/// the row stores them.
struct TreasuryAccountRow
{
    QString KODU;
    QString BA;
    double TUTAR = 0;
    QString DOVKOD;
    double TUTARTL = 0;
    QDateTime TARIH; ///< the row's date
    QDateTime CVADE; ///< the due date; none: TARIH
    QString ICINSI;
    QString CEVRAK;
    QString CACIKLAMA;
    QString OZELKOD;
    QString MASKOD;
    double PRJNO = 0;
};

/// What the bank movements and the portfolio vouchers need of the modules
/// built after the treasury, filled by them: the accounts write the account
/// rows, the ledger checks its accounts and the postings.
struct BankMovementServices
{
    /// Inside the caller's transaction, throws: makes the account rows of
    /// bank movement `brefno` (source "B", linked by BREFNO) the one row
    /// given, or none.
    std::function<void(core::Session &, double brefno, const std::optional<TreasuryAccountRow> &row)> accountRow;
    /// Inside the caller's transaction, throws: makes the account row of a
    /// source that keeps its row's key (`ka` "E" a cheque voucher, "S" a note
    /// voucher) the row given under key `crefno` (0: a new key), or deletes
    /// it. Returns the row's key, 0 for none.
    std::function<double(core::Session &, const QString &ka, double crefno, const std::optional<TreasuryAccountRow> &row)>
        keyedAccountRow;
    /// Inside the caller's transaction, throws: makes the account rows of
    /// source `ka` linked by `linkColumn` = `key` (a credit-card slip: "K",
    /// KREFNO) the one row given, or none.
    std::function<void(core::Session &, const QString &ka, const QString &linkColumn, double key,
                       const std::optional<TreasuryAccountRow> &row)>
        linkedAccountRow;
    /// Whether a movement posted to ledger voucher `mhfisno` may still
    /// change; tells its own refusal. Unfilled: every movement may.
    std::function<bool(core::Session &, double mhfisno)> postingCheck;
    /// Whether `code` is a ledger account of the lowest level; tells its
    /// own refusal. Unfilled: every code passes.
    std::function<bool(core::Session &, const QString &code)> ledgerAccountCheck;
};

} // namespace vexa::treasury
