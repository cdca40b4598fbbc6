/*
 * Holds the rules of the personnel card apart from its form: defaults for a new row, the checks
 * before a save or a delete, and the swap between the two kinds. A check tells the user its reason
 * and returns false at the first refusal, which leaves the caller to stop the operation. The save
 * check reads and alters the dataset's current row, while the delete check needs only the person's
 * code.
 */
#include "quality/personnel/personnelrules.h"

#include "core/checks/codechecks.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/frameworkparameters.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "quality/qualitymessages.h"

namespace vexa::quality {

using platform::SqlCondition;

namespace {

const QString Yes = QStringLiteral("E");
const QString No = QStringLiteral("H");

QString text(const platform::Dataset &row, const char *column)
{
    return row.fieldByName(QLatin1String(column)).asString();
}

/// Whether a non-empty `code` exists, offering its card when it does not.
bool codeExists(core::Session &session, const QString &table, const QString &keyColumn, const SqlCondition &filter,
                const QString &extra, QObject *sender, const QString &code)
{
    // A blank code counts as existing, which lets fields such as the district or city of birth
    // stay empty.
    if (code.trimmed().isEmpty())
        return true;
    return core::KodKontrol(session, table, keyColumn, filter, extra, sender, core::CodeCheck::MustExist, code)
        != core::CodeCheckResult::Missing;
}

/// Whether any row of `table` names the person in one of `columns`.
bool namedIn(core::Session &session, const QString &table, const QStringList &columns, const QString &pkodu)
{
    // Joins one equality per column with OR: for ARZ and person P01 the query looks for a row
    // where TEKN or TEKN2 is P01. The table name goes into the SQL text itself, so only fixed
    // names belong there.
    SqlCondition any;
    for (const QString &column : columns)
        any = any || SqlCondition::equals(column, pkodu);
    platform::Query q(session.DBConn, QLatin1String("SELECT 1 FROM ") + table + any.where() + QLatin1String(" LIMIT 1"));
    q.bind(any.params()).exec();
    return q.next();
}

} // namespace

void newPersonDefaults(core::Session &session, platform::Dataset &person, const QString &kind)
{
    person.fieldByName(QStringLiteral("SEHIR")).setValue(framework::parameters::DefaultCity.read(session));
    for (const char *flag : {"SELEMAN", "SATELEMAN", "OFISELEMAN", "STAJELEMAN", "URETELEMAN", "FINANSELEMAN",
                             "FINANSYONL", "SERTIP1", "SERTIP2", "SERTIP3", "SERTIP4", "SERTIP5", "SIPOZELMAIL",
                             "SEVKENGELONAY", "KIMLIKVERILDI"})
        person.fieldByName(QLatin1String(flag)).setValue(No);
    person.fieldByName(QStringLiteral("AKTIF")).setValue(Yes);
    person.fieldByName(QStringLiteral("MAXISKSINIRI")).setValue(Yes);
    person.fieldByName(QStringLiteral("CKP")).setValue(kind);
    // With this parameter off the right code is left as it is; the same holds below when the user
    // has no row in KULLANH.
    if (!core::parameters::CardTakesUserRightCode.read(session))
        return;
    // The first by code, so that a user of several codes always gets the same.
    platform::Query q(session.DBConn, QStringLiteral("SELECT YETKIKODU FROM KULLANH WHERE KNO = :KNO "
                                                     "ORDER BY YETKIKODU LIMIT 1"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu).exec();
    if (q.next())
        person.fieldByName(QStringLiteral("YETKIKODU")).setValue(q.text(QStringLiteral("YETKIKODU")));
}

bool checkPersonSave(core::Session &session, platform::Dataset &person, QObject *sender)
{
    if (!core::YetkiKoduKontrol(session, text(person, "YETKIKODU"), core::Notify::Show))
        return false;
    const QString pkodu = text(person, "PKODU");
    const QString superior = text(person, "USTYETKILI");
    if (pkodu == superior) {
        core::UyariGoster(messages::SameAsSuperior);
        return false;
    }
    const QString city = text(person, "SEHIR");
    const QString sehir = QStringLiteral("SEHIR");
    // The || chain stops at the first missing code, so one save offers at most one card. The
    // district is searched within the row's own city: one filed only under another city counts as
    // missing.
    if (!codeExists(session, QStringLiteral("PERS"), QStringLiteral("PKODU"), {}, QString(), sender, superior)
        || !codeExists(session, QStringLiteral("SEMT"), QStringLiteral("SEMT"), SqlCondition::equals(sehir, city), city,
                       sender, text(person, "SEMT"))
        || !codeExists(session, sehir, sehir, {}, QString(), sender, text(person, "DOGIL")))
        return false;
    for (const char *column : {"EMAIL1", "EMAIL2"}) {
        if (!core::EmailKontrol(text(person, column))) {
            core::UyariGoster(messages::CheckEmail);
            return false;
        }
    }
    // Reached only when nothing was refused, so a rejected save keeps its marks.
    person.fieldByName(QStringLiteral("AKTAR")).clear();
    person.fieldByName(QStringLiteral("AKTAR2")).clear();
    return true;
}

bool checkPersonDelete(core::Session &session, const QString &pkodu)
{
    const struct {
        const char *table;
        QStringList columns;
        const char *message;
    } guards[] = {
        {"ARZ", {QStringLiteral("TEKN"), QStringLiteral("TEKN2")}, "Servis kayıtları var!"},
        {"GORUSMELER", {QStringLiteral("GORUSEN"), QStringLiteral("GORUSEN2")}, "Aktivite kayıtları var!"},
        {"PERSIZIN", {QStringLiteral("PKODU")}, "İzin kayıtları var!"},
    };
    // The first table with a match decides the message: a person named in both ARZ and PERSIZIN is
    // reported for the service records only. The messages contain Turkish letters and are
    // therefore decoded as UTF-8, unlike the ASCII table names.
    for (const auto &guard : guards) {
        if (namedIn(session, QLatin1String(guard.table), guard.columns, pkodu)) {
            core::UyariGoster(QString::fromUtf8(guard.message));
            return false;
        }
    }
    return true;
}

QString switchedKind(const QString &ckp)
{
    // K gives S and S gives K; an empty or unknown kind gives K too, so the result is one of the
    // two known kinds.
    return ckp == PersonnelKind::Staff ? PersonnelKind::ServicePartner : PersonnelKind::Staff;
}

} // namespace vexa::quality
