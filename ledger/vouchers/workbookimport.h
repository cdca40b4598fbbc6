#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class Progress;
}
namespace vexa::printing {
class WorkbookReader;
}

namespace vexa::ledger {

class JournalVoucher;

/// The file the voucher's workbook import logs to, under the program's folder.
QString voucherImportLogPath(const core::Session &session);

/// Adds the voucher lines of a sheet whose rows from the second on hold an
/// account (A), a debit (B) and a credit (C), as MUH_FISAKTAR says:
/// "1.Yöntem" one line per row holding one of the amounts, "2.Yöntem" a
/// debit line and a credit line per row. The lines take their amounts as
/// they stand, without the line rules; what became of each row is appended
/// to `log`, an account missing from the chart or not of the lowest level
/// refused. The totals are recomputed. `progress`, when given, counts the
/// rows and may end the import at a row (WorkCancelled), the lines added
/// so far staying.
void importVoucherLines(core::Session &session, JournalVoucher &voucher, const printing::WorkbookReader &sheet,
                        QStringList &log, framework::Progress *progress = nullptr);

/// "Excel'den Fiş Aktarımı" of the workbook at `path`: the lines, the log
/// kept in voucherImportLogPath() (also when the workbook cannot be read),
/// then the message that names it. False when the workbook could not be
/// read (told). A cancel through `progress` ends the import at that row,
/// the lines added so far and the log kept.
bool importVoucherWorkbook(core::Session &session, JournalVoucher &voucher, const QString &path,
                           framework::Progress *progress = nullptr);

} // namespace vexa::ledger
