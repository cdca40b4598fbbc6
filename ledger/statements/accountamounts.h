#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger::statements {

/// The sign of a balance by an account's character (HESKARAKTER): debit
/// less credit for "Borç", credit less debit for "Alacak"; none for any
/// other character.
std::optional<double> signedBalance(const QString &character, double borc, double alacak);

/// Where a statement takes the amounts of its "Hesap" rows from: the
/// period's voucher lines, or a past period's account lines.
class AccountAmounts
{
public:
    virtual ~AccountAmounts() = default;
    /// The amount of the main accounts `first` … `last` (`first` alone when
    /// `last` is empty or before it) by the amount type `type` (TUTARTURU)
    /// and the character `character`; none when the type needs a signed
    /// balance and the character gives none. A type of no amount gives 0.
    virtual std::optional<double> amount(const QString &first, const QString &last, const QString &character,
                                         const QString &type) = 0;
};

/// The amounts of the voucher lines (MHFISH, local currency) of the days
/// `from` … `to`, a line counting for the main account (ANAHESAPKODU) the
/// chart view gives its account; lines of accounts outside the chart count
/// for none. Each set of sums a type needs (the period's lines, the opening
/// lines, the lines up to the period's end) is read once, one GROUP BY over
/// the lines, when first asked for.
class VoucherLineAmounts : public AccountAmounts
{
public:
    /// `lines` narrows the lines read (MHFISH columns, unqualified).
    VoucherLineAmounts(platform::Database &db, const QDate &from, const QDate &to, platform::SqlCondition lines = {});

    std::optional<double> amount(const QString &first, const QString &last, const QString &character,
                                 const QString &type) override;

private:
    struct Sums
    {
        double borc = 0;
        double alacak = 0;
    };
    /// The period's lines; the opening lines (the "51" vouchers when the
    /// period starts in January, else every line before it); every line up
    /// to the period's last day.
    enum class Lines { Period, Opening, Closing };
    const QHash<QString, Sums> &sumsOf(Lines lines);
    Sums rangeSums(Lines lines, const QString &first, const QString &last);

    platform::Database &m_db;
    QDate m_from;
    QDate m_to;
    platform::SqlCondition m_lines;
    QHash<QString, QString> m_mainAccounts;
    QHash<QString, Sums> m_sums[3];
    bool m_read[3] = {false, false, false};
};

// One main account's amounts over the voucher lines, as a "Hesap" row
// takes them; none when the character gives the type no sign.

/// The types "Bakiye", "Borç", "Alacak", "Borç Bakiyesi", "Alacak Bakiyesi"
/// over the days `from` … `to`.
std::optional<double> HesapTutari(platform::Database &db, const QString &mainAccount, const QString &character,
                                  const QString &type, const QDate &from, const QDate &to);
/// The opening balance of the period starting on `from`.
std::optional<double> DonemBasiBakiye(platform::Database &db, const QString &mainAccount, const QString &character,
                                      const QDate &from);
/// The balance up to and including the day `to`.
std::optional<double> DonemSonuBakiye(platform::Database &db, const QString &mainAccount, const QString &character,
                                      const QDate &to);

} // namespace vexa::ledger::statements
