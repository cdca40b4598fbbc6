#pragma once

#include "framework/forms/recordwriter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
} // namespace vexa::core
namespace vexa::platform {
class Database;
} // namespace vexa::platform

namespace vexa::ledger {

/// The MHGECMISM row: a past period and its date range.
struct PastPeriodHeader
{
    double FISNO = 0;
    QString DONEMKODU;
    QDate BASTARIH;
    QDate BITTARIH;
};

/// One MHGECMISH row: an account's debit or credit figure for the period.
struct PastPeriodLine
{
    double REFNO = 0;
    double FISNO = 0;
    QString HESAPKODU;
    double BORC = 0;
    double ALACAK = 0;
};

/// The fields of a line whose change the period answers.
enum class PastPeriodField { HESAPKODU, BORC, ALACAK };

/// A past period (MHGECMISM with its MHGECMISH lines) without a window: a
/// new period's and a new line's defaults, the line rules, the checks before
/// the save, the save of the period with its lines in one transaction and
/// the delete with its lines. A refusal is told and thrown as the silent
/// platform::Abort. The past-period form binds it as its record editor's
/// writer, which then runs the transaction; alone, save() and remove() run
/// their own.
class PastPeriod final : public framework::RecordWriter
{
public:
    explicit PastPeriod(core::Session &session);

    PastPeriodHeader header;
    QList<PastPeriodLine> lines;

    /// A new period: its key, an empty code, the working date as both ends,
    /// and one empty line.
    void create();
    /// Reads the stored period `fisNo` with its lines; false when it is gone.
    bool open(double fisNo);
    /// The stored lines of the period on screen, as they are stored.
    void readLines();

    /// Appends a line with its own key, the period's FISNO and nothing else.
    PastPeriodLine &appendLine();
    void removeLine(int row);
    /// Sets `field` of line `row` to `value` and applies the line's rules: a
    /// missing account is refused (its card offered), and a figure typed
    /// beside the other side's returns to 0 ("Borc veya Alacak Giriniz.").
    void setLineValue(int row, PastPeriodField field, const QVariant &value);

    /// The checks before the save's transaction: the dates run forward, at
    /// least one line, every line's account there and exactly one side filled.
    void checkSave();
    /// The checks, then the period and its lines in one transaction, the
    /// lines sorted by account under new keys and read back. False: refused
    /// or failed (told).
    bool save();
    /// Deletes the stored period and its lines in one transaction.
    bool remove();

    /// The header's fields typed in the form's MHGECMISM `record`, and the
    /// header written into it.
    void takeHeader(const platform::Dataset &record);
    void showHeader(platform::Dataset &record) const;

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    /// The lines read back under the keys the save gave them.
    void recordCommitted() override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    /// The save's writes inside its transaction: the lines, then the header. Throws.
    void write(platform::Database &db);
    void erase(platform::Database &db);

    core::Session &m_session;
};

/// What a line whose two sides are both filled or both empty is refused with.
QString pastPeriodSidesMessage();

} // namespace vexa::ledger
