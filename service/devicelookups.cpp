/*
 * Registers how devices are looked up, listed, counted and newly entered. The list functions
 * choose between two list styles, warn about broken links between devices and colour rows. The
 * exit functions supply the rows in which an entered device is counted and the starting values for
 * a new one. registerDeviceLookups ties them to the two table names; the other functions run only
 * when the framework calls them back.
 */
#include "service/devicelookups.h"

#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/olderlist.h"
#include "framework/lookups/tfu4list.h"
#include "framework/skin/skin.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/db/query.h"
#include "service/servicemessages.h"
#include "service/serviceparameters.h"

#include <QStringList>

namespace vexa::service {

using platform::SqlCondition;

namespace {

const QString Devices = QStringLiteral("TEKNIKT");
const QString AccountDevices = QStringLiteral("TEKNIKT_VIEW");

// A record without the field gives an invalid QVariant, so the callers work with forms that lack
// KODU or SISNO.
QVariant fieldValue(const platform::Dataset &record, const QString &name)
{
    const platform::Field *field = record.findField(name);
    return field ? field->value() : QVariant();
}

/// The list shows two levels only: a device under a sub-device, or under a
/// device that does not exist, is not shown, and the user hears of it.
void checkDeviceLinks(core::Session &, platform::Database &db, const SqlCondition &filter)
{
    // Take A without an upper device, B under A and C under B. B passes, since A exists and its
    // USTSISNO is blank; C is counted, since B has an upper device itself. A device under a
    // missing number reads as blank in the first test, so the count of 0 is what catches it.
    SqlCondition broken(QStringLiteral(
        "COALESCE(T.USTSISNO,'')<>''"
        " and (COALESCE((select X.USTSISNO from TEKNIKT X where X.SISNO=T.USTSISNO),'')<>''"
        " or (select count(*) from TEKNIKT X where X.SISNO=T.USTSISNO)=0)"));
    // Only a filter that binds KODU narrows the check to one account; otherwise the whole table is
    // checked.
    if (const std::optional<QVariant> account = filter.boundValue(QStringLiteral("KODU")))
        broken = SqlCondition::equals(QStringLiteral("T.KODU"), *account) && broken;
    platform::Query q(db, QStringLiteral("select count(*) as CNT from TEKNIKT T") + broken.where());
    // The parameters come from the combined condition, so the account's value is bound along with
    // it. The result only leads to a warning and cannot hold the list back.
    q.bind(broken.params()).exec();
    if (q.next() && q.integer(QStringLiteral("CNT")) > 0)
        core::UyariGoster(messages::BrokenSystemLinks);
}

QColor deviceRowColour(const core::Session &session, const QVariantMap &row)
{
    const auto flag = row.constFind(QStringLiteral("XCHZ"));
    // Only a row whose XCHZ is present and reads "0" is coloured. A null value turns into an empty
    // text and gets the invalid QColor, like a row without the column.
    if (flag == row.cend() || flag->toString() != QLatin1String("0"))
        return QColor();
    return framework::toQColor(session.slot<framework::Skin>().OzelRenk3);
}

framework::LookupResult deviceLookup(core::Session &session, const framework::LookupRequest &request,
                                     platform::Database &db)
{
    // The parameter is asked at each lookup, and both list styles get the same request.
    if (parameters::OlderDeviceLookupList.read(session))
        return framework::ListedenSecEski(session, request, db);
    return framework::showLookupList(session, request, db);
}

/// The account's devices and the record's own device, which may still
/// belong to another account.
SqlCondition accountDevicesWithOwn(const platform::Dataset &record)
{
    // The second half shows the record's device under the record's account. With KODU C1 and SISNO
    // 55 on the record and device 55 stored under C2, it yields 55 with KODU C1, so a search
    // within C1 finds it. UNION pairs columns by position, so both lists must keep the same order.
    // UNION ALL drops no duplicates: a device already listed for the account can appear twice.
    return SqlCondition(
        QStringLiteral("(select KODU,SISNO,SERINO,SISTEM,UKODU,MARKA,MOD,SEMT,DURUM,GBITTAR,STOKKOD,USTSISNO,SERINO2"
                       " from TEKNIKT_VIEW"
                       " union all"
                       " select :KODU as KODU,SISNO,SERINO,SISTEM,UKODU,MARKA,MOD,SEMT,DURUM,GBITTAR,STOKKOD,USTSISNO,"
                       "SERINO2 from TEKNIKT where SISNO=:SISNO) XXX"),
        {{QStringLiteral("KODU"), fieldValue(record, QStringLiteral("KODU"))},
         {QStringLiteral("SISNO"), fieldValue(record, QStringLiteral("SISNO"))}});
}

/// A new device starts from the record's account: account; device; address;
/// neighbourhood; city; telephone; region; upper device; district.
framework::ExitDefault newDeviceDefaults(core::Session &, platform::Database &db, const platform::Dataset &record,
                                         const QString &code)
{
    const QString account = fieldValue(record, QStringLiteral("KODU")).toString();
    // Without an account there is nothing to start from, so the defaults stay empty and the second
    // member carries the message. Trimming serves this test only; the query and the result use the
    // value as entered.
    if (account.trimmed().isEmpty())
        return {QString(), QStringLiteral("Cari Kodu Girilmemiş")};
    platform::Query q(db, QStringLiteral("SELECT ADRES, SEMT, ILCE, SEHIR, TELEFON, BOLGEKOD FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), account).exec();
    const bool found = q.next();
    // An account without a KART row gives blank parts instead of an error.
    const auto part = [&](const char *column) { return found ? q.text(QLatin1String(column)) : QString(); };
    // The position gives each part its meaning, so all nine are written even when blank, in an
    // order that differs from the SELECT. Account C1 and code 55 without a KART row give
    // "C1;55;;;;;;;".
    const QStringList parts{account,          code,          part("ADRES"),    part("SEMT"), part("SEHIR"),
                            part("TELEFON"), part("BOLGEKOD"), QString(), part("ILCE")};
    return {parts.join(QLatin1Char(';')), QString()};
}

} // namespace

void registerDeviceLookups(core::Registry &registry)
{
    auto &tables = registry.part<framework::LookupTables>();
    tables.registerLookup(Devices, deviceLookup);
    framework::LookupListRules devices;
    // These settings describe the two levels: a top row has a blank USTSISNO, and a sub-device's
    // USTSISNO holds the SISNO of the device above it. checkDeviceLinks looks for the rows that
    // fit neither level.
    devices.topLevelCondition = QStringLiteral("COALESCE(USTSISNO,'')=''");
    devices.masterKey = QStringLiteral("SISNO");
    devices.detailKey = QStringLiteral("USTSISNO");
    devices.sharedColumn = QStringLiteral("KODU");
    devices.beforeShow = checkDeviceLinks;
    tables.registerListRules(Devices, devices);
    // The account's list gets only the row colour; the levels and the link check belong to the
    // list of TEKNIKT.
    framework::LookupListRules accountDevices;
    accountDevices.rowColour = deviceRowColour;
    tables.registerListRules(AccountDevices, accountDevices);

    auto &exits = registry.part<framework::LookupExitRules>();
    framework::ExitCountSource source;
    source.table = Devices;
    // Counting in the joined rows rather than in TEKNIKT_VIEW alone lets a record keep a device
    // that has since moved to another account.
    source.from = accountDevicesWithOwn;
    exits.registerCountSource(AccountDevices, std::move(source));
    exits.registerDefaults(Devices, newDeviceDefaults);
}

} // namespace vexa::service
