/*
 * Exercises CihazDurumGuncelle, which rewrites DURUM, SOZBAST and SOZBITT of one customer's
 * devices from contracts, warranty ends and status codes held in parameters. DeviceStatus builds
 * small tables of its own and gives each device a recognisable old state, so an untouched row can
 * be told from a rewritten one. A test inserts devices and contracts, runs the update for C1 and
 * compares the lines that devices() reads back. ShippedDevices runs the same update on the firm's
 * own TEKNIKT.
 */
#include "service/devices/devicestatus.h"

#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

using namespace vexa::service;
using vexa::platform::DbError;
using vexa::platform::Query;

namespace {

/// A customer's devices (TEKNIKT and the view TEKNIKT_VIEW over it) and the
/// maintenance contracts (BTAKIPM) with their devices (BTAKIPMGH); the
/// status codes BAK maintenance, KIR rental, UCR paid service, GAR warranty.
/// The working date is 5 March 2024.
class DeviceStatus : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the table creation would go on in a test already marked as skipped.
        if (IsSkipped())
            return;
        createDevices();
        createTable(QStringLiteral("BTAKIPM"),
                    QStringLiteral("BTAKIPMNO F 8 key, KODU V 20, BASTAR D 8, BITTAR D 8, KAPALI V 1, KB V 1, DURUM V 10"));
        createTable(QStringLiteral("BTAKIPMGH"), QStringLiteral("BTAKIPMNO F 8, SISNO V 20"));
        setParameter(QStringLiteral("SISBAKKOD"), QStringLiteral("BAK"));
        setParameter(QStringLiteral("SISKIRKOD"), QStringLiteral("KIR"));
        setParameter(QStringLiteral("SISUCRKOD"), QStringLiteral("UCR"));
        setParameter(QStringLiteral("SISGARKOD"), QStringLiteral("GAR"));
    }

    /// `durumCheck`, when given, is a CHECK the DURUM column must pass.
    void createDevices(const QString &durumCheck = QString())
    {
        // The view goes first because PostgreSQL refuses to drop a table that a view still depends
        // on. Dropping both lets a test call this again after SetUp to get a TEKNIKT with a
        // constraint; its devices have to be inserted after that call.
        db().exec(QStringLiteral("DROP VIEW IF EXISTS TEKNIKT_VIEW"));
        db().exec(QStringLiteral("DROP TABLE IF EXISTS TEKNIKT"));
        const auto type = [this](char tip, int size) { return db().dialect().columnType(QLatin1Char(tip), size); };
        // `durumCheck` is glued onto the type of DURUM, so it has to bring its own leading space.
        db().exec(QStringLiteral("CREATE TABLE TEKNIKT (SISNO %1 PRIMARY KEY, KODU %1, GBITTAR %2, SOZBAST %2, "
                                 "SOZBITT %2, DURUM %3)")
                      .arg(type('V', 20), type('D', 8), type('V', 10) + durumCheck));
        db().exec(QStringLiteral("CREATE VIEW TEKNIKT_VIEW AS SELECT KODU, SISNO, GBITTAR FROM TEKNIKT"));
    }

    /// A device that had the contract of 2020 and the status "ESKI".
    void device(const QString &sisno, const QDate &warrantyEnd, const QString &customer = QStringLiteral("C1"))
    {
        db().exec(QStringLiteral("INSERT INTO TEKNIKT (SISNO, KODU, GBITTAR, SOZBAST, SOZBITT, DURUM) "
                                 "VALUES (:SISNO, :KODU, :GBITTAR, :SOZBAST, :SOZBITT, 'ESKI')"),
                  {{QStringLiteral("SISNO"), sisno},
                   {QStringLiteral("KODU"), customer},
                   {QStringLiteral("GBITTAR"), date(warrantyEnd)},
                   {QStringLiteral("SOZBAST"), date(QDate(2020, 1, 1))},
                   {QStringLiteral("SOZBITT"), date(QDate(2020, 12, 31))}});
    }

    // One BTAKIPM row plus the devices that go into BTAKIPMGH. `kind` is stored in KB, where "B"
    // leads to the SISBAKKOD status and "K" to the SISKIRKOD one; a non-empty `status` is used in
    // place of either.
    struct Contract
    {
        double number;
        const char *customer;
        QDate start, end;
        const char *kind;
        // nullptr stores NULL and "" an empty string; both count as open, as does "H", while "E"
        // and "e" mean closed.
        const char *closed;
        const char *status;
        QStringList devices;
    };
    void contract(const Contract &c)
    {
        db().exec(QStringLiteral("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, BASTAR, BITTAR, KAPALI, KB, DURUM) "
                                 "VALUES (:NO, :KODU, :BASTAR, :BITTAR, :KAPALI, :KB, :DURUM)"),
                  {{QStringLiteral("NO"), c.number},
                   {QStringLiteral("KODU"), QLatin1String(c.customer)},
                   {QStringLiteral("BASTAR"), date(c.start)},
                   {QStringLiteral("BITTAR"), date(c.end)},
                   {QStringLiteral("KAPALI"), c.closed ? QVariant(QString::fromUtf8(c.closed)) : QVariant(QMetaType(QMetaType::QString))},
                   {QStringLiteral("KB"), QLatin1String(c.kind)},
                   {QStringLiteral("DURUM"), QString::fromUtf8(c.status)}});
        for (const QString &sisno : c.devices)
            db().exec(QStringLiteral("INSERT INTO BTAKIPMGH (BTAKIPMNO, SISNO) VALUES (:NO, :SISNO)"),
                      {{QStringLiteral("NO"), c.number}, {QStringLiteral("SISNO"), sisno}});
    }

    // An invalid date becomes a null QVariant, which is how D03 gets no warranty end.
    static QVariant date(const QDate &d) { return d.isValid() ? QVariant(vexa::platform::civilDateTime(d)) : QVariant(); }

    /// Each device as "SISNO DURUM SOZBAST SOZBITT", dates as yyyy-MM-dd or
    /// "-" for NULL.
    QStringList devices()
    {
        QStringList rows;
        Query q(db(), QStringLiteral("SELECT SISNO, DURUM, SOZBAST, SOZBITT FROM TEKNIKT ORDER BY SISNO"));
        q.exec();
        while (q.next()) {
            QStringList row{q.text(QStringLiteral("SISNO")), q.text(QStringLiteral("DURUM"))};
            for (const char *column : {"SOZBAST", "SOZBITT"}) {
                const QDateTime d = q.dateTime(QLatin1String(column));
                row << (d.isValid() ? d.date().toString(Qt::ISODate) : QStringLiteral("-"));
            }
            rows << row.join(QLatin1Char(' '));
        }
        return rows;
    }
};

TEST_P(DeviceStatus, TheEarliestOpenContractOrTheWarrantyGivesEachDeviceItsStatus)
{
    // Has to equal the session's working date, because the cases sit on its edge: a warranty or
    // contract ending on 5 March still holds, one ending on 4 March is over.
    const QDate today(2024, 3, 5);
    for (const char *sisno : {"D01", "D04", "D05", "D06", "D07", "D10"})
        device(QLatin1String(sisno), today);
    device(QStringLiteral("D02"), today.addDays(-1));
    device(QStringLiteral("D03"), QDate());
    device(QStringLiteral("D08"), QDate(2024, 6, 1));
    device(QStringLiteral("D09"), QDate(2024, 1, 1));
    device(QStringLiteral("X01"), today, QStringLiteral("C2"));

    // D05 stands in contracts 1 and 2, which start on 2024-01-01 and 2023-06-01, so the rental
    // wins by its earlier start although its number is higher. Contract 6 belongs to C2 yet lists
    // D09, a device of C1, which must gain nothing from it.
    const Contract contracts[] = {
        {1, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "B", nullptr, "", {"D04", "D05"}},
        {2, "C1", QDate(2023, 6, 1), QDate(2025, 5, 31), "K", "H", "", {"D05"}},
        {3, "C1", QDate(2023, 3, 5), today.addDays(-1), "B", nullptr, "", {"D06"}},
        {4, "C1", QDate(2024, 2, 1), QDate(2024, 8, 1), "B", "", "ÖZL", {"D07"}},
        {5, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "B", "E", "", {"D08"}},
        {6, "C2", QDate(2024, 1, 1), QDate(2024, 12, 31), "B", nullptr, "", {"D09", "X01"}},
        {7, "C1", QDate(2023, 3, 6), today, "B", nullptr, "", {"D10"}},
        {8, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "K", "e", "", {"D01"}},
    };
    for (const Contract &c : contracts)
        contract(c);

    CihazDurumGuncelle(session(), QStringLiteral("C1"));

    // D06 shows the order of the rules: its warranty runs to 5 March, yet the open contract that
    // ended on 4 March decides, giving UCR together with that contract's dates. A device without
    // an open contract loses its 2020 dates to NULL, whether it gets GAR or UCR.
    EXPECT_EQ(devices(), QStringList({
                             "D01 GAR - -",                   // warranty ends today; contract 8 is closed ("e")
                             "D02 UCR - -",                   // warranty ended yesterday
                             "D03 UCR - -",                   // no warranty end
                             "D04 BAK 2024-01-01 2024-12-31", // maintenance
                             "D05 KIR 2023-06-01 2025-05-31", // the rental contract started first
                             "D06 UCR 2023-03-05 2024-03-04", // ended yesterday, not closed
                             "D07 ÖZL 2024-02-01 2024-08-01", // the contract's own status
                             "D08 GAR - -",                   // only a closed contract
                             "D09 UCR - -",                   // another customer's contract
                             "D10 BAK 2023-03-06 2024-03-05", // ends today
                             "X01 ESKI 2020-01-01 2020-12-31", // another customer's device
                         }));
}

TEST_P(DeviceStatus, AnEmptyStatusCodeKeepsTheEarlierContractDates)
{
    // D01 is under an open maintenance contract whose code is now empty: DURUM is overwritten with
    // the empty text, but SOZBAST and SOZBITT stay at 2020. D02 is the control, as the rental code
    // is still set and its dates move to 2024.
    setParameter(QStringLiteral("SISBAKKOD"), QString());
    device(QStringLiteral("D01"), QDate(2024, 3, 5));
    device(QStringLiteral("D02"), QDate(2024, 3, 5));
    contract({1, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "B", nullptr, "", {"D01"}});
    contract({2, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "K", nullptr, "", {"D02"}});

    CihazDurumGuncelle(session(), QStringLiteral("C1"));

    EXPECT_EQ(devices(), QStringList({"D01  2020-01-01 2020-12-31", "D02 KIR 2024-01-01 2024-12-31"}));
}

TEST_P(DeviceStatus, AFailureLeavesEveryDeviceAsItWas)
{
    // The constraint accepts the initial 'ESKI' and the 'GAR' due for D01 but rejects the 'KIR'
    // due for D02, so one device fails while the other could have been written.
    createDevices(QStringLiteral(" CHECK (DURUM <> 'KIR')"));
    device(QStringLiteral("D01"), QDate(2024, 3, 5));
    device(QStringLiteral("D02"), QDate(2024, 3, 5));
    contract({1, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "K", nullptr, "", {"D02"}});

    EXPECT_THROW(CihazDurumGuncelle(session(), QStringLiteral("C1")), DbError);

    EXPECT_EQ(devices(), QStringList({"D01 ESKI 2020-01-01 2020-12-31", "D02 ESKI 2020-01-01 2020-12-31"}));
    // A depth of 0 shows that the exception left no transaction open, in which later work on this
    // connection would otherwise run.
    EXPECT_EQ(session().DBConn.transactionDepth(), 0);
}

VEXA_INSTANTIATE_BACKENDS(DeviceStatus);

/// The firm's own device cards and account view, as shipped.
class ShippedDevices : public vexa::testing::SessionTest
{
};

// The status update runs on the shipped cards; the view lists an account's
// devices and marks a passive one for the lookup.
TEST_P(ShippedDevices, TheAccountViewListsTheCardsTheStatusUpdateWrites)
{
    // D1 and D2 get neither a warranty end nor a contract, so UCR is due for both. D2 starts as
    // 'P', which the view turns into XCHZ 0. D3 belongs to C2 and must keep its empty status.
    db().exec(QStringLiteral("INSERT INTO TEKNIKT (SISNO, KODU, SERINO, SERINO2, DURUM) VALUES "
                             "('D1', 'C1', 'S1', 'S1B', 'ESKI'), ('D2', 'C1', 'S2', NULL, 'P'), ('D3', 'C2', 'S3', NULL, '')"));
    setParameter(QStringLiteral("SISUCRKOD"), QStringLiteral("UCR"));
    Query view(db(), QStringLiteral("SELECT SISNO, SERINO, SERINO2, XCHZ FROM TEKNIKT_VIEW WHERE KODU = :KODU ORDER BY SISNO"));
    view.bind(QStringLiteral("KODU"), QStringLiteral("C1")).exec();
    QStringList rows;
    while (view.next())
        rows << QStringList{view.text(QStringLiteral("SISNO")), view.text(QStringLiteral("SERINO")),
                            view.text(QStringLiteral("SERINO2")), view.text(QStringLiteral("XCHZ"))}
                    .join(QLatin1Char(' '));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("D1 S1 S1B 1"), QStringLiteral("D2 S2  0")}));

    CihazDurumGuncelle(session(), QStringLiteral("C1"));
    Query status(db(), QStringLiteral("SELECT SISNO, DURUM FROM TEKNIKT ORDER BY SISNO"));
    status.exec();
    QStringList statuses;
    while (status.next())
        statuses << status.text(QStringLiteral("SISNO")) + QLatin1Char(' ') + status.text(QStringLiteral("DURUM"));
    // Being passive does not spare a device: the 'P' of D2 gives way to UCR.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("D1 UCR"), QStringLiteral("D2 UCR"), QStringLiteral("D3 ")}));
}

VEXA_INSTANTIATE_BACKENDS(ShippedDevices);

} // namespace
