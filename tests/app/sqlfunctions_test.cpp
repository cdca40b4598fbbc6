/*
 * Builds a firm database with the SQL functions the modules register, then opens a program session
 * on it and calls those functions in plain SELECTs. One registry serves both the schema build and
 * the session, so the two work from the same set of functions. Test rows go in through db() before
 * the session connects, and the results are read through session.DBConn. The test is instantiated
 * for the backends by the macro at the end.
 */
#include "app/programmodules.h"
#include "core/connection/connection.h"
#include "core/connection/sqlfunctions.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/sqldialect.h"
#include "schema/firmschema.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "tests/support/backendtest.h"

#include <QTemporaryDir>

using namespace vexa;
using vexa::testing::FirmDatabase;

namespace {

/// A firm made by the upgrade with the SQL functions the program's modules
/// register, and a session of the program connecting to it.
class ProgramSqlFunctions : public vexa::testing::BackendTest
{
protected:
    // Its last text is printed when the connection below fails.
    core::ScriptedMessages messages;
};

TEST_P(ProgramSqlFunctions, TheModulesFunctionsAnswerOnANewConnectionAfterTheUpgrade)
{
    core::Registry registry;
    const app::ProgramModules modules(registry);
    QStringList names;
    for (const core::SqlFunction &function : registry.part<core::SqlFunctions>().all())
        names << function.name;
    // The lists are compared in order, so registering the same two functions the other way round
    // fails here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("paracevir"), QStringLiteral("FIFO_OrtFiyat")}))
        << "the treasury's before the stock's, which calls it";

    schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
    schema::UpgradeLog log;
    schema::UpgradeOptions options;
    // The options keep only a pointer, so the registry has to outlive the build.
    options.functions = &registry.part<core::SqlFunctions>();
    schema::FirmSchema::build(db(), definition, log, std::move(options));

    // A purchase of 10 units at 2 dollars, with the dollar at 30.
    const QVariant day = platform::civilDateTime(QDate(2025, 1, 10));
    // Buying and selling rates are both 30, so the expected values hold whichever of the two a
    // function reads.
    db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('D', :T, 30, 30)"), {{QStringLiteral("T"), day}});
    // Read through the firm's movement view, which gives its net price.
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, FISNO, FISTURU, TARIH, NETTUTARD, DOVKOD, MIKTAR, "
                             "BCARPAN, DEPOKOD, RAFKODU) VALUES (1, 'VIDA', 'G', 1, :K, :T, 20, 'D', 10, 1, 'MERKEZ', '')"),
              {{QStringLiteral("K"), QStringLiteral("Alış")}, {QStringLiteral("T"), day}});

    QTemporaryDir config;
    // The settings path lies in the temporary directory, which is declared first and so outlives
    // the session.
    core::Session session(config.filePath(QStringLiteral("vexa.ini")), &registry);
    session.installation().setConnection(firm().settings());
    ASSERT_TRUE(core::VeritabaniBaglan(session, QStringLiteral("TEST"), firm().settings().host, firm().settings().database))
        << qPrintable(messages.lastText());
    // 5 D at a rate of 30 is 150 TL.
    EXPECT_DOUBLE_EQ(session.DBConn.scalar(QStringLiteral("SELECT paracevir('D', 'TL', :T, 5)"), {{QStringLiteral("T"), day}})
                         .toDouble(),
                     150);
    // Nothing has left the stock, so all 10 units remain: their net total of 20 D times 30 is 600.
    EXPECT_DOUBLE_EQ(session.DBConn
                         .scalar(QStringLiteral("SELECT FIFO_OrtFiyat('VIDA', :T, 'F', '', 0, 'D', :T, :T, '', '', 'TL')"),
                                 {{QStringLiteral("T"), day}})
                         .toDouble(),
                     600)
        << "what remains of the purchase, in TL";
}

VEXA_INSTANTIATE_BACKENDS(ProgramSqlFunctions);

} // namespace
