/*
 * Checks the state texts of cheques, the SQL fragments that yield a state inside a list query, and
 * the shift of a date by an account's value days. The plain tests call the functions directly; the
 * fixtures create small tables in a session and run the generated SQL against them, as
 * parameterised tests instantiated at the end. Texts from the C++ function serve as the
 * expectation for texts from SQL, so the two routes have to agree.
 */
#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/valuedates.h"

#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <functional>

using namespace vexa::treasury;
using vexa::platform::DbError;
using vexa::platform::Query;

namespace {

// Codes are matched as exact text, not as numbers: "51" has a state, while "5" and "051" give an
// empty string, as do the gaps 66 and 67 and the neighbours 50 and 70.
TEST(ChequeStates, CekDurumAdiPadsTheTextsToNineteenButThoseOf68And69)
{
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
        // Lengths count QString characters, not UTF-8 bytes: "Kasadan ödeme" is 13 long although
        // its ö takes two bytes in the source text.
        const qsizetype length = QLatin1String(c.code) == QLatin1String("68") || QLatin1String(c.code) == QLatin1String("69") ? 13
            : text.isEmpty()                                                                                              ? 0
                                                                                                                          : 19;
        EXPECT_EQ(text.size(), length) << c.code;
    }
}

TEST(ChequeStates, NamesThatAreNotIdentifiersAreRefused)
{
    const std::function<QString(const QString &, const QString &)> builders[] = {CekDurumSql, CekSonHareketSql,
                                                                                 SenetSonHareketSql};
    // In each pair just one argument is bad, so the exception can be put down to that one. At most
    // one qualifier is accepted: "C.DURUM" passes below, "A.B.DURUM" does not, and neither does
    // "C." with nothing after the dot.
    const struct { const char *column; const char *alias; } cases[] = {
        {"DURUM; DELETE FROM CEKH", "A"}, {"DURUM", "A.EREFNO=0 OR 1"}, {"A.B.DURUM", "A"},
        {"", "A"},                         {"1DURUM", "A"},             {"DURUM", "A--"},
        {"C.", "A"},
    };
    for (const auto &build : builders) {
        // Without this valid call, a builder that threw on everything would pass the loop below.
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
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself before it touches the database.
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
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return values;
    }
};

TEST_P(ChequeQueries, CekDurumSqlGivesTheStateTextsInAListQuery)
{
    QStringList expected;
    // The range runs past both ends of the known codes and over the gap at 66 and 67. The code
    // doubles as EREFNO, so ordering by EREFNO returns the rows in the order in which `expected`
    // is filled.
    for (int code = 49; code <= 70; ++code) {
        db().exec(QStringLiteral("INSERT INTO CEKM (EREFNO, ISLEMTUR) VALUES (:E, :I)"),
                  {{QStringLiteral("E"), code}, {QStringLiteral("I"), QString::number(code)}});
        const QString text = CekDurumAdi(QString::number(code));
        // The SQL text differs from the C++ one in two ways: it comes without the padding, and a
        // code with no state shows as "---" instead of an empty string.
        expected << (text.isEmpty() ? QStringLiteral("---") : text.trimmed());
    }
    // ISLEMTUR is left NULL here, which must also give "---". Key 99 sorts after 70, so the row
    // matches the last entry of `expected`.
    db().exec(QStringLiteral("INSERT INTO CEKM (EREFNO) VALUES (99)"));
    expected << QStringLiteral("---");

    // The second argument names the result column and the fragment brings it along; the movement
    // builders differ, as they take the alias of the outer table and leave the column name to the
    // caller.
    EXPECT_EQ(column(QLatin1String("SELECT ") + CekDurumSql(QStringLiteral("C.ISLEMTUR"), QStringLiteral("CEKDURUM"))
                     + QLatin1String(" FROM CEKM C ORDER BY C.EREFNO")),
              expected);
    // Pins one entry to a literal, since the rest of the list is derived from CekDurumAdi. Index 2
    // is code 51, counting from 49.
    EXPECT_EQ(expected.at(2), QStringLiteral("Portföye girdi"));
}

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
        // Cheque 1 has keys 5, 9 and 7 in insertion order. Key 9 wins with "53"; taking the row
        // inserted last would give "52", and the highest state would agree with "53" only by
        // chance.
        const struct { int key; int cheque; const char *state; } rows[] = {{5, 1, "51"}, {9, 1, "53"}, {7, 1, "52"}, {4, 3, "56"}};
        for (const auto &r : rows)
            db().exec(QLatin1String("INSERT INTO ") + QLatin1String(m.table)
                          + QLatin1String(" (EHREFNO, EREFNO, DURUM) VALUES (:K, :E, :D)"),
                      {{QStringLiteral("K"), r.key}, {QStringLiteral("E"), r.cheque}, {QStringLiteral("D"), QLatin1String(r.state)}});
        db().exec(QLatin1String("INSERT INTO ") + other + QLatin1String(" (EHREFNO, EREFNO, DURUM) VALUES (20, 1, '64')"));

        // Cheque 2 must still appear, with NULL as its state: a list query may not lose a cheque
        // because it has never moved.
        EXPECT_EQ(column(QLatin1String("SELECT ") + m.sql(QStringLiteral("DURUM"), QStringLiteral("A"))
                         + QLatin1String(" AS SONDURUM FROM CEKM A ORDER BY A.EREFNO")),
                  QStringList({"53", "NULL", "56"}))
            << m.table;
        // Both tables are emptied for the next round. Otherwise the row with key 20 left in SENH
        // would outrank key 9 there, and cheque 1 would come out as "64".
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
        // The null is typed as a string to suit the text column, and is stored apart from the
        // empty string of CBOS so that both are covered.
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
    // Days are added by calendar: 10 February 2024 plus 30 is 11 March, as that February has 29
    // days. Null, empty, non-numeric and fractional values and an unknown account leave the date
    // as it is; "2.5" is not cut to 2, which would give 17 January.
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
    // Comparing for equality on the server shows that the literal is parsed there and hits
    // midnight exactly, which the string check above cannot prove.
    EXPECT_EQ(db().scalar(QLatin1String("SELECT COUNT(*) FROM VADE WHERE TARIH = ") + literal).toInt(), 1);
}

// TEST_P bodies run only with parameters from an instantiation, so a new fixture of this kind
// needs its own line here.
VEXA_INSTANTIATE_BACKENDS(ChequeQueries);
VEXA_INSTANTIATE_BACKENDS(ValueDates);

} // namespace
