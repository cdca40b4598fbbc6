#pragma once

#include "framework/forms/loggedwrite.h"
#include "framework/forms/recordwriter.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>

namespace vexa::core {
class RecordKeyLock;
class Session;
} // namespace vexa::core
namespace vexa::platform {
class Database;
} // namespace vexa::platform

namespace vexa::ledger {

/// The voucher types (MHFISM.FISTURU), in the chooser's order.
namespace voucherType {
inline const QString Opening = QStringLiteral("51");
inline const QString CashReceipt = QStringLiteral("52");
inline const QString CashPayment = QStringLiteral("53");
inline const QString Journal = QStringLiteral("54");
inline const QString Special = QStringLiteral("55");
inline const QString ExchangeDifference = QStringLiteral("56");
inline const QString Closing = QStringLiteral("69");
} // namespace voucherType

/// One MHFISH row as the voucher holds it. BA is the side: 0 debit, 1 credit.
struct VoucherLine
{
    double REFNO = 0;
    int SATIRNO = 0;
    QDate TARIH;
    QString HESAPKODU;
    QString MASMERKOD;
    QString ACIKLAMA;
    QString DOVKOD;
    double DOVKUR = 1;
    double BORC = 0;
    double ALACAK = 0;
    double BORCTL = 0;
    double ALACAKTL = 0;
    int BA = 0;
    double MIKTAR = 0;
    QString KNO;
    QDate BELGETARIH;
    QString BELGENO;
    QString BELGETURU;
    QString BELGETURUACIK;
    QString ODEMETURU;
};

/// The MHFISM row.
struct VoucherHeader
{
    double FISNO = 0;
    QString FISTURU;
    QDate TARIH;
    QString EVRAKNO;
    double YEVMIYENO = 0;
    QString OZELKOD;
    QString YETKIKODU;
    QString ACIKLAMA;
    QString DOVKOD;
    double DOVKUR = 1;
    double TBORCTL = 0;
    double TALACAKTL = 0;
    double TBORCTLBAKIYE = 0;
    double TALACAKTLBAKIYE = 0;
    QString KAYNAK = QStringLiteral("M");
    QString KAPALI = QStringLiteral("H");
};

/// The fields of a line whose change the voucher answers.
enum class LineField { HESAPKODU, MASMERKOD, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, ALACAKTL };

/// A journal voucher (MHFISM with its MHFISH lines) as the voucher form edits
/// it, without a window: a new voucher's defaults, the line rules, the
/// totals, the checks before the save, the save and the delete. Checks
/// before a transaction tell their refusal and throw the silent
/// platform::Abort; the save and the delete tell their failure and return
/// false.
///
/// Alone (RecordLock::Own) the voucher holds the record lock of its MHFISM
/// row from create() or open() on, so a second workstation cannot edit it
/// meanwhile. The voucher form binds it as its record editor's writer
/// (RecordLock::Editor): the editor then holds that lock and runs the
/// save's and the delete's transaction, the voucher its checks and writes.
class JournalVoucher final : public framework::RecordWriter
{
public:
    /// Who holds the record lock of the voucher's row.
    enum class RecordLock { Own, Editor };

    explicit JournalVoucher(core::Session &session, RecordLock lock = RecordLock::Own);
    ~JournalVoucher() override;
    JournalVoucher(const JournalVoucher &) = delete;
    JournalVoucher &operator=(const JournalVoucher &) = delete;

    VoucherHeader header;
    QList<VoucherLine> lines;

    /// A new voucher of `type`: its key, number and defaults, a first line
    /// (the cash account's for a cash voucher) and, for the first closing
    /// voucher, the closing lines of the working period.
    void create(const QString &type);
    /// Reads the stored voucher `fisNo` and takes its lock; false when the
    /// voucher is gone or another holds its lock (told).
    bool open(double fisNo);
    /// Whether this voucher holds its record lock (under the editor's lock:
    /// always).
    bool locked() const;

    /// The header's fields typed in the form's MHFISM `record` (its date
    /// also the lines'), and the header written into it, totals included.
    void takeHeader(const platform::Dataset &record);
    void showHeader(platform::Dataset &record) const;

    /// Appends a line with the new line's defaults.
    VoucherLine &appendLine();
    /// Removes line `row` and recomputes the totals.
    void removeLine(int row);
    /// Sets `field` of line `row` to `value` and applies the line's rules;
    /// a refusal resets the field, tells its message and throws
    /// platform::Abort.
    void setLineValue(int row, LineField field, const QVariant &value);

    /// Sums the lines into the header's totals and balances.
    void computeTotals();
    /// The last computed totals, rounded to CAR_DEC.
    double debitTotal() const { return m_debit; }
    double creditTotal() const { return m_credit; }

    /// The checks before the save's transaction; a refusal throws Abort.
    void checkSave();
    /// The checks, then header and lines in one transaction: the number
    /// tested first under the numbering lock ("Evrak no mevcut"), the lines ordered by
    /// MUH_FISSIRA, stored under fresh keys and numbered from 1. False:
    /// refused or failed (told).
    bool save();
    /// Deletes the stored voucher, its lines and the release of its source
    /// records in one transaction. False: refused or failed (told).
    bool remove();

    /// The record editor's writer: the header as typed in `record`, then
    /// checkSave(); inside the editor's transaction the writes of save()
    /// (the number's test first, the lines' codes confirmed, the lines, the
    /// header), its totals as decided; the delete's checks and writes of a stored voucher.
    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

    /// The account prefix of the cash lines (MUH_KASAKODU's first three characters).
    QString cashPrefix() const;
    bool isCashVoucher() const;

private:
    void takeLock();
    void appendClosingLines();
    void editAccount(VoucherLine &line, int row, const QString &previous);
    void followRate(VoucherLine &line, double rate);
    using CheckedCodes = QSet<QString>;
    CheckedCodes storedLineCodes();
    /// In the save's transaction, under the code trees' locks: every line's
    /// account still a lowest-level account and its cost centre still there.
    void confirmLineCodes();
    void checkLine(const VoucherLine &line, CheckedCodes &checked);
    void askAboutSource();
    void checkRemove();
    /// The save's writes, inside its transaction: the number's test, the
    /// lines' codes confirmed under the code trees' locks, the lines, the
    /// header row. Throws.
    void write(platform::Database &db);
    /// The delete's writes, inside its transaction. Throws.
    void erase(platform::Database &db);
    /// The voucher's row for save() and remove(), `failureNote` what the log
    /// is told of a database failure.
    framework::LoggedRow loggedRow(const QString &failureNote) const;
    void writeLines();
    void readLines();
    int decimals() const;
    double round(double value) const;

    core::Session &m_session;
    RecordLock m_lockHolder;
    std::unique_ptr<core::RecordKeyLock> m_lock;
    double m_debit = 0;
    double m_credit = 0;
};

/// A date as the voucher's tables hold it: its midnight, or null for none.
QVariant storedDate(const QDate &date);

/// A value typed into an amount as a number; 0 when it is none (an emptied field).
double enteredNumber(const QVariant &value);

/// What a voucher whose rounded totals differ is refused with.
QString unbalancedVoucherMessage();

} // namespace vexa::ledger
