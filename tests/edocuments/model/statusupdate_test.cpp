// The outgoing lists' status update at the fake integrator: what a change of
// state logs and what an unchanged one does not, the e-waybill's 2006 and
// 2060, a fault in the middle of the list, and the lists' rows and order.
#include "edocuments/status/statusupdate.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/services/efaturafault.h"
#include "edocuments/services/transfersession.h"
#include "edocuments/status/outgoingkind.h"
#include "edocuments/status/statusmessages.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/statusanswers.h"

#include <gtest/gtest.h>

#include <map>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::OutgoingKind;
namespace messages = edocuments::messages;

namespace {

using Answer = vexa::testing::StatusAnswer;

class StatusUpdate : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        integrator.serve(session().installation());
        db().exec(u"INSERT INTO KART (KODU, FIRMA, EFATSEN) VALUES ('120', 'Alıcı Ltd.', '1')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, EFATSEN) VALUES ('320', 'Diğer A.Ş.', '2')"_s);
        answers.install(integrator);
    }

    /// A sale marked for the integrator, sent with the code 1000 unless
    /// `sentCode` is empty.
    void addDocument(const OutgoingKind &kind, double fisno, const QDate &date, const QString &uuid,
                     const QString &account = u"120"_s, const QString &mark = u"1"_s, const QString &type = u"Satış"_s,
                     std::optional<int> sentCode = 1000)
    {
        db().exec(u"INSERT INTO "_s + kind.table + u" (FISNO, FISTURU, TARIH, KODU, "_s + kind.markColumn + u", "_s
                      + kind.uuidColumn + u") VALUES (:FISNO, :FISTURU, :TARIH, :KODU, :MARK, :UUID)"_s,
                  {{u"FISNO"_s, fisno},
                   {u"FISTURU"_s, type},
                   {u"TARIH"_s, platform::civilDateTime(date)},
                   {u"KODU"_s, account},
                   {u"MARK"_s, mark.isEmpty() ? QVariant() : QVariant(mark)},
                   {u"UUID"_s, uuid}});
        if (sentCode)
            edocuments::KayitOnayEFYaz(session(), kind.table, *sentCode, u"GÖNDERİLDİ"_s, fisno);
    }

    /// The kind's list of March 2024, as the window reads it.
    QList<edocuments::SentDocument> listed(const OutgoingKind &kind, const QString &account = QString())
    {
        const edocuments::OutgoingListStatement statement =
            edocuments::outgoingListStatement(kind, QDate(2024, 3, 1), QDate(2024, 3, 31), account);
        platform::Query q(session().DBConn, statement.sql);
        q.exec(statement.params);
        QList<edocuments::SentDocument> documents;
        while (q.next())
            documents << edocuments::SentDocument{q.number(u"FISNO"_s), q.text(kind.uuidColumn), q.text(u"XONAYKOD"_s)};
        return documents;
    }

    int update(const OutgoingKind &kind)
    {
        const std::optional<edocuments::services::TransferSession> transfer =
            edocuments::services::TransferSession::open(session().installation());
        EXPECT_TRUE(transfer);
        return transfer ? edocuments::updateStatuses(session(), kind, *transfer, listed(kind)) : -1;
    }

    /// The rows logged after the sends, each its key, code and texts.
    QStringList logged(const OutgoingKind &kind)
    {
        return rows(u"SELECT FISNO, ONAYKOD, ACIKLAMA, ACIKLAMA2, ACIKLAMA3, ACIKLAMA4 FROM KAYITONAYEF "
                    "WHERE DOSYA = :DOSYA AND ACIKLAMA <> 'GÖNDERİLDİ' ORDER BY REFNO"_s,
                    {{u"DOSYA"_s, kind.table}});
    }

    static QStringList keys(const QList<edocuments::SentDocument> &documents)
    {
        QStringList out;
        for (const edocuments::SentDocument &d : documents)
            out << QString::number(d.fisno);
        return out;
    }

    vexa::testing::StatusAnswers answers;
    vexa::testing::FakeIntegrator integrator;
    std::map<QByteArray, Answer> &states = answers.states;
    QByteArray &faultFor = answers.faultFor;
};

// The first update after the send logs each new state whole; an unchanged
// one, even with other texts, logs nothing; a second update logs nothing.
TEST_P(StatusUpdate, AnInvoiceLogsEachChangeOfItsStateOnce)
{
    const OutgoingKind &kind = OutgoingKind::invoices();
    addDocument(kind, 1, QDate(2024, 3, 5), u"U-1"_s);
    addDocument(kind, 2, QDate(2024, 3, 6), u"U-2"_s);
    addDocument(kind, 3, QDate(2024, 3, 7), u"U-3"_s);
    addDocument(kind, 4, QDate(2024, 3, 8), u"U-4"_s);
    states = {{"U-1", {1300, "Başarılı", "Alıcı kabul etti", "Teşekkürler", "Accepted"}},
              {"U-2", {1310, "Reddedildi", "Alıcı reddetti", "Fiyat hatalı", "Rejectted"}},
              {"U-3", {1000, "Kuyrukta", "Yeni açıklama", "", "WaitApprove"}},
              {"U-4", {1200, "Zarf işlendi", "GİB kabul etti", "", "None"}}};
    EXPECT_EQ(update(kind), 3);
    EXPECT_EQ(logged(kind), (QStringList{u"4|1200|Zarf işlendi|GİB kabul etti||"_s,
                                         u"2|1310|Reddedildi|Alıcı reddetti|Fiyat hatalı|"_s + messages::InvoiceRejected,
                                         u"1|1300|Başarılı|Alıcı kabul etti|Teşekkürler|"_s + messages::InvoiceAccepted}))
        << "newest first";
    EXPECT_EQ(integrator.bodies("GetInvoiceStatus").size(), 4);
    EXPECT_TRUE(integrator.bodies("GetInvoiceStatus").value(0).contains("<invoiceUUID>U-4</invoiceUUID><sessionId>OTURUM-1"));

    EXPECT_EQ(update(kind), 0);
    EXPECT_EQ(logged(kind).size(), 3);
}

// A waybill's 2006 naming the undelivered envelope after other text is 2060,
// and a waybill at 2060 is never asked to change again.
TEST_P(StatusUpdate, AWaybillsUndeliveredEnvelopeEndsItsHistory)
{
    const OutgoingKind &kind = OutgoingKind::waybills();
    const QByteArray undelivered = messages::WaybillNotDelivered.toUtf8();
    const struct
    {
        const char *uuid;
        Answer answer;
        QString logged;
    } cases[] = {
        {"W-1", {2006, "Hata", "Zarf: " + undelivered, "", "None"}, u"2060|Hata|Zarf: "_s + messages::WaybillNotDelivered + u"||"_s},
        {"W-2", {2006, "Hata", undelivered + " (1)", "", "None"}, u"2006|Hata|"_s + messages::WaybillNotDelivered + u" (1)||"_s},
        {"W-3", {2006, "Hata", "Başka bir hata", "", "None"}, u"2006|Hata|Başka bir hata||"_s},
        {"W-4", {1300, "Tamam", "Alındı", "Eksik", "PartiallyAccepted"}, u"1300|Tamam|Alındı|Eksik|"_s + messages::WaybillPartiallyAccepted},
        {"W-5", {1300, "Tamam", "Alındı", "", "CompletelyAccepted"}, u"1300|Tamam|Alındı||"_s + messages::WaybillAccepted},
        {"W-6", {1310, "Red", "", "Yanlış", "CompletelyRejected"}, u"1310|Red||Yanlış|"_s + messages::WaybillRejected},
        {"W-7", {1320, "Şikayet", "", "", "CompletelyAcceptedWithComplaint"}, u"1320|Şikayet|||"_s + messages::WaybillAcceptedWithComplaint},
    };
    double fisno = 0;
    for (const auto &c : cases) {
        addDocument(kind, ++fisno, QDate(2024, 3, 5), QString::fromLatin1(c.uuid));
        states[c.uuid] = c.answer;
    }
    update(kind);
    QStringList expected;
    fisno = 0;
    for (const auto &c : cases)
        expected << QString::number(++fisno) + u'|' + c.logged;
    QStringList got = logged(kind);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    // Whatever the service reports later, the waybill at 2060 keeps it; the
    // one recorded as 2006 follows a change.
    states["W-1"] = {1300, "Tamam", "Alındı", "", "CompletelyAccepted"};
    states["W-2"] = {2060, "Teslim edilemedi", "", "", "None"};
    update(kind);
    EXPECT_EQ(rows(u"SELECT ONAYKOD FROM KONAYEFSD_VIEW WHERE DOSYA = 'IRSM' AND FISNO IN (1, 2) ORDER BY FISNO"_s),
              (QStringList{u"2060"_s, u"2060"_s}));
    states["W-2"] = {1300, "Tamam", "Alındı", "", "CompletelyAccepted"};
    EXPECT_EQ(update(kind), 0);
}

// A fault in the middle of the list ends the update there: the rows logged
// before it stay, the rest are not asked.
TEST_P(StatusUpdate, AFaultMidListKeepsTheRowsLoggedBeforeIt)
{
    const OutgoingKind &kind = OutgoingKind::invoices();
    addDocument(kind, 1, QDate(2024, 3, 5), u"U-1"_s);
    addDocument(kind, 2, QDate(2024, 3, 6), u"U-2"_s);
    addDocument(kind, 3, QDate(2024, 3, 7), u"U-3"_s);
    states = {{"U-1", {1300, "Başarılı", "", "", "Accepted"}}, {"U-3", {1300, "Başarılı", "", "", "Accepted"}}};
    faultFor = "U-2";
    const std::optional<edocuments::services::TransferSession> transfer =
        edocuments::services::TransferSession::open(session().installation());
    ASSERT_TRUE(transfer);
    EXPECT_THROW(edocuments::updateStatuses(session(), kind, *transfer, listed(kind)), edocuments::services::EFaturaFault);
    EXPECT_EQ(logged(kind), QStringList{u"3|1300|Başarılı|||"_s + messages::InvoiceAccepted});
    EXPECT_EQ(integrator.bodies("GetInvoiceStatus").size(), 2) << "the first invoice is not asked";
}

// An answer without its status record leaves the document as it is.
TEST_P(StatusUpdate, AnAnswerWithoutItsRecordLogsNothing)
{
    const OutgoingKind &kind = OutgoingKind::invoices();
    addDocument(kind, 1, QDate(2024, 3, 5), u"U-1"_s);
    EXPECT_EQ(update(kind), 0);
    EXPECT_EQ(logged(kind), QStringList());
}

// The lists hold the period's sent sales and given returns marked for the
// integrator, of the account when one is given; the invoices newest first.
TEST_P(StatusUpdate, TheListsHoldThePeriodsSentDocuments)
{
    for (const OutgoingKind *kind : {&OutgoingKind::invoices(), &OutgoingKind::waybills()}) {
        addDocument(*kind, 1, QDate(2024, 3, 10), u"A"_s);
        addDocument(*kind, 2, QDate(2024, 3, 31), u"B"_s, u"320"_s, u"1"_s, u"İade verilen"_s);
        addDocument(*kind, 3, QDate(2024, 3, 1), u"C"_s);
        addDocument(*kind, 4, QDate(2024, 3, 20), u"D"_s, u"120"_s, u"1"_s, u"Alış"_s);
        addDocument(*kind, 5, QDate(2024, 3, 20), u"E"_s, u"120"_s, QString());
        addDocument(*kind, 6, QDate(2024, 3, 20), u"F"_s, u"120"_s, u"1"_s, u"Satış"_s, std::nullopt);
        addDocument(*kind, 7, QDate(2024, 4, 1), u"G"_s);
        addDocument(*kind, 8, QDate(2024, 2, 29), u"H"_s);
        db().exec(u"UPDATE "_s + kind->table + u" SET TARIH = :TARIH WHERE FISNO = 2"_s,
                  {{u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 31), QTime(23, 30))}});
        QStringList all = keys(listed(*kind));
        if (kind == &OutgoingKind::invoices()) {
            EXPECT_EQ(all, (QStringList{u"2"_s, u"1"_s, u"3"_s}));
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (QStringList{u"1"_s, u"2"_s, u"3"_s})) << qPrintable(kind->table);
        EXPECT_EQ(keys(listed(*kind, u" 320 "_s)), QStringList{u"2"_s}) << qPrintable(kind->table);
    }
}

// The scenario column: by the account's for an invoice, always the basic
// waybill's for a waybill.
TEST_P(StatusUpdate, TheScenarioFollowsTheAccount)
{
    for (const OutgoingKind *kind : {&OutgoingKind::invoices(), &OutgoingKind::waybills()}) {
        addDocument(*kind, 1, QDate(2024, 3, 10), u"A"_s);
        addDocument(*kind, 2, QDate(2024, 3, 11), u"B"_s, u"320"_s);
        const edocuments::OutgoingListStatement statement =
            edocuments::outgoingListStatement(*kind, QDate(2024, 3, 1), QDate(2024, 3, 31), QString());
        QStringList scenarios;
        platform::Query q(session().DBConn, statement.sql + (kind->orderSql.isEmpty() ? u" ORDER BY S.FISNO"_s : QString()));
        q.exec(statement.params);
        while (q.next())
            scenarios << q.text(u"XEFATSEN"_s);
        EXPECT_EQ(scenarios, kind == &OutgoingKind::invoices() ? (QStringList{u"TICARIFATURA"_s, u"TEMELFATURA"_s})
                                                                : (QStringList{u"TEMELIRSALIYE"_s, u"TEMELIRSALIYE"_s}));
    }
}

VEXA_INSTANTIATE_BACKENDS(StatusUpdate);

} // namespace
