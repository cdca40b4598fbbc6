#include "quotations/approval/approvalpanel.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "framework/screens/screenitems.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/data/field.h"
#include "tests/messaging/mailsessiontest.h"
#include "tests/support/loopbackhttp.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::ApprovalPanel;
using quotations::Tfteklif;
using vexa::testing::LoopbackHttp;
using vexa::testing::LoopbackSmtp;

namespace {

/// The quotation form with the approval workflow on, its buttons pressed
/// as a user presses them: the account 120, the preparer P7 (user 7) and
/// P8; mail leaves through a loopback server, text messages through a
/// loopback gateway.
class QuotationApprovalForm : public vexa::testing::MailSessionTest
{
protected:
    void SetUp() override
    {
        MailSessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDecTeklif = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"TEKONAY"_s, u"Onaylanmadı"_s);
        setParameter(u"ISKONTOYETKI"_s, u"E"_s);
        grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"TEKLIF_FIYATDEG"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"_s);
        db().exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KNO, EMAIL1, CEPTEL) VALUES "
                  "('P7', 'Hazırlayan', '7', 'p7@example.com', '5300000007'), "
                  "('P8', 'Müdür', '8', 'p8@example.com', '5300000008')"_s);
        quotations::QuotationsModule().registerInto(session().registry());
        messaging::registerSms(session().registry());
        as(u"P7"_s);
        session().registry().part<core::UserPersonnel>().setReader(
            [this](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = m_personnel}); });
    }

    void TearDown() override
    {
        form.reset();
        vexa::testing::deleteWindows<messaging::Tfsendsms>();
        MailSessionTest::TearDown();
    }

    void as(const QString &personnel) { m_personnel = personnel; }

    /// A stored quotation `fisno` of one line and the chain `rows`
    /// ("ONAYKOD PKODU" each, ";" between, each continuing the one before).
    void storeQuotation(double fisno, const QString &rows)
    {
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, ONAYKODU, TOPTUTAR, ARATUTAR) VALUES "
                  "(:F, 'Verilen', :E, '120', :T, 'Onaylanmadı', 100, 100)"_s,
                  {{u"F"_s, fisno}, {u"E"_s, u"V%1"_s.arg(fisno)}, {u"T"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL) VALUES "
                  "(:R, :F, 'VIDA', 'ADET', 10, 10, 100, 100)"_s,
                  {{u"R"_s, fisno * 10}, {u"F"_s, fisno}});
        const int first = int(fisno) * 100;
        int refNo = first;
        for (const QString &row : rows.split(u';', Qt::SkipEmptyParts)) {
            const QStringList p = row.trimmed().split(u' ');
            db().exec(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD, ACIKLAMA) VALUES "
                      "(:R, :O, 'TEKLIF', :X, :P, :K, '')"_s,
                      {{u"R"_s, refNo + 1}, {u"O"_s, refNo == first ? 0 : refNo}, {u"X"_s, u"FISNO=%1"_s.arg(fisno)}, {u"P"_s, p[1]},
                       {u"K"_s, p[0]}});
            ++refNo;
        }
    }

    void openStored(double fisno)
    {
        core::OpenerCall call{.session = session(),
                              .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisno),
                              .cActivePage = u"1"_s};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        open(call);
    }

    void openNew()
    {
        core::OpenerCall call{.session = session(), .lyeni = true};
        call.extras.insert(u"cKodu"_s, u"120"_s);
        call.extras.insert(u"dTarih"_s, session().Bugun);
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        open(call);
    }

    void open(const core::OpenerCall &call)
    {
        form.reset();
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Tfteklif *>(window))
                form.reset(f);
        ASSERT_TRUE(form);
    }

    ApprovalPanel &panel() { return form->approvalPanel(); }

    /// The six buttons' state: a letter for each one enabled ("O" Onayla,
    /// "V" Geri Al, "R" Reddet, "B" Basıldı, "G" Gönderildi, "S" Sipariş),
    /// "-" for one disabled, "." for one hidden.
    QString buttons()
    {
        QString out;
        const ApprovalPanel &p = panel();
        const std::pair<QAction *, QChar> all[] = {{p.tbOnayla, u'O'},   {p.tbOnayGeriAl, u'V'}, {p.tbReddet, u'R'},
                                                   {p.tbBasildi, u'B'},  {p.tbGonderildi, u'G'}, {p.tbSiparis, u'S'}};
        for (const auto &[action, letter] : all)
            out += !action->isVisible() ? u'.' : action->isEnabled() ? letter : u'-';
        return out;
    }

    /// The "Onay Takip" rows, newest first, as "step text person".
    QStringList tracked()
    {
        QStringList shown;
        Dataset &steps = *form->panels().approvalSteps();
        for (steps.first(); !steps.eof(); steps.next())
            shown << steps.fieldByName(u"ONAYKOD"_s).asString() + u' ' + steps.fieldByName(u"PKODU"_s).asString();
        return shown;
    }

    bool editable(const char *field)
    {
        QWidget *control = framework::EkranItemBul(*form->TabGiris1, QLatin1String(field));
        EXPECT_TRUE(control) << field;
        return control && control->isEnabled();
    }

    bool columnEditable(const char *field)
    {
        framework::GridLevel &lines = form->detailLevel();
        const int column = framework::CxGridKolonBul(lines, QLatin1String(field));
        EXPECT_GE(column, 0) << field;
        return column >= 0 && !lines.column(column).readOnly;
    }

    std::unique_ptr<Tfteklif> form;

private:
    QString m_personnel;
};

// The buttons show the steps open to the user: a new quotation's preparer
// may approve it, not reject his own first step; his approval is listed on
// "Onay Takip" and leaves the printing to him. The list page hides them,
// also when the form opens on it, and without the workflow there are none.
TEST_P(QuotationApprovalForm, TheButtonsOfferTheUsersStepsAndAnApprovalShowsOnTheTrackingPage)
{
    openNew();
    EXPECT_EQ(buttons(), u"------"_s);
    form->document().tekhar.append();
    form->document().tekhar.fieldByName(u"MIKTAR"_s).setValue(2);
    form->document().tekhar.fieldByName(u"FIYAT"_s).setValue(50);
    form->btnpostClick();
    EXPECT_EQ(buttons(), u"O-----"_s);
    EXPECT_EQ(tracked(), (QStringList{u"Onay Bekleniyor P7"_s, u"Yeni Teklif P7"_s}));

    panel().tbOnayla->trigger();
    EXPECT_EQ(buttons(), u"-V-B--"_s) << qPrintable(messages.lastText());
    EXPECT_EQ(tracked().mid(0, 2), (QStringList{u"Basım Bekleniyor P7"_s, u"Onayladı P7"_s}));
    EXPECT_EQ(form->document().teklif.fieldByName(u"ONAYKODU"_s).asString(), u"Onaylandı"_s);
    panel().tbBasildi->trigger();
    EXPECT_EQ(buttons(), u"-V--G-"_s);

    form->TabSheet2Show();
    EXPECT_EQ(buttons(), u"......"_s);
    // Opened on its list, the form shows none either.
    core::OpenerCall list{.session = session()};
    list.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
    open(list);
    EXPECT_EQ(buttons(), u"......"_s);

    setParameter(u"ISKONTOYETKI"_s, u"H"_s);
    openNew();
    EXPECT_EQ(buttons(), u"......"_s);
    EXPECT_TRUE(editable("EVRAKNO"));
}

// Outside his own step the user may change only the header fields
// TEKALWEDITFLD1 and TEKALWEDITFLD2 name and the line fields TEKALWEDITFLDH
// names, and add no line; in his own step everything the design leaves
// open, a key (an odd mark) staying shut.
TEST_P(QuotationApprovalForm, OutsideHisOwnStepOnlyTheNamedFieldsTakeChanges)
{
    setParameter(u"TEKALWEDITFLD1"_s, u"TEKLIFKONU"_s);
    setParameter(u"TEKALWEDITFLD2"_s, u"gorusulen; FKDV"_s);
    setParameter(u"TEKALWEDITFLDH"_s, u"MIKTAR"_s);
    storeQuotation(1, u"Y P7; O P7; - P8"_s);
    openStored(1);
    EXPECT_EQ(buttons(), u"-V----"_s);
    EXPECT_FALSE(editable("EVRAKNO"));
    EXPECT_FALSE(editable("TARIH"));
    EXPECT_FALSE(editable("TAKIPTE"));
    EXPECT_TRUE(editable("TEKLIFKONU"));
    EXPECT_TRUE(editable("GORUSULEN"));
    EXPECT_TRUE(editable("FKDV"));
    EXPECT_TRUE(columnEditable("MIKTAR"));
    EXPECT_FALSE(columnEditable("FIYAT"));
    form->document().teklif.edit();
    EXPECT_FALSE(form->detailLevel().options().allowAppend);
    EXPECT_FALSE(form->detailLevel().options().allowInsert);
    form->document().teklif.cancel();

    as(u"P8"_s);
    openStored(1);
    EXPECT_EQ(buttons(), u"O-R---"_s);
    for (const char *field : {"EVRAKNO", "TARIH", "TAKIPTE", "TEKLIFKONU"})
        EXPECT_TRUE(editable(field)) << field;
    EXPECT_TRUE(columnEditable("MIKTAR"));
    EXPECT_TRUE(columnEditable("FIYAT"));
    EXPECT_FALSE(columnEditable("TUTAR"));
    form->document().teklif.edit();
    EXPECT_TRUE(form->detailLevel().options().allowAppend);
    form->document().teklif.cancel();
    framework::EkranItemBul(*form->TabGiris1, u"EVRAKNO"_s)
        ->setProperty(framework::MarkProperty, framework::MarkDesigned | framework::MarkKey);
    panel().OnayliAlanKilidi();
    EXPECT_FALSE(editable("EVRAKNO"));
    EXPECT_TRUE(editable("TARIH"));
}

// An old quotation without approval rows starts its chain for the user who
// opens its entry page.
TEST_P(QuotationApprovalForm, AnOldQuotationStartsItsChainOnItsEntryPage)
{
    storeQuotation(2, QString());
    openStored(2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY WHERE XWHERE = 'FISNO=2'"_s), 2);
    EXPECT_EQ(tracked(), (QStringList{u"Onay Bekleniyor P7"_s, u"Yeni Teklif P7"_s}));
    EXPECT_EQ(buttons(), u"O-----"_s);
    openStored(2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY WHERE XWHERE = 'FISNO=2'"_s), 2);
}

// An approval mails the other people of the chain at once, as plain text,
// and texts them through "SMS Gönder" with its send pressed; a notice that
// fails is told, the next one still goes and the approval stays recorded.
TEST_P(QuotationApprovalForm, AnApprovalMailsAndTextsTheChainAndAFailedNoticeLeavesItRecorded)
{
    setParameter(u"TEKONAYMAIL"_s, u"E"_s);
    setParameter(u"TEKONAYSMS"_s, u"E"_s);
    setParameter(u"TEKONAYAKT"_s, u"ONAY"_s);
    storeQuotation(3, u"Y P8; O P8; - P7"_s);
    storeQuotation(4, u"Y P8; O P8; - P7"_s);

    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, u"7"_s, server.port());
    LoopbackHttp gateway([](const LoopbackHttp::Request &r) {
        return LoopbackHttp::ok(r.body.contains("<Action>4</Action>") ? QByteArray("1500\r\nVEXA\r\n") : QByteArray("ID:9"));
    });
    db().exec(u"INSERT INTO SMS (SMSACCOUNT, SMSUSER, SMSPASS) VALUES ('VEXA', 'kasa', :PASS)"_s,
              {{u"PASS"_s, session().installation().encipherSecret(u"sms"_s)}});
    setParameter(u"SMSSERVERTIP"_s, u"MOBILUS"_s);
    setParameter(u"AKTSMSKOD"_s, u"Tamam"_s);
    {
        QSettings file(session().installation().filePath(), QSettings::IniFormat);
        file.setValue(u"Sms/MobilusServer"_s, gateway.server());
    }

    openStored(3);
    panel().tbOnayla->trigger();
    ASSERT_EQ(server.deliveries().size(), 1) << qPrintable(messages.lastText());
    const LoopbackSmtp::Delivery mail = server.deliveries().first();
    EXPECT_EQ(mail.recipients, QByteArrayList{"<p8@example.com>"});
    EXPECT_TRUE(mail.data.contains("text/plain")) << mail.data.constData();
    QByteArrayList sent;
    for (const LoopbackHttp::Request &r : gateway.requests())
        if (!r.body.contains("<Action>4</Action>"))
            sent << r.body;
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("5300000008"));
    EXPECT_TRUE(sent[0].contains("onaylanm")) << sent[0].constData();
    EXPECT_EQ(tracked().first(), u"Basım Bekleniyor P7"_s);

    // No mail account: the mail fails and is told, the text goes, the step
    // stays.
    db().exec(u"DELETE FROM MAILACCOUNT"_s);
    messages.clear();
    openStored(4);
    panel().tbOnayla->trigger();
    const QStringList told = messages.takeTexts();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(u"E-posta hesabı tanımlanmamış"_s)) << qPrintable(told[0]);
    EXPECT_EQ(told[1], messaging::messages::AllSent);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY WHERE XWHERE = 'FISNO=4' AND ONAYKOD = 'BB'"_s), 1);
    EXPECT_EQ(db().scalar(u"SELECT ONAYKODU FROM TEKLIF WHERE FISNO = 4"_s).toString(), u"Onaylandı"_s);
    EXPECT_EQ(server.deliveries().size(), 1);
}

VEXA_INSTANTIATE_BACKENDS(QuotationApprovalForm);

} // namespace
