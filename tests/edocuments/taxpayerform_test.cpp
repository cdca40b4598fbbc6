// The registered-taxpayer list's window offscreen, on both backends, at the
// fake integrator: its steps in order and out of it, the downloaded list's
// file, the one-number lookup and the marking of the found cards, and its
// opening from the e-invoice form.
#include "core/session/session.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/sendform/tfefatura.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/taxpayers/taxpayermessages.h"
#include "edocuments/taxpayers/tfefmukellef.h"
#include "framework/grid/datagrid.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/sendfixture.h"
#include "tests/edocuments/support/taxpayerdirectoryanswer.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::taxpayers::TfEFMukellef;
namespace texts = edocuments::taxpayers::messages;

namespace {

class TaxpayerForm : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        integrator.serve(session().installation());
        session().GenelYol = work.path();
        db().exec(u"DELETE FROM KART"_s);
        for (const auto &[kodu, ckp, vnumara] : {std::tuple{"M1", "K", "123 456 7890"}, std::tuple{"M2", "B", "1234567890"},
                                                 std::tuple{"S1", "T", "1234567890"}, std::tuple{"P1", "K", "12345678901"}})
            db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, VNUMARA) VALUES (:KODU, :FIRMA, :CKP, :VNUMARA)"_s,
                      {{u"KODU"_s, QString::fromLatin1(kodu)},
                       {u"FIRMA"_s, QString(u"Müşteri "_s + QString::fromLatin1(kodu))},
                       {u"CKP"_s, QString::fromLatin1(ckp)},
                       {u"VNUMARA"_s, QString::fromLatin1(vnumara)}});
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfEFMukellef, edocuments::Tfefatura>();
        SendFixture::TearDown();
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

    static QStringList found(TfEFMukellef &form)
    {
        QStringList rows;
        platform::MemoryDataset &d = form.dxMem2();
        for (int r = 1; r <= d.recordCount(); ++r)
            rows << d.valueAt(r, 0).toString() + u' ' + d.valueAt(r, 2).toString();
        return rows;
    }

    /// One entry of the directory, as CheckIsThereCustomer answers it.
    static QByteArray lookupAnswer(const char *number, const char *alias)
    {
        return QByteArray("<CheckIsThereCustomerResult><CustomerData><IdentifierNumber>") + number +
               "</IdentifierNumber><Alias>" + alias +
               "</Alias><Title>ALICI</Title><Type>Özel</Type><RegisterTime>2014-03-12T14:25:43</RegisterTime>"
               "<AliasCreationTime i:nil=\"true\"/><DocumentType>Invoice</DocumentType></CustomerData>"
               "</CheckIsThereCustomerResult>";
    }

    QTemporaryDir work;
    vexa::testing::FakeIntegrator integrator;
};

// Each step before the list it reads was filled says which step comes
// first, and a number is asked for before any lookup: nothing is asked of
// the integrator and no card changes.
TEST_P(TaxpayerForm, StepsOutOfOrderGiveTheirMessagesAndChangeNothing)
{
    TfEFMukellef *form = edocuments::taxpayers::EFMukellefAc(session());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"Mükellef Listesi"_s);
    const QStringList before = marks();
    form->ToolButton2->trigger();
    form->ToolButton6->trigger();
    form->VergiNo()->setText(u"   "_s);
    form->cxButton1->click();
    EXPECT_EQ(messages.takeTexts(), (QStringList{texts::ListFirst, texts::SearchFirst, texts::NumberNeeded}));
    EXPECT_TRUE(integrator.requests().isEmpty());
    EXPECT_EQ(marks(), before);

    // Declining a question does nothing either.
    form->ToolButton1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{texts::ListAllQuestion});
    EXPECT_TRUE(integrator.requests().isEmpty());
}

// The whole directory fills the panel and is written into the work folder
// as the golden list, which the desktop is asked to open; the search and
// the marking follow in order. A refused login says so and leaves the
// panel empty.
TEST_P(TaxpayerForm, TheWholeDirectoryIsListedWrittenOpenedSearchedAndMarked)
{
    vexa::testing::FileOpener opener;
    integrator.answer("GetAllCustomerList", vexa::testing::TaxpayerDirectoryAnswer);
    TfEFMukellef *form = edocuments::taxpayers::EFMukellefAc(session());
    ASSERT_TRUE(form);

    messages.answer(core::mesajSonucu::Evet);
    form->ToolButton1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{texts::ListAllQuestion});
    const QString file = QDir(work.path()).filePath(u"mukellef_listesi.txt"_s);
    EXPECT_EQ(opener.opened, QStringList{file});
    QFile written(file), golden(vexa::testing::testPath("edocumentsFixtureDir", u"mukellef_listesi.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    EXPECT_EQ(written.readAll(), expected);
    EXPECT_EQ(form->Memo1()->toPlainText() + u'\n', QString::fromUtf8(expected).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_EQ(form->dxMem().size(), 2);

    messages.answer(core::mesajSonucu::Evet);
    form->ToolButton2->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{texts::SearchQuestion, texts::SearchDone}));
    EXPECT_EQ(found(*form), (QStringList{u"M1 urn:mail:defaultpk@alici.com.tr"_s, u"M2 urn:mail:defaultpk@alici.com.tr"_s,
                                         u"P1 urn:mail:irsaliyepk@cagla.com.tr"_s}));
    EXPECT_EQ(form->dxMem2().recNo(), 1);
    EXPECT_FALSE(form->ProgressBar1()->isVisible());

    messages.answer(core::mesajSonucu::Evet);
    form->ToolButton6->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{texts::MarkQuestion, texts::MarkDone}));
    EXPECT_EQ(marks(), (QStringList{u"M1 1 2  urn:mail:defaultpk@alici.com.tr"_s, u"M2 1 2  urn:mail:defaultpk@alici.com.tr"_s,
                                    u"P1 1 2 1 urn:mail:irsaliyepk@cagla.com.tr"_s, u"S1    "_s}));

    integrator.refuseLogins(true);
    messages.answer(core::mesajSonucu::Evet);
    form->ToolButton1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{texts::ListAllQuestion, edocuments::services::messages::NoConnection}));
    EXPECT_TRUE(form->Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(form->dxMem().isEmpty());
}

// A number typed with blanks is asked without them and written back, and
// its cards are searched at once; a later number the directory lacks says
// "Kayıt bulunamadı" and keeps the list before, which a new search runs
// over.
TEST_P(TaxpayerForm, ANumberIsLookedUpWithoutBlanksAndItsCardsSearchedAtOnce)
{
    TfEFMukellef *form = edocuments::taxpayers::EFMukellefAc(session());
    ASSERT_TRUE(form);
    integrator.answer("CheckIsThereCustomer", lookupAnswer("1234567890", "urn:mail:pk@alici.com.tr"));
    form->VergiNo()->setText(u" 123 4567 890 "_s);
    messages.answer(core::mesajSonucu::Evet);
    form->cxButton1->click();
    EXPECT_EQ(messages.takeTexts(), (QStringList{texts::SearchQuestion, texts::SearchDone}));
    EXPECT_EQ(form->VergiNo()->text(), u"1234567890"_s);
    const QByteArrayList asked = integrator.bodies("CheckIsThereCustomer");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("<customerRegisterNumber>1234567890</customerRegisterNumber>")) << asked[0].constData();
    EXPECT_EQ(form->Memo1()->toPlainText(), u"1234567890\nurn:mail:pk@alici.com.tr\nALICI\nÖzel\n-"_s);
    EXPECT_EQ(found(*form), (QStringList{u"M1 urn:mail:pk@alici.com.tr"_s, u"M2 urn:mail:pk@alici.com.tr"_s}));
    QTableView *grid = form->accountGrid()->view(*form->accountGrid()->level());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 2) << "the grid shows the cards found";
    QApplication::processEvents(); // the grid built anew shows its view
    vexa::testing::saveScreenshot(*form, u"taxpayer-list-after-search"_s);

    integrator.answer("CheckIsThereCustomer", "<CheckIsThereCustomerResult/>");
    form->VergiNo()->setText(u"9999999999"_s);
    form->cxButton1->click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(form->Memo1()->toPlainText(), texts::NoEntry);
    ASSERT_EQ(form->dxMem().size(), 1);
    EXPECT_EQ(form->dxMem()[0].ID, u"1234567890"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->ToolButton2->trigger();
    EXPECT_EQ(found(*form), (QStringList{u"M1 urn:mail:pk@alici.com.tr"_s, u"M2 urn:mail:pk@alici.com.tr"_s}));
}

// "Mükellef Ara" of the e-invoice form opens the list; "Çıkış" closes it.
TEST_P(TaxpayerForm, TheEInvoiceFormsButtonOpensTheList)
{
    edocuments::EDocumentsModule().registerInto(session().registry());
    edocuments::Tfefatura *invoices = edocuments::efaturaAc(session(), {.cVergiNo = u"X"_s});
    ASSERT_TRUE(invoices) << qPrintable(messages.lastText());
    invoices->tbMukellef->trigger();
    TfEFMukellef *form = vexa::testing::shownWindow<TfEFMukellef>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    form->ToolButton8->trigger();
    QApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<TfEFMukellef>(), nullptr);
}

VEXA_INSTANTIATE_BACKENDS(TaxpayerForm);

} // namespace
