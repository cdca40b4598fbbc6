#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// A voucher line as the general-ledger book prints it, in local currency.
struct GeneralLedgerLine
{
    QDateTime TARIH;
    QString FISKOD;
    QString EVRAKNO;
    double YEVMIYENO = 0;
    QString ACIKLAMA;
    double BORCTL = 0;
    double ALACAKTL = 0;
};

/// A main account of the chart in the book: the debit and credit its whole
/// tree carries in from before the period and its tree's lines of the
/// period in date order.
struct GeneralLedgerAccount
{
    QString HESAPKODU;
    QString HESAPADI;
    double BAKBORC = 0;
    double BAKAL = 0;
    QList<GeneralLedgerLine> lines;
};

/// "Defter-i Kebir" of a period: every main account of the chart in code
/// order, one without any amount too. Lines of special vouchers ("55") are
/// in neither the lines nor the carried-forward sums.
struct GeneralLedgerBook
{
    QDate from;
    QDate to;
    QList<GeneralLedgerAccount> accounts;

    /// The carried-forward debit and credit of every account with every line's.
    double totalDebit() const;
    double totalCredit() const;
    qsizetype lineCount() const;
};

/// Reads the book of `from` … `to` (both days whole) in one read transaction,
/// so that the lines and the carried-forward sums see the same vouchers.
GeneralLedgerBook readGeneralLedgerBook(platform::Database &db, const QDate &from, const QDate &to);

} // namespace vexa::ledger
