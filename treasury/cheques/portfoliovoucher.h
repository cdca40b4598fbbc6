#pragma once

#include "framework/forms/loggedwrite.h"
#include "framework/forms/recordwriter.h"
#include "treasury/cheques/portfoliokinds.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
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

namespace vexa::treasury {

/// One line of a portfolio voucher: its item (CEKM / SENM) and the item's
/// movement on this voucher (CEKH / SENH).
struct PortfolioLine
{
    // The item.
    double EREFNO = 0; ///< 0: a new item, numbered by the save
    QString FIRCEK = QStringLiteral("H");
    QString BORCLU;
    QString BKODU; ///< own items: the firm's bank card
    QString BANKA;
    QString SUBE;
    QString HESAPNO;
    QString CEKNO;
    QDate VADE;
    double TUTAR = 0;
    QString DOVKOD;
    double DOVKUR = 0;
    double TUTARTL = 0;
    QString KEFILADI; ///< the guarantor: notes only
    QString KEFILADR;
    QString KEFILVNO;
    QString KEFILTEL;

    // The movement.
    double EHREFNO = 0; ///< 0: a new movement, numbered by the save
    QString DURUM;
    QString MUHKODU;
    QString MASMERKOD;

    bool own() const { return FIRCEK == QLatin1String("E"); }
};

/// The voucher row (CEKB / SENB).
struct PortfolioVoucherHeader
{
    double BOREFNO = 0;
    QString ISLEMTUR;
    QDate TARIH;
    QString KODU;
    QString BKODU;
    QString KASAKOD;
    QString DOVKOD;
    QString EVRAK;
    QString ACIKLAMA;
    QString OZELKOD;
    QString MASKOD;
    double PRJNO = 0;
    QString MUHKODU;
    QString MASMERKOD;
    double ADET = 0;
    double TUTAR = 0;
    double TUTARTL = 0;
    double VADEGUN = 0;
    QDateTime VADETAR; ///< TARIH plus the weighted days, not truncated
    double CREFNO = 0; ///< the account row written for the voucher; 0: none
    double BREFNO = 0; ///< the bank row
    double KREFNO = 0; ///< the cash line
    double MHFISNO = 0;
};

/// The fields of a line whose change the voucher answers.
enum class PortfolioLineField { FIRCEK, BKODU, MUHKODU, MASMERKOD, VADE, TUTAR, DOVKOD, DOVKUR, TUTARTL };

/// A cheque or note voucher (CEKB with its CEKH movements and CEKM items, or
/// the same over SENB, SENH, SENM) as the voucher form edits it, without a
/// window: a new voucher's and a new line's defaults, the line rules, the
/// totals, the checks before the save, the save with its account, bank and
/// cash rows, and the delete. Checks before a transaction tell their
/// refusal and throw the silent platform::Abort; save() and remove() tell
/// their failure and return false.
///
/// Alone (RecordLock::Own) the voucher holds the record lock of its row from
/// create() or open() on. The voucher form binds it as its record editor's
/// writer (RecordLock::Editor): the editor then holds that lock and runs the
/// save's and the delete's transaction, the voucher its checks and writes.
class PortfolioVoucher final : public framework::RecordWriter
{
public:
    enum class RecordLock { Own, Editor };

    PortfolioVoucher(core::Session &session, PortfolioFamily family, RecordLock lock = RecordLock::Own);
    ~PortfolioVoucher() override;
    PortfolioVoucher(const PortfolioVoucher &) = delete;
    PortfolioVoucher &operator=(const PortfolioVoucher &) = delete;

    PortfolioFamily family() const { return m_family; }
    /// The kind of header.ISLEMTUR; nullptr for a code the family has not.
    const PortfolioKind *kind() const;

    PortfolioVoucherHeader header;
    QList<PortfolioLine> lines;

    /// A new voucher of kind `code`: its key, TARIH the working date,
    /// DOVKOD the local currency. A code the family has not tells
    /// "Çek durum problemi..." ("Senet durum problemi...") and throws Abort.
    void create(const QString &code);
    /// Reads stored voucher `borefno` with its lines and takes its lock;
    /// false when the voucher is gone or another holds its lock (told).
    bool open(double borefno);
    bool locked() const;

    /// The header's fields typed in the form's CEKB `record`, and the header
    /// written into it, totals included.
    void takeHeader(const platform::Dataset &record);
    void showHeader(platform::Dataset &record) const;
    /// The stored lines of header.BOREFNO, in place of those held.
    void readLines();

    /// Appends a line with the new line's defaults.
    PortfolioLine &appendLine();
    /// Appends `picked` (a pick list's item with its EREFNO) with the new
    /// line's defaults for the movement's fields.
    void appendPicked(const PortfolioLine &picked);
    /// Removes line `row` and recomputes the totals; a line whose item has
    /// a later movement is refused ("Çek işlem görmüş, iptal edilemez"),
    /// told, and throws Abort.
    void removeLine(int row);
    /// Sets `field` of line `row` to `value` and applies the line's rules;
    /// a refusal keeps the field as it was, tells its message and throws
    /// Abort. The identity of a line that lineIdentityEditable() refuses,
    /// and the bank card of a received item, are refused silently.
    void setLineValue(int row, PortfolioLineField field, const QVariant &value);

    /// Whether line `row`'s item has no movement besides this voucher's: its
    /// identity (FIRCEK, VADE, TUTAR, DOVKOD, TUTARTL, DOVKUR) may change.
    bool lineIdentityEditable(int row) const;
    /// Whether the header's account or bank may change: no line's item has
    /// a movement besides this voucher's.
    bool headerCodeEditable() const;

    /// The lines' local amounts, then the header's count, totals and
    /// weighted due date.
    void computeTotals();

    /// The checks before the save's transaction, in order; a refusal throws
    /// Abort.
    void checkSave();
    /// The checks, then voucher, movements, items and postings in one
    /// transaction. False: refused or failed (told).
    bool save();
    /// Deletes the stored voucher with its movements, the items that go with
    /// it and its postings in one transaction. False: refused or failed
    /// (told).
    bool remove();

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    void takeLock();
    /// The voucher's kind; a code the family has not is told and throws Abort.
    const PortfolioKind &requireKind() const;
    QString laterMovementMessage() const;
    /// The source mark of the postings: "E" cheques, "S" notes.
    QString sourceMark() const;
    /// "Bordro No: " (or `prefix`) with the key, the kind's title and the description.
    QString postingText(const QString &prefix) const;
    int decimals() const;
    double round(double value) const;
    void applyLineDefaults(PortfolioLine &line) const;
    void fillFromBankCard(PortfolioLine &line);
    /// How many movements of the line's item have an EHREFNO `comparison`
    /// ("<>", ">") the line's.
    int otherMovements(const PortfolioLine &line, const QString &comparison) const;
    /// Whether the line's item has a movement after the line's own.
    bool laterMovementExists(const PortfolioLine &line) const;
    void requireLedgerAccount(const QString &code);
    /// Whether the stored voucher is one the year-end carry-over wrote.
    bool carriedOver() const;
    void checkRemove();
    /// This voucher's stored movements: EHREFNO by EREFNO.
    QHash<double, double> storedMovements(platform::Database &db) const;
    /// The items' locks, in the order of their names, until the
    /// transaction ends.
    void lockItems(platform::Database &db, const QList<double> &items) const;
    /// Under the items' locks: each item this save adds still in a state
    /// the kind may move, by the latest movement of other vouchers.
    void confirmPicked(platform::Database &db, const QList<double> &picked) const;
    /// Under the items' locks: no item has a movement after this voucher's.
    void confirmLatest(platform::Database &db, const QHash<double, double> &movements) const;
    /// The save's writes inside its transaction, the lines and the header
    /// as they were when it throws.
    void write(platform::Database &db);
    /// The movements and items of the lines; `dropped` the items of the
    /// lines removed since the voucher was stored.
    void writeLines(platform::Database &db, const QHash<double, double> &stored, const QList<double> &dropped);
    /// The items among `former` (the removed lines') that no movement names
    /// any more.
    void removeOrphans(platform::Database &db, const QList<double> &former) const;
    void writePostings();
    void removePostings();
    void writeHeader(platform::Database &db);
    /// The delete's writes inside its transaction.
    void erase(platform::Database &db);
    /// The voucher's row for save() and remove(), `failureNote` what the log
    /// is told of a database failure.
    framework::LoggedRow loggedRow(const QString &failureNote) const;

    core::Session &m_session;
    PortfolioFamily m_family;
    RecordLock m_lockHolder;
    std::unique_ptr<core::RecordKeyLock> m_lock;
};

} // namespace vexa::treasury
