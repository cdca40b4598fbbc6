/*
 * Holds the steps that modules add to the upgrade and the means to run one of them. Steps are
 * registered beforehand and read back in that order, the fixes filtered by phase. runUpgradeStep
 * wraps the work in a transaction and turns any standard exception into a text made by
 * upgradeErrorText.
 */
#include "schema/upgradesteps.h"

#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "schema/upgradelog.h"
#include "schema/versionnumber.h"

namespace vexa::schema {

QString upgradeErrorText(const std::exception &error)
{
    // The program's own error types carry a QString in text(); any other exception has only
    // what(), which is read as UTF-8.
    if (const auto *db = dynamic_cast<const platform::DbError *>(&error))
        return db->text();
    if (const auto *user = dynamic_cast<const platform::UserError *>(&error))
        return user->text();
    if (const auto *logic = dynamic_cast<const platform::LogicError *>(&error))
        return logic->text();
    return QString::fromUtf8(error.what());
}

QString upgradeFailureMessage(const QString &failure)
{
    return QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n") + failure;
}

std::optional<QString> runUpgradeStep(platform::Database &firm, UpgradeLog &log, const QString &name,
                                      const std::function<void()> &work)
{
    try {
        // Declared inside the try, so that on an exception it is destroyed, and the step rolled
        // back, before the handler writes the log. A commit that fails is reported like a failure
        // of the work.
        platform::Transaction tx(firm);
        work();
        tx.commit();
        return std::nullopt;
    } catch (const std::exception &e) {
        const QString failure = name + QLatin1String(": ") + upgradeErrorText(e);
        log.LogEkle(failure);
        return failure;
    }
}

void UpgradeSteps::addSeed(const QString &name, SeedStep step)
{
    m_seeds.append({name, std::move(step)});
}

void UpgradeSteps::addFix(Phase phase, const QString &name, const QString &upTo, Step step)
{
    // Parsed at registration, so a mistyped version shows up then and not in the middle of an
    // upgrade.
    const std::optional<QVersionNumber> version = parseSchemaVersion(upTo);
    if (!version)
        throw platform::LogicError(QStringLiteral("%1: \"%2\" bir sürüm numarası değil").arg(name, upTo));
    m_fixes.append({phase, name, *version, std::move(step)});
}

QList<UpgradeSteps::Fix> UpgradeSteps::fixes(Phase phase) const
{
    QList<Fix> result;
    for (const Fix &fix : m_fixes)
        if (fix.phase == phase)
            result.append(fix);
    return result;
}

} // namespace vexa::schema
