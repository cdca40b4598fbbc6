// The registered-taxpayer list without its window, on both backends: the
// directory from the fake integrator and its file, the account search over
// the directory's numbers and the marking of the cards it finds.
#include "edocuments/services/servicemessages.h"
#include "edocuments/taxpayers/taxpayeraccounts.h"
#include "edocuments/taxpayers/taxpayerdirectory.h"
#include "edocuments/taxpayers/taxpayermessages.h"
#include "framework/progress/progress.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/taxpayerdirectoryanswer.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using namespace edocuments::taxpayers;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

class Taxpayers : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        integrator.serve(session().installation());
    }

    void addAccount(const QString &kodu, const QVariant &ckp, const QVariant &vnumara, const QVariant &efatsen = {},
                    const QVariant &eirskes = {})
    {
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, VNUMARA, EFATSEN, EIRSKES) "
                  "VALUES (:KODU, :FIRMA, :CKP, :VNUMARA, :EFATSEN, :EIRSKES)"_s,
                  {{u"KODU"_s, kodu},
                   {u"FIRMA"_s, QString(u"Firma "_s + kodu)},
                   {u"CKP"_s, ckp},
                   {u"VNUMARA"_s, vnumara},
                   {u"EFATSEN"_s, efatsen},
                   {u"EIRSKES"_s, eirskes}});
    }

    /// Each card's e-document marks, "KODU EFATKES EFATSEN EIRSKES EFEMAIL", by code.
    QStringList marks()
    {
        QStringList rows;
        platform::Query q(db(), u"SELECT KODU, EFATKES, EFATSEN, EIRSKES, EFEMAIL FROM KART ORDER BY KODU"_s);
        q.exec();
        while (q.next())
            rows << QStringList{q.text(u"KODU"_s), q.text(u"EFATKES"_s), q.text(u"EFATSEN"_s), q.text(u"EIRSKES"_s),
                                q.text(u"EFEMAIL"_s)}
                        .join(u' ');
        return rows;
    }

    static TaxpayerEntry entry(const QString &id, const QString &alias, bool despatch = false)
    {
        return {id, u"Unvan"_s, alias, despatch};
    }

    vexa::testing::FakeIntegrator integrator;
};

// The downloaded directory is the golden list: five lines an entry in
// UTF-8, CR LF after each, no byte-order mark, replacing an older file; the
// entries keep their fields cut to the list's sizes and know a despatch
// alias. An empty directory is one line; a refused login downloads nothing.
TEST_P(Taxpayers, TheDownloadedDirectoryIsWrittenAsTheGoldenList)
{
    integrator.answer("GetAllCustomerList", vexa::testing::TaxpayerDirectoryAnswer);
    const std::optional<QList<edocuments::services::CustomerData>> directory = fetchDirectory(session().installation());
    ASSERT_TRUE(directory);
    QTemporaryDir folder;
    QFile older(folder.filePath(u"mukellef_listesi.txt"_s));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write(QByteArray(5000, 'x'));
    older.close();
    const QString path = writeTaxpayerList(folder.path(), directoryLines(*directory));
    EXPECT_EQ(path, folder.filePath(u"mukellef_listesi.txt"_s));
    EXPECT_EQ(fileBytes(path), fileBytes(vexa::testing::testPath("edocumentsFixtureDir", u"mukellef_listesi.txt")));

    const QList<TaxpayerEntry> entries = taxpayerEntries(*directory);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].ID, u"1234567890"_s);
    EXPECT_EQ(entries[0].TITLE, u"ALICI TİCARET & SANAYİ A.Ş."_s);
    EXPECT_FALSE(entries[0].despatch);
    EXPECT_TRUE(entries[1].despatch);
    edocuments::services::CustomerData longer;
    longer.IdentifierNumber = QString(40, u'1');
    longer.Title = QString(120, u'Ş');
    longer.Alias = QString(130, u'a');
    const TaxpayerEntry cut = TaxpayerEntry::of(longer);
    EXPECT_EQ(cut.ID.size(), 30);
    EXPECT_EQ(cut.TITLE.size(), 100);
    EXPECT_EQ(cut.ALIAS.size(), 100);

    writeTaxpayerList(folder.path(), directoryLines({}));
    EXPECT_EQ(fileBytes(path), "Kayıt bulunamadı\r\n");

    integrator.refuseLogins(true);
    EXPECT_FALSE(fetchDirectory(session().installation()));
    EXPECT_FALSE(fetchTaxpayer(session().installation(), u"1234567890"_s));
    EXPECT_EQ(integrator.bodies("GetAllCustomerList").size(), 1);
    EXPECT_TRUE(integrator.bodies("CheckIsThereCustomer").isEmpty());
}

// Customers and dealers are found by their tax number without its blanks,
// each entry's cards by code in the directory's order, both cards of one
// number; other kinds, other numbers and a card without a number never,
// not even for an entry without one: with the numbers bound, and with a
// directory too long for that.
TEST_P(Taxpayers, TheSearchFindsCustomersAndDealersByTheNumberWithoutBlanks)
{
    addAccount(u"A2"_s, u"B"_s, u"1234567890"_s);
    addAccount(u"A1"_s, u"K"_s, u" 123 456 7890 "_s);
    addAccount(u"A3"_s, u"T"_s, u"1234567890"_s);
    addAccount(u"A4"_s, QVariant(), u"1234567890"_s);
    addAccount(u"A5"_s, u"P"_s, u"5555555555"_s);
    addAccount(u"B1"_s, u"K"_s, u"55555 55555"_s);
    addAccount(u"C1"_s, u"K"_s, u""_s);
    addAccount(u"C2"_s, u"K"_s, QVariant());
    addAccount(u"C3"_s, u"K"_s, u"  "_s);
    addAccount(u"D1"_s, u"K"_s, u"9999999999"_s);

    const QList<TaxpayerEntry> listed{entry(u"5555555555"_s, u"pk5"_s, true), entry(u""_s, u"bos"_s),
                                      entry(u"1234567890"_s, u"pk1"_s), entry(u"1111111111"_s, u"pk0"_s)};
    const QList<TaxpayerAccount> expected{{u"B1"_s, u"Firma B1"_s, u"pk5"_s, true},
                                          {u"A1"_s, u"Firma A1"_s, u"pk1"_s, false},
                                          {u"A2"_s, u"Firma A2"_s, u"pk1"_s, false}};
    for (const int unknown : {0, AccountSearchBatch}) {
        SCOPED_TRACE(unknown);
        QList<TaxpayerEntry> directory = listed;
        for (int n = 0; n < unknown; ++n)
            directory << entry(QString::number(2000000000 + n), u"pk"_s);
        framework::Progress progress;
        EXPECT_EQ(findTaxpayerAccounts(db(), directory, progress), expected);
        EXPECT_EQ(progress.total(), 3 + unknown);
        EXPECT_EQ(progress.done(), 3 + unknown);
    }
}

// A directory of several statements' numbers finds the cards of its first,
// a middle and its last entry in the directory's order, and an entry
// listed twice finds its card twice.
TEST_P(Taxpayers, ALongDirectoryFindsEveryEntrysCards)
{
    QList<TaxpayerEntry> directory;
    const int entries = 2 * AccountSearchBatch + 3;
    for (int n = 0; n < entries; ++n)
        directory << entry(QString::number(1000000000 + n), u"pk"_s + QString::number(n));
    directory << directory[AccountSearchBatch];
    for (const int n : {entries - 1, AccountSearchBatch, 0})
        addAccount(u"K"_s + QString::number(n), u"K"_s, QString::number(1000000000 + n));

    framework::Progress progress;
    QStringList found;
    for (const TaxpayerAccount &account : findTaxpayerAccounts(db(), directory, progress))
        found << account.KODU + u' ' + account.EFEMAIL;
    const QString middle = QString::number(AccountSearchBatch);
    EXPECT_EQ(found, (QStringList{u"K0 pk0"_s, u"K"_s + middle + u" pk"_s + middle,
                                  u"K"_s + QString::number(entries - 1) + u" pk"_s + QString::number(entries - 1),
                                  u"K"_s + middle + u" pk"_s + middle}));
    EXPECT_EQ(progress.done(), entries);
}

// The marking makes each card an e-invoice receiver with the entry's alias:
// a scenario already set stays (an export account stays one), an empty one
// becomes commercial; the e-waybill mark comes only from a despatch entry
// and is never taken away. Cards it was not given keep what they hold.
TEST_P(Taxpayers, TheMarkingKeepsAScenarioAndMarksWaybillsOnlyFromADespatchEntry)
{
    addAccount(u"A1"_s, u"K"_s, u"1234567890"_s, u"3"_s);
    addAccount(u"A2"_s, u"B"_s, u"1234567890"_s, u" "_s);
    addAccount(u"A3"_s, u"T"_s, u"1234567890"_s);
    addAccount(u"B1"_s, u"K"_s, u"5555555555"_s, u"1"_s);
    addAccount(u"C1"_s, u"K"_s, u"6666666666"_s, QVariant(), u"1"_s);

    framework::Progress progress;
    const QList<TaxpayerAccount> found = findTaxpayerAccounts(
        db(),
        {entry(u"1234567890"_s, u"urn:mail:pk1"_s), entry(u"5555555555"_s, u"urn:mail:irs5"_s, true),
         entry(u"6666666666"_s, u"urn:mail:pk6"_s)},
        progress);
    ASSERT_EQ(found.size(), 4);
    markTaxpayerAccounts(db(), found);
    EXPECT_EQ(marks(), (QStringList{u"A1 1 3  urn:mail:pk1"_s, u"A2 1 2  urn:mail:pk1"_s, u"A3    "_s,
                                    u"B1 1 1 1 urn:mail:irs5"_s, u"C1 1 2 1 urn:mail:pk6"_s}));
}

// A card that went between the search and the marking stops the marking
// with its code, and no card is changed, those before it neither.
TEST_P(Taxpayers, AFailureMidMarkingChangesNoCard)
{
    addAccount(u"A1"_s, u"K"_s, u"1234567890"_s);
    addAccount(u"A2"_s, u"K"_s, u"1234567890"_s);
    addAccount(u"A3"_s, u"K"_s, u"1234567890"_s);
    framework::Progress progress;
    const QList<TaxpayerAccount> found = findTaxpayerAccounts(db(), {entry(u"1234567890"_s, u"pk"_s)}, progress);
    ASSERT_EQ(found.size(), 3);
    db().exec(u"DELETE FROM KART WHERE KODU = 'A2'"_s);
    const QStringList before = marks();
    try {
        markTaxpayerAccounts(db(), found);
        ADD_FAILURE() << "the marking went through";
    } catch (const platform::UserError &error) {
        EXPECT_EQ(error.text(), edocuments::taxpayers::messages::AccountGone + u"A2"_s);
    }
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(before, (QStringList{u"A1    "_s, u"A3    "_s}));
}

VEXA_INSTANTIATE_BACKENDS(Taxpayers);

} // namespace
