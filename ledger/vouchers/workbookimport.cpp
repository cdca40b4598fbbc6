/*
 * Turns the rows of a workbook into voucher lines and keeps a running text log of what happened to
 * them. importVoucherWorkbook() loads the earlier log, opens the workbook, lets
 * importVoucherLines() add lines and log entries, then writes the whole log back and tells the
 * user. The voucher is changed in memory only. Cancelling is an exception that passes through the
 * row loop and is caught around it, so the log and totals are still completed.
 */
#include "ledger/vouchers/workbookimport.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/progress/progress.h"
#include "ledger/ledgerparameters.h"
#include "ledger/vouchers/journalvoucher.h"
#include "platform/db/database.h"
#include "printing/excel/workbookreader.h"
#include "printing/office/packagelimits.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

void addImportedLine(JournalVoucher &voucher, const QString &account, double debit, double credit)
{
    VoucherLine &line = voucher.appendLine();
    line.HESAPKODU = account;
    // A line given no credit keeps the BA it was created with; only a credit sets it to 1.
    if (debit > 0)
        line.BORC = line.BORCTL = debit;
    if (credit > 0) {
        line.ALACAK = line.ALACAKTL = credit;
        line.BA = 1;
    }
}

} // namespace

QString voucherImportLogPath(const core::Session &session)
{
    return QDir(session.ExeYolu).filePath(u"Log/muhasebefisaktar.txt"_s);
}

void importVoucherLines(core::Session &session, JournalVoucher &voucher, const printing::WorkbookReader &sheet,
                        QStringList &log, framework::Progress *progress)
{
    using Method = parameters::WorkbookImport;
    const Method method = parameters::WorkbookImportMethod.read(session);
    platform::Database &db = session.DBConn;
    // The first row is not counted, and qMax keeps an empty sheet from giving a total of -1.
    if (progress)
        progress->setTotal(qMax(0, sheet.rowCount() - 1));
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        // Called between rows, from the third on, so a cancel never leaves a row half imported. A
        // sheet of four rows has a total of 3 and reaches this before rows 3 and 4.
        if (progress && row > 2)
            progress->checkpoint();
        const QString account = sheet.text(row, 1).trimmed();
        const double debit = sheet.number(row, 2);
        const double credit = sheet.number(row, 3);
        // Asked before the level check, so that an unknown account is logged as missing and not as
        // an upper account.
        if (db.scalar(u"SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU = :HESAPKODU"_s, {{u"HESAPKODU"_s, account}})
                .toInt()
            == 0) {
            log << account + u": Hesapkodu bulunamadı ve aktarılamadı."_s;
            continue;
        }
        if (db.scalar(u"SELECT ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU = :HESAPKODU"_s, {{u"HESAPKODU"_s, account}})
                .toString()
            != u"X") {
            log << account + u": Üst hesap aktarılamadı."_s;
            continue;
        }
        if (method == Method::OneLine) {
            // One line cannot hold both sides under this method, so a row with debit 100 and
            // credit 40 is refused whole.
            if (debit > 0 && credit > 0) {
                log << account + u": Aktarılamadı. Borç ya da Alacak birisi dolu olmalıdır."_s;
                continue;
            }
            addImportedLine(voucher, account, debit, credit);
            log << account + u": Aktarıldı."_s;
        } else if (method == Method::DebitAndCreditLines) {
            // Here the same row, debit 100 and credit 40, becomes two lines and two log entries,
            // debit first.
            if (debit > 0) {
                addImportedLine(voucher, account, debit, 0);
                log << account + u": Aktarıldı."_s;
            }
            if (credit > 0) {
                addImportedLine(voucher, account, 0, credit);
                log << account + u": Aktarıldı."_s;
            }
        }
    }
    voucher.computeTotals();
}

bool importVoucherWorkbook(core::Session &session, JournalVoucher &voucher, const QString &path,
                           framework::Progress *progress)
{
    const QString logPath = voucherImportLogPath(session);
    // Opening a file for writing does not create its folder, so that has to exist beforehand.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    QStringList log;
    QFile existing(logPath);
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString text = QString::fromUtf8(existing.readAll());
        // The file ends in a newline, which would split into an empty last entry; skipping empty
        // parts keeps blank lines from piling up with each import.
        log = text.split(u'\n', Qt::SkipEmptyParts);
        existing.close();
    }
    log << u"------ Tarih :"_s + QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm:ss"_s) + u" ------"_s;

    const printing::WorkbookOpening opened = printing::openWorkbook(path, printing::readPackageLimits(session.installation()));
    if (opened.sheet) {
        try {
            importVoucherLines(session, voucher, *opened.sheet, log, progress);
        } catch (const framework::WorkCancelled &) {
            // The rows read so far stay, with their log.
        }
    } else {
        log << opened.error;
    }

    QFile out(logPath);
    // Truncating loses nothing that was read, since `log` already begins with the earlier entries.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream stream(&out);
        for (const QString &line : std::as_const(log))
            stream << line << '\n';
    }
    // A cancel leaves importVoucherLines() before its own computeTotals(), so the totals are
    // brought in line with the added lines here.
    voucher.computeTotals();
    if (!opened.sheet) {
        core::UyariGoster(opened.error);
        return false;
    }
    core::UyariGoster(u"Kayıt aktarım bilgilerine muhasebefisakar.txt isimli dosyadan ulaşabilirsiniz."_s);
    return true;
}

} // namespace vexa::ledger
