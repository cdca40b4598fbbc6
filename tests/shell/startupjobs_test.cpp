/*
 * Registers recording jobs in a StartupJobs list and checks which of them runAll starts, and in
 * what order. Every job appends its name to one shared list, which is emptied before each run and
 * then compared with an expectation built from the parameter row. The gate values come from two
 * places: program parameters, and the group of user '7' in KULLAN.
 */
#include "core/registry/registry.h"
#include "shell/startup/startupjobs.h"
#include "tests/core/sessiontest.h"

using namespace vexa;

namespace {

// The expected running order. Positions count: the last case takes Steps.mid(0, 1) and
// Steps.mid(4), which is OTOKURAL and the last three steps.
const QStringList Steps = {QStringLiteral("OTOKURAL"),     QStringLiteral("UyariOlustur"), QStringLiteral("kisayolmenuAc"),
                           QStringLiteral("UyariKontrol"), QStringLiteral("KARALST_GRP"),  QStringLiteral("BAKIMPASIF"),
                           QStringLiteral("SISDURUM")};

class StartupJobsTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop
        // itself before it uses the database.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, KULTIP, AKTIF) VALUES ('7', 'Ayşe', 'K', 'E')"));
        // Registered against the order they run in, another module's job first.
        jobs.add(QStringLiteral("Başka"), [this](core::Session &) { ran << QStringLiteral("Başka"); });
        // The name is copied into the lambda, because the iterator has moved on by the time the
        // job runs.
        for (auto it = Steps.crbegin(); it != Steps.crend(); ++it)
            jobs.add(*it, [this, name = *it](core::Session &) { ran << name; });
    }

    shell::StartupJobs jobs;
    QStringList ran;
};

TEST_P(StartupJobsTest, EachStepRunsInItsPlaceOnlyWhenItsParameterAsksForIt)
{
    // The known steps come first in their fixed order; a name outside that list goes to the end
    // although it was registered first.
    EXPECT_EQ(jobs.names(), Steps + QStringList{QStringLiteral("Başka")});

    const QStringList always = {QStringLiteral("UyariOlustur"), QStringLiteral("kisayolmenuAc"),
                                QStringLiteral("UyariKontrol")};
    // A gate opens on a capital "E" and stays shut on "e", "H" or an empty value. KARALST_GRP
    // opens when it equals the user's GRUPKOD with outer blanks ignored, so " SERVIS" matches
    // "SERVIS ", while two empty values do not match.
    const struct
    {
        const char *OTOKURAL, *KARALST_GRP, *GRUPKOD, *BAKIMPASIF, *SISDURUM;
        QStringList gated;
    } cases[] = {
        {"H", "", "", "H", "H", {}},
        {"E", "", "", "", "", {QStringLiteral("OTOKURAL")}},
        {"e", "", "", "e", "e", {}},
        {"H", "SERVIS", "SERVIS", "H", "H", {QStringLiteral("KARALST_GRP")}},
        {"H", " SERVIS", "SERVIS ", "H", "H", {QStringLiteral("KARALST_GRP")}},
        {"H", "SERVIS", "MUHASEBE", "H", "H", {}},
        {"H", "SERVIS", "", "H", "H", {}},
        {"H", "", "SERVIS", "H", "H", {}},
        {"H", "", "", "E", "H", {QStringLiteral("BAKIMPASIF")}},
        {"H", "", "", "H", "E", {QStringLiteral("SISDURUM")}},
        {"E", "G", "G", "E", "E", Steps.mid(0, 1) + Steps.mid(4)},
    };
    for (const auto &c : cases) {
        setParameter(QStringLiteral("OTOKURAL"), QLatin1String(c.OTOKURAL));
        setParameter(QStringLiteral("KARALST_GRP"), QLatin1String(c.KARALST_GRP));
        setParameter(QStringLiteral("BAKIMPASIF"), QLatin1String(c.BAKIMPASIF));
        setParameter(QStringLiteral("SISDURUM"), QLatin1String(c.SISDURUM));
        db().exec(QStringLiteral("UPDATE KULLAN SET GRUPKOD = :G WHERE KNO = '7'"), {{QStringLiteral("G"), QLatin1String(c.GRUPKOD)}});
        ran.clear();
        jobs.runAll(session());

        QStringList expected;
        // Walking Steps keeps the expectation in running order, so the comparison checks order as
        // well as selection.
        for (const QString &step : Steps)
            if (always.contains(step) || c.gated.contains(step))
                expected << step;
        expected << QStringLiteral("Başka");
        EXPECT_EQ(ran, expected) << c.OTOKURAL << '|' << c.KARALST_GRP << '|' << c.GRUPKOD << '|' << c.BAKIMPASIF << '|'
                                 << c.SISDURUM;
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

VEXA_INSTANTIATE_BACKENDS(StartupJobsTest);

} // namespace
