/*
 * Decides whether a user may work in a firm whose schema can differ from the program's.
 * firmVersionState() collects the facts from the database, surumKarari() turns them into a verdict
 * without touching database or window, and surum_kontrol() acts on it: it goes on, upgrades, asks
 * first or refuses with a message. The upgrade itself is a function passed in; the short form of
 * surum_kontrol() passes SurumDegisAc().
 */
#include "shell/startup/versioncheck.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "schema/schemaversion.h"
#include "schema/upgraderun.h"
#include "schema/versionnumber.h"
#include "shell/schema/surumdegisac.h"
#include "shell/shellmessages.h"

namespace vexa::shell {

namespace {


QString refusal(VersionVerdict verdict)
{
    // Without a default label, a compiler that warns of unhandled enumerators points here when a
    // verdict is added. The three verdicts that refuse nothing give an empty text.
    switch (verdict) {
    case VersionVerdict::WrongProduct:
        return QStringLiteral("Ürün kodu uyuşmazlığı\r\n\r\nDevam edemezsiniz");
    case VersionVerdict::Newer:
        return QStringLiteral("Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz");
    case VersionVerdict::TooOld:
        return QStringLiteral("Önce Sürüm 7 son sürümüne geçiniz");
    case VersionVerdict::UpgradeRunning:
        return QStringLiteral("Şu an sürüm değişikliği yapılıyor programa giremezsiniz");
    case VersionVerdict::Unfinished:
        return QStringLiteral("Yarım kalmış bir sürüm güncellemesi var, programa giremezsiniz. "
                              "Güncellemeyi yönetici (99) yeniden başlatabilir.");
    case VersionVerdict::GoOn:
    case VersionVerdict::Upgrade:
    case VersionVerdict::AskRestart:
        break;
    }
    return QString();
}

} // namespace

VersionVerdict surumKarari(const FirmVersionState &state, const QString &user)
{
    // Without a SERVIS row there is no product or version to compare: the firm is to be built,
    // unless a run elsewhere is at it.
    if (!state.servis)
        return state.upgradeRunning ? VersionVerdict::UpgradeRunning : VersionVerdict::Upgrade;
    // The product comes first, since the version of another product says nothing here.
    if (state.URUNKODU.trimmed() != QLatin1String(schema::ProductCode))
        return VersionVerdict::WrongProduct;
    const std::optional<QVersionNumber> version = schema::parseSchemaVersion(state.VERSNO);
    const QVersionNumber program = schema::programSchemaVersion();
    if (version && *version > program)
        return VersionVerdict::Newer;
    // An unreadable version counts as too old, so the lines below can rely on `version` having a
    // value. OldestUpgradableVersion must itself parse, as its result is used at once.
    if (!version || *version < *schema::parseSchemaVersion(QLatin1String(schema::OldestUpgradableVersion)))
        return VersionVerdict::TooOld;
    // A firm at the program's version goes on whatever SURUMDEG or a running upgrade says; both
    // are asked only for an older one.
    if (*version == program)
        return VersionVerdict::GoOn;
    if (state.upgradeRunning)
        return VersionVerdict::UpgradeRunning;
    // The mark is set though no upgrade runs, so one was left unfinished: user "99" is asked
    // whether to restart it, user "12" is turned away.
    if (state.SURUMDEG.trimmed() == QLatin1String("E"))
        return user.trimmed() == core::AdministratorUser ? VersionVerdict::AskRestart : VersionVerdict::Unfinished;
    return VersionVerdict::Upgrade;
}

FirmVersionState firmVersionState(platform::Database &firm)
{
    FirmVersionState state;
    const QString servis = QStringLiteral("SERVIS");
    if (firm.dialect().tableExists(firm, servis)) {
        // An older firm may lack a column: it reads as blank.
        const QStringList columns = firm.dialect().columns(firm, servis);
        // The order matters: the fields below are filled by index from this list.
        const QStringList wanted{QStringLiteral("VERSNO"), QStringLiteral("URUNKODU"), QStringLiteral("SURUMDEG")};
        QStringList present;
        for (const QString &column : wanted)
            if (columns.contains(column))
                present << column;
        // A table without rows counts as missing, and surumKarari() treats both alike.
        state.servis = firm.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt() > 0;
        if (state.servis && !present.isEmpty()) {
            // Names only the columns that exist, as an unknown one would fail the whole query. A
            // firm without SURUMDEG is asked "SELECT VERSNO,URUNKODU FROM SERVIS", and the blank
            // SURUMDEG then does not count as "E".
            platform::Query row(firm, QStringLiteral("SELECT %1 FROM SERVIS").arg(present.join(QLatin1Char(','))));
            row.exec();
            // Only the first row is read; the count above has shown that there is one.
            row.next();
            const auto text = [&](const QString &column) {
                return present.contains(column) ? row.text(column).trimmed() : QString();
            };
            state.VERSNO = text(wanted[0]);
            state.URUNKODU = text(wanted[1]);
            state.SURUMDEG = text(wanted[2]);
        }
    }
    // Asked even without SERVIS, because surumKarari() needs it for a firm still being built.
    state.upgradeRunning = schema::UpgradeRun::runningElsewhere(firm);
    return state;
}

bool surum_kontrol(core::Session &session, const UpgradeWindow &upgrade)
{
    const VersionVerdict verdict = surumKarari(firmVersionState(session.DBConn), session.KullaniciKodu);
    switch (verdict) {
    case VersionVerdict::GoOn:
        return true;
    case VersionVerdict::AskRestart:
        // Anything but a yes ends the start, and the firm stays as it is.
        if (core::MesajGoster(messages::RestartUpgrade,
                              QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
            return false;
        return upgrade(session);
    case VersionVerdict::Upgrade:
        return upgrade(session);
    // Only the refusing verdicts arrive here, and refusal() has a text for each of them.
    default:
        core::UyariGoster(refusal(verdict));
        return false;
    }
}

bool surum_kontrol(core::Session &session)
{
    return surum_kontrol(session, [](core::Session &s) { return SurumDegisAc(s); });
}

} // namespace vexa::shell
