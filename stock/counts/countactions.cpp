/*
 * Carries out the count form's imports, the emptying of the hand terminal and the acceptance,
 * joining dialogs and progress windows to the routines that do the work. Both imports end on one
 * path: lines of text are parsed into records, added to the count, and the warnings gathered on
 * the way are shown together at the end. Terminal records are first saved to a file and read back
 * from it, so they pass through the same reading as a file the user picked. Where a progress
 * window is used, its handle sits in an inner block that closes before the final message.
 */
#include "stock/counts/countactions.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/progress/progresswindow.h"
#include "core/messages/refusal.h"
#include "stock/counts/countacceptance.h"
#include "stock/counts/countdocument.h"
#include "stock/counts/countimport.h"
#include "stock/counts/countmessages.h"
#include "stock/counts/countparameters.h"
#include "stock/counts/countrecordfile.h"
#include "stock/counts/handterminal.h"

namespace vexa::stock {

using namespace Qt::StringLiterals;

namespace {

// Parsing is an argument of the import call, so it has finished before the first record is added;
// an exception while parsing leaves the count as it was.
QStringList importLines(core::Session &session, framework::ProgressWindow &progress, const QStringList &lines,
                        CountImportTarget &count)
{
    progress.setText(u"Sayım kayıtları ekleniyor"_s);
    return importCountRecords(count, readCountRecords(session.DBConn, lines, recordColumnList(session)), progress);
}

} // namespace

void importCountFile(core::Session &session, QWidget *parent, CountImportTarget &count)
{
    const QString path = framework::dialogService().openFileName(
        {.caption = u"Sayım Dosyası"_s,
         .directory = parameters::CountFileFolder.read(session),
         .filter = u"Metin dosyaları (*.txt *.csv);;Tüm dosyalar (*)"_s});
    if (path.isEmpty())
        return;
    // Read before the progress window is opened, so a file that cannot be read is reported without
    // that window over the form.
    const QStringList lines = recordFileLines(session, path);
    QStringList warnings;
    {
        const auto progress = framework::ShowProgress(parent, u"Txt Dosyasından Verileri Al"_s);
        warnings = importLines(session, *progress, lines, count);
    }
    showImportWarnings(warnings);
}

void importTerminalRecords(core::Session &session, QWidget *parent, CountImportTarget &count)
{
    // Created outside the block: the terminal must live through the reading, and a failure to set
    // it up comes before any window is shown.
    const std::unique_ptr<HandTerminal> terminal = installedHandTerminal(session);
    QStringList warnings;
    {
        const auto progress = framework::ShowProgress(parent, u"Pdl Cihazından Verileri Al"_s);
        progress->setText(u"Pdl kayıtları okunuyor"_s);
        QStringList records;
        // Reading lets the window paint; a cancel asked meanwhile ends the
        // import at its first step, before anything is added.
        if (!PdlVeriAl(*terminal, terminalPort(session), records, [&progress] { progress->cancelled(); }))
            return;
        // The import takes its lines from the saved file, not from `records`, so what is added to
        // the count is what the file holds.
        const QString file = saveTerminalRecords(session, records);
        warnings = importLines(session, *progress, recordFileLines(session, file), count);
    }
    showImportWarnings(warnings);
}

void eraseTerminalRecords(core::Session &session)
{
    PdlVeriSil(*installedHandTerminal(session), terminalPort(session));
}

double acceptCount(core::Session &session, QWidget *parent, CountDocument &count)
{
    // The acceptance gets the count's key alone and works on what is stored, so quantities still
    // in memory would be missing from the slip.
    if (count.unsaved())
        core::refuse(session, messages::CountSaveFirst);
    if (!confirmCountAcceptance(session, count.fisno()))
        return 0;
    // Declared outside the block because the message needs the key after the window has gone. The
    // key is printed in format 'f' without decimals: 1234567 stays 1234567, where the default
    // format of QString::number would give 1.23457e+06.
    double slip = 0;
    {
        const auto progress = framework::ShowProgress(parent, u"Sayım Kabul"_s);
        progress->setText(u"Sayım farkları yazılıyor"_s);
        slip = postCountAcceptance(session, count.fisno(), *progress);
    }
    // The count is gone from the list: the user is told where its differences went.
    core::UyariGoster(messages::CountAccepted.arg(QString::number(slip, 'f', 0)));
    return slip;
}

} // namespace vexa::stock
