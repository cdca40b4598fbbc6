// The whole road of an e-invoice, on both backends: stored invoices with the
// totals engine's amounts, numbered and sent from the e-invoice form through
// the program's own sender (the UBL-TR writer, the code mappings, the
// published schema) to the fake integrator over TLS.
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/sendform/tfefatura.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/office/officepackage.h"
#include "printing/office/packagelimits.h"
#include "tests/edocuments/einvoice/einvoicefixture.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::Tfefatura;
namespace messages = edocuments::messages;

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

/// The e-invoice firm of the writer's tests, ready to send: the firm's
/// postcode, the unit codes of "ADET" and "KİLO" (none for "KOLİ"), the
/// prefix "ABC" at counter 41, EFPATHX in a temporary folder, the module's
/// own sender and the fake integrator's address and account.
class SendPipeline : public vexa::testing::EInvoiceFixture
{
protected:
    void SetUp() override
    {
        EInvoiceFixture::SetUp();
        if (IsSkipped())
            return;
        exec("UPDATE SERVIS SET POSKODU = '34710'");
        exec("DELETE FROM STOKBIRIMEF");
        insert("STOKBIRIMEF", {{"BIRIM", "ADET"}, {"BIRIMEF", "C62"}});
        insert("STOKBIRIMEF", {{"BIRIM", "KİLO"}, {"BIRIMEF", "KGM"}});
        insert("STOKDEFM", {{"FISNO", 1.0}, {"KODU", "120"}});
        insert("STOKDEFH", {{"REFNO", 1.0}, {"FISNO", 1.0}, {"STOKKOD", "VIDA"}, {"STOKKODK", "ALICI-VIDA"}});
        setParameter(u"EFONTAKI"_s, u"ABC"_s);
        setParameter(u"EFID"_s, u"41"_s);
        setParameter(u"EFPATHX"_s, m_folder.path());
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serve(session().installation());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfefatura>();
        EInvoiceFixture::TearDown();
    }

    static QStringList sortedColumn(platform::Dataset &d, const char *field)
    {
        QStringList values;
        const int f = d.fieldByName(QLatin1String(field)).index();
        for (int r = 1; r <= d.recordCount(); ++r)
            values << d.valueAt(r, f).toString();
        values.sort();
        return values;
    }

    QStringList files(const char *sub) const
    {
        return QDir(m_folder.filePath(QLatin1String(sub))).entryList(QDir::Files);
    }

    QString archived(double fisno) const
    {
        return m_folder.filePath(u"arsiv/"_s + QString::number(fisno) + u".zip"_s);
    }

    vexa::testing::FakeIntegrator integrator;

private:
    QTemporaryDir m_folder;
};

// Three invoices without numbers are numbered and sent: the two whose units
// map go to the integrator, each archived as a zip of one document the
// schema takes, its UUID on the invoice and one log row; the one with an
// unmapped unit stops alone. A line's "kilo" takes the code of "KİLO", and
// an item the account maps carries the account's code.
TEST_P(SendPipeline, TheFormNumbersAndSendsStoredInvoicesToTheIntegrator)
{
    write({.fisno = 1,
           .number = "",
           .lines = {{.stock = "VIDA", .quantity = 2, .price = 10},
                     {.stock = "SOMUN", .quantity = 1.5, .price = 4, .unit = "kilo"}}});
    write({.fisno = 2, .number = "", .lines = {{.stock = "KABLO", .quantity = 1, .price = 7, .unit = "KOLİ"}}});
    write({.fisno = 3, .account = "121", .number = "", .lines = {{.stock = "BOYA", .quantity = 3, .price = 12.5}}});

    Tfefatura *form = edocuments::efaturaAc(session(), {.cVergiNo = u"X"_s});
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->BaslangicTarihi()->setDate(QDate(2025, 3, 1));
    form->BitisTarihi()->setDate(QDate(2025, 3, 31));
    form->fatura_listele(false);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->fatura_belgenover();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::NumberQuestion, messages::Numbered}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO LIKE 'ABC2025%'"_s), 3);

    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->faturaGonder();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::SendQuestion, messages::SendDone}));
    EXPECT_EQ(sortedColumn(form->tmpMesaj(), "UYARI"),
              (QStringList{u"1"_s + messages::InvoiceSent, u"3"_s + messages::InvoiceSent}));
    EXPECT_EQ(sortedColumn(form->tmpUyari(), "UYARI"),
              (QStringList{u"2 KOLİ"_s + messages::NoUnitCode, u"2"_s + messages::InvoiceNotSent}));
    EXPECT_EQ(files("paket"), QStringList());
    EXPECT_EQ(files("arsiv"), (QStringList{u"1.zip"_s, u"3.zip"_s}));
    EXPECT_EQ(integrator.bodies("Transfer").size(), 2);
    EXPECT_EQ(rows(u"SELECT FISNO, ONAYKOD, ACIKLAMA FROM KAYITONAYEF ORDER BY FISNO"_s),
              (QStringList{u"1|1|"_s + messages::LoggedSent, u"3|1|"_s + messages::LoggedSent}));
    EXPECT_EQ(text(u"SELECT COALESCE(EFATUUID, '') FROM STKFIS WHERE FISNO = 2"_s), QString());

    QByteArray first;
    for (double fisno : {1.0, 3.0}) {
        SCOPED_TRACE(fisno);
        const QByteArray zipped = edocuments::DosyaByteOku(archived(fisno));
        EXPECT_EQ(zipped.count("PK\x03\x04"), 1) << "one entry";
        printing::OfficePackage zip;
        ASSERT_TRUE(zip.read(archived(fisno), printing::PackageLimits{}));
        const QByteArray *document = zip.part(QString::number(fisno) + u".xml"_s);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->startsWith(QByteArray(ByteOrderMark + "<?xml")));
        EXPECT_EQ(document->count(ByteOrderMark), 1);
        EXPECT_EQ(edocuments::invoiceValidator().validate(*document), QStringList());
        const QString uuid = rows(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = :F"_s, {{u"F"_s, fisno}}).value(0);
        EXPECT_EQ(uuid.size(), 36);
        EXPECT_TRUE(document->contains(QByteArray("<cbc:UUID>" + uuid.toLatin1() + "</cbc:UUID>"))) << uuid.toStdString();
        const QString number = rows(u"SELECT EVRAKNO FROM STKFIS WHERE FISNO = :F"_s, {{u"F"_s, fisno}}).value(0);
        EXPECT_TRUE(document->contains(QByteArray("<cbc:ID>" + number.toLatin1() + "</cbc:ID>"))) << number.toStdString();
        if (fisno == 1)
            first = *document;
    }
    EXPECT_TRUE(first.contains("unitCode=\"KGM\">1.5</cbc:InvoicedQuantity>")) << "kilo as KİLO";
    EXPECT_TRUE(first.contains("<cbc:ID>ALICI-VIDA</cbc:ID>"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"efatura-2201-gonderim"_s);
}

VEXA_INSTANTIATE_BACKENDS(SendPipeline);

} // namespace
