/*
 * Takes the program from its arguments to a working main window or to an exit code. runStartup()
 * either hands over to a batch job or goes through folders, demo firm and login to runWorking(),
 * which prepares the session and the window. The steps share the Session: the login leaves the
 * user there for those that follow. The window is reached only through the functions of
 * StartupServices, and exceptions on the interactive path end in runStartup()'s handlers.
 */
#include "shell/startup/startupsequence.h"

#include "core/locks/recordlocks.h"
#include "core/locks/workstationsession.h"
#include "core/messages/batchmessages.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "core/settings/settingsload.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "schema/schemaversion.h"
#include "shell/shellparameters.h"
#include "shell/startup/batchswitches.h"
#include "shell/startup/demofirm.h"
#include "shell/startup/startupjobs.h"
#include "shell/startup/supportsettings.h"

#include <climits>
#include <exception>

namespace vexa::shell {

namespace {

const QString StartFailed = QStringLiteral("Program başlatılamadı\r\n\r\n");
// Also the answer to a refused version check, and a batch job's result until the job has returned
// one.
constexpr int FailedStart = 1;
constexpr int NoUser = 0;
// In milliseconds, so five minutes.
constexpr int KeepAliveInterval = 300000;

// Skips a service the window has not given, since calling an empty std::function throws. A
// service's result is dropped, which is why runWorking() tests versionCheck itself.
template<typename Signature, typename... Arguments>
void call(const std::function<Signature> &service, Arguments &&...arguments)
{
    if (service)
        service(std::forward<Arguments>(arguments)...);
}

/// A batch job runs where no one can answer a message box: its messages
/// and failures, and those of its folders, go to the standard error, and
/// no dialog opens.
int runBatch(core::Session &session, const BatchSwitches::Job &job, const StartupPlaces &places,
             const QStringList &arguments)
{
    // Declared before the guard below and so destroyed after it: the former message service is
    // back in place before this object goes.
    core::BatchMessages batch;
    struct Restore
    {
        core::MessageService *messages;
        framework::DialogService *dialogs;
        ~Restore()
        {
            // Runs on every way out of the function, an exception included.
            core::setMessageService(messages);
            framework::setDialogService(dialogs);
        }
    } restore{&core::messageService(), &framework::dialogService()};
    // Only after the guard has taken the old addresses; the other way round it would restore the
    // batch service.
    core::setMessageService(&batch);
    // The fallback cancels every dialog.
    framework::setDialogService(nullptr);
    // Keeps this value if the folders or the job throw, as the assignment below is then not
    // reached.
    int result = FailedStart;
    framework::runControlEvent([&] {
        core::prepareFolders(session, places.dataFolder);
        result = job(session, BatchSwitches::jobArguments(arguments));
    });
    return result;
}

/// The message poll's interval; none when it is off.
std::optional<int> messagePollInterval(core::Session &session)
{
    if (!parameters::MessagePoll.read(session))
        return std::nullopt;
    const int seconds = parameters::MessagePollSeconds.read(session);
    // A timer without an interval would poll without a pause.
    if (seconds <= 0)
        return std::nullopt;
    // Capped before the multiplication, which could overflow: 30 gives 30000, and with a 32-bit
    // int 3000000 is cut to 2147483 and gives 2147483000.
    return std::min(seconds, INT_MAX / 1000) * 1000;
}

InformationTexts informationTexts(core::Session &session)
{
    const SupportSettings support = SupportSettings::read(session.installation());
    // Filled by position: the order must follow the fields of InformationTexts. All are strings,
    // so a swapped pair would still compile.
    return {QString::fromUtf8(ApplicationTitle),
            QLatin1String(schema::SchemaVersion),
            support.cDestek,
            support.link,
            session.KullaniciKodu + QLatin1String(" (") + session.KullaniciAdi + QLatin1Char(')'),
            session.AktifFirma};
}

/// From the login on, with the user known.
std::optional<int> runWorking(core::Session &session, const StartupServices &services)
{
    call(services.startClock);
    core::AyarlariYukle(session);
    framework::IkonSeti24Yukle(session, QString());
    framework::IkonSeti16Yukle(session, QString());
    call(services.selectSkin, 1);
    // Stands before the period, the lock clean-up and the modules' jobs, so a refused firm sees
    // none of them.
    if (services.versionCheck && !services.versionCheck())
        return FailedStart;

    core::AktifDonemYukle(session);
    // After a change of firm this program is not yet known to the new one.
    core::refreshWorkstationSession(session);
    core::KilitleriTemizle(session);
    framework::RenkleriAyarla(session.slot<framework::Skin>());
    call(services.yanmenurefresh, QString());
    core::prepareMailFolder(session);
    // For the firm DEMO the caption begins with "(DEMO) - ".
    call(services.setCaption,
         QLatin1Char('(') + session.AktifFirma + QLatin1String(") - ") + QString::fromUtf8(ApplicationTitle));

    const std::optional<int> poll = messagePollInterval(session);
    // Called in both cases, with false and 0 when the poll is off, so the window always learns the
    // state.
    call(services.setMessagePoll, poll.has_value(), poll.value_or(0));
    call(services.startKeepAlive, KeepAliveInterval);
    call(services.ppYeniDoldur);
    session.registry().part<StartupJobs>().runAll(session);
    call(services.showInformation, informationTexts(session));
    return std::nullopt;
}

} // namespace

std::optional<int> runStartup(core::Session &session, const StartupServices &services, const StartupPlaces &places,
                              const QStringList &arguments)
{
    try {
        // At a change of user or firm the timers of the previous run may still be going; they stop
        // before the login changes the session they work on.
        call(services.stopTimers);
        // Decided before the login and the demo firm, neither of which a batch job gets.
        if (const BatchSwitches::Job *job = session.registry().part<BatchSwitches>().select(arguments))
            return runBatch(session, *job, places, arguments);
        core::prepareFolders(session, places.dataFolder);
        DemoFirm::prepare(session, places.dataFolder, places.systemDefinitionFile);
        call(services.login);
        // The login returns nothing; the session's user is the only sign of its outcome.
        if (session.KullaniciKodu.trimmed().isEmpty())
            return NoUser;
        return runWorking(session, services);
    } catch (const platform::Abort &) {
        // The user has been told why.
    } catch (const platform::UserError &e) {
        core::UyariGoster(StartFailed + e.text());
    } catch (const platform::DbError &e) {
        core::MesajGoster(StartFailed + e.text(), QStringLiteral("Hata"), core::MesajTipi::Tamam);
    } catch (const std::exception &e) {
        core::MesajGoster(StartFailed + QString::fromLocal8Bit(e.what()), QStringLiteral("Hata"), core::MesajTipi::Tamam);
    }
    // Reached only from the handlers above, as each path through the try block returns.
    return FailedStart;
}

} // namespace vexa::shell
