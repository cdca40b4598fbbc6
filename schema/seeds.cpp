#include "schema/seeds.h"

#include "core/rights/rights.h"
#include "core/security/passwordhash.h"
#include "core/session/session.h"
#include "core/settings/settingsload.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/boardlayouts.h"
#include "schema/seedsfile.h"
#include "schema/upgradelog.h"

#include <QDateTime>
#include <functional>

namespace vexa::schema {

namespace {

using platform::SqlCondition;

/// What a seed step works with.
struct Seeding
{
    platform::Database &firm;
    SystemDefinition &file;
    UpgradeLog &log;
    const SeedContext &context;
    const QString &step;
};

using Step = std::function<void(const Seeding &)>;

struct SeedStep
{
    QString name;
    Step run;
};

void addRows(const Seeding &s, const SeedSet &set)
{
    const SeedOutcome outcome = insertMissingSeeds(s.firm, s.file, set, s.log, s.step);
    s.log.LogEkle(QStringLiteral("%1 (Eklenen Kayıt Sayısı: %2)").arg(s.step).arg(outcome.added));
    // The rows written stay; the step counts as failed, so the run that
    // called it is tried again and adds the missing ones.
    if (!outcome.refusals.isEmpty())
        throw platform::UserError(
            QStringLiteral("%1 kayıt eklenemedi: %2").arg(outcome.refusals.size()).arg(outcome.refusals.first()));
}

/// The file's rows of `table` that the firm lacks, by `key`.
Step rowsOf(const char *table, const char *key)
{
    return [set = SeedSet{QLatin1String(table), SeedRule::EachMissingRow, {QLatin1String(key)}, {}}](const Seeding &s) {
        addRows(s, set);
    };
}

/// The file's codes of one code-list group.
Step codeGroup(const char *group, SeedRule rule = SeedRule::EachMissingRow)
{
    return [set = SeedSet{QStringLiteral("OKOD"), rule, {QStringLiteral("FALAN"), QStringLiteral("OKOD")},
                          SqlCondition::equals(QStringLiteral("FALAN"), QLatin1String(group))}](const Seeding &s) {
        addRows(s, set);
    };
}

/// A tracking board's default layout, into its empty table.
Step boardLayout(const char *table)
{
    return [table](const Seeding &s) {
        const int added = seedBoardLayout(s.firm, s.file, QLatin1String(table), s.context.contentColour);
        s.log.LogEkle(QStringLiteral("%1 (Eklenen Kayıt Sayısı: %2)").arg(s.step).arg(added));
    };
}


/// The administrator, who passes every right check; the first login asks
/// for a password of the user's own.
void addAdministrator(const Seeding &s)
{
    platform::Transaction tx(s.firm);
    const platform::SqlParams code{{QStringLiteral("KNO"), core::AdministratorUser}};
    if (s.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = :KNO"), code).toInt() > 0)
        return;
    s.firm.exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, AKTIF, KULTIP, KULTIPD, KULTIPW, KULTIPM, GRUPKODWEB, "
                               "SIFREYENILE) VALUES (:KNO, :ADI, :SIFRE, 'E', 'K', 'E', 'H', 'H', 'ADMIN', 'E')"),
                {{QStringLiteral("KNO"), core::AdministratorUser},
                 {QStringLiteral("ADI"), QStringLiteral("Yönetici")},
                 {QStringLiteral("SIFRE"), core::hashPassword(s.context.administratorPassword)}});
    tx.commit();
    s.log.LogEkle(QStringLiteral("%1 (Eklenen Kullanıcı: %2)").arg(s.step, core::AdministratorUser));
}

/// The calendar year of the working date, active, when the firm has no period.
void addFirstPeriod(const Seeding &s)
{
    platform::Transaction tx(s.firm);
    if (s.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM DONEM")).toInt() > 0)
        return;
    if (!s.context.today.isValid())
        throw platform::UserError(QStringLiteral("Çalışma tarihi belirtilmemiş"));
    const int year = s.context.today.year();
    s.firm.exec(QStringLiteral("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES (:DONEMKOD, :DBASTAR, :DBITTAR, 'E')"),
                {{QStringLiteral("DONEMKOD"), QString::number(year)},
                 {QStringLiteral("DBASTAR"), QDateTime(QDate(year, 1, 1), QTime(0, 0))},
                 {QStringLiteral("DBITTAR"), QDateTime(QDate(year, 12, 31), QTime(0, 0))}});
    tx.commit();
    s.log.LogEkle(QStringLiteral("%1 (Eklenen Dönem: %2)").arg(s.step).arg(year));
}

/// DOVIZ from the currency parameters. The routine works on a session; the
/// seeds have the firm's connection only, so it runs on a second connection
/// of a session of its own (no step holds a transaction meanwhile).
void writeCurrencies(const Seeding &s)
{
    core::Session session;
    platform::ConnectionSettings settings = s.firm.settings();
    settings.createFile = false;
    session.DBConn.open(settings);
    core::DovizTablosuYaz(session);
}

/// The seed steps in the order they run; each board's column table comes
/// before its card-field table, and both before its screen sets. The chart of accounts, a step of the ledger,
/// runs after them (UpgradeSteps).
const QList<SeedStep> &seedSteps()
{
    static const QList<SeedStep> steps{
        {QStringLiteral("VarsayilanYoneticiEkle"), addAdministrator},
        {QStringLiteral("IlkDonemEkle"), addFirstPeriod},
        {QStringLiteral("StkFisTipDoldur"), rowsOf("STKFISTIP", "FISNO")},
        {QStringLiteral("DovizTablosuYaz"), writeCurrencies},
        {QStringLiteral("VarsayilanKasaEkle"), rowsOf("KASAM", "KASAKOD")},
        {QStringLiteral("OkodGrupDoldur (U_GRUP)"), codeGroup("U_GRUP")},
        // The users' own states stay as they are, even with some missing.
        {QStringLiteral("OkodGrupDoldur (ISLAH)"), codeGroup("ISLAH", SeedRule::EmptyGroup)},
        {QStringLiteral("OkodGrupDoldur (SIS_YAKIT)"), codeGroup("SIS_YAKIT")},
        {QStringLiteral("PanoKolonDoldur (EKIPM)"), boardLayout("EKIPM")},
        {QStringLiteral("PanoAlanDoldur (EKIPMH)"), boardLayout("EKIPMH")},
        {QStringLiteral("PanoKolonDoldur (SEVKSTEP)"), boardLayout("SEVKSTEP")},
        {QStringLiteral("PanoAlanDoldur (SEVKSTEPH)"), boardLayout("SEVKSTEPH")},
        {QStringLiteral("PanoEkranDoldur (SEVKSTEPEKR)"), boardLayout("SEVKSTEPEKR")},
        {QStringLiteral("OkodGrupDoldur (SEVKISLAH)"), codeGroup("SEVKISLAH")},
        {QStringLiteral("PanoKolonDoldur (URESTEP)"), boardLayout("URESTEP")},
        {QStringLiteral("PanoAlanDoldur (URESTEPH)"), boardLayout("URESTEPH")},
        {QStringLiteral("OkodGrupDoldur (UREISLAH)"), codeGroup("UREISLAH")},
        {QStringLiteral("OkodGrupDoldur (PERIYOD)"), codeGroup("PERIYOD")},
        {QStringLiteral("OkodGrupDoldur (AKTISLAH)"), codeGroup("AKTISLAH")},
        {QStringLiteral("PanoKolonDoldur (AKTSTEP)"), boardLayout("AKTSTEP")},
        {QStringLiteral("PanoAlanDoldur (AKTSTEPH)"), boardLayout("AKTSTEPH")},
        {QStringLiteral("PanoKolonDoldur (TEKSTEP)"), boardLayout("TEKSTEP")},
        {QStringLiteral("PanoAlanDoldur (TEKSTEPH)"), boardLayout("TEKSTEPH")},
        {QStringLiteral("PanoEkranDoldur (TEKSTEPEKR)"), boardLayout("TEKSTEPEKR")},
        {QStringLiteral("PanoKolonDoldur (TEKSTEP2)"), boardLayout("TEKSTEP2")},
        {QStringLiteral("PanoAlanDoldur (TEKSTEPH2)"), boardLayout("TEKSTEPH2")},
        {QStringLiteral("PanoEkranDoldur (TEKSTEPEKR2)"), boardLayout("TEKSTEPEKR2")},
        {QStringLiteral("OkodGrupDoldur (ISISLAH)"), codeGroup("ISISLAH")},
        {QStringLiteral("OkodGrupDoldur (ONCELIKKOD)"), codeGroup("ONCELIKKOD")},
        {QStringLiteral("OkodGrupDoldur (TEMAKOD)"), codeGroup("TEMAKOD")},
        {QStringLiteral("OkodGrupDoldur (ODEMESEKLI)"), codeGroup("ODEMESEKLI")},
        {QStringLiteral("BirimKoduDoldur"), rowsOf("STOKBIRIMEF", "BIRIM")},
        {QStringLiteral("OkodGrupDoldur (EFODMKOD)"), codeGroup("EFODMKOD")},
        {QStringLiteral("IstisnaKoduAl"), codeGroup("EFISTKOD")},
        {QStringLiteral("OkodGrupDoldur (BELGETURU)"), codeGroup("BELGETURU")},
        {QStringLiteral("OkodGrupDoldur (ODEMETURU)"), codeGroup("ODEMETURU")},
        {QStringLiteral("UlkeEkle"), rowsOf("ULKE", "ULKE")},
    };
    return steps;
}

} // namespace

QStringList seedFirm(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, const SeedContext &context)
{
    QStringList failures;
    const auto failed = [&](const QString &step, const QString &error) {
        failures << step + QLatin1String(": ") + error;
        log.LogEkle(failures.last(), LogDisplay::Label);
    };
    for (const SeedStep &step : seedSteps()) {
        log.showLabel(step.name);
        try {
            step.run(Seeding{firm, definition, log, context, step.name});
        } catch (const platform::DbError &e) {
            failed(step.name, e.text());
        } catch (const platform::UserError &e) {
            failed(step.name, e.text());
        }
    }
    return failures;
}

} // namespace vexa::schema
