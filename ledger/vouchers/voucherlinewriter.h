#pragma once

#include "ledger/vouchers/journalvoucher.h"

#include <QList>
#include <optional>

namespace vexa::platform {
class Database;
class RowInserts;
} // namespace vexa::platform

namespace vexa::ledger {

/// Writes MHFISH rows (MuhFisHarEkle) for one voucher or many: every row
/// added is kept until finish(), which takes one block of keys from
/// "MHFISHREFNO" for all of them and inserts them several to a statement,
/// in the order they were added. The text is cut to its first 255
/// characters; an invalid BELGETARIH is written as NULL. Inside the
/// caller's transaction.
///
///     VoucherLineWriter writer(db);
///     for (const VoucherLine &l : lines)
///         writer.add(fisNo, l);
///     const double firstKey = writer.finish();   // the lines' REFNO: firstKey, firstKey + 1, …
class VoucherLineWriter
{
public:
    explicit VoucherLineWriter(platform::Database &db);
    ~VoucherLineWriter();

    /// One line of voucher `fisNo` under its own FISTURU (`type`); REFNO,
    /// as given, is ignored.
    void add(double fisNo, const QString &type, const VoucherLine &line);
    /// Writes the lines added; the key of the first (0 when none).
    double finish();
    int count() const { return int(m_lines.size()); }

private:
    struct Row
    {
        double fisNo;
        QString type;
        VoucherLine line;
    };
    platform::Database &m_db;
    QList<Row> m_lines;
};

} // namespace vexa::ledger
