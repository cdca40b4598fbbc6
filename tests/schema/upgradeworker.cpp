// Another program's upgrade run, for the tests of the upgrade lock: connects
// to the firm and runs the upgrade with a "/VERS" chooser that writes
// "ready" and waits for a line on its input, so that a test can look at the
// firm while the run is at work, or kill it there. Given the line, the run
// goes on and the outcome is written ("Finished", "Busy", "Stopped").
//
//     schema_upgrade_worker SYSDEF BACKEND DATABASE [HOST PORT LOGIN]

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgraderun.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexa;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 2);
    if (!connection) {
        std::fprintf(stderr, "usage: %s SYSDEF BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    const platform::ConnectionSettings &settings = *connection;
    try {
        platform::Database firm;
        firm.open(settings);
        schema::SystemDefinition definition(args[1]);
        schema::UpgradeLog log;
        schema::UpgradeOptions options;
        QTextStream out(stdout);
        options.chooser = [&out](QStringList &) {
            out << "ready" << Qt::endl;
            std::string go;
            std::getline(std::cin, go);
        };
        const schema::UpgradeRun::Outcome outcome = schema::UpgradeRun(firm, definition, log, std::move(options)).run();
        out << (outcome == schema::UpgradeRun::Outcome::Finished ? "Finished"
                : outcome == schema::UpgradeRun::Outcome::Busy   ? "Busy"
                                                                 : "Stopped")
            << Qt::endl;
        for (const QString &line : log.lines())
            std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
