/*
 * Carries a firm's database through the whole upgrade under a lock. run takes the lock, runLocked
 * goes through the phases in a fixed order, and the log is saved before the lock ends. Most phases
 * go through step, which turns an exception into a logged and shown failure; the fixes and seed
 * steps hand back their failure text instead. The version mark comes last, so a run that stops
 * earlier leaves the old version in place and the next run starts again.
 */
#include "schema/upgraderun.h"

#include "core/connection/sqlfunctions.h"
#include "core/messages/messageservice.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"
#include "schema/datafixes.h"
#include "schema/dictionarycopy.h"
#include "schema/firmschema.h"
#include "schema/firmviews.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "schema/versionnumber.h"

namespace vexa::schema {

namespace {

const QString Servis = QStringLiteral("SERVIS");

/// The firm's version before the run; none for a new firm.
std::optional<QVersionNumber> previousVersion(platform::Database &firm)
{
    // The table is tested first, so the columns of a missing table are never asked for. A VERSNO
    // that is blank or not in the three-part form also gives none.
    if (!firm.dialect().tableExists(firm, Servis)
        || !firm.dialect().columns(firm, Servis).contains(QStringLiteral("VERSNO")))
        return std::nullopt;
    return parseSchemaVersion(firm.scalar(QStringLiteral("SELECT VERSNO FROM SERVIS")).toString());
}

} // namespace

UpgradeRun::UpgradeRun(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, UpgradeOptions options)
    : m_firm(firm)
    , m_file(definition)
    , m_log(log)
    , m_options(std::move(options))
{
}

bool UpgradeRun::runningElsewhere(platform::Database &firm)
{
    // When the lock is free, this call takes it for a moment; the temporary that holds it is
    // destroyed as the return statement ends.
    return !firm.dialect().tryFirmLock(firm, QLatin1String(LockName));
}

UpgradeRun::Outcome UpgradeRun::run()
{
    // Lives until run returns, so the log file is also written under the lock.
    std::unique_ptr<platform::FirmLock> lock;
    try {
        // An exception means the lock could not be asked for; an empty pointer means that another
        // run holds it. Neither case writes the log file.
        lock = m_firm.dialect().tryFirmLock(m_firm, QLatin1String(LockName));
    } catch (const std::exception &e) {
        m_log.LogEkle(upgradeErrorText(e), LogDisplay::LabelAndWarning);
        return Outcome::Stopped;
    }
    if (!lock) {
        // The log file is the other run's.
        m_log.LogEkle(QStringLiteral("Şu an sürüm değişikliği yapılıyor programa giremezsiniz"), LogDisplay::LabelAndWarning);
        return Outcome::Busy;
    }
    const Outcome outcome = runLocked();
    writeLog();
    return outcome;
}

UpgradeRun::Outcome UpgradeRun::runLocked()
{
    // Read before anything changes, because markVersion replaces it at the end.
    std::optional<QVersionNumber> previous;
    if (!step(QStringLiteral("SURUMDEG"), [&] {
            previous = previousVersion(m_firm);
            // A new firm has no SERVIS yet; the lock alone keeps others out.
            m_firm.tryExec(QStringLiteral("UPDATE SERVIS SET SURUMDEG = 'E'"));
        }))
        return Outcome::Stopped;

    m_log.LogEkle(QStringLiteral("Sürüm değişikliği öncesi işlemleri uygulanıyor..."), LogDisplay::Label);
    // Both fix phases use this one object, so the fixes after the copy are still chosen by the
    // version the firm had before the run.
    DataFixes fixes(m_firm, m_log, previous, m_options.steps);
    if (const std::optional<QString> failure = fixes.SurumOncesiDuzelt())
        return stopped(*failure);

    SchemaUpgrade phase(m_firm, m_file, m_log);
    phase.setTableChooser(m_options.chooser);
    if (!phase.SemaGuncelle())
        return Outcome::Stopped;

    m_log.LogEkle(QStringLiteral("Sürüm değişikliği sonrası işlemleri uygulanıyor..."), LogDisplay::Label);
    // Each copied table is a transaction of its own, and the views are made
    // from the YVIEW rows just copied; they may call the program's functions.
    if (!step(QStringLiteral("SistemTablolariKopyala"),
              [&] { DictionaryCopy(m_firm, m_file, m_log).SistemTablolariKopyala(); }))
        return Outcome::Stopped;
    if (m_options.functions)
        for (const core::SqlFunction &function : m_options.functions->all())
            if (!step(function.name, [&] { core::SqlFunctions::install(m_firm, function); }))
                return Outcome::Stopped;
    if (!step(QStringLiteral("ViewlariOlustur"), [&] { FirmViews::ViewlariOlustur(m_firm); }))
        return Outcome::Stopped;

    // A copy, since the day may be filled in here; a valid day given by the caller is kept and the
    // server is not asked.
    SeedContext seeds = m_options.seeds;
    if (!seeds.today.isValid() && !step(QStringLiteral("Bugun"), [&] { seeds.today = m_firm.serverNow().date(); }))
        return Outcome::Stopped;
    // Every seed step runs, each adding what it can; one that failed stops
    // the run before the version mark, so the next run tries it again.
    QStringList failures = seedFirm(m_firm, m_file, m_log, seeds);
    // The modules' steps run even when a seed of the firm has failed. runUpgradeStep has logged
    // each failure already, so they are only gathered here.
    if (m_options.steps)
        for (const UpgradeSteps::Seed &seed : m_options.steps->seeds())
            if (const std::optional<QString> failure = runUpgradeStep(m_firm, m_log, seed.name, [&] { seed.step(m_firm, m_file); }))
                failures << *failure;
    // If the first and third of three module seeds fail, the second stays committed, and the user
    // sees one message with both errors on lines of their own.
    if (!failures.isEmpty())
        return stopped(failures.join(QLatin1String("\r\n")));

    if (const std::optional<QString> failure = fixes.SurumSonrasiDuzelt())
        return stopped(*failure);
    // Must stay the last change to the firm: a version marked earlier would make a run broken off
    // afterwards look finished.
    if (!step(QStringLiteral("VERSNO"), [&] { FirmSchema::markVersion(m_firm); }))
        return Outcome::Stopped;
    m_log.LogEkle(QStringLiteral("Sürüm değişikliği işlemi tamamlandı."), LogDisplay::Label);
    return Outcome::Finished;
}

// Opens no transaction, unlike runUpgradeStep: work that must be undone as a whole has to bring
// its own. After false the caller only returns Stopped, as the failure has been logged and shown.
bool UpgradeRun::step(const QString &name, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        const QString failure = name + QLatin1String(": ") + upgradeErrorText(e);
        m_log.LogEkle(failure);
        stopped(failure);
        return false;
    }
}

UpgradeRun::Outcome UpgradeRun::stopped(const QString &failure)
{
    m_log.showLabel(failure);
    core::UyariGoster(upgradeFailureMessage(failure));
    return Outcome::Stopped;
}

// Reached by finished and stopped runs alike. A log that cannot be saved brings a warning but does
// not change the outcome of the run.
void UpgradeRun::writeLog()
{
    if (m_options.logFile.isEmpty())
        return;
    try {
        m_log.save(m_options.logFile);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
    }
}

} // namespace vexa::schema
