// The e-archive kind of the send form offscreen, on both backends: its
// opening, the list of the period's e-archive invoices, numbering on EAID,
// the design, the checks and the send with a fake sender; and the program's
// e-archive sender at the fake integrator's e-archive service, whose
// documents are the e-archive writer's golden invoices.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/earchive/tfeagiden.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/sendform/tfefatura.h"
#include "edocuments/services/archivesession.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/edocuments/einvoice/einvoicefixture.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/datasetcolumn.h"
#include "tests/edocuments/support/sendformfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <zip.h>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::column;
using edocuments::Tfefatura;
using vexa::testing::FakeIntegrator;
namespace messages = edocuments::messages;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class ArchiveSend : public vexa::testing::SendFormFixture
{
protected:
    void SetUp() override
    {
        SendFormFixture::SetUp();
        if (IsSkipped())
            return;
        useFakeSender(edocuments::SendKind::archive());
        session().installation().setServiceCredential(edocuments::settings::ArchiveUserKey, u"arsiv"_s);
        session().installation().setServiceCredential(edocuments::settings::ArchivePasswordKey, u"sifre"_s);
        db().exec(u"UPDATE KART SET EAMAIL = 'alici@example.com' WHERE KODU = '120'"_s);
        sender.answer.uuid = u"PAKET-9"_s;
        sender.answer.code = 2;
        sender.answer.description = u"Kuyrukta"_s;
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfefatura>();
        vexa::testing::deleteWindows<edocuments::TfEAGiden>();
        SendFormFixture::TearDown();
    }

    /// A sale (or `fisturu`) of March 2024 marked `mark` for the e-archive.
    void addArchive(double fisno, int day, const QString &number = QString(), const QString &mark = u"2"_s,
                    const QString &fisturu = u"Satış"_s)
    {
        addInvoice(fisno, QDate(2024, 3, day), u"120"_s, u"ADET"_s, number);
        db().exec(u"UPDATE STKFIS SET EFATKES = :MARK, FISTURU = :TUR WHERE FISNO = :FISNO"_s,
                  {{u"MARK"_s, mark.isNull() ? QVariant() : QVariant(mark)}, {u"TUR"_s, fisturu}, {u"FISNO"_s, fisno}});
    }

    /// The form on March 2024, listed.
    Tfefatura *listed() { return listedInMarch(edocuments::eArsivAc(session())); }

    QString archiveSub(const char *sub) const { return QDir(archiveFolder()).filePath(QLatin1String(sub)); }

};

// The e-archive account, the prefix and the folder are the e-archive's own:
// the e-invoice's account and parameters do not open it.
TEST_P(ArchiveSend, TheOpeningStopsWithItsWarning)
{
    session().installation().setServiceCredential(edocuments::settings::UserKey, u"efatura"_s);
    session().installation().setServiceCredential(edocuments::settings::PasswordKey, u"efatura"_s);
    const struct
    {
        const char *setting;
        std::function<void()> change;
        QString warning;
    } cases[] = {
        {"no user",
         [this] { session().installation().setServiceCredential(edocuments::settings::ArchiveUserKey, u" "_s); },
         messages::NoArchiveAccount},
        {"no password",
         [this] { session().installation().setServiceCredential(edocuments::settings::ArchivePasswordKey, QString()); },
         messages::NoArchiveAccount},
        {"a prefix of 4", [this] { setParameter(u"EAONTAKI"_s, u"EARS"_s); }, messages::NoPrefix},
        {"no folder", [this] { setParameter(u"EAPATHX"_s, u" "_s); }, messages::NoFolder},
    };
    for (const auto &c : cases) {
        session().installation().setServiceCredential(edocuments::settings::ArchiveUserKey, u"arsiv"_s);
        session().installation().setServiceCredential(edocuments::settings::ArchivePasswordKey, u"sifre"_s);
        setParameter(u"EAONTAKI"_s, u"EAR"_s);
        setParameter(u"EAPATHX"_s, archiveFolder());
        c.change();
        messages.clear();
        EXPECT_EQ(edocuments::eArsivAc(session()), nullptr) << c.setting;
        EXPECT_EQ(messages.lastText(), c.warning) << c.setting;
    }
}

// Its caption, toolbar and folders, the test label of the e-archive
// service, the designs of EAXSLT2..4, and "Giden Faturalar" opening the
// outgoing e-archive list on the download folder; the menu's opener opens it.
TEST_P(ArchiveSend, TheFormIsTheEArchivesOwn)
{
    session().installation().setValue(edocuments::settings::ArchiveTestEnvironment, u"E"_s);
    setParameter(u"EFXSLT3"_s, u"efatura.xslt"_s);
    setParameter(u"EAXSLT3"_s, u"arsiv3.xslt"_s);
    session().registry().part<core::FormOpeners>().open(u"eArsivAc"_s, {.session = session(), .sender = nullptr});
    auto *form = vexa::testing::shownWindow<Tfefatura>();
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    EXPECT_EQ(form->objectName(), u"fArsiv"_s);
    EXPECT_EQ(form->windowTitle(), u"e-Arsiv"_s);
    EXPECT_TRUE(form->testLabel()->isVisibleTo(form));
    QStringList buttons;
    for (QAction *action : form->ToolBar1->actions())
        if (!action->isSeparator())
            buttons << action->text();
    EXPECT_EQ(buttons, (QStringList{u"Fatura Listele"_s, u"Tümünü Seç"_s, u"Tümünü Kaldır"_s, u"Evrak No Ver"_s,
                                    u"Fatura Gönder"_s, u"Giden Faturalar"_s, u"Liste Dizaynı"_s, u"Çıkış"_s}));
    for (const char *sub : {"paket", "arsiv", "indirilen"})
        EXPECT_TRUE(QDir(archiveSub(sub)).exists()) << sub;

    addArchive(1, 1);
    form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
    form->BitisTarihi()->setDate(QDate(2024, 3, 31));
    form->fatura_listele(false);
    const QList<QAction *> items = form->designMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), u"arsiv3.xslt"_s);
    items[0]->trigger();
    EXPECT_EQ(text(u"SELECT EFDNO FROM STKFIS WHERE FISNO = 1"_s), u"3"_s);
    EXPECT_EQ(messages.lastText(), messages::DesignGiven);

    form->tbGiden->trigger();
    const auto *outgoing = vexa::testing::shownWindow<edocuments::TfEAGiden>();
    ASSERT_TRUE(outgoing);
    EXPECT_EQ(outgoing->windowTitle(), messages::ArchiveListCaption);
    EXPECT_EQ(QDir(outgoing->downloadFolder()), QDir(archiveSub("indirilen")));
}

// The period's sales and given returns marked "2" or "3", newest first;
// sent ones only when asked.
TEST_P(ArchiveSend, TheListHoldsThePeriodsUnsentEArchiveInvoices)
{
    addArchive(1, 1);
    addArchive(2, 20, {}, u"3"_s);
    addArchive(3, 10, {}, u"2"_s, u"İade verilen"_s);
    addArchive(4, 11, {}, u"1"_s);
    addArchive(5, 12, {}, QString());
    addArchive(6, 13, {}, u"2"_s, u"Alış"_s);
    addArchive(7, 14, {}, u"0"_s);
    addInvoice(8, QDate(2024, 4, 1));
    db().exec(u"UPDATE STKFIS SET EFATKES = '2' WHERE FISNO = 8"_s);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 2, messages::LoggedSent, 1);

    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"3"_s}));
    form->setListSent(true);
    messages.clear();
    form->fatura_listele(true);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XAKTAR"), (QStringList{u"H"_s, u"H"_s, u"E"_s}));
    EXPECT_EQ(messages.lastText(), messages::Listed);
}

// "Evrak No Ver" numbers the ticked invoices without a number on EAID under
// EAONTAKI, their account movements too.
TEST_P(ArchiveSend, NumberingTakesTheEArchiveCounter)
{
    addArchive(1, 1);
    addArchive(2, 2, u"EAR20240001"_s);
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->fatura_belgenover();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::NumberQuestion, messages::Numbered}));
    EXPECT_EQ(rows(u"SELECT S.FISNO, S.EVRAKNO, COALESCE(C.CEVRAK, '') FROM STKFIS S "
                   "INNER JOIN CARIHAR C ON C.FISNO = S.FISNO ORDER BY S.FISNO"_s),
              (QStringList{u"1|EAR2024000000042|EAR2024000000042"_s, u"2|EAR20240001|"_s}));
    EXPECT_EQ(text(u"SELECT PARDATA FROM PARL WHERE PARKOD = 'EAID'"_s), u"42"_s);
    EXPECT_EQ(text(u"SELECT PARDATA FROM PARL WHERE PARKOD = 'EFID'"_s), u"41"_s);
}

// Each ticked invoice alone: a withholding without its code, a currency no
// session currency holds and a foreign line without a quantity stop only
// their invoice; the others go with the account's e-archive mail address,
// the service's package identifier is stored, the state is logged with its
// name, and the document and the package stay in arsiv. A sent invoice is
// refused again, also one whose state was not known yet.
TEST_P(ArchiveSend, TheSendTakesEachInvoiceAlone)
{
    addArchive(1, 1, u"EAR2024000000001"_s);
    addArchive(2, 2, u"EAR2024000000002"_s);
    addArchive(3, 3, u"EAR2024000000003"_s, u"3"_s);
    addArchive(4, 4, u"EAR2024000000004"_s);
    addArchive(5, 5, u"EAR2024000000005"_s);
    db().exec(u"UPDATE STKFIS SET TEVKDVTUTAR = 10.8 WHERE FISNO IN (2, 3)"_s);
    db().exec(u"UPDATE STKFIS SET EFTEVKOD = '603' WHERE FISNO = 3"_s);
    db().exec(u"UPDATE STKFIS SET EFDOVKOD = 'GBP' WHERE FISNO = 4"_s);
    db().exec(u"UPDATE STOKHAR SET DOVKUR = 32.5, MIKTAR = 0 WHERE FISNO = 5"_s);
    db().exec(u"UPDATE STKFIS SET KODU = 'IHR' WHERE FISNO = 1"_s);

    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    sendAll(*form, messages::ArchiveSendQuestion);
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI"), (QStringList{u"3"_s + messages::InvoiceSent, u"1"_s + messages::InvoiceSent}));
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"),
              (QStringList{u"5 "_s + messages::ForeignLineWithoutQuantity, u"5"_s + messages::InvoiceNotSent,
                           u"4 GBP"_s + messages::NoSessionCurrency, u"4"_s + messages::InvoiceNotSent,
                           u"2 "_s + messages::NoWithholdingCode, u"2"_s + messages::InvoiceNotSent}));
    EXPECT_EQ(column(form->tmpUyari(), "UYARI")[4], u"2  Tevkifat kodu giriniz"_s);
    EXPECT_EQ(sender.built, (QList<double>{3, 1}));
    ASSERT_EQ(sender.packages.size(), 2);
    EXPECT_EQ(sender.packages[0].fileName, u"3.zip"_s);
    EXPECT_EQ(sender.packages[0].alias, u"alici@example.com"_s);
    EXPECT_EQ(sender.packages[1].alias, QString()) << "an account without EAMAIL";
    EXPECT_EQ(rows(u"SELECT FISNO, ONAYKOD, ACIKLAMA, ACIKLAMA2 FROM KAYITONAYEF ORDER BY FISNO"_s),
              (QStringList{u"1|2|FATURA GÖNDERİLDİ|Kuyrukta"_s, u"3|2|FATURA GÖNDERİLDİ|Kuyrukta"_s}));
    EXPECT_EQ(rows(u"SELECT FISNO, COALESCE(EFATUUID, '') FROM STKFIS WHERE FISNO <= 3 ORDER BY FISNO"_s),
              (QStringList{u"1|PAKET-9"_s, u"2|"_s, u"3|PAKET-9"_s}));
    EXPECT_EQ(filesIn(archiveSub("paket")), QStringList());
    EXPECT_EQ(filesIn(archiveSub("arsiv")), (QStringList{u"1.xml"_s, u"1.zip"_s, u"3.xml"_s, u"3.zip"_s}));
    EXPECT_EQ(vexa::testing::readFile(QDir(archiveSub("arsiv")).filePath(u"3.xml"_s)),
              QByteArray("\xEF\xBB\xBF<Invoice>3</Invoice>\r\n"));

    // The withholding's code given, a state not known yet: sent, and
    // refused as sent afterwards like the others.
    db().exec(u"UPDATE STKFIS SET EFTEVKOD = '603' WHERE FISNO = 2"_s);
    sender.answer.code = edocuments::services::ArchiveStateUnknown;
    sender.answer.description = edocuments::services::ArchiveStateUnknownName;
    form->setListSent(true);
    form->fatura_listele(false);
    sendAll(*form, messages::ArchiveSendQuestion);
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI"), QStringList{u"2"_s + messages::InvoiceSent});
    EXPECT_EQ(text(u"SELECT ONAYKOD FROM KONAYEFSD_VIEW WHERE FISNO = 2"_s),
              QString::number(edocuments::services::ArchiveStateUnknown));
    sendAll(*form, messages::ArchiveSendQuestion);
    for (const char *sent : {"1", "2", "3"})
        EXPECT_TRUE(column(form->tmpUyari(), "UYARI").contains(QLatin1String(sent) + messages::SentBefore)) << sent;
    EXPECT_EQ(sender.packages.size(), 3) << "nothing sent twice";
}

VEXA_INSTANTIATE_BACKENDS(ArchiveSend);

/// The entries of the zip file at `path`: name and bytes.
QList<std::pair<QString, QByteArray>> zipEntries(const QString &path)
{
    QList<std::pair<QString, QByteArray>> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), '\0');
        if (zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
        entries.append({QString::fromUtf8(stat.name), bytes});
    }
    zip_discard(archive);
    return entries;
}

/// The program's e-archive sender at the fake integrator, on the e-archive
/// writer's firm and invoices.
class ArchiveAtTheIntegrator : public vexa::testing::EInvoiceFixture
{
protected:
    void SetUp() override
    {
        EInvoiceFixture::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serveArchive(session().installation());
        exec("UPDATE SERVIS SET POSKODU = '34710'");
        exec("UPDATE KART SET EAMAIL = 'fatura@temel.example.com' WHERE KODU = '120'");
        exec("UPDATE KART SET EAMAIL = '   ' WHERE KODU = '121'");
        exec("UPDATE KART SET VNUMARA = '2222222222' WHERE KODU = '320'");
        exec("DELETE FROM STOKBIRIMEF");
        exec("INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF) VALUES ('ADET', 'C62')");
        exec("INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF) VALUES ('KG', 'KGM')");
        setParameter(u"EAONTAKI"_s, u"VXA"_s);
        setParameter(u"EAPATHX"_s, folder.path());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfefatura>();
        vexa::testing::deleteWindows<edocuments::TfEAGiden>();
        EInvoiceFixture::TearDown();
    }

    /// The transfer's request of the package `name` ("1.zip").
    QByteArray transferOf(const QString &name) const
    {
        for (const QByteArray &body : integrator.archiveBodies("TransferSalesInvoiceFile"))
            if (body.contains(QByteArray("<FileNameWithExtension>" + name.toUtf8() + "</FileNameWithExtension>")))
                return body;
        return QByteArray();
    }

    QTemporaryDir folder;
    FakeIntegrator integrator;
};

const vexa::testing::TestLine Vida{.stock = "VIDA", .quantity = 10, .price = 2.5};

// The invoices of the e-archive writer's golden files sent through the form:
// each package holds that golden document (its UUID aside) as its one entry
// and its copy stays in arsiv; the envelope names the buyer's mail address
// once, or no address element; the package's identifier is stored and the
// state answered at once logged, or the unknown state when the query fails.
TEST_P(ArchiveAtTheIntegrator, TheSentInvoicesAreTheGoldenDocuments)
{
    using vexa::testing::TestInvoice;
    const struct
    {
        const char *golden;
        TestInvoice invoice;
        const char *withholdingCode;
        const char *mark;
        /// The receiver's addresses in the envelope.
        int addresses;
    } cases[] = {
        {"earsiv-eposta",
         {.fisno = 1, .references = true, .lines = {Vida, {.stock = "SOMUN", .quantity = 4, .price = 12.75, .unit = "KG"}}},
         "",
         "2",
         1},
        {"earsiv-epostasiz",
         {.fisno = 2, .account = "121", .lines = {{.stock = "VIDA", .quantity = 10, .price = 5, .discount = 10}}},
         "",
         "3",
         0},
        {"earsiv-tevkifat",
         {.fisno = 3, .eType = "TEVKIFAT", .paidPart = 3, .parts = 10, .lines = {{.stock = "KABLO", .quantity = 10, .price = 100}}},
         "603",
         "2",
         1},
        {"earsiv-ihracat",
         {.fisno = 4,
          .account = "320",
          .lines = {{.stock = "VIDA", .quantity = 100, .price = 0.8, .exported = true},
                    {.stock = "SOMUN", .quantity = 50, .price = 1.1, .exported = true}}},
         "",
         "2",
         0},
    };
    for (const auto &c : cases) {
        write(c.invoice);
        db().exec(u"UPDATE STKFIS SET EFTEVKOD = :K, EFATKES = :M WHERE FISNO = :F"_s,
                  {{u"K"_s, QString::fromUtf8(c.withholdingCode)},
                   {u"M"_s, QString::fromLatin1(c.mark)},
                   {u"F"_s, c.invoice.fisno}});
    }
    ASSERT_GT(text(u"SELECT TEVKDVTUTAR FROM STKFIS WHERE FISNO = 3"_s).toDouble(), 0);
    // The newest first, the larger key first on one day: invoice 4 is the
    // first package. Invoice 3's state cannot be asked.
    integrator.answerWith("GetTransferFileStatus", [](const QByteArray &body) -> QByteArray {
        if (body.contains("<transferFileUniqueId>PAKET-2</transferFileUniqueId>"))
            return FakeIntegrator::archiveFaultAnswer("2001", "Paket bulunamadı", "Sorgu yapılamadı");
        return "<GetTransferFileStatusResult><StateCode>2</StateCode><StateName>Kuyrukta</StateName>"
               "</GetTransferFileStatusResult>";
    });

    Tfefatura *form = edocuments::eArsivAc(session());
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->BaslangicTarihi()->setDate(QDate(2025, 3, 1));
    form->BitisTarihi()->setDate(QDate(2025, 3, 31));
    form->fatura_listele(false);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->faturaGonder();
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"), QStringList());
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI").size(), 4) << qPrintable(column(form->tmpMesaj(), "UYARI").join(u'\n'));

    const QDir arsiv(QDir(folder.path()).filePath(u"arsiv"_s));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString key = QString::number(c.invoice.fisno);
        const QByteArray document = vexa::testing::readFile(arsiv.filePath(key + u".xml"_s));
        const QByteArray golden = vexa::testing::readFile(
            vexa::testing::testPath("testSourceDir", u"einvoice/golden/%1.xml"_s.arg(QLatin1String(c.golden))));
        ASSERT_FALSE(golden.isEmpty());
        EXPECT_EQ(vexa::testing::withFixedUuid(document), golden);
        const auto entries = zipEntries(arsiv.filePath(key + u".zip"_s));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].first, key + u".xml"_s);
        EXPECT_EQ(entries[0].second, document);

        const QByteArray transfer = transferOf(key + u".zip"_s);
        ASSERT_FALSE(transfer.isEmpty());
        EXPECT_EQ(transfer.count("<ReceiverMailTargetAddresses"), c.addresses);
        if (c.addresses) {
            EXPECT_TRUE(transfer.contains(">fatura@temel.example.com</")) << transfer.constData();
        }
        EXPECT_TRUE(transfer.contains("<InvoiceTransportationType>ELEKTRONIK</InvoiceTransportationType>"));
    }
    EXPECT_EQ(rows(u"SELECT FISNO, EFATUUID FROM STKFIS ORDER BY FISNO"_s),
              (QStringList{u"1|PAKET-4"_s, u"2|PAKET-3"_s, u"3|PAKET-2"_s, u"4|PAKET-1"_s}));
    const QString unknown = QString::number(edocuments::services::ArchiveStateUnknown);
    EXPECT_EQ(rows(u"SELECT FISNO, ONAYKOD, ACIKLAMA, ACIKLAMA2 FROM KAYITONAYEF ORDER BY FISNO"_s),
              (QStringList{u"1|2|FATURA GÖNDERİLDİ|Kuyrukta"_s, u"2|2|FATURA GÖNDERİLDİ|Kuyrukta"_s,
                           u"3|"_s + unknown + u"|FATURA GÖNDERİLDİ|"_s + edocuments::services::ArchiveStateUnknownName,
                           u"4|2|FATURA GÖNDERİLDİ|Kuyrukta"_s}));
    EXPECT_EQ(QDir(QDir(folder.path()).filePath(u"paket"_s)).entryList(QDir::Files), QStringList());
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"earsiv-2202-gonderim"_s);

    // The sent invoices' list after a refresh, which can ask every state now.
    integrator.answerWith("GetTransferFileStatus", [](const QByteArray &) -> QByteArray {
        return "<GetTransferFileStatusResult><StateCode>2</StateCode><StateName>Kuyrukta</StateName>"
               "</GetTransferFileStatusResult>";
    });
    form->tbGiden->trigger();
    auto *outgoing = vexa::testing::shownWindow<edocuments::TfEAGiden>();
    ASSERT_TRUE(outgoing);
    outgoing->BaslangicTarihi()->setDate(QDate(2025, 3, 1));
    outgoing->BitisTarihi()->setDate(QDate(2025, 3, 31));
    outgoing->tbListele->trigger();
    outgoing->durum_guncelle();
    EXPECT_EQ(text(u"SELECT ONAYKOD FROM KONAYEFSD_VIEW WHERE FISNO = 3"_s), u"2"_s)
        << "the refresh replaces the unknown state";
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*outgoing, u"earsiv-2202-giden"_s);
}

// A refused login sends nothing and says so; a package the service does
// not take is no send: nothing recorded, nothing in arsiv.
TEST_P(ArchiveAtTheIntegrator, AFailedTransferRecordsNothing)
{
    write({.fisno = 1, .lines = {Vida}});
    exec("UPDATE STKFIS SET EFATKES = '2'");
    Tfefatura *form = edocuments::eArsivAc(session());
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->BaslangicTarihi()->setDate(QDate(2025, 3, 1));
    form->BitisTarihi()->setDate(QDate(2025, 3, 31));
    form->fatura_listele(false);
    integrator.refuseLogins(true);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->faturaGonder();
    EXPECT_TRUE(messages.takeTexts().contains(u"Bağlantı yapılamadı"_s));
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"), QStringList{u"1"_s + messages::InvoiceNotSent});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), 0);
    EXPECT_EQ(text(u"SELECT COALESCE(EFATUUID, '') FROM STKFIS WHERE FISNO = 1"_s), QString());
    EXPECT_EQ(QDir(QDir(folder.path()).filePath(u"arsiv"_s)).entryList(QDir::Files), QStringList());
    EXPECT_EQ(integrator.archiveBodies("TransferSalesInvoiceFile").size(), 0);
}

VEXA_INSTANTIATE_BACKENDS(ArchiveAtTheIntegrator);

} // namespace
