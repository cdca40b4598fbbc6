#include "orders/approval/approvalmessages.h"
#include "orders/approval/orderapprovalmail.h"
#include "orders/approval/orderapprovalrequest.h"
#include "orders/ordersmessages.h"

#include "core/locks/recordkeylock.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::OrderApprovalMail;
using orders::OrderApprovalNotice;
using orders::OrderLock;

namespace {

/// Order 1 of the customer C1, whose title is longer than 30 characters,
/// with a line in lira and one in euro; the user 7 (card P7) sends. The
/// approvers hold M_SIPARIS_TAK21 as a module and an action right: A1,
/// A4, A5 with addresses, A2 without a card, A3 with a blank address; A6
/// holds only the action right, A8 only the module right, A9 has an own
/// "H" row over a group that grants it.
class OrderApproval : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.DovAd1 = u"Türk Lirası"_s;
        f.StkMikDec = 3;
        f.CarDec = 2;
        f.CarDecTeklif = 1;
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Anadolu Makine Sanayi ve Ticaret Anonim Şirketi', 'K'), "
                  "('C2', 'Kısa', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Vida <M8> & somun', 'ADET'), "
                  "('POMPA', 'Paslanmaz çelik santrifüj pompa 5,5 kW', 'ADET')"_s);
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, TARIH, ACIKLAMA, ODEMESEKLI, SIPACIK, SIPALAN, SIPONAY, "
                  "ARATUTAR, KDVTOP, GENTOP) VALUES (1, 'Alınan', 'S-15', 'C1', :T, 'Acil', 'Peşin', :NOT, 'P2', 'Yeni Kayıt', "
                  "12345.5, 2469.14, 14814.64)"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))},
                   {u"NOT"_s, u"{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0 Teslim \\'deubat\\par kap\\'fdda}"_s}});
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, DOVKOD, NETFIYATD, NETTUTARD, "
                  "NETFIYAT, NETTUTAR) VALUES "
                  "(12, 1, 2, 'Alınan', 'POMPA', 2, 'ADET', 'E', 1500, 3000, 52875, 105750), "
                  "(11, 1, 1, 'Alınan', 'VIDA', 1250.5, 'ADET', 'TL', 2.5, 3126.25, 2.5, 3126.25)"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, EMAIL1) VALUES ('P7', 'Ayşe Yılmaz', '7', 'satis@example.com'), "
                  "('P2', 'Hazırlayan', '2', 'p2@example.com'), ('PA1', 'Onaylayan 1', 'A1', 'a1@example.com'), "
                  "('PA3', 'Onaylayan 3', 'A3', ' '), ('PA4', 'Onaylayan 4', 'A4', 'a4@example.com'), "
                  "('PA5', 'Onaylayan 5', 'A5', 'a5@example.com'), ('PA6', 'Yalnız işlem', 'A6', 'a6@example.com'), "
                  "('PA8', 'Yalnız menü', 'A8', 'a8@example.com'), ('PA9', 'Geri alınmış', 'A9', 'a9@example.com')"_s);
        for (const char *user : {"A5", "A1", "A2", "A3", "A4", "A8", "G1"})
            right("YETKI", user, "E");
        for (const char *user : {"A5", "A1", "A2", "A3", "A4", "A6", "G1"})
            right("YETKIH", user, "E");
        db().exec(u"INSERT INTO KULGRUP (GRUPKOD, KNO) VALUES ('G1', 'A9')"_s);
        right("YETKIH", "A9", "H");
        session().registry().part<core::UserPersonnel>().setReader(
            [this](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = personnel}); });
    }

    /// A module (YETKI) or action (YETKIH, "SIP_ONAY") row of M_SIPARIS_TAK21.
    void right(const char *table, const char *user, const char *granted)
    {
        const bool action = QLatin1String(table) == QLatin1String("YETKIH");
        db().exec(action ? u"INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, 'M_SIPARIS_TAK21', 'SIP_ONAY', :Y)"_s
                         : u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:K, 'M_SIPARIS_TAK21', :Y)"_s,
                  {{u"K"_s, QString::fromLatin1(user)}, {u"Y"_s, QString::fromLatin1(granted)}});
    }

    void setState(double sipno, const QString &state)
    {
        db().exec(u"UPDATE SIPM SET SIPONAY = :S WHERE SIPNO = :N"_s, {{u"S"_s, state}, {u"N"_s, sipno}});
    }
    QString state(double sipno)
    {
        return db().scalar(u"SELECT SIPONAY FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}).toString();
    }

    static QString golden(const char *name)
    {
        QFile file(vexa::testing::testPath("ordersGoldenDir", QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    }

    QString personnel = u"P7"_s;
};

// The request sets "Onay Bekliyor" once, and its mail goes to the approvers
// with addresses in the order of their codes: the subject cut to 30
// characters, the body's rows as the golden file has them (lines in their
// order, the euro line with its lira values, the totals padded, the note as
// plain text of two lines, values escaped).
TEST_P(OrderApproval, ARequestMailsTheApproversTheOrderAsTheGoldenFileHasIt)
{
    ASSERT_TRUE(orders::requestOrderApproval(session(), 1, OrderLock::Take));
    EXPECT_EQ(state(1), orders::messages::AwaitingApproval);
    const OrderApprovalMail mail = orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 1);
    ASSERT_EQ(mail.outcome, OrderApprovalMail::Outcome::Ready) << qPrintable(mail.warning);
    EXPECT_EQ(mail.sender, u"satis@example.com"_s);
    EXPECT_EQ(mail.recipients, u"a1@example.com;a4@example.com;a5@example.com"_s);
    EXPECT_EQ(mail.subject, u"Onay Bekleyen Sipariş (Anadolu Makine Sanayi ve Ticar  S-15)"_s);
    EXPECT_EQ(mail.body, golden("approval-request.html"));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// A second request, from this session or another, finds the stored state
// and is refused; so is any state but "Yeni Kayıt", which is compared as
// Turkish text, case aside.
TEST_P(OrderApproval, OnlyANewRecordGoesForApprovalAndASecondRequestIsRefused)
{
    ASSERT_TRUE(orders::requestOrderApproval(session(), 1, OrderLock::Take));
    EXPECT_FALSE(orders::requestOrderApproval(session(), 1, OrderLock::Take));
    EXPECT_EQ(messages.lastText(), orders::messages::NotNewRecord);
    const std::unique_ptr<core::Session> other = newSession(u"8"_s);
    messages.clear();
    EXPECT_FALSE(orders::requestOrderApproval(*other, 1, OrderLock::Take));
    EXPECT_EQ(messages.lastText(), orders::messages::NotNewRecord);
    EXPECT_EQ(state(1), orders::messages::AwaitingApproval);

    const struct
    {
        QString stored;
        bool goes;
    } cases[] = {{u"YENİ KAYIT"_s, true}, {u"yeni kayıt"_s, true}, {u"YENI KAYIT"_s, false},
                 {u"Sevkedilebilir"_s, false}, {QString(), false}};
    for (const auto &c : cases) {
        setState(1, c.stored);
        if (c.stored.isNull())
            db().exec(u"UPDATE SIPM SET SIPONAY = NULL WHERE SIPNO = 1"_s);
        EXPECT_EQ(orders::requestOrderApproval(session(), 1, OrderLock::Take), c.goes) << qPrintable(c.stored);
        EXPECT_EQ(state(1), c.goes ? orders::messages::AwaitingApproval : c.stored) << qPrintable(c.stored);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);
}

// While another session holds the order's lock the request is refused
// naming the holder and nothing changes; once released it goes, and leaves
// no lock behind. A window holding the lock itself requests under it.
TEST_P(OrderApproval, ARequestIsRefusedWhileAnotherSessionHoldsTheOrder)
{
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"SIPM"_s, u"SIPNO"_s, 1.0);
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(orders::requestOrderApproval(session(), 1, OrderLock::Take));
        EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
        EXPECT_EQ(state(1), orders::messages::NewRecord);
    }
    {
        const core::RecordKeyLock mine(session(), u"SIPM"_s, u"SIPNO"_s, 1.0);
        ASSERT_TRUE(mine.held());
        EXPECT_TRUE(orders::requestOrderApproval(session(), 1, OrderLock::HeldByCaller));
        EXPECT_EQ(state(1), orders::messages::AwaitingApproval);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);
}

// An update the database refuses is told with its text; nothing changes
// and the lock taken for it goes.
TEST_P(OrderApproval, AFailedUpdateIsToldAndLeavesNoLock)
{
    db().exec(u"ALTER TABLE SIPM RENAME COLUMN SIPONAY TO SIPONAY_ESKI"_s);
    EXPECT_FALSE(orders::requestOrderApproval(session(), 1, OrderLock::Take));
    EXPECT_TRUE(messages.lastText().startsWith(orders::messages::RequestNotSaved + u"\r\n\r\n"_s)) << qPrintable(messages.lastText());
    EXPECT_GT(messages.lastText().size(), orders::messages::RequestNotSaved.size() + 4);
    EXPECT_EQ(db().scalar(u"SELECT SIPONAY_ESKI FROM SIPM WHERE SIPNO = 1"_s).toString(), orders::messages::NewRecord);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);
}

// The mail follows the stored state: a request's only for "Onay Bekliyor",
// a notice's only for "Sevkedilebilir"; otherwise nothing, and nothing
// said. With SIPONAYMAIL "E" nothing is prepared at all.
TEST_P(OrderApproval, TheMailFollowsTheStoredStateAndSiponaymailESendsNothing)
{
    const struct
    {
        const char *stored;
        OrderApprovalNotice notice;
        OrderApprovalMail::Outcome outcome;
    } cases[] = {
        {"Yeni Kayıt", OrderApprovalNotice::Request, OrderApprovalMail::Outcome::StateDiffers},
        {"Onay Bekliyor", OrderApprovalNotice::Request, OrderApprovalMail::Outcome::Ready},
        {"ONAY BEKLİYOR", OrderApprovalNotice::Request, OrderApprovalMail::Outcome::Ready},
        {"Sevkedilebilir", OrderApprovalNotice::Request, OrderApprovalMail::Outcome::StateDiffers},
        {"Onay Bekliyor", OrderApprovalNotice::Approved, OrderApprovalMail::Outcome::StateDiffers},
        {"Sevkedilebilir", OrderApprovalNotice::Approved, OrderApprovalMail::Outcome::Ready},
    };
    for (const auto &c : cases) {
        setState(1, QString::fromUtf8(c.stored));
        EXPECT_EQ(orders::orderApprovalMail(session(), c.notice, 1).outcome, c.outcome) << c.stored;
    }
    EXPECT_EQ(orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 99).outcome,
              OrderApprovalMail::Outcome::StateDiffers);
    setParameter(u"SIPONAYMAIL"_s, u"E"_s);
    EXPECT_EQ(orders::orderApprovalMail(session(), OrderApprovalNotice::Approved, 1).outcome, OrderApprovalMail::Outcome::Off);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The approved order's notice goes to SIPONAYMAILADR and to the card of the
// order's SIPALAN, either left out when empty; with neither it is refused,
// and a request whose approvers have no address is refused too. The
// sender's address is checked first.
TEST_P(OrderApproval, RecipientsOfANoticeAndTheThreeWarnings)
{
    setState(1, orders::messages::Shippable);
    const struct
    {
        const char *fixed;
        const char *sipalan;
        const char *recipients;
    } cases[] = {
        {"mudur@example.com;depo@example.com", "P2", "mudur@example.com;depo@example.com;p2@example.com"},
        {"", "P2", "p2@example.com"},
        {"mudur@example.com", "YOK", "mudur@example.com"},
    };
    for (const auto &c : cases) {
        setParameter(u"SIPONAYMAILADR"_s, QString::fromUtf8(c.fixed));
        db().exec(u"UPDATE SIPM SET SIPALAN = :P WHERE SIPNO = 1"_s, {{u"P"_s, QString::fromUtf8(c.sipalan)}});
        const OrderApprovalMail mail = orders::orderApprovalMail(session(), OrderApprovalNotice::Approved, 1);
        EXPECT_EQ(mail.outcome, OrderApprovalMail::Outcome::Ready) << c.fixed;
        EXPECT_EQ(mail.recipients, QString::fromUtf8(c.recipients));
        EXPECT_EQ(mail.subject, u"Onaylanan Sipariş (Anadolu Makine Sanayi ve Ticar  S-15)"_s);
    }

    setParameter(u"SIPONAYMAILADR"_s, QString());
    OrderApprovalMail mail = orders::orderApprovalMail(session(), OrderApprovalNotice::Approved, 1);
    EXPECT_EQ(mail.outcome, OrderApprovalMail::Outcome::Refused);
    EXPECT_EQ(mail.warning, orders::messages::NoNoticeAddress);

    setState(1, orders::messages::AwaitingApproval);
    db().exec(u"UPDATE PERS SET EMAIL1 = '' WHERE PKODU IN ('PA1', 'PA4', 'PA5')"_s);
    mail = orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 1);
    EXPECT_EQ(mail.outcome, OrderApprovalMail::Outcome::Refused);
    EXPECT_EQ(mail.warning, orders::messages::NoApproverAddress);

    db().exec(u"UPDATE PERS SET EMAIL1 = NULL WHERE PKODU = 'P7'"_s);
    mail = orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 1);
    EXPECT_EQ(mail.warning, u"7"_s + orders::messages::NoSenderAddress);
    personnel.clear();
    EXPECT_EQ(orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 1).warning,
              u"7"_s + orders::messages::NoSenderAddress);
}

// Without a document number the subject ends at the title.
TEST_P(OrderApproval, ASubjectWithoutDocumentNumberEndsAtTheTitle)
{
    db().exec(u"UPDATE SIPM SET KODU = 'C2', EVRAKNO = '  ', SIPONAY = 'Onay Bekliyor' WHERE SIPNO = 1"_s);
    EXPECT_EQ(orders::orderApprovalMail(session(), OrderApprovalNotice::Request, 1).subject, u"Onay Bekleyen Sipariş (Kısa)"_s);
}

VEXA_INSTANTIATE_BACKENDS(OrderApproval);

TEST(SplitAtFirstAddress, TheFirstAddressIsToAndTheRestCopies)
{
    const struct
    {
        const char *list;
        const char *to;
        const char *copies;
    } cases[] = {
        {"a@x.com;b@x.com;c@x.com", "a@x.com", "b@x.com;c@x.com"},
        {"a@x.com", "a@x.com", ""},
        {"a@x.com;", "a@x.com", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const orders::ToAndCopies split = orders::splitAtFirstAddress(QString::fromUtf8(c.list));
        EXPECT_EQ(split.to, QString::fromUtf8(c.to)) << c.list;
        EXPECT_EQ(split.copies, QString::fromUtf8(c.copies)) << c.list;
    }
}

} // namespace
