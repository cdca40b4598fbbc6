#include "stock/subitems/subitems.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/subitems/subitemsmessages.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

class SubItems : public vexa::testing::SessionTest
{
protected:
    /// One column of a statement's rows, in order.
    QStringList column(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.bind(params).exec();
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    /// The card's related items of a kind, as the card lists them.
    QStringList subItems(const QString &stock, const QString &kind)
    {
        return column(u"SELECT ALTSTOKKOD FROM ("_s + subItemsSql() + u") L"_s, subItemsParams(stock, kind));
    }
};

// Five pasted lines, one of them blank and one a code the card has already:
// the three others are added, nothing is told, and the caller's transaction
// goes on after the duplicate (PostgreSQL would end it on a failed insert).
TEST_P(SubItems, APastedListAddsItsNewLinesInsideTheCallersTransaction)
{
    db().exec(u"INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES ('CIHAZ', 'VAR', 'Y'), ('CIHAZ', 'YENI1', 'A')"_s);
    BulkAddResult result;
    {
        platform::Transaction transaction(session().DBConn);
        result = addSubItems(session(), u"CIHAZ"_s, u"Y"_s, u"YENI1\r\n\r\nVAR\r\n  YENI2\nYENI3  "_s);
        session().DBConn.exec(u"INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES ('CIHAZ', 'SONRA', 'I')"_s);
        transaction.commit();
    }
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.failed, QStringList());
    EXPECT_EQ(subItems(u"CIHAZ"_s, u"Y"_s),
              (QStringList{u"  YENI2"_s, u"VAR"_s, u"YENI1"_s, u"YENI3"_s}));
    EXPECT_EQ(subItems(u"CIHAZ"_s, u"I"_s), QStringList{u"SONRA"_s});
    // The same code of another kind is another row.
    EXPECT_EQ(subItems(u"CIHAZ"_s, u"A"_s), QStringList{u"YENI1"_s});
}

// A line longer than the column is left out and named, the rest go in, a
// line given twice once; a paste of blank lines adds nothing.
TEST_P(SubItems, ALineLongerThanItsColumnIsListedAndTheOthersAdded)
{
    const QString tooLong(31, u'X');
    const BulkAddResult result = addSubItems(session(), u"CIHAZ"_s, u"A"_s, u"A1\n"_s + tooLong + u"\nA2\na1 "_s);
    EXPECT_EQ(result.added, 2);
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_TRUE(result.failed.first().startsWith(tooLong + messages::LineTooLong)) << qPrintable(result.failed.first());
    EXPECT_EQ(subItems(u"CIHAZ"_s, u"A"_s), (QStringList{u"A1"_s, u"A2"_s}));

    EXPECT_EQ(addSubItems(session(), u"CIHAZ"_s, u"A"_s, u"\n  \r\n"_s).added, 0);
}

// Pasted fault codes enter the card's list and, when unknown, the code list,
// so that the fault-code window accepts them; a known code keeps its
// description, a code already on the list is skipped.
TEST_P(SubItems, PastedFaultCodesEnterTheListAndTheCodeList)
{
    db().exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STARZKOD', 'E01', 'Ekran'), ('MOZELKOD1', 'E02', 'Başka')"_s);
    db().exec(u"INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD) VALUES ('CIHAZ', 'STARZKOD2', 'E01')"_s);
    EXPECT_FALSE(isFaultCodeDefined(db(), u"E02"_s));

    const BulkAddResult result = addFaultCodes(session(), u"CIHAZ"_s, u"STARZKOD2"_s, u"E01\nE02\n\nE03"_s);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(column(u"SELECT XACIKLAMA FROM ("_s + faultCodesSql() + u") L"_s,
                     faultCodesParams(u"CIHAZ"_s, u"STARZKOD2"_s)),
              (QStringList{u"Ekran"_s, QString(), QString()}));
    EXPECT_EQ(column(faultCodesSql(), faultCodesParams(u"CIHAZ"_s, u"STARZKOD1"_s)), QStringList());
    for (const QString &code : {u"E01"_s, u"E02"_s, u"E03"_s})
        EXPECT_TRUE(isFaultCodeDefined(db(), code)) << qPrintable(code);
    EXPECT_EQ(column(u"SELECT ACIKLAMA FROM OKOD WHERE FALAN = 'MOZELKOD1'"_s), QStringList{u"Başka"_s});
}

// A fault code named by a service ticket in any of its three fields is in
// use; another code is not.
TEST_P(SubItems, AFaultCodeOnAnyOfATicketsThreeFieldsIsInUse)
{
    const char *fields[] = {"STARZKOD1", "STARZKOD2", "STARZKOD3"};
    for (int i = 0; i < 3; ++i)
        db().exec(u"INSERT INTO ARZ (AFIS, %1) VALUES (:AFIS, :KOD)"_s.arg(QLatin1String(fields[i])),
                  {{u"AFIS"_s, i + 1}, {u"KOD"_s, u"K%1"_s.arg(i + 1)}});
    for (const QString &code : {u"K1"_s, u"K2"_s, u"K3"_s})
        EXPECT_TRUE(isFaultCodeUsed(db(), code)) << qPrintable(code);
    EXPECT_FALSE(isFaultCodeUsed(db(), u"K4"_s));
}

VEXA_INSTANTIATE_BACKENDS(SubItems);

} // namespace
