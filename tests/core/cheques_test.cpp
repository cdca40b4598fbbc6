/*
 * Checks the state texts of cheques, the SQL fragments that bring those texts and the latest
 * movement into list queries, the shift of a date by an account's value days, and the update of
 * device statuses from contracts and warranties. Plain tests cover what needs no database; the
 * others use fixtures that create small tables on top of the session's own setup. Each such test
 * fills its tables, makes the call and compares what comes back with rows written out by hand or,
 * for the state texts, with the C++ function's own answers.
 */
#include "core/cheques/chequestates.h"
#include "core/cheques/devicestatus.h"
#include "core/cheques/valuedates.h"

#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <functional>

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::Query;

namespace {

TEST(ChequeStates, CekDurumAdiPadsTheTextsToNineteenButThoseOf68And69)
{
    // Codes are matched as text, not as numbers: "051" would equal 51 as a number but must give
    // nothing. The gaps 66 and 67 and the neighbours 50 and 70 are unknown too.
    const struct { const char *code; const char *text; } cases[] = {
        {"51", "Portföye girdi     "}, {"52", "Ciro edildi        "}, {"53", "Banka tahsile ver. "},
        {"54", "Banka teminata ver."}, {"55", "Müş.iade edildi    "}, {"56", "Portföyden tahsil  "},
        {"57", "Bankada tahsil edi."}, {"58", "Portf. karşılıksız "}, {"59", "Bankada karşılıksız"},
        {"60", "Müş. portf.iade    "}, {"61", "Bankadan port.iade "}, {"62", "Müş. karşıl.iade   "},
        {"63", "Tahsil edilemiyor  "}, {"64", "Müşteriden iade    "}, {"65", "Bankada.müş. tahsil"},
        {"68", "Ciroda tahsil"},       {"69", "Kasadan ödeme"},       {"66", ""},
        {"67", ""},                    {"50", ""},                    {"70", ""},
        {"5", ""},                     {"051", ""},                   {"", ""},
    };
    for (const auto &c : cases) {
        const QString text = CekDurumAdi(QLatin1String(c.code));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.code;
        // The length is counted in QString characters, so "ş" counts once although it takes two
        // bytes in UTF-8. "Ciro edildi" has 11 letters and spaces and gets 8 more to reach 19,
        // while "Ciroda tahsil" and "Kasadan ödeme" keep their 13.
        const qsizetype length = QLatin1String(c.code) == QLatin1String("68") || QLatin1String(c.code) == QLatin1String("69") ? 13
            : text.isEmpty()                                                                                              ? 0
                                                                                                                          : 19;
        EXPECT_EQ(text.size(), length) << c.code;
    }
}

TEST(ChequeStates, NamesThatAreNotIdentifiersAreRefused)
{
    // All three builders put the names into the SQL text itself, where a bound parameter cannot
    // stand for a name, so they share one rule for what a name may be.
    const std::function<QString(const QString &, const QString &)> builders[] = {CekDurumSql, CekSonHareketSql,
                                                                                 SenetSonHareketSql};
    // One qualifier is allowed, as in "C.DURUM", but not two, and not a dot with nothing after it.
    // An empty name, a leading digit and any further SQL must be refused as well, in the column
    // and in the alias.
    const struct { const char *column; const char *alias; } cases[] = {
        {"DURUM; DELETE FROM CEKH", "A"}, {"DURUM", "A.EREFNO=0 OR 1"}, {"A.B.DURUM", "A"},
        {"", "A"},                         {"1DURUM", "A"},             {"DURUM", "A--"},
        {"C.", "A"},
    };
    for (const auto &build : builders) {
        // A valid pair comes first, since a builder that refused everything would otherwise pass
        // this test.
        EXPECT_NO_THROW(build(QStringLiteral("C.DURUM"), QStringLiteral("CEKM")));
        for (const auto &c : cases)
            EXPECT_THROW(build(QLatin1String(c.column), QLatin1String(c.alias)), DbError) << c.column << " / " << c.alias;
    }
}

/// The cheque and note tables a list query reads: CEKM the cheques, CEKH and
/// SENH the movements.
class ChequeQueries : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp leaves only that function, so each derived SetUp has to ask for
        // itself and stop before it uses the database.
        if (IsSkipped())
            return;
        createTable(QStringLiteral("CEKM"), QStringLiteral("EREFNO F 8 key, ISLEMTUR V 2"));
        createTable(QStringLiteral("CEKH"), QStringLiteral("EHREFNO F 8 key, EREFNO F 8, DURUM V 2"));
        createTable(QStringLiteral("SENH"), QStringLiteral("EHREFNO F 8 key, EREFNO F 8, DURUM V 2"));
    }

    /// `sql` run over CEKM in EREFNO order: the first column of each row, a
    /// NULL written "NULL".
    QStringList column(const QString &sql)
    {
        QStringList values;
        Query q(session().DBConn, sql);
        q.exec();
        // NULL is tested before the conversion, because toString gives an empty string for it and
        // a missing movement would then look like an empty state.
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return values;
    }
};

TEST_P(ChequeQueries, CekDurumSqlGivesTheStateTextsInAListQuery)
{
    // The expected list is built from CekDurumAdi, so the SQL and the C++ function must agree code
    // by code. They differ in two ways: the query gives the texts without padding, and "---" where
    // the function gives an empty text.
    QStringList expected;
    for (int code = 49; code <= 70; ++code) {
        db().exec(QStringLiteral("INSERT INTO CEKM (EREFNO, ISLEMTUR) VALUES (:E, :I)"),
                  {{QStringLiteral("E"), code}, {QStringLiteral("I"), QString::number(code)}});
        const QString text = CekDurumAdi(QString::number(code));
        expected << (text.isEmpty() ? QStringLiteral("---") : text.trimmed());
    }
    // ISLEMTUR stays NULL here, which must read as an unknown state. Key 99 sorts after 70, so
    // this row comes last, as in the expected list.
    db().exec(QStringLiteral("INSERT INTO CEKM (EREFNO) VALUES (99)"));
    expected << QStringLiteral("---");

    EXPECT_EQ(column(QLatin1String("SELECT ") + CekDurumSql(QStringLiteral("C.ISLEMTUR"), QStringLiteral("CEKDURUM"))
                     + QLatin1String(" FROM CEKM C ORDER BY C.EREFNO")),
              expected);
    // Index 0 is code 49, so index 2 is code 51. The fixed text shows that the comparison above
    // was not made between two lists of "---".
    EXPECT_EQ(expected.at(2), QStringLiteral("Portföye girdi"));
}

// For cheque 1 the keys arrive as 5, 9, 7, so the state of key 9, "53", must win over "52", which
// was inserted last. Cheque 2 must stay in the list with NULL instead of dropping out.
TEST_P(ChequeQueries, TheLatestMovementIsTheOneWithTheHighestKey)
{
    for (int cheque : {1, 2, 3})
        db().exec(QStringLiteral("INSERT INTO CEKM (EREFNO) VALUES (:E)"), {{QStringLiteral("E"), cheque}});
    const struct { const char *table; std::function<QString(const QString &, const QString &)> sql; } movements[] = {
        {"CEKH", CekSonHareketSql},
        {"SENH", SenetSonHareketSql},
    };
    for (const auto &m : movements) {
        // Cheque 1 moved three times (keys not in time order of insertion),
        // cheque 3 once; cheque 2 has no movement. The other table holds a
        // later movement of cheque 1 that must not be read.
        const QString other = QLatin1String(m.table) == QLatin1String("CEKH") ? QStringLiteral("SENH") : QStringLiteral("CEKH");
        const struct { int key; int cheque; const char *state; } rows[] = {{5, 1, "51"}, {9, 1, "53"}, {7, 1, "52"}, {4, 3, "56"}};
        for (const auto &r : rows)
            db().exec(QLatin1String("INSERT INTO ") + QLatin1String(m.table)
                          + QLatin1String(" (EHREFNO, EREFNO, DURUM) VALUES (:K, :E, :D)"),
                      {{QStringLiteral("K"), r.key}, {QStringLiteral("E"), r.cheque}, {QStringLiteral("D"), QLatin1String(r.state)}});
        // Key 20 is above all keys of the table under test, so a builder that read the wrong table
        // would give "64" for cheque 1.
        db().exec(QLatin1String("INSERT INTO ") + other + QLatin1String(" (EHREFNO, EREFNO, DURUM) VALUES (20, 1, '64')"));

        // A is the alias of CEKM in the outer query; through it the fragment finds the movements
        // of the cheque in the current row.
        EXPECT_EQ(column(QLatin1String("SELECT ") + m.sql(QStringLiteral("DURUM"), QStringLiteral("A"))
                         + QLatin1String(" AS SONDURUM FROM CEKM A ORDER BY A.EREFNO")),
                  QStringList({"53", "NULL", "56"}))
            << m.table;
        // Without this the row with key 20 would stay in SENH and win the second round, giving
        // "64" instead of "53".
        db().exec(QStringLiteral("DELETE FROM CEKH"));
        db().exec(QStringLiteral("DELETE FROM SENH"));
    }
}

/// Accounts with their value days; the column holds text, so that a value
/// that is no whole number can be stored.
class ValueDates : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        createTable(QStringLiteral("KART"), QStringLiteral("KODU V 20 key, VALOR V 10"));
        const struct { const char *code; QVariant valor; } accounts[] = {
            {"C30", "30"}, {"C0", "0"}, {"CEKSI", "-10"}, {"CNULL", QVariant(QMetaType(QMetaType::QString))},
            {"CBOS", ""}, {"CYAZI", "otuz"}, {"CKESIR", "2.5"},
        };
        for (const auto &a : accounts)
            db().exec(QStringLiteral("INSERT INTO KART (KODU, VALOR) VALUES (:KODU, :VALOR)"),
                      {{QStringLiteral("KODU"), QLatin1String(a.code)}, {QStringLiteral("VALOR"), a.valor}});
    }
};

TEST_P(ValueDates, TheDateMovesByTheAccountsWholeValueDays)
{
    // 15 January plus 30 days is 14 February: 16 days to the end of the month, then 14 more. From
    // 10 February 2024 the leap day counts, so the result is 11 March. A negative value moves the
    // date back. Zero, NULL, empty text, words, the fraction "2.5" and an unknown account leave it
    // unchanged; "2.5" is not cut down to 2.
    const struct { const char *account; QDate date; QDate expected; } cases[] = {
        {"C30", QDate(2025, 1, 15), QDate(2025, 2, 14)},   {"C30", QDate(2024, 2, 10), QDate(2024, 3, 11)},
        {"C30", QDate(2024, 12, 15), QDate(2025, 1, 14)},  {"CEKSI", QDate(2025, 1, 15), QDate(2025, 1, 5)},
        {"C0", QDate(2025, 1, 15), QDate(2025, 1, 15)},    {"CNULL", QDate(2025, 1, 15), QDate(2025, 1, 15)},
        {"CBOS", QDate(2025, 1, 15), QDate(2025, 1, 15)},  {"CYAZI", QDate(2025, 1, 15), QDate(2025, 1, 15)},
        {"CKESIR", QDate(2025, 1, 15), QDate(2025, 1, 15)}, {"YOK", QDate(2025, 1, 15), QDate(2025, 1, 15)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValorTarihi(session(), QLatin1String(c.account), c.date), c.expected) << c.account;

    // The literal is the one the servers compare the stored date-times with.
    const QString literal = ValorTarihSql(session(), QStringLiteral("C30"), QDate(2025, 1, 15));
    EXPECT_EQ(literal, QStringLiteral("'2025-02-14 00:00:00.000'"));
    createTable(QStringLiteral("VADE"), QStringLiteral("TARIH D 8"));
    db().exec(QStringLiteral("INSERT INTO VADE (TARIH) VALUES (:T)"),
              {{QStringLiteral("T"), vexa::platform::civilDateTime(QDate(2025, 2, 14))}});
    // The comparison is for equality, not for a range, so the literal must match the stored
    // date-time in its time part too.
    EXPECT_EQ(db().scalar(QLatin1String("SELECT COUNT(*) FROM VADE WHERE TARIH = ") + literal).toInt(), 1);
}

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
        if (IsSkipped())
            return;
        createDevices();
        createTable(QStringLiteral("BTAKIPM"),
                    QStringLiteral("BTAKIPMNO F 8 key, KODU V 20, BASTAR D 8, BITTAR D 8, KAPALI V 1, KB V 1, DURUM V 10"));
        createTable(QStringLiteral("BTAKIPMGH"), QStringLiteral("BTAKIPMNO F 8, SISNO V 20"));
        // The status codes are settings, not fixed texts, so a test can change one after this
        // setup and see the effect.
        setParameter(QStringLiteral("SISBAKKOD"), QStringLiteral("BAK"));
        setParameter(QStringLiteral("SISKIRKOD"), QStringLiteral("KIR"));
        setParameter(QStringLiteral("SISUCRKOD"), QStringLiteral("UCR"));
        setParameter(QStringLiteral("SISGARKOD"), QStringLiteral("GAR"));
    }

    /// `durumCheck`, when given, is a CHECK the DURUM column must pass.
    void createDevices(const QString &durumCheck = QString())
    {
        // The view goes first because it is built over the table. With IF EXISTS the function
        // works on the first call and again when a test wants the table with another constraint;
        // the devices already stored are lost then.
        db().exec(QStringLiteral("DROP VIEW IF EXISTS TEKNIKT_VIEW"));
        db().exec(QStringLiteral("DROP TABLE IF EXISTS TEKNIKT"));
        const auto type = [this](char tip, int size) { return db().dialect().columnType(QLatin1Char(tip), size); };
        // The check text is appended to the type of DURUM, so it lands behind it as a column
        // constraint.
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

    struct Contract
    {
        double number;
        const char *customer;
        QDate start, end;
        // "B" leads to the maintenance code and "K" to the rental code, unless the contract has a
        // status of its own.
        const char *kind;
        // A null pointer is stored as NULL and "" as empty text. Both leave the contract open, as
        // "H" does; "E" and "e" close it.
        const char *closed;
        // A text here takes the place of the code chosen by the kind. It is read as UTF-8, since
        // "ÖZL" is not plain ASCII.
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
        // One row per device, so a device can belong to several contracts, as D05 does to 1 and 2.
        for (const QString &sisno : c.devices)
            db().exec(QStringLiteral("INSERT INTO BTAKIPMGH (BTAKIPMNO, SISNO) VALUES (:NO, :SISNO)"),
                      {{QStringLiteral("NO"), c.number}, {QStringLiteral("SISNO"), sisno}});
    }

    // An invalid date becomes a null variant and so a NULL in the column, which is how D03 gets no
    // warranty end.
    static QVariant date(const QDate &d) { return d.isValid() ? QVariant(vexa::platform::civilDateTime(d)) : QVariant(); }

    /// Each device as "SISNO DURUM SOZBAST SOZBITT", dates as yyyy-MM-dd or
    /// "-" for NULL.
    QStringList devices()
    {
        QStringList rows;
        // The fixed order by SISNO lets the tests compare whole lists.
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

// An open contract of the customer comes before the warranty, and among several the one with the
// earliest start counts. Its dates go to the device along with the status. Without such a contract
// the dates are cleared and the warranty decides: GAR up to and including its last day, otherwise
// UCR.
TEST_P(DeviceStatus, TheEarliestOpenContractOrTheWarrantyGivesEachDeviceItsStatus)
{
    const QDate today(2024, 3, 5);
    for (const char *sisno : {"D01", "D04", "D05", "D06", "D07", "D10"})
        device(QLatin1String(sisno), today);
    device(QStringLiteral("D02"), today.addDays(-1));
    device(QStringLiteral("D03"), QDate());
    device(QStringLiteral("D08"), QDate(2024, 6, 1));
    device(QStringLiteral("D09"), QDate(2024, 1, 1));
    device(QStringLiteral("X01"), today, QStringLiteral("C2"));

    // D05 is in contracts 1 and 2; 2 started on 1 June 2023, before 1 January 2024, so rental wins
    // although 1 has the lower number. D06 shows that an expired but open contract still outranks
    // the warranty: its warranty runs until today, yet it gets UCR and keeps the contract's dates.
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

    // One call handles all devices of C1, which is why X01 of customer C2 must keep its old
    // values.
    CihazDurumGuncelle(session(), QStringLiteral("C1"));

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
    // Replaces the "BAK" from the setup, so a maintenance contract now yields an empty status.
    setParameter(QStringLiteral("SISBAKKOD"), QString());
    device(QStringLiteral("D01"), QDate(2024, 3, 5));
    device(QStringLiteral("D02"), QDate(2024, 3, 5));
    contract({1, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "B", nullptr, "", {"D01"}});
    contract({2, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "K", nullptr, "", {"D02"}});

    CihazDurumGuncelle(session(), QStringLiteral("C1"));

    // The two spaces after D01 enclose its empty status; its dates are still those of 2020, not
    // those of contract 1. D02 gets the code and dates of its rental in the same call, so the
    // exception holds for each device by itself.
    EXPECT_EQ(devices(), QStringList({"D01  2020-01-01 2020-12-31", "D02 KIR 2024-01-01 2024-12-31"}));
}

TEST_P(DeviceStatus, AFailureLeavesEveryDeviceAsItWas)
{
    // This must run before the devices are inserted, because it drops and recreates their table.
    // The constraint then makes the database itself refuse the rental status.
    createDevices(QStringLiteral(" CHECK (DURUM <> 'KIR')"));
    device(QStringLiteral("D01"), QDate(2024, 3, 5));
    device(QStringLiteral("D02"), QDate(2024, 3, 5));
    contract({1, "C1", QDate(2024, 1, 1), QDate(2024, 12, 31), "K", nullptr, "", {"D02"}});

    EXPECT_THROW(CihazDurumGuncelle(session(), QStringLiteral("C1")), DbError);

    // D01 has no contract and a warranty until today, so it would become GAR, which the constraint
    // allows. That it still shows "ESKI" proves the update is all or nothing for the customer.
    EXPECT_EQ(devices(), QStringList({"D01 ESKI 2020-01-01 2020-12-31", "D02 ESKI 2020-01-01 2020-12-31"}));
    // The failed call must also have ended its transaction, or later work on this connection would
    // run inside it.
    EXPECT_EQ(session().DBConn.transactionDepth(), 0);
}

// A TEST_P suite runs only when it is instantiated, so a new fixture needs a line of its own here.
// The ChequeStates tests are plain TESTs and need none.
VEXA_INSTANTIATE_BACKENDS(ChequeQueries);
VEXA_INSTANTIATE_BACKENDS(ValueDates);
VEXA_INSTANTIATE_BACKENDS(DeviceStatus);

} // namespace
