// A firm creation in a program of its own, for the test of a creation killed
// midway: makes the PostgreSQL firm NAME on HOST through the firm creation,
// with the installation settings file SETTINGS, the cluster's ADMINISTRATOR
// and a seed step that writes "ready" and waits for a line on its input, so
// that a test can kill it there, with the firm's database made and half
// filled. Given the line, the creation goes on and "Finished" or "Stopped"
// is written.
//
//     shell_firm_creation_worker SYSDEF SETTINGS NAME HOST ADMINISTRATOR

#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "shell/firm/firmcreator.h"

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
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s SYSDEF SETTINGS NAME HOST ADMINISTRATOR\n", argv[0]);
        return 2;
    }
    QTextStream out(stdout);
    core::Registry registry;
    registry.part<schema::UpgradeSteps>().addSeed(QStringLiteral("bekle"), [&out](platform::Database &, schema::SystemDefinition &) {
        out << "ready" << Qt::endl;
        std::string go;
        std::getline(std::cin, go);
    });
    core::Session session(args[2], &registry);
    const QTemporaryDir work;
    session.GenelYol = work.path();
    core::ScriptedMessages messages;
    messages.answer(core::mesajSonucu::Evet);
    core::setMessageService(&messages);
    shell::FirmCreator creator(session, args[1]);
    const shell::FirmRequest request{args[3], platform::Backend::Postgres, args[4], args[5], QString(),
                                     QStringLiteral("ilk"), QStringLiteral("ilk")};
    schema::UpgradeLog log;
    const bool made = creator.createFirm(request, log).has_value();
    out << (made ? "Finished" : "Stopped") << Qt::endl;
    core::setMessageService(nullptr);
    for (const auto &shown : messages.shown())
        std::fprintf(stderr, "%s\n", qUtf8Printable(shown.text));
    return made ? 0 : 1;
}
