// The e-waybill kind of the send form offscreen, on both backends: its
// opening and the tax-number check, the list of the period's e-waybills,
// numbering on its own counter, the checks and the send with a fake sender,
// and the transfer at the fake integrator, which carries no UUID.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/incoming/tfefgelen.h"
#include "edocuments/sendform/integratorsender.h"
#include "edocuments/sendform/tfefatura.h"
#include "edocuments/status/statusmessages.h"
#include "edocuments/status/tfgiden.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/datasetcolumn.h"
#include "tests/edocuments/support/sendformfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::column;
using edocuments::Tfefatura;
namespace messages = edocuments::messages;

namespace {

// Drives the e-waybill send form as a user would and checks what it leaves in the database, in the
// folders and in its own message lists. WaybillSend puts a fake sender behind the form, while
// WaybillAtTheIntegrator keeps the program's sender, replaces only the document it builds and
// looks at the request that reaches a fake integrator. A test adds its rows first, opens the form
// through eirsaliyeAc, lists a period, ticks rows and then numbers or sends them. Answers to the
// form's questions are queued before the call that asks them. Results are read from tmpMesaj,
// tmpUyari, IRSM and KAYITONAYEF.
class WaybillSend : public vexa::testing::SendFormFixture
{
protected:
    void SetUp() override
    {
        SendFormFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the session is used.
        if (IsSkipped())
            return;
        useFakeSender(edocuments::SendKind::waybills());
        // The opening stops with NoWaybillAccount when the user name is blank, so an account must
        // stand here for the tests that need an open form.
        session().installation().setServiceCredential(edocuments::settings::UserKey, u"kullanici"_s);
        session().installation().setServiceCredential(edocuments::settings::PasswordKey, u"sifre"_s);
    }

    void TearDown() override
    {
        // The windows go before the base TearDown, because they were opened on the session that
        // the base fixture set up.
        vexa::testing::deleteWindows<Tfefatura>();
        vexa::testing::deleteWindows<edocuments::TfGiden>();
        vexa::testing::deleteWindows<edocuments::TfEFGelen>();
        SendFormFixture::TearDown();
    }

    // Gives null when the opening stops. The default "X" is no tax number to look up: the form
    // opens with it and the sender is not asked.
    Tfefatura *open(const QString &taxNumber = u"X"_s)
    {
        return edocuments::eirsaliyeAc(session(), {.cVergiNo = taxNumber});
    }

    /// The form on March 2024, listed.
    Tfefatura *listed() { return listedInMarch(open()); }

    // The names come sorted, as entryList does by default, so they can be compared with a fixed
    // list. A folder that does not exist gives an empty list too.
    QStringList files(const char *sub) const
    {
        return QDir(waybillFolder() + u'/' + QLatin1String(sub)).entryList(QDir::Files);
    }

};

// Each case starts from settings that would let the form open, spoils one of them and expects a
// null form with the matching text. The last four cases pass a tax number instead of "X", and for
// these even a registered number ends without a form, since the opening only answers the question.
TEST_P(WaybillSend, TheOpeningStopsWithItsWarning)
{
    const struct
    {
        const char *setting;
        std::function<void()> change;
        QString taxNumber;
        QString warning;
    } cases[] = {
        {"no user", [this] { session().installation().setServiceCredential(edocuments::settings::UserKey, u" "_s); },
         u"X"_s, messages::NoWaybillAccount},
        {"a prefix of 2", [this] { setParameter(u"EIONTAKI"_s, u"IR"_s); }, u"X"_s, messages::NoPrefix},
        {"the invoices' prefix is not the waybills'", [this] { setParameter(u"EIONTAKI"_s, QString()); }, u"X"_s,
         messages::NoPrefix},
        {"no folder", [this] { setParameter(u"EIPATHX"_s, u"  "_s); }, u"X"_s, messages::NoFolder},
        {"a short tax number", [] {}, u" 123456789 "_s, messages::WrongTaxNumber},
        {"a registered number", [] {}, u"98765 43210"_s, u"9876543210"_s + messages::Registered},
        {"an unknown number", [this] { sender.registered = false; }, u"9876543210"_s,
         messages::NotRegisteredMark + u"9876543210"_s + messages::NotRegistered},
        {"a refused login", [this] { sender.registered = std::nullopt; }, u"9876543210"_s, QString()},
    };
    // All settings are put back at the start of every round, since a change made by one case would
    // otherwise stop the next one with the wrong warning.
    for (const auto &c : cases) {
        session().installation().setServiceCredential(edocuments::settings::UserKey, u"kullanici"_s);
        setParameter(u"EIONTAKI"_s, u"IRS"_s);
        setParameter(u"EIPATHX"_s, waybillFolder());
        sender.registered = true;
        c.change();
        // The refused login expects an empty text, so a message left from the case before must not
        // be there to be read.
        messages.clear();
        EXPECT_EQ(open(c.taxNumber), nullptr) << c.setting;
        EXPECT_EQ(messages.lastText(), c.warning) << c.setting;
    }
    // Only the three ten-digit cases reach the sender. " 123456789 " has nine digits once trimmed
    // and stops earlier, and "98765 43210" is asked without its inner space.
    EXPECT_EQ(sender.asked, (QStringList{u"9876543210"_s, u"9876543210"_s, u"9876543210"_s}));
}

// The waybill form's print check opens the form by its registered name
// with the account's tax number: the number is asked and the form closes.
TEST_P(WaybillSend, ThePrintChecksOpeningAsksTheTaxNumber)
{
    // The tax number travels in the extras under the parameter's name, cVergiNo, since an opening
    // by registered name has no typed arguments.
    session().registry().part<core::FormOpeners>().open(
        u"eirsaliyeAc"_s, {.session = session(), .sender = nullptr, .extras = {{u"cVergiNo"_s, u"9876543210"_s}}});
    EXPECT_EQ(sender.asked, QStringList{u"9876543210"_s});
    EXPECT_EQ(messages.takeTexts(), QStringList{u"9876543210"_s + messages::Registered});
    // Queued events run first, so that a close still waiting in the queue has taken effect before
    // a shown window is looked for.
    QApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<Tfefatura>(), nullptr);
}

// The waybill's own texts, folders and toolbar, and the e-invoice's
// parameters play no part.
TEST_P(WaybillSend, TheFormIsTheWaybillsOwn)
{
    // With the e-invoice prefix and folder blank, an opening that read those parameters instead of
    // EIONTAKI and EIPATHX would stop here with a warning.
    setParameter(u"EFONTAKI"_s, QString());
    setParameter(u"EFPATHX"_s, QString());
    setParameter(u"EIXSLT3"_s, u"ucuncu.xslt"_s);
    Tfefatura *form = open();
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    EXPECT_EQ(form->objectName(), u"feirsaliye"_s);
    EXPECT_EQ(form->windowTitle(), u"e-İrsaliye"_s);
    QStringList buttons;
    for (QAction *action : form->ToolBar1->actions())
        if (!action->isSeparator())
            buttons << action->text();
    EXPECT_EQ(buttons, (QStringList{u"İrsaliye Listele"_s, u"Tümünü Seç"_s, u"Tümünü Kaldır"_s, u"Evrak No Ver"_s,
                                    u"İrsaliye  Gönder"_s, u"Giden İrsaliye"_s, u"Gelen İrsaliye"_s,
                                    u"Mükellef Ara"_s, u"Çıkış"_s}));
    // The opening itself makes the three subfolders under the waybill folder; the check after the
    // loop shows that the invoice folder got none.
    for (const char *sub : {"paket", "arsiv", "gelen"})
        EXPECT_TRUE(QDir(waybillFolder() + u'/' + QLatin1String(sub)).exists()) << sub;
    EXPECT_FALSE(QDir(folder() + u"/paket"_s).exists());

    addWaybill(1, QDate(2024, 3, 1));
    form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
    form->BitisTarihi()->setDate(QDate(2024, 3, 31));
    form->fatura_listele(false);
    const QList<QAction *> items = form->designMenu()->actions();
    // Only the third design parameter, EIXSLT3, is set, so the menu has a single item. The value
    // stored below is nevertheless 3, the number of the design's parameter and not its place in
    // the menu.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), u"ucuncu.xslt"_s);
    // The design goes to the listed waybill, and the listing above holds just the one row, FISNO
    // 1.
    items[0]->trigger();
    EXPECT_EQ(text(u"SELECT EIDNO FROM IRSM WHERE FISNO = 1"_s), u"3"_s);
    EXPECT_EQ(messages.lastText(), messages::WaybillDesignGiven);

    form->tbGiden->trigger();
    const auto *outgoing = vexa::testing::shownWindow<edocuments::TfGiden>();
    ASSERT_TRUE(outgoing);
    EXPECT_EQ(outgoing->windowTitle(), edocuments::messages::WaybillListCaption);
}

// The period's sales and given returns marked for e-waybills; sent ones
// only when asked; one account when given.
TEST_P(WaybillSend, TheListHoldsThePeriodsUnsentEWaybills)
{
    // Both ends of the period count: 1 on 1 March and 2 on 31 March lie inside it, while 3 on 1
    // April and 8 on 29 February miss it by a day.
    addWaybill(1, QDate(2024, 3, 1));
    addWaybill(2, QDate(2024, 3, 31), u"IHR"_s);
    addWaybill(3, QDate(2024, 4, 1));
    // 4 and 7 are ordinary sales inside the period that differ only in the last argument, the
    // e-waybill mark, which is "0" here and empty for 7. 5 is left out for its kind, a purchase.
    addWaybill(4, QDate(2024, 3, 10), u"120"_s, u"ADET"_s, {}, u"Satış"_s, u"0"_s);
    addWaybill(5, QDate(2024, 3, 11), u"120"_s, u"ADET"_s, {}, u"Alış"_s);
    addWaybill(6, QDate(2024, 3, 12), u"120"_s, u"ADET"_s, {}, u"İade verilen"_s);
    addWaybill(7, QDate(2024, 3, 13), u"120"_s, u"ADET"_s, {}, u"Satış"_s, QString());
    addWaybill(8, QDate(2024, 2, 29));
    addInvoice(9, QDate(2024, 3, 14));
    // The event makes 1 a sent waybill: it is missing from the first listing and comes back in the
    // second with code 1000.
    edocuments::KayitOnayEFYaz(session(), edocuments::WaybillTable, 1000, messages::WaybillLoggedSent, 1);
    // An invoice's event of the same key is none of the waybill's.
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, messages::LoggedSent, 6);

    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    // The newest comes first: 2 is of 31 March and 6 of 12 March. In the second listing 6 stands
    // before 1 for the same reason.
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"6"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XEFATSEN"), (QStringList{u"TEMELIRSALIYE"_s, u"TEMELIRSALIYE"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XAKTAR"), (QStringList{u"H"_s, u"H"_s}));
    form->setListSent(true);
    // The account is trimmed before it filters, so " 120 " keeps 6 and 1 and drops 2, which
    // belongs to IHR.
    form->CariKodu()->setText(u" 120 "_s);
    messages.clear();
    form->fatura_listele(true);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"6"_s, u"1"_s}));
    // XAKTAR follows the event log: "H" for the unsent 6 and "E" for 1, whose event was written
    // above.
    EXPECT_EQ(column(form->qStkFis(), "XAKTAR"), (QStringList{u"H"_s, u"E"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XONAYKOD"), (QStringList{QString(), u"1000"_s}));
    EXPECT_EQ(messages.lastText(), messages::Listed);
}

// "Evrak No Ver" numbers the ticked waybills without a number on EIID, and
// writes no account movement.
TEST_P(WaybillSend, NumberingTakesTheTickedWaybillsOnTheirCounter)
{
    addWaybill(1, QDate(2024, 3, 1));
    // This one already has a number. It is ticked like the other but must keep it and use up
    // nothing from the counter.
    addWaybill(2, QDate(2024, 3, 2), u"120"_s, u"ADET"_s, u"IRS20240001"_s);
    // A movement tied to waybill 1 gives the numbering something it could write to; its CEVRAK has
    // to be still empty at the end.
    db().exec(u"INSERT INTO CARIHAR (CREFNO, FISNO, KODU) VALUES (10, 1, '120')"_s);
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    form->TopluSec(u"E"_s);
    // The question is asked inside fatura_belgenover, so the answer must be waiting before the
    // call.
    messages.answer(core::mesajSonucu::Evet);
    form->fatura_belgenover();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::WaybillNumberQuestion, messages::Numbered}));
    // The number is the prefix IRS, the year 2024 and the counter in nine digits, 16 characters in
    // all: 42 becomes IRS2024000000042.
    EXPECT_EQ(rows(u"SELECT FISNO, EVRAKNO FROM IRSM ORDER BY FISNO"_s),
              (QStringList{u"1|IRS2024000000042"_s, u"2|IRS20240001"_s}));
    // The counter keeps the last number given, so it reads 42 after one waybill, and the invoices'
    // counter EFID stays at 41.
    EXPECT_EQ(text(u"SELECT PARDATA FROM PARL WHERE PARKOD = 'EIID'"_s), u"42"_s);
    EXPECT_EQ(text(u"SELECT PARDATA FROM PARL WHERE PARKOD = 'EFID'"_s), u"41"_s);
    EXPECT_EQ(text(u"SELECT COALESCE(CEVRAK, '') FROM CARIHAR WHERE CREFNO = 10"_s), QString());
}

// Each ticked waybill in turn: the checks stop one alone (a short number,
// an unmapped unit of its lines, a currency no session currency holds, a
// foreign line without a quantity, what its sender finds missing); the
// others are sent without a UUID in the transfer, their UUID stored and
// their event logged; one sent before is refused.
TEST_P(WaybillSend, TheSendTakesEachWaybillAlone)
{
    addWaybill(1, QDate(2024, 3, 1), u"120"_s, u"ADET"_s, u"IRS2024000000001"_s);
    addWaybill(2, QDate(2024, 3, 2), u"120"_s, u"KOLİ"_s, u"IRS2024000000002"_s);
    // This number has 11 characters where the others have 16, which is what the check on the
    // number stops.
    addWaybill(3, QDate(2024, 3, 3), u"120"_s, u"ADET"_s, u"IRS20240003"_s);
    addWaybill(4, QDate(2024, 3, 4), u"120"_s, u"ADET"_s, u"IRS2024000000004"_s);
    addWaybill(5, QDate(2024, 3, 5), u"120"_s, u"ADET"_s, u"IRS2024000000005"_s);
    addWaybill(6, QDate(2024, 3, 6), u"120"_s, u"ADET"_s, u"IRS2024000000006"_s);
    // The unit is written in small letters and still passes the unit check, since 7 is one of the
    // two waybills sent.
    addWaybill(7, QDate(2024, 3, 7), u"120"_s, u"kilo"_s, u"IRS2024000000007"_s);
    db().exec(u"UPDATE IRSM SET EIDOVKOD = 'GBP' WHERE FISNO = 4"_s);
    // A rate on the line makes it a foreign one, and the zero quantity then stops waybill 5.
    // IFISNO ties stock lines to their waybill.
    db().exec(u"UPDATE STOKHAR SET DOVKUR = 32.5, MIKTAR = 0 WHERE IFISNO = 5"_s);
    sender.missing.insert(6, u"6 Taşıyıcı bilgisi eksik"_s);
    // A line of an invoice of the same key is none of the waybill's.
    addInvoice(1, QDate(2024, 3, 1), u"120"_s, u"KOLİ"_s);

    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    sendAll(*form, messages::WaybillSendQuestion);
    // The sending follows the list, newest first, so 7 goes out before 1, and the five refusals in
    // between do not end the run.
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI"),
              (QStringList{u"7"_s + messages::WaybillSent, u"1"_s + messages::WaybillSent}));
    // A refused waybill leaves two rows, the reason first and then the line saying that it was not
    // sent.
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"),
              (QStringList{u"6 Taşıyıcı bilgisi eksik"_s, u"6"_s + messages::WaybillNotSent,
                           u"5 "_s + messages::ForeignLineWithoutQuantity, u"5"_s + messages::WaybillNotSent,
                           u"4 GBP"_s + messages::NoSessionCurrency, u"4"_s + messages::WaybillNotSent,
                           u"3"_s + messages::MakeNumber, u"3"_s + messages::WaybillNotSent,
                           u"2 KOLİ"_s + messages::NoUnitCode, u"2"_s + messages::WaybillNotSent}));
    // Only the two that passed are built: the checks, including the sender's own for missing data,
    // come before the document.
    EXPECT_EQ(sender.built, (QList<double>{7, 1}));
    ASSERT_EQ(sender.packages.size(), 2);
    for (const auto &package : std::as_const(sender.packages))
        EXPECT_EQ(package.uuid, std::nullopt) << package.fileName.toStdString();
    EXPECT_EQ(sender.packages[0].alias, u"urn:mail:alici@example.com"_s);
    EXPECT_EQ(rows(u"SELECT FISNO, DOSYA, ONAYKOD, ACIKLAMA FROM KAYITONAYEF ORDER BY FISNO"_s),
              (QStringList{u"1|IRSM|1000|"_s + messages::WaybillLoggedSent,
                           u"7|IRSM|1000|"_s + messages::WaybillLoggedSent}));
    // The fake sender counts its UUIDs in the order of building, so 7 holds the first and 1 the
    // second. The refused 2 gets none.
    EXPECT_EQ(rows(u"SELECT FISNO, COALESCE(EIRSUUID, '') FROM IRSM WHERE FISNO IN (1, 2, 7) ORDER BY FISNO"_s),
              (QStringList{u"1|00000000-0000-4000-8000-000000000002"_s, u"2|"_s,
                           u"7|00000000-0000-4000-8000-000000000001"_s}));
    // The invoice with the same key, 1, must stay untouched, since the UUID belongs in IRSM for a
    // waybill.
    EXPECT_EQ(text(u"SELECT COALESCE(EFATUUID, '') FROM STKFIS WHERE FISNO = 1"_s), QString());
    // Nothing stays behind in the package folder after the run; the sent files are in the archive,
    // named by FISNO.
    EXPECT_EQ(files("paket"), QStringList());
    EXPECT_EQ(files("arsiv"), (QStringList{u"1.zip"_s, u"7.zip"_s}));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"eirsaliye-2203-gonderim"_s);

    // Without this the sent waybills would drop out of the new listing and the refusal could not
    // be reached.
    form->setListSent(true);
    form->fatura_listele(false);
    sendAll(*form, messages::WaybillSendQuestion);
    // The other waybills fail again with their own warnings, so the list is searched for these two
    // texts and not compared whole.
    EXPECT_TRUE(column(form->tmpUyari(), "UYARI").contains(u"1"_s + messages::WaybillSentBefore));
    EXPECT_TRUE(column(form->tmpUyari(), "UYARI").contains(u"7"_s + messages::WaybillSentBefore));
    EXPECT_EQ(sender.packages.size(), 2) << "nothing sent twice";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), 2);
}

// The TEST_P cases run only for the parameters given here, once for each backend.
VEXA_INSTANTIATE_BACKENDS(WaybillSend);

/// The program's e-waybill sender with a document of the test's own, at the
/// fake integrator.
class WaybillAtTheIntegrator : public vexa::testing::SendFixture
{
protected:
    // Overrides build alone, so the packing and the transfer are those of IntegratorSender.
    class OwnDocumentSender final : public edocuments::IntegratorSender
    {
    public:
        edocuments::InvoiceDocument build(core::Session &, double fisno) override
        {
            // The UUID is fixed so that the test can find it again in IRSM. The document begins
            // with a UTF-8 byte order mark and ends with a line break.
            return {u"6F1C2E3F-4B5D-4E6F-8A7B-9C0D1E2F3A4B"_s,
                    QByteArray("\xEF\xBB\xBF<DespatchAdvice>") + QByteArray::number(fisno)
                        + QByteArray("</DespatchAdvice>\r\n"),
                    {}};
        }
    };

    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        // Set after the module's registration, so that what the module registers cannot take the
        // place of this sender.
        session().registry().part<edocuments::InvoiceSenders>().set(
            edocuments::SendKind::waybills(), [](core::Session &) { return std::make_unique<OwnDocumentSender>(); });
        integrator.serve(session().installation());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfefatura>();
        SendFixture::TearDown();
    }

    // gtest makes a new fixture for each test, so the bodies counted in a test are its own.
    vexa::testing::FakeIntegrator integrator;
};

// Sends one waybill through the whole path and compares the two places a UUID could go: the
// request must not name it, while the row in IRSM must hold it.
TEST_P(WaybillAtTheIntegrator, TheTransferCarriesNoUuid)
{
    addWaybill(1, QDate(2024, 3, 1), u"120"_s, u"ADET"_s, u"IRS2024000000001"_s);
    Tfefatura *form = edocuments::eirsaliyeAc(session(), {.cVergiNo = u"X"_s});
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
    form->BitisTarihi()->setDate(QDate(2024, 3, 31));
    form->fatura_listele(false);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->faturaGonder();
    const QByteArrayList transfers = integrator.bodies("Transfer");
    ASSERT_EQ(transfers.size(), 1);
    // The file is named by the waybill's key, so FISNO 1 travels as 1.zip.
    EXPECT_TRUE(transfers[0].contains("<FileName>1.zip</FileName>")) << transfers[0].constData();
    EXPECT_FALSE(transfers[0].contains("UUID")) << transfers[0].constData();
    EXPECT_EQ(text(u"SELECT EIRSUUID FROM IRSM WHERE FISNO = 1"_s), u"6F1C2E3F-4B5D-4E6F-8A7B-9C0D1E2F3A4B"_s);
    EXPECT_EQ(rows(u"SELECT DOSYA, ACIKLAMA FROM KAYITONAYEF"_s), QStringList{u"IRSM|"_s + messages::WaybillLoggedSent});
}

VEXA_INSTANTIATE_BACKENDS(WaybillAtTheIntegrator);

} // namespace
