// The second workstation of the design-seeding test: connects to the firm,
// says "ready", waits for "go" on its input, then presses the print button
// of a design code and kind once, with a print list that closes at once.
//
//     framework_design_seed_worker CODE KIND BACKEND DATABASE [HOST PORT LOGIN]

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/lists/printlist.h"
#include "platform/db/dberror.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexa;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 3);
    if (!connection) {
        std::fprintf(stderr, "usage: %s CODE KIND BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    const platform::ConnectionSettings &settings = *connection;
    try {
        QTemporaryDir config;
        core::Session s(config.filePath(QStringLiteral("vexa.ini")));
        s.DBConn.open(settings);
        s.KullaniciKodu = QStringLiteral("8");

        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        std::string go;
        std::getline(std::cin, go);

        s.registry().part<framework::PrintList>().opener = [](core::Session &, const framework::PrintListRequest &) {};
        framework::PrintListRequest request;
        request.FRkodu = args[1];
        request.FcSecDiz = args[2];
        out << (framework::RaporListesiAc(s, request) ? "opened" : "not opened") << Qt::endl;
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
