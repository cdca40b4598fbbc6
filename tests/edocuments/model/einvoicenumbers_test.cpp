// The e-document numbers: prefix, the document's year and the counter,
// written with the invoice, its account movements and the counter in one
// transaction; a number taken refused without advancing; export invoices on
// their own counter; waybills on theirs, without account movements; and two
// workstations never given one number.
#include "edocuments/sendform/einvoicenumbers.h"

#include "edocuments/edocumentsmessages.h"
#include "platform/db/transaction.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/edocuments/support/sendfixture.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ListedInvoice;

namespace {

class EInvoiceNumbers : public vexa::testing::SendFixture
{
protected:
    edocuments::NumberingOutcome number(double fisno, const QDate &date, bool exportScenario = false)
    {
        return edocuments::numberDocument(session(), edocuments::SendKind::invoices(),
                                          ListedInvoice{fisno, date, exportScenario, QString()});
    }
    edocuments::NumberingOutcome numberWaybill(double fisno, const QDate &date)
    {
        return edocuments::numberDocument(session(), edocuments::SendKind::waybills(),
                                          ListedInvoice{fisno, date, false, QString()});
    }
    QString parameter(const QString &key)
    {
        return db().scalar(u"SELECT PARDATA FROM PARL WHERE PARKOD = :K"_s, {{u"K"_s, key}}).toString();
    }
    QStringList numbers(double fisno)
    {
        return rows(u"SELECT S.EVRAKNO, C.CEVRAK FROM STKFIS S LEFT OUTER JOIN CARIHAR C ON C.FISNO = S.FISNO "
                    "WHERE S.FISNO = :F"_s,
                    {{u"F"_s, fisno}});
    }
    // Two workers numbering `each` documents each by `mode` at once: every
    // number of `prefix` in 2024 from 42 on given once.
    void numberOnTwoWorkstations(const QString &mode, const QString &prefix, int each)
    {
        const QList<QStringList> results = vexa::testing::runWorkstations(
            vexa::testing::testPath("numberingWorker"), firm().settings(), mode, each, {u"1"_s, u"2"_s});
        ASSERT_EQ(results.size(), 2);
        QSet<QString> given;
        for (const QStringList &lines : results) {
            EXPECT_EQ(lines.size(), each) << qPrintable(lines.join(u'\n'));
            for (const QString &line : lines)
                given.insert(line);
        }
        QSet<QString> expected;
        for (int counter = 42; counter < 42 + 2 * each; ++counter)
            expected.insert(edocuments::eInvoiceNumber(prefix, 2024, counter));
        EXPECT_EQ(given, expected);
    }
};

TEST(EInvoiceNumber, IsThePrefixTheYearAndNineDigits)
{
    EXPECT_EQ(edocuments::eInvoiceNumber(u"ABC"_s, 2024, 42), u"ABC2024000000042"_s);
    EXPECT_EQ(edocuments::eInvoiceNumber(u"ABC"_s, 2023, 999999999), u"ABC2023999999999"_s);
    EXPECT_EQ(edocuments::invoiceKey(42), u"42"_s);
    EXPECT_EQ(edocuments::invoiceKey(1234567.5), u"1234567.5"_s);
}

// The year is the invoice's, the counter the firm's: one on the last day of
// 2023 and the next in 2024 count on.
TEST_P(EInvoiceNumbers, TheCounterIsWrittenBackWithTheInvoiceAndItsMovements)
{
    addInvoice(1, QDate(2023, 12, 31));
    addInvoice(2, QDate(2024, 1, 2));
    EXPECT_EQ(number(1, QDate(2023, 12, 31)).number, u"ABC2023000000042"_s);
    EXPECT_EQ(parameter(u"EFID"_s), u"42"_s);
    EXPECT_EQ(number(2, QDate(2024, 1, 2)).number, u"ABC2024000000043"_s);
    EXPECT_EQ(parameter(u"EFID"_s), u"43"_s);
    EXPECT_EQ(numbers(1), QStringList{u"ABC2023000000042|ABC2023000000042"_s});
    EXPECT_EQ(numbers(2), QStringList{u"ABC2024000000043|ABC2024000000043"_s});
}

TEST_P(EInvoiceNumbers, AnExportInvoiceCountsOnItsOwnCounter)
{
    addInvoice(3, QDate(2024, 2, 1), u"IHR"_s);
    EXPECT_EQ(number(3, QDate(2024, 2, 1), true).number, u"IHR2024000000001"_s);
    EXPECT_EQ(parameter(u"EFIDH"_s), u"1"_s);
    EXPECT_EQ(parameter(u"EFID"_s), u"41"_s);
}

// A refusal writes nothing: the invoice keeps no number and the counter
// stays, so the number is offered again once the other is gone.
TEST_P(EInvoiceNumbers, RefusalsWriteNothing)
{
    addInvoice(4, QDate(2024, 3, 1));
    addInvoice(5, QDate(2024, 3, 1), u"120"_s, u"ADET"_s, u"ABC2024000000042"_s);
    const struct
    {
        const char *counter;
        QString warning;
    } cases[] = {
        {"41", u"4 ABC2024000000042"_s + edocuments::messages::NumberTaken},
        {"-1", u"4"_s + edocuments::messages::NoCounter},
        {"4x", edocuments::messages::NumberFailed + u" EFID: \"4x\" bir sayı değil"_s},
    };
    for (const auto &c : cases) {
        setParameter(u"EFID"_s, QString::fromLatin1(c.counter));
        const edocuments::NumberingOutcome o = number(4, QDate(2024, 3, 1));
        EXPECT_EQ(o.number, QString()) << c.counter;
        EXPECT_EQ(o.warning, c.warning) << c.counter;
        EXPECT_EQ(parameter(u"EFID"_s), QString::fromLatin1(c.counter));
        EXPECT_EQ(numbers(4), QStringList{u"|"_s}) << c.counter;
    }
}

// Inside a caller's transaction the number goes with it.
TEST_P(EInvoiceNumbers, ANumberGivenInATransactionRollsBackWithIt)
{
    addInvoice(6, QDate(2024, 3, 1));
    {
        platform::Transaction t(session().DBConn);
        EXPECT_EQ(number(6, QDate(2024, 3, 1)).number, u"ABC2024000000042"_s);
    }
    EXPECT_EQ(parameter(u"EFID"_s), u"41"_s);
    EXPECT_EQ(numbers(6), QStringList{u"|"_s});
}

// Two workstations numbering ten invoices each at once: twenty numbers,
// each stored once, and the counter at the last.
TEST_P(EInvoiceNumbers, TwoWorkstationsGetTwentyNumbers)
{
    constexpr int Count = 10;
    for (int user = 1; user <= 2; ++user)
        for (int i = 1; i <= Count; ++i)
            addInvoice(user * 100 + i, QDate(2024, 6, 1));
    ASSERT_NO_FATAL_FAILURE(numberOnTwoWorkstations(u"numbers"_s, u"ABC"_s, Count));
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT EVRAKNO) FROM STKFIS WHERE EVRAKNO LIKE 'ABC2024%'"_s), 2 * Count);
    EXPECT_EQ(parameter(u"EFID"_s), QString::number(41 + 2 * Count));
}

// A waybill counts on EIID under EIONTAKI and is checked against the
// waybills' numbers only; an invoice of the same key keeps its movements'
// numbers, and a waybill number already given is refused without advancing.
TEST_P(EInvoiceNumbers, AWaybillCountsOnItsOwnCounterAgainstTheWaybills)
{
    addInvoice(7, QDate(2025, 1, 5), u"120"_s, u"ADET"_s, u"IRS2025000000043"_s);
    addWaybill(7, QDate(2025, 1, 5));
    addWaybill(8, QDate(2025, 1, 5));
    EXPECT_EQ(numberWaybill(7, QDate(2025, 1, 5)).number, u"IRS2025000000042"_s);
    EXPECT_EQ(parameter(u"EIID"_s), u"42"_s);
    EXPECT_EQ(parameter(u"EFID"_s), u"41"_s);
    EXPECT_EQ(numbers(7), QStringList{u"IRS2025000000043|"_s}) << "the invoice and its movements untouched";
    EXPECT_EQ(text(u"SELECT EVRAKNO FROM IRSM WHERE FISNO = 7"_s), u"IRS2025000000042"_s);
    EXPECT_EQ(numberWaybill(8, QDate(2025, 1, 5)).number, u"IRS2025000000043"_s)
        << "an invoice's number is no waybill's";

    db().exec(u"UPDATE IRSM SET EVRAKNO = NULL WHERE FISNO = 8"_s);
    setParameter(u"EIID"_s, u"41"_s);
    const edocuments::NumberingOutcome taken = numberWaybill(8, QDate(2025, 1, 5));
    EXPECT_EQ(taken.warning, u"8 IRS2025000000042"_s + edocuments::messages::NumberTaken);
    EXPECT_EQ(parameter(u"EIID"_s), u"41"_s);
    setParameter(u"EIID"_s, u"-5"_s);
    EXPECT_EQ(numberWaybill(8, QDate(2025, 1, 5)).warning, u"8"_s + edocuments::messages::NoCounter);
}

// Two workstations numbering ten waybills each at once, under the lock of
// EIID: twenty numbers, none given twice.
TEST_P(EInvoiceNumbers, TwoWorkstationsNumberingWaybillsNeverShareANumber)
{
    constexpr int Count = 10;
    for (int user = 1; user <= 2; ++user)
        for (int i = 1; i <= Count; ++i)
            addWaybill(user * 100 + i, QDate(2024, 6, 1));
    ASSERT_NO_FATAL_FAILURE(numberOnTwoWorkstations(u"waybills"_s, u"IRS"_s, Count));
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT EVRAKNO) FROM IRSM WHERE EVRAKNO LIKE 'IRS2024%'"_s), 2 * Count);
    EXPECT_EQ(parameter(u"EIID"_s), QString::number(41 + 2 * Count));
}

// Two workstations numbering ten e-archive invoices each at once, under the
// lock of EAID: twenty numbers of the e-archive's prefix, none given twice,
// each in the invoice's account movements too; the e-invoice counter stays.
TEST_P(EInvoiceNumbers, TwoWorkstationsNumberingEArchiveInvoicesNeverShareANumber)
{
    constexpr int Count = 10;
    for (int user = 1; user <= 2; ++user)
        for (int i = 1; i <= Count; ++i)
            addInvoice(user * 100 + i, QDate(2024, 6, 1));
    db().exec(u"UPDATE STKFIS SET EFATKES = '2'"_s);
    ASSERT_NO_FATAL_FAILURE(numberOnTwoWorkstations(u"archive"_s, u"EAR"_s, Count));
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT EVRAKNO) FROM STKFIS WHERE EVRAKNO LIKE 'EAR2024%'"_s), 2 * Count);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS S INNER JOIN CARIHAR C ON C.FISNO = S.FISNO "
                    "WHERE C.CEVRAK = S.EVRAKNO"_s),
              2 * Count);
    EXPECT_EQ(parameter(u"EAID"_s), QString::number(41 + 2 * Count));
    EXPECT_EQ(parameter(u"EFID"_s), u"41"_s);
}

VEXA_INSTANTIATE_BACKENDS(EInvoiceNumbers);

} // namespace
