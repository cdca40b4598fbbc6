// One workstation of the e-invoice numbering's concurrency test: connects to
// the firm and says "ready"; for every "go" on its input it numbers COUNT
// invoices, FISNO USER*100 + 1 … USER*100 + COUNT (dated 2024), and writes
// each one's number, or "refused" and the warning, on a line of its own. It
// ends with its input.
//
//     edocuments_numbering_worker MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]
//
// MODE "numbers" numbers e-invoices, "waybills" e-waybills (IRSM) of the
// same keys.

#include "core/session/session.h"
#include "edocuments/sendform/einvoicenumbers.h"
#include "edocuments/sendform/sendkind.h"
#include "platform/db/dberror.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexa;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 4);
    if (!connection || (args[1] != "numbers"_L1 && args[1] != "waybills"_L1)) {
        std::fprintf(stderr, "usage: %s numbers|waybills COUNT USER BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    try {
        QTemporaryDir config;
        core::Session s(config.filePath(u"vexa.ini"_s));
        s.DBConn.open(*connection);
        s.KullaniciKodu = args[3];
        const int count = args[2].toInt();
        const int user = args[3].toInt();
        const edocuments::SendKind &kind =
            args[1] == "waybills"_L1 ? edocuments::SendKind::waybills() : edocuments::SendKind::invoices();
        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        for (std::string go; std::getline(std::cin, go);) {
            for (int i = 1; i <= count; ++i) {
                const edocuments::NumberingOutcome o =
                    edocuments::numberDocument(s, kind, {double(user * 100 + i), QDate(2024, 6, 1), false, QString()});
                if (o.number.isEmpty())
                    out << "refused " << o.warning << '\n';
                else
                    out << o.number << '\n';
            }
            out.flush();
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
