/*
 * Works out a contract period and a status code for the devices of one customer and stores them in
 * TEKNIKT. One query pairs each device with at most one open contract, and its rows are copied
 * into a list before the first update. The loop then picks one of four codes read beforehand, or
 * the contract's own code. The read and the updates run inside one transaction, which is committed
 * only after the last device.
 */
#include "service/devices/devicestatus.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "service/serviceparameters.h"

#include <QDateTime>
#include <QList>

namespace vexa::service {

namespace {

/// A device of the customer and the open contract covering it that started
/// first, if any.
struct Device
{
    QString SISNO;
    // Warranty end; it is looked at only for a device without an open contract.
    QDateTime GBITTAR;
    // Set from BTAKIPMNO, which the left join leaves null when no open contract lists the device.
    bool underContract = false;
    QDateTime BASTAR;
    QDateTime BITTAR;
    QString KB;
    // The contract's own status code, not the one the device holds now.
    QString DURUM;
};

QList<Device> devicesOf(core::Session &session, const QString &accountCode)
{
    // The contract is the customer's, not closed, and lists the device; of
    // several the earliest BASTAR wins (BTAKIPMNO only keeps ties stable).
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT T.SISNO, T.GBITTAR, B.BTAKIPMNO, B.BASTAR, B.BITTAR, B.KB, B.DURUM "
                                     "FROM TEKNIKT_VIEW T "
                                     "LEFT JOIN BTAKIPM B ON B.BTAKIPMNO = "
                                     "(SELECT C.BTAKIPMNO FROM BTAKIPM C, BTAKIPMGH H "
                                     "WHERE C.KODU = :SOZKODU AND H.SISNO = T.SISNO AND C.BTAKIPMNO = H.BTAKIPMNO "
                                     "AND ISNULL(C.KAPALI, '') <> 'E' "
                                     "ORDER BY C.BASTAR, C.BTAKIPMNO LIMIT 1) "
                                     "WHERE T.KODU = :KODU ORDER BY T.SISNO"));
    q.bind(QStringLiteral("SOZKODU"), accountCode).bind(QStringLiteral("KODU"), accountCode).exec();
    QList<Device> devices;
    while (q.next())
        devices.append({q.text(QStringLiteral("SISNO")), q.dateTime(QStringLiteral("GBITTAR")),
                        !q.value(QStringLiteral("BTAKIPMNO")).isNull(), q.dateTime(QStringLiteral("BASTAR")),
                        q.dateTime(QStringLiteral("BITTAR")), q.text(QStringLiteral("KB")),
                        q.text(QStringLiteral("DURUM"))});
    return devices;
}

bool onOrAfter(const QDateTime &day, const QDate &workingDate)
{
    // An invalid date counts as run out. Only the dates are compared, so an end on 10 May holds
    // for the whole of 10 May.
    return day.isValid() && day.date() >= workingDate;
}

} // namespace

void CihazDurumGuncelle(core::Session &session, const QString &accountCode)
{
    const QString maintenance = parameters::MaintenanceContractState.read(session);
    const QString rental = parameters::RentalContractState.read(session);
    const QString paid = parameters::PaidServiceState.read(session);
    const QString warranty = parameters::WarrantyState.read(session);

    platform::Transaction tx(session.DBConn);
    platform::Query withDates(session.DBConn, QStringLiteral("UPDATE TEKNIKT SET SOZBAST = :SOZBAST, SOZBITT = :SOZBITT, "
                                                             "DURUM = :DURUM WHERE SISNO = :SISNO"));
    platform::Query statusOnly(session.DBConn, QStringLiteral("UPDATE TEKNIKT SET DURUM = :DURUM WHERE SISNO = :SISNO"));
    for (const Device &device : devicesOf(session, accountCode)) {
        if (!device.underContract) {
            // Empty dates clear the period that an earlier contract may have left on the device.
            withDates.bind(QStringLiteral("SOZBAST"), QDateTime())
                .bind(QStringLiteral("SOZBITT"), QDateTime())
                .bind(QStringLiteral("DURUM"), onOrAfter(device.GBITTAR, session.Bugun) ? warranty : paid)
                .bind(QStringLiteral("SISNO"), device.SISNO)
                .exec();
            continue;
        }
        // The order decides: a filled DURUM wins even after the contract has ended. With a working
        // date of 10 May, no DURUM and KB "B", a BITTAR of 10 May gives the maintenance code and
        // one of 9 May the paid-service code.
        const QString status = !device.DURUM.trimmed().isEmpty()   ? device.DURUM
            : !onOrAfter(device.BITTAR, session.Bugun)              ? paid
            : device.KB == QLatin1String("B")                       ? maintenance
                                                                    : rental;
        // The status can be blank here only when the chosen parameter is blank; the stored dates
        // then stay as they are.
        if (status.trimmed().isEmpty()) {
            statusOnly.bind(QStringLiteral("DURUM"), status).bind(QStringLiteral("SISNO"), device.SISNO).exec();
            continue;
        }
        withDates.bind(QStringLiteral("SOZBAST"), device.BASTAR)
            .bind(QStringLiteral("SOZBITT"), device.BITTAR)
            .bind(QStringLiteral("DURUM"), status)
            .bind(QStringLiteral("SISNO"), device.SISNO)
            .exec();
    }
    tx.commit();
}

} // namespace vexa::service
