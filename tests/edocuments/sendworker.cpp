// One workstation of the e-invoice send's concurrency test: connects to the
// firm and says "ready"; for every "go" on its input it sends the invoice
// COUNT (its number ABC2024000000042) through a sender whose transfer takes
// half a second, writes "transferred" when its package reached the sender,
// then each warning and message of the send on a line of its own, and
// "done". It ends with its input.
//
//     edocuments_send_worker MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]
//
// MODE "sends" is the only one.

#include "core/session/session.h"
#include "edocuments/sendform/invoicesend.h"
#include "edocuments/sendform/invoicesender.h"
#include "platform/db/dberror.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// The integrator's side, slow enough that both workstations are past their
/// first check before either records its send.
class SlowSender final : public edocuments::InvoiceSender
{
public:
    edocuments::InvoiceDocument build(core::Session &, double fisno) override
    {
        return {u"00000000-0000-4000-8000-000000000001"_s,
                QByteArray("\xEF\xBB\xBF<Invoice>") + QByteArray::number(fisno) + QByteArray("</Invoice>\r\n"),
                {}};
    }
    edocuments::services::TransferOutcome transfer(core::Session &, const edocuments::services::PackageTransfer &) override
    {
        transferred = true;
        QThread::msleep(500);
        edocuments::services::TransferOutcome outcome;
        outcome.result = edocuments::services::TransferOutcome::Result::Completed;
        outcome.code = 1000;
        return outcome;
    }
    std::optional<bool> isRegisteredTaxpayer(core::Session &, const QString &) override { return true; }

    bool transferred = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 4);
    if (!connection || args[1] != "sends"_L1) {
        std::fprintf(stderr, "usage: %s sends FISNO USER BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    try {
        QTemporaryDir config;
        core::Session s(config.filePath(u"vexa.ini"_s));
        s.DBConn.open(*connection);
        s.KullaniciKodu = args[3];
        const double fisno = args[2].toDouble();
        // Each workstation stages in a folder of its own.
        QTemporaryDir folder;
        const QDir root(folder.path());
        for (const char *sub : {"paket", "arsiv", "gelen"})
            root.mkdir(QString::fromLatin1(sub));
        const edocuments::SendFolders folders{root.filePath(u"paket"_s), root.filePath(u"arsiv"_s),
                                              root.filePath(u"gelen"_s)};
        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        for (std::string go; std::getline(std::cin, go);) {
            SlowSender sender;
            edocuments::InvoiceSend send(s, edocuments::SendKind::invoices(), sender, folders);
            edocuments::SendNotes notes;
            send.send({fisno, QDate(2024, 3, 1), false, u"ABC2024000000042"_s}, notes);
            if (sender.transferred)
                out << "transferred\n";
            for (const edocuments::SendNotes::Warning &warning : std::as_const(notes.warnings))
                out << warning.text << '\n';
            for (const QString &message : std::as_const(notes.messages))
                out << message << '\n';
            out << "done" << Qt::endl;
        }
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
