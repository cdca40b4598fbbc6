#pragma once

#include "ledger/vouchers/journalvoucher.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

class PostingLog;

/// How a run groups its records into vouchers ("Muhasebeleştirme
/// Periyodu"); the value is the group number's expression in the lists.
enum class PostingPeriod { None = -1, TenDays = 0, Daily = 1, OneByOne = 2 };

struct PostingOptions
{
    PostingPeriod period = PostingPeriod::TenDays;
    /// "Fiş Satır Birleştirme": like lines of a voucher are summed into one.
    bool mergeLines = false;
    /// "Döviz Gruplaması Yapılsınmı?": lines keep their currency and rate
    /// and are merged only with lines of the same; otherwise every line is
    /// made a local-currency line.
    bool currencyGrouping = true;
    /// The range's end date, the latest date a ten-day voucher takes.
    QDate endDate;
};

/// One line a posting rule hands over (muhfis_har_ekle_2t): `link` is the
/// rule's number for the line (lines that may end in different vouchers
/// have different numbers), `source` the key of the record it posts.
struct PostingLine
{
    double link = 0;
    QString FISTURU{};
    QDate TARIH{};
    QString HESAPKODU{};
    QString MASMERKOD{};
    QString ACIKLAMA{};
    QString DOVKOD{};
    double DOVKUR = 1;
    double BORC = 0;
    double ALACAK = 0;
    double BORCTL = 0;
    double ALACAKTL = 0;
    int BA = 0;
    int SATIRNO = 0;
    double MIKTAR = 0;
    std::optional<qint64> XGRUP{};
    double source = 0;
    QDate BELGETARIH{};
    QString BELGENO{};
    QString BELGETURU{};
    QString BELGETURUACIK{};
    QString ODEMETURU{};
};

/// Marks source record `key` as posted by voucher `fisNo`; it throws
/// (platform::UserError naming the record) unless exactly one row that
/// was not posted yet took the mark.
using PostingStamp = std::function<void(platform::Database &db, double key, double fisNo)>;

/// The stamp of a table whose rows carry MHFISNO: one conditional update
/// by `keyColumn`, which only a row still unposted (MHFISNO null or 0)
/// takes.
PostingStamp conditionalStamp(const QString &table, const QString &keyColumn);

/// A voucher as the assembly builds it, with the records it posts.
struct AssembledVoucher
{
    VoucherHeader header;
    std::optional<qint64> XGRUP;
    QList<double> sources;
};

/// The voucher assembly of a posting run: merges like lines, groups them
/// into vouchers by type and period group, and writes vouchers, lines,
/// the records' stamps and the history rows in one transaction.
class VoucherAssembly
{
public:
    VoucherAssembly(core::Session &session, const PostingOptions &options, PostingLog &log);

    /// Adds a line (muhfis_har_ekle_2t). A blank account becomes "XXX" and
    /// is warned of; with merging on, a line of the same account, side,
    /// type, group and cost centre (and currency and rate with currency
    /// grouping) takes the amounts and the text "Ekli belgelere istinaden".
    void addLine(const PostingLine &line);

    /// Builds the vouchers (tmpfis_master_create) with source letter `kaynak`.
    void buildHeaders(const QString &kaynak);

    /// Writes everything (tmpfis_muhfis_create), each record stamped by
    /// `stamp`. Nothing is written when a voucher does not balance in
    /// CAR_DEC decimals, or when any write or stamp fails (rolled back):
    /// false, with the reasons in the log.
    bool write(const PostingStamp &stamp);

    /// The lines as stored or to be stored, in the order of writing once written.
    struct Line
    {
        double link = 0;
        QString FISTURU;
        std::optional<qint64> XGRUP;
        VoucherLine line;
    };
    const QList<Line> &lines() const { return m_lines; }
    const PostingOptions &options() const { return m_options; }
    const QList<AssembledVoucher> &vouchers() const { return m_vouchers; }
    /// The voucher each record was stamped with, by the record's key (0 until written).
    double voucherOf(double source) const;

private:
    int decimals() const;
    bool failed(const QString &reason, double source);

    struct Source
    {
        double key = 0;
        double link = 0;
        double fisNo = 0;
    };

    core::Session &m_session;
    PostingOptions m_options;
    PostingLog &m_log;
    QString m_localCurrency;
    QList<Line> m_lines;
    // The first line of each merging key and each record's place: a run of
    // thousands of records merges and maps without searching.
    QHash<QString, qsizetype> m_byKey;
    QList<Source> m_sources;
    QHash<double, qsizetype> m_sourceIndex;
    QList<AssembledVoucher> m_vouchers;
};

/// The text of a line merged from several records' lines.
QString mergedLineText();

} // namespace vexa::ledger
