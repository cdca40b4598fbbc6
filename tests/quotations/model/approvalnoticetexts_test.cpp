#include "tests/quotations/model/approvalsessiontest.h"
#include "tests/support/testpaths.h"

#include "invoicing/documents/nochangescope.h"

#include <QDir>
#include <QFile>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::ApprovalNoticeSet;
using vexa::testing::ApprovalWindow;

namespace {

QString golden(const QString &name)
{
    QFile file(vexa::testing::testPath("testSourceDir", u"golden/approval/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString recipients(const messaging::AliciListesi &to)
{
    QStringList out;
    for (qsizetype i = 0; i < to.aAdresler.size(); ++i)
        out << to.aKodlar.value(i) + u' ' + to.aAdlar.value(i) + u" <"_s + to.aAdresler.value(i) + u'>';
    return out.join(u", "_s);
}

/// The notices as a text: each mail and message with its recipients, its
/// subject or card kind, its activity and its body, CR LF as LF.
QString describe(const ApprovalNoticeSet &set)
{
    QString out;
    for (const messaging::MailRequest &m : set.mails) {
        out += u"=== mail"_s + (m.mode == messaging::SendMode::AtOnce ? u" at once"_s : u" to compose"_s)
               + (m.format == messaging::BodyFormat::Plain ? u", plain"_s : u", html"_s) + u'\n';
        out += u"to: "_s + recipients(m.recipients) + u'\n';
        out += u"subject: "_s + m.subject + u'\n';
        out += u"activity: "_s + m.activity + u", quotation "_s + QString::number(m.quotationNo) + u'\n';
        out += QString(m.body).replace(u"\r\n"_s, u"\n"_s) + u'\n';
    }
    for (const quotations::SmsNotice &t : set.texts) {
        out += u"=== sms "_s + t.cKartTipi + u'\n';
        out += u"to: "_s + recipients(t.recipients) + u'\n';
        out += u"activity: "_s + t.activity + u'\n';
        out += QString(t.text).replace(u"\r\n"_s, u"\n"_s) + u'\n';
    }
    return out;
}

class ApprovalNoticeTextsTest : public vexa::testing::ApprovalSessionTest
{
protected:
    void SetUp() override
    {
        ApprovalSessionTest::SetUp();
        if (IsSkipped())
            return;
        setParameter(u"TEKONAYMAIL"_s, u"E"_s);
        setParameter(u"TEKONAYSMS"_s, u"E"_s);
        setParameter(u"TEKONAYAKT"_s, u"ONAY"_s);
        // P7 forwards what P8 approves.
        setParameter(u"MAXISKONTO"_s, u"20"_s);
        exec("UPDATE PERS SET DISKONTOMUS = '1' WHERE PKODU = 'P7'");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS) VALUES "
             "('SOMUN-M8-GALVANIZ', 'Somun M8 sıcak daldırma galvaniz kaplı', 'PAKET', 'S', 1, 'TL', 0, 'TL')");
    }

    /// A stored quotation of two lines, 10 screws at 10 less `discount`
    /// percent and 1250 packs of nuts at 0.2, its contact 120.01.
    ApprovalWindow twoLines(double discount = 0)
    {
        ApprovalWindow w = newQuotation();
        set(w.header(), "GORUSULEN", u"120.01"_s);
        addLine(w, 10, 10, discount);
        platform::Dataset &l = w.lines();
        l.append();
        set(l, "STOKKOD", u"SOMUN-M8-GALVANIZ"_s);
        set(l, "BIRIM", u"PAKET"_s);
        set(l, "MIKTAR", 1250);
        set(l, "FIYAT", 0.2);
        set(l, "TUTAR", 250);
        set(l, "TUTARTL", 250);
        l.post();
        EXPECT_TRUE(save(w)) << qPrintable(messages.lastText());
        return w;
    }

    /// The text of the window's last notice against golden `name`; when it
    /// differs the text is left beside the test's folder as "name.actual".
    void expectGolden(const ApprovalWindow &w, const QString &name)
    {
        ASSERT_FALSE(w.notifier->sets.isEmpty()) << qPrintable(name);
        const QString text = describe(w.notifier->sets.last());
        if (text != golden(name)) {
            QFile actual(name + u".actual"_s);
            if (actual.open(QIODevice::WriteOnly))
                actual.write(text.toUtf8());
            ADD_FAILURE() << "the notice differs from golden/approval/" << qPrintable(name) << "; left as "
                          << qPrintable(QDir::current().filePath(name + u".actual"_s));
        }
    }

    /// Forwarded by P7, approved, printed and sent by P8: the order is
    /// pending, the current user P7.
    ApprovalWindow pendingOrder()
    {
        ApprovalWindow w = twoLines(10);
        EXPECT_TRUE(w.approval->approve());
        as(u"P8"_s);
        w.approval->refresh();
        EXPECT_TRUE(w.approval->approve());
        EXPECT_TRUE(w.approval->markPrinted());
        EXPECT_TRUE(w.approval->markSent());
        as(u"P7"_s);
        w.approval->refresh();
        return w;
    }
};

// A forwarded approval tells the superior, its subject naming him while
// the opening still says the sender approved it; his approval tells the
// preparer.
TEST_P(ApprovalNoticeTextsTest, AnApprovalTellsTheOtherPeopleOfTheChain)
{
    ApprovalWindow w = twoLines(10);
    ASSERT_TRUE(w.approval->approve());
    expectGolden(w, u"forwarded.txt"_s);
    as(u"P8"_s);
    w.approval->refresh();
    ASSERT_TRUE(w.approval->approve());
    expectGolden(w, u"approved.txt"_s);
}

// An order tells the chain and the order desk, and with the customer
// parameters the customer's contact; a second order notes it in the mails
// only.
TEST_P(ApprovalNoticeTextsTest, AnOrderTellsTheChainTheOrderDeskAndTheCustomer)
{
    setParameter(u"TEKONAYMAILMUS"_s, u"E"_s);
    setParameter(u"TEKONAYSMSMUS"_s, u"E"_s);
    ApprovalWindow w = pendingOrder();
    ASSERT_TRUE(w.approval->order());
    expectGolden(w, u"ordered.txt"_s);

    // Reopened ("Teklif Kilidini Aç"), taken back and ordered again.
    grant(u"M_TEKLIF"_s, {u"TEKLIF_KILITAC"_s});
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(w.editor->unlock(u"M_TEKLIF"_s));
    w.approval->refresh();
    ASSERT_TRUE(w.approval->takeBack(u"yeniden"_s));
    ASSERT_TRUE(w.approval->order());
    expectGolden(w, u"ordered-again.txt"_s);
}

// A shipping block tells those who may lift it.
TEST_P(ApprovalNoticeTextsTest, AShippingBlockTellsThoseWhoMayLiftIt)
{
    ApprovalWindow w = pendingOrder();
    exec("UPDATE KART SET SEVKENGEL = 'E' WHERE KODU = '120'");
    EXPECT_FALSE(w.approval->order());
    expectGolden(w, u"shipping-block.txt"_s);
    exec("UPDATE KART SET SEVKENGEL = 'H' WHERE KODU = '120'");
    EXPECT_TRUE(describe(quotations::approvalNotices(session(), *w.document, u"SE"_s)).isEmpty());
}

// Who receives what: TEKONAYSMS alone sends no mail, neither parameter
// nothing; a contact's second address equal to the first is one address;
// without a contact card the account's addresses serve.
TEST_P(ApprovalNoticeTextsTest, TheParametersAndTheCardsDecideTheRecipients)
{
    setParameter(u"TEKONAYMAILMUS"_s, u"E"_s);
    setParameter(u"TEKONAYSMSMUS"_s, u"E"_s);
    ApprovalWindow w = twoLines();
    const auto notices = [&](const QString &kind) { return quotations::approvalNotices(session(), *w.document, kind); };

    ApprovalNoticeSet s = notices(u"S"_s);
    ASSERT_EQ(s.mails.size(), 2);
    EXPECT_EQ(s.mails[1].recipients.aAdresler, (QStringList{u"ayse@musteri.test"_s, u"ayse.alici@musteri.test"_s}));
    ASSERT_EQ(s.texts.size(), 2);
    EXPECT_EQ(s.texts[1].recipients.aAdresler, QStringList{u"5320000121"_s});

    exec("UPDATE KART SET EMAIL2 = 'AYSE@musteri.test ' WHERE KODU = '120.01'");
    EXPECT_EQ(notices(u"S"_s).mails[1].recipients.aAdresler, QStringList{u"ayse@musteri.test"_s});

    {
        const invoicing::NoChangeScope quiet(w.document->NoChange);
        w.header().edit();
        set(w.header(), "GORUSULEN", u"YOK"_s);
    }
    s = notices(u"S"_s);
    ASSERT_EQ(s.mails.size(), 2);
    EXPECT_EQ(s.mails[1].recipients.aKodlar, QStringList{u"120"_s});
    EXPECT_EQ(s.mails[1].recipients.aAdresler, QStringList{u"satinalma@musteri.test"_s});
    EXPECT_EQ(s.texts[1].recipients.aAdresler, QStringList{u"5320000120"_s});

    setParameter(u"TEKONAYMAIL"_s, u"H"_s);
    s = notices(u"S"_s);
    EXPECT_TRUE(s.mails.isEmpty());
    EXPECT_EQ(s.texts.size(), 2);
    s = notices(u"O"_s);
    EXPECT_TRUE(s.mails.isEmpty());
    setParameter(u"TEKONAYSMS"_s, u"H"_s);
    EXPECT_TRUE(describe(notices(u"S"_s)).isEmpty());

    // The currency's sign closes the total.
    setParameter(u"TEKONAYMAIL"_s, u"E"_s);
    for (const auto &[code, sign] : {std::pair{u"E"_s, u"€"_s}, {u"D"_s, u"$"_s}, {u"GBP"_s, u"GBP"_s}}) {
        const invoicing::NoChangeScope quiet(w.document->NoChange);
        set(w.header(), "DOVKOD", code);
        const QStringList body = notices(u"S"_s).mails.value(0).body.split(u"\r\n"_s);
        ASSERT_GE(body.size(), 5) << qPrintable(code);
        EXPECT_TRUE(body[body.size() - 5].endsWith(u' ' + sign)) << qPrintable(body[body.size() - 5]);
    }
}

VEXA_INSTANTIATE_BACKENDS(ApprovalNoticeTextsTest);

} // namespace
