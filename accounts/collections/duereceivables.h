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

namespace vexa::accounts {

/// The conditions of the receivables due, each only when filled.
struct DueReceivablesOptions
{
    /// Due on or before it; the days are counted from it.
    QDate reportDate;
    /// The account.
    QString code;
    /// OZELKOD1 and TEMSILCI of the card.
    QString specialCode;
    QString representative;
    /// OK1, OK2 and OK3 of the invoice header behind the movement.
    QString invoiceCode1;
    QString invoiceCode2;
    QString invoiceCode3;
    /// "Min.Tutar TL" as typed (MinimumBalance, above).
    double minimum = 0;
};

/// The receivables due ("Vadesi Gelen Alacaklar Listesi"): of the accounts
/// whose debit balance (KARTDURUM_VIEW's BBAKIYE, rounded to the account
/// decimals) is above the minimum, the debit movements whose due date has
/// come by the report date (or that have none) and that still make up part
/// of the balance. The open parts are allocated over all of an account's
/// debits, due or not (OpenItems), so an account whose newest debits, not
/// yet due, cover its balance lists nothing. The invoice codes choose among
/// the open movements only. The accounts are cards the user's
/// authorisation codes let him see. Reads only.
class DueReceivables
{
public:
    DueReceivables();
    ~DueReceivables();

    /// Makes the rows' fields from the dictionary, once, so that a grid may
    /// be laid out over them before the first run.
    void makeFields(core::Session &session);
    /// Reads the rows anew.
    void run(core::Session &session, const DueReceivablesOptions &options);

    /// One row per open due movement, by account code, then date: every
    /// column of the movement (CARIHAR), then those of the account's
    /// KARTDURUM_VIEW row, of the invoice header (STKFIS, empty without one)
    /// and of the card (KART) that an earlier table has not named, then
    /// XKODUFIRMA (code " - " title), GUN, XTUTARTL (the open part) and
    /// XTOPVADETUT (GUN times it). CVADE holds the due date: the movement's
    /// CVADE when it is set, else its HTARIH.
    platform::MemoryDataset &rows() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
