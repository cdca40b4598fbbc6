#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// What the journal ("Yevmiye Defteri") prints.
struct JournalOptions
{
    QDate from;
    QDate to;
    /// "Üst hesap basılacak mı?": a main-account row before the lines of
    /// each main account and side of a voucher, the page totals adding
    /// those rows only.
    bool mainAccounts = true;
    /// "Fiş Nu basılacak mı?": the voucher's document number.
    bool documentNumbers = false;
    /// "Tarih basılacak mı?": the moment of printing in the page header.
    bool printTime = true;
    /// "Hangi Sayfadan Başlayacak?": the number of the first page; 0 or
    /// less is 1.
    int firstPage = 1;
    QDateTime printedAt;
    QString firm;

    int firstPageNumber() const { return firstPage > 0 ? firstPage : 1; }
};

/// A printed row of a voucher: one of its lines, or the sum of its lines of
/// one side under one main account. Credit rows are indented two blanks.
struct JournalRow
{
    /// The account code (a main-account row's main code) and the code as
    /// it prints.
    QString account;
    QString code;
    QString name;
    QString text;
    bool credit = false;
    double debit = 0;
    double creditAmount = 0;
    /// A main-account row.
    bool main = false;
};

/// A voucher with its rows.
struct JournalEntry
{
    double fisNo = 0;
    /// 0 for a voucher without a journal number.
    qint64 number = 0;
    QDate date;
    QString kind;
    QString documentNo;
    QList<JournalRow> rows;
};

/// The journal of a range: the vouchers with lines in it, in journal-number
/// order (unnumbered ones first), and what was carried forward from before
/// it. Special vouchers (kind "55") are left out of both.
struct Journal
{
    JournalOptions options;
    double carriedDebit = 0;
    double carriedCredit = 0;
    QList<JournalEntry> entries;

    /// Whether `row` adds to the page totals: every line row, or only the
    /// main-account rows while they print.
    bool counts(const JournalRow &row) const { return row.main == options.mainAccounts; }
};

/// Reads the journal in one read transaction, so that the lines and the
/// carried-forward totals see the same vouchers.
Journal readJournal(platform::Database &db, const JournalOptions &options);

} // namespace vexa::ledger
