#pragma once

#include "framework/forms/loggedwrite.h"
#include "framework/forms/recordwriter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace vexa::core {
class RecordKeyLock;
class Session;
} // namespace vexa::core
namespace vexa::platform {
class Database;
} // namespace vexa::platform

namespace vexa::treasury {

/// The two kinds of slip (KKM.ISLEMTUR).
namespace cardSlipKind {
inline const QString Sale = QStringLiteral("42");
inline const QString Purchase = QStringLiteral("43");
} // namespace cardSlipKind

/// One instalment (KKH).
struct CardSlipLine
{
    double REFNO = 0;
    QDate VTARIH;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
};

/// The slip (KKM).
struct CardSlipHeader
{
    double REFNO = 0;
    QDate TARIH;
    QString KODU;
    QString BKODU; ///< the firm's credit card (BANKA.BK "K")
    QString ISLEMTUR;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
    QString ACIKLAMA;
    QString EVRAKNO;
    QString MASKOD;
    QString OZELKOD;
    QString YETKIKODU;
    double PRJNO = 0;
    QString MUHKODU;
    QString MASMERKOD;
    double MHFISNO = 0;
    double MSREFNO = 0;
};

/// The day a card's payment falls due in the month after `from`'s: the
/// card's payment day KSONGUN (1 when it is no day from 1 to 31), lowered
/// to the last day of a shorter month.
QDate cardPaymentDate(const QString &paymentDay, const QDate &from);

/// A credit-card slip (KKM with its KKH instalments) as the slip form edits
/// it, without a window: a new slip's and a new instalment's defaults, the
/// instalment plan, the totals, the checks before the save, the save with
/// the slip's account row (source "K", linked by KREFNO) and the card's bank
/// row (linked by KKREFNO), and the delete. Checks before a transaction tell
/// their refusal and throw the silent platform::Abort; save() and remove()
/// tell their failure and return false.
///
/// Alone (RecordLock::Own) the slip holds the record lock of its KKM row
/// from create() or open() on; bound as the slip form's record writer
/// (RecordLock::Editor) the editor holds it and runs the transactions.
class CardSlip final : public framework::RecordWriter
{
public:
    enum class RecordLock { Own, Editor };

    explicit CardSlip(core::Session &session, RecordLock lock = RecordLock::Own);
    ~CardSlip() override;
    CardSlip(const CardSlip &) = delete;
    CardSlip &operator=(const CardSlip &) = delete;

    CardSlipHeader header;
    QList<CardSlipLine> lines;

    /// A new purchase slip: its key, TARIH the working date, the local
    /// currency, the user's authorisation code under YETKIKODUOTM, and a
    /// first instalment.
    void create();
    /// Reads stored slip `refno` with its instalments and takes its lock;
    /// false when the slip is gone or another holds its lock (told).
    bool open(double refno);
    bool locked() const;

    /// The header's fields typed in the form's KKM `record`, and the header
    /// written into it, totals included.
    void takeHeader(const platform::Dataset &record);
    void showHeader(platform::Dataset &record) const;
    /// The stored instalments of header.REFNO, in place of those held.
    void readLines();

    /// Appends an instalment with its defaults: its key, the slip's
    /// currency, due on the card's payment day of the month after the
    /// working date.
    CardSlipLine &appendLine();
    /// Removes instalment `row` and recomputes the totals.
    void removeLine(int row);
    /// The amount of instalment `row`, in the local amount too.
    void setLineAmount(int row, double amount);

    /// The first due date the plan proposes: the card's payment day of the
    /// month after the slip's date.
    QDate proposedFirstDue();
    /// Appends `count` monthly instalments from `firstDue` on (a day lowered
    /// in a short month stays lowered), `total` shared out at CAR_DEC with
    /// the remainder on the last, and recomputes the totals. A total below 1
    /// ("Toplam tutar girilmemiş"), a count outside 1–1000 ("Lütfen taksit
    /// sayısını kontrol ediniz") and no first due date ("İlk vade
    /// girilmemiş") are told and throw Abort.
    void appendPlan(double total, int count, const QDate &firstDue);

    /// TUTAR and TUTARTL of the header: the instalments' sums.
    void toplamal();

    /// The checks before the save's transaction, in order; a refusal throws
    /// Abort.
    void checkSave();
    /// The checks, then slip, instalments, account row and bank row in one
    /// transaction. False: refused or failed (told).
    bool save();
    /// Deletes the stored slip with its instalments and both rows in one
    /// transaction. False: refused or failed (told).
    bool remove();

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    void takeLock();
    QString cardPaymentDay();
    int decimals() const;
    void checkRemove();
    void write(platform::Database &db);
    void writeLines(platform::Database &db);
    void writeHeader(platform::Database &db);
    void writeAccountRow();
    void writeBankRow(platform::Database &db);
    void removeBankRows(platform::Database &db);
    void erase(platform::Database &db);
    /// The slip's row for save() and remove(), `failureNote` what the log is
    /// told of a database failure.
    framework::LoggedRow loggedRow(const QString &failureNote) const;

    core::Session &m_session;
    RecordLock m_lockHolder;
    std::unique_ptr<core::RecordKeyLock> m_lock;
};

} // namespace vexa::treasury
