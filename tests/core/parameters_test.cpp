#include "core/parameters/parameters.h"

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

using namespace vexa::core;
using vexa::platform::UserError;

namespace {

class Parameters : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (!IsSkipped())
            clearParameters();
    }

    void setUserParameter(const QString &user, const QString &group, const QString &key, const QString &value)
    {
        db().exec(QStringLiteral("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES (:KNO, :PARGRP, :PARKOD, :PARDATA)"),
                  {{QStringLiteral("KNO"), user}, {QStringLiteral("PARGRP"), group},
                   {QStringLiteral("PARKOD"), key}, {QStringLiteral("PARDATA"), value}});
    }

    /// Every PARL2 row as "KNO/PARGRP/PARKOD=PARDATA", in a fixed order.
    QStringList userRows()
    {
        QStringList rows;
        vexa::platform::Query q(db(), QStringLiteral("SELECT KNO, PARGRP, PARKOD, PARDATA FROM PARL2 "
                                                     "ORDER BY KNO, PARGRP, PARKOD"));
        q.exec();
        while (q.next())
            rows << q.text(QStringLiteral("KNO")) + QLatin1Char('/') + q.text(QStringLiteral("PARGRP")) + QLatin1Char('/')
                    + q.text(QStringLiteral("PARKOD")) + QLatin1Char('=') + q.text(QStringLiteral("PARDATA"));
        return rows;
    }
};

TEST_P(Parameters, ParlOkuMatchesKeysIgnoringCaseAndGivesEmptyTextWithoutARow)
{
    setParameter(QStringLiteral("CAR_DEC"), QStringLiteral("2"));
    setParameter(QStringLiteral("BOS"), QVariant(QMetaType(QMetaType::QString)));

    EXPECT_EQ(ParlOku(session(), QStringLiteral("car_dec")).toString(), QStringLiteral("2"));
    EXPECT_EQ(ParlOku(session(), QStringLiteral("CAR_DEC")).toString(), QStringLiteral("2"));

    // Letter case follows Turkish rules: "i" pairs with "İ", not with "I".
    setParameter(QStringLiteral("SIPNO"), QStringLiteral("9"));
    EXPECT_EQ(ParlOku(session(), QStringLiteral("sıpno")).toString(), QStringLiteral("9"));
    EXPECT_EQ(ParlOku(session(), QStringLiteral("sipno")).toString(), QStringLiteral(""));

    const QVariant missing = ParlOku(session(), QStringLiteral("YOK"));
    EXPECT_FALSE(missing.isNull());
    EXPECT_EQ(missing.toString(), QStringLiteral(""));

    const QVariant null = ParlOku(session(), QStringLiteral("BOS"));
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(parameterText(null), QStringLiteral(""));
    EXPECT_FALSE(parameterText(null).isNull());
}

TEST_P(Parameters, ReadsTheChangedValueAtTheNextCall)
{
    setParameter(QStringLiteral("MESAJ"), QStringLiteral("H"));
    EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("H"));
    db().exec(QStringLiteral("UPDATE PARL SET PARDATA = 'E' WHERE PARKOD = 'MESAJ'"));
    EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("E"));
}

TEST_P(Parameters, AHoldReadsEachKeyOnceUntilTheLastHoldGoes)
{
    setParameter(QStringLiteral("MESAJ"), QStringLiteral("H"));
    setParameter(QStringLiteral("SIPNO"), QStringLiteral("9"));
    const auto change = [this](const char *value) {
        db().exec(QStringLiteral("UPDATE PARL SET PARDATA = :V WHERE PARKOD = 'MESAJ'"),
                  {{QStringLiteral("V"), QString::fromLatin1(value)}});
    };
    {
        const ParameterHold outer(session());
        EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("H"));
        change("E");
        {
            const ParameterHold inner(session());
            EXPECT_EQ(parameterText(session(), QStringLiteral("MESAJ"), StoredText::AsStored), QStringLiteral("H"));
        }
        EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("H")) << "the outer hold keeps it";
        // Spellings the table tells apart stay apart.
        EXPECT_EQ(ParlOku(session(), QStringLiteral("sıpno")).toString(), QStringLiteral("9"));
        EXPECT_EQ(ParlOku(session(), QStringLiteral("sipno")).toString(), QStringLiteral(""));
    }
    EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("E"));
    change("X");
    EXPECT_EQ(ParlOku(session(), QStringLiteral("MESAJ")).toString(), QStringLiteral("X"));
}

TEST_P(Parameters, Parl2OkuReadsTheCurrentUserOrTheGivenOne)
{
    setUserParameter(QStringLiteral("7"), QStringLiteral("ETP_CHKBX"), QStringLiteral("P01"), QStringLiteral("yedi"));
    setUserParameter(QStringLiteral("12"), QStringLiteral("ETP_CHKBX"), QStringLiteral("P01"), QStringLiteral("oniki"));

    const struct { const char *user; const char *group; const char *key; const char *expected; } cases[] = {
        {"", "ETP_CHKBX", "P01", "yedi"},
        {"  ", "etp_chkbx", "p01", "yedi"},
        {"12", "ETP_CHKBX", "P01", "oniki"},
        {"13", "ETP_CHKBX", "P01", ""},
        {"", "ETP_CHKBX", "P02", ""},
        {"", "ATP_CHKBX", "P01", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Parl2Oku(session(), QString::fromUtf8(c.user), QString::fromUtf8(c.group), QString::fromUtf8(c.key)).toString(),
                  QString::fromUtf8(c.expected))
            << "user '" << c.user << "' " << c.group << "/" << c.key;
}

TEST_P(Parameters, Parl2YazUpdatesTheRowAndTakesTheNewLetterCase)
{
    Parl2Yaz(session(), QStringLiteral("ETP_CHKBX"), QStringLiteral("P01"), QStringLiteral("X"));
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("7/ETP_CHKBX/P01=X")});

    Parl2Yaz(session(), QStringLiteral("etp_chkbx"), QStringLiteral("P01"), QStringLiteral("P01"));
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("7/etp_chkbx/P01=P01")});
    EXPECT_EQ(Parl2Oku(session(), QString(), QStringLiteral("ETP_CHKBX"), QStringLiteral("p01")).toString(),
              QStringLiteral("P01"));
}

TEST_P(Parameters, Parl2YazWritesOnlyTheCurrentUsersRow)
{
    setUserParameter(QStringLiteral("12"), QStringLiteral("GIT_CHKBX"), QStringLiteral("A"), QStringLiteral("A"));
    Parl2Yaz(session(), QStringLiteral("GIT_CHKBX"), QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(userRows(), (QStringList{QStringLiteral("12/GIT_CHKBX/A=A"), QStringLiteral("7/GIT_CHKBX/A=B")}));
}

TEST_P(Parameters, Parl2SilRemovesOneKeyOrTheWholeGroupOfTheCurrentUserOnly)
{
    for (const char *user : {"7", "12"}) {
        for (const char *key : {"P01", "P02"})
            setUserParameter(QLatin1String(user), QStringLiteral("ETP_CHKBX"), QLatin1String(key), QLatin1String(key));
        setUserParameter(QLatin1String(user), QStringLiteral("NAKITAKISI"), QStringLiteral("CHKLIST"), QStringLiteral("1"));
    }

    Parl2Sil(session(), QStringLiteral("etp_chkbx"), QStringLiteral("p02"));
    EXPECT_EQ(userRows(), (QStringList{QStringLiteral("12/ETP_CHKBX/P01=P01"), QStringLiteral("12/ETP_CHKBX/P02=P02"),
                                       QStringLiteral("12/NAKITAKISI/CHKLIST=1"), QStringLiteral("7/ETP_CHKBX/P01=P01"),
                                       QStringLiteral("7/NAKITAKISI/CHKLIST=1")}));

    setUserParameter(QStringLiteral("7"), QStringLiteral("ETP_CHKBX"), QStringLiteral("P02"), QStringLiteral("P02"));
    Parl2Sil(session(), QStringLiteral("ETP_CHKBX"), QStringLiteral("  "));
    EXPECT_EQ(userRows(), (QStringList{QStringLiteral("12/ETP_CHKBX/P01=P01"), QStringLiteral("12/ETP_CHKBX/P02=P02"),
                                       QStringLiteral("12/NAKITAKISI/CHKLIST=1"), QStringLiteral("7/NAKITAKISI/CHKLIST=1")}));
}

VEXA_INSTANTIATE_BACKENDS(Parameters);

TEST(ParameterConversion, StrictRefusesWhatIsNotAWholeNumberAndNamesTheKey)
{
    const struct { QVariant value; int expected; } accepted[] = {
        {QStringLiteral("2"), 2}, {QStringLiteral(" 4 "), 4}, {QStringLiteral("-1"), -1}, {QVariant(3), 3},
    };
    for (const auto &c : accepted) {
        EXPECT_EQ(parameterIntStrict(c.value, QStringLiteral("CAR_DEC")), c.expected) << qPrintable(c.value.toString());
        EXPECT_EQ(parameterIntLenient(c.value), c.expected) << qPrintable(c.value.toString());
    }
    const QVariant refused[] = {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("1.5"), QStringLiteral("2a"),
                                QVariant(QMetaType(QMetaType::QString))};
    for (const QVariant &value : refused) {
        EXPECT_EQ(parameterIntLenient(value), 0) << qPrintable(value.toString());
        try {
            parameterIntStrict(value, QStringLiteral("STK_MIKDEC"));
            ADD_FAILURE() << "accepted " << qPrintable(value.toString());
        } catch (const UserError &e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("STK_MIKDEC"))) << qPrintable(e.text());
        }
    }
}

} // namespace
