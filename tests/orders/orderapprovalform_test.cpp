#include "orders/approval/approvalmessages.h"
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmessages.h"
#include "orders/ordersmodule.h"

#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "messaging/messagingmessages.h"
#include "platform/data/field.h"
#include "tests/messaging/mailsessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiparis;
using platform::Dataset;
using vexa::testing::LoopbackSmtp;

namespace {

/// Received orders needing approval (SIPONAY "Yeni Kayıt") of the customer
/// C1, entered by user 7 (card P7); the approvers A1, A4 and A5 hold
/// M_SIPARIS_TAK21 and have addresses. Mail leaves through a loopback
/// server on user 7's account.
class OrderApprovalForm : public vexa::testing::MailSessionTest
{
protected:
    void SetUp() override
    {
        MailSessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"SIPONAY"_s, orders::messages::NewRecord);
        grant(u"M_SIP_ESKI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) VALUES "
                  "('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20)"_s);
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, TARIH) VALUES "
                  "(1, 'Alınan', 'A-1', 'C1', 'H', 'H', 'Yeni Kayıt', :T)"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
                  "REZERVE, DURUM, DOVKOD) VALUES (11, 1, 11, 'Alınan', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'H', 'S', 'TL')"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, EMAIL1) VALUES ('P7', 'Satış', '7', 'kasa@example.com'), "
                  "('PA1', 'Onaylayan 1', 'A1', 'a1@example.com'), ('PA4', 'Onaylayan 4', 'A4', 'a4@example.com'), "
                  "('PA5', 'Onaylayan 5', 'A5', 'a5@example.com')"_s);
        for (const char *user : {"A1", "A4", "A5"}) {
            db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:K, 'M_SIPARIS_TAK21', 'E')"_s,
                      {{u"K"_s, QLatin1String(user)}});
            db().exec(u"INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, 'M_SIPARIS_TAK21', 'SIP_ONAY', 'E')"_s,
                      {{u"K"_s, QLatin1String(user)}});
        }
        orders::OrdersModule().registerInto(session().registry());
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P7"_s}); });
    }

    void TearDown() override
    {
        form.reset();
        vexa::testing::deleteWindows<Tfsiparis>();
        MailSessionTest::TearDown();
    }

    /// The order form `call` opened through the registry.
    Tfsiparis *open(core::OpenerCall call)
    {
        call.extras.insert(u"cFisTuru"_s, u"Alınan"_s);
        session().registry().part<core::FormOpeners>().open(u"siparisAc"_s, call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<Tfsiparis *>(window))
                return found;
        return nullptr;
    }

    /// Order 1 opened alone, as the follow-up list opens one.
    void openStored()
    {
        core::OpenerCall call{.session = session()};
        call.extras.insert(u"nFisNo"_s, 1.0);
        form.reset(open(call));
        ASSERT_TRUE(form);
    }

    /// The form closed as the user closes it, its lock released.
    void closeForm()
    {
        form->close();
        form.reset();
    }

    QString stored() { return db().scalar(u"SELECT SIPONAY FROM SIPM WHERE SIPNO = 1"_s).toString(); }
    QString shown() const { return form->document().sipm.fieldByName(u"SIPONAY"_s).asString(); }

    std::unique_ptr<Tfsiparis> form;
};

// "Onay Talebi " stands on the entry page of a kind whose new orders need
// approval, never on the list page, and not at all when they are
// shippable at once.
TEST_P(OrderApprovalForm, TheRequestStandsOnTheEntryPageOfAKindNeedingApproval)
{
    openStored();
    EXPECT_TRUE(form->OnayTalebi1->isVisible());
    EXPECT_TRUE(form->OnayTalebiSeparator->isVisible());
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    EXPECT_FALSE(form->OnayTalebi1->isVisible());
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    EXPECT_TRUE(form->OnayTalebi1->isVisible());
    closeForm();

    setParameter(u"SIPONAY"_s, orders::messages::Shippable);
    openStored();
    EXPECT_FALSE(form->OnayTalebi1->isVisible());
    EXPECT_FALSE(form->OnayTalebiSeparator->isVisible());
}

// A new order saved through the form goes for approval: the state is
// stored and shown, and with SIPONAYMAILSMTP "E" the approvers' mail
// leaves by SMTP, the first address To and the other two copies. A second
// request is refused and mails nothing.
TEST_P(OrderApprovalForm, ASavedOrderGoesForApprovalAndItsMailSplitsToAndCopies)
{
    setParameter(u"SIPONAYMAILSMTP"_s, u"E"_s);
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, u"7"_s, server.port());
    form.reset(open({.session = session(), .lyeni = true}));
    ASSERT_TRUE(form);
    orders::OrderDocument &doc = form->document();
    doc.sipm.fieldByName(u"KODU"_s).setValue(u"C1"_s);
    doc.sipm.fieldByName(u"EVRAKNO"_s).setValue(u"A-2"_s);
    Dataset &lines = doc.siph;
    if (!lines.isEditing())
        lines.append();
    lines.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
    lines.fieldByName(u"MIKTAR"_s).setValue(4);
    lines.post();
    form->btnpostClick();
    ASSERT_GT(form->FyeniSipNo, 1) << qPrintable(messages.lastText());
    const double sipno = form->FyeniSipNo;
    ASSERT_EQ(doc.sipm.fieldByName(u"SIPONAY"_s).asString(), orders::messages::NewRecord);
    messages.clear();

    form->OnayTalebi1->trigger();
    EXPECT_EQ(db().scalar(u"SELECT SIPONAY FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}).toString(),
              orders::messages::AwaitingApproval);
    EXPECT_EQ(shown(), orders::messages::AwaitingApproval);
    ASSERT_EQ(server.deliveries().size(), 1) << qPrintable(messages.lastText());
    const LoopbackSmtp::Delivery mail = server.deliveries().first();
    EXPECT_EQ(mail.recipients, (QByteArrayList{"<a1@example.com>", "<a4@example.com>", "<a5@example.com>"}));
    EXPECT_TRUE(mail.data.contains("\r\nTo: a1@example.com\r\nCc: a4@example.com,\r\n a5@example.com\r\n")) << mail.data.constData();
    EXPECT_TRUE(mail.data.contains("Content-Type: text/html"));
    EXPECT_EQ(messages.lastText(), messaging::messages::MailSent + u"Onay Bekleyen Sipariş (Müşteri  A-2)"_s);

    messages.clear();
    form->OnayTalebi1->trigger();
    EXPECT_EQ(messages.lastText(), orders::messages::NotNewRecord);
    EXPECT_EQ(server.deliveries().size(), 1);
}

// Without SMTP the mail leaves at once as HTML through the user's mail,
// every address in To.
TEST_P(OrderApprovalForm, WithoutSmtpTheMailLeavesThroughTheUsersMailAtOnce)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, u"7"_s, server.port());
    openStored();
    form->OnayTalebi1->trigger();
    EXPECT_EQ(stored(), orders::messages::AwaitingApproval);
    ASSERT_EQ(server.deliveries().size(), 1) << qPrintable(messages.lastText());
    const LoopbackSmtp::Delivery mail = server.deliveries().first();
    EXPECT_TRUE(mail.data.contains("\r\nTo: a1@example.com,\r\n a4@example.com,\r\n a5@example.com\r\n")) << mail.data.constData();
    EXPECT_TRUE(mail.data.contains("Content-Type: text/html"));
}

// With SIPONAYMAIL "E" the state changes and nothing is mailed or said;
// approvers without addresses are told, the state staying changed; unsaved
// changes are saved first; an order another session holds is refused,
// naming the holder.
TEST_P(OrderApprovalForm, WhatARequestChangesWithoutAMail)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, u"7"_s, server.port());
    setParameter(u"SIPONAYMAIL"_s, u"E"_s);
    openStored();
    messages.clear();
    form->OnayTalebi1->trigger();
    EXPECT_EQ(stored(), orders::messages::AwaitingApproval);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    closeForm();

    setParameter(u"SIPONAYMAIL"_s, u"H"_s);
    db().exec(u"UPDATE SIPM SET SIPONAY = 'Yeni Kayıt' WHERE SIPNO = 1"_s);
    db().exec(u"UPDATE PERS SET EMAIL1 = NULL WHERE PKODU <> 'P7'"_s);
    openStored();
    form->OnayTalebi1->trigger();
    EXPECT_EQ(messages.lastText(), orders::messages::NoApproverAddress);
    EXPECT_EQ(stored(), orders::messages::AwaitingApproval);
    closeForm();

    db().exec(u"UPDATE SIPM SET SIPONAY = 'Yeni Kayıt' WHERE SIPNO = 1"_s);
    openStored();
    form->document().sipm.fieldByName(u"ACIKLAMA"_s).setValue(u"değişti"_s);
    form->OnayTalebi1->trigger();
    EXPECT_EQ(messages.lastText(), orders::messages::SaveFirst);
    EXPECT_EQ(stored(), orders::messages::NewRecord);
    messages.answer(core::mesajSonucu::Hayir);
    closeForm();

    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"SIPM"_s, u"SIPNO"_s, 1.0);
        ASSERT_TRUE(held.held());
        openStored();
        messages.clear();
        form->OnayTalebi1->trigger();
        EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
        EXPECT_EQ(stored(), orders::messages::NewRecord);
        EXPECT_EQ(shown(), orders::messages::NewRecord);
    }
    EXPECT_TRUE(server.deliveries().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(OrderApprovalForm);

} // namespace
