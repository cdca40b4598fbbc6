#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// Where a run of the journal numbering starts: the numbered voucher of the
/// range's year dated before the range with the highest number ("Son
/// Yevmiye Tarihi", "Son Yevmiye No"); none gives 1 January and 0.
struct JournalNumberStart
{
    QDate lastDate;
    qint64 lastNumber = 0;

    qint64 firstNumber() const { return lastNumber + 1; }
};

/// What a run numbered: the range's vouchers took `first` to `last` (`last`
/// is `first` - 1 for an empty range); `following` vouchers of the year
/// dated after the range were renumbered on from `last`.
struct JournalNumbering
{
    qint64 first = 0;
    qint64 last = 0;
    int numbered = 0;
    int following = 0;
};

inline constexpr char16_t JournalRangeTwoYears[] = u"Tarih aralığı tek bir mali yıl içinde olmalıdır";
inline constexpr char16_t JournalRangeReversed[] = u"Bitiş tarihi, başlangıç tarihinden önce olamaz";
inline constexpr char16_t JournalRangeMissing[] = u"Lütfen tarih aralığını giriniz";

/// Why the vouchers of `from`..`to` cannot be numbered; none when they can:
/// both dates are given and the range lies in one fiscal (calendar) year.
std::optional<QString> journalRangeRefusal(const QDate &from, const QDate &to);

/// The start of a run over a range beginning on `from`.
JournalNumberStart journalNumberStart(platform::Database &db, const QDate &from);

/// Gives the journal numbers of `from`..`to` (both days included) so that
/// the numbered vouchers of the year run from 1 without a gap or a double:
/// every voucher of the range, whatever its kind, in the order TARIH, FISNO,
/// from the number after the year's vouchers dated before the range; then
/// the numbered vouchers of the year dated after the range, in the same
/// order, on from the range's last number (those without a number stay
/// without). One transaction under the year's lock ("YEVMIYENO:" and the
/// year), so that two runs over one year follow each other and a failure
/// leaves every number as it was. A refused range is a UserError.
JournalNumbering numberJournal(platform::Database &db, const QDate &from, const QDate &to);

} // namespace vexa::ledger
