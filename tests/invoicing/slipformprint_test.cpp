/*
 * Triggers the print, design and workbook actions of the invoice form, and the workbook action of
 * the waybill form, to check what each hands on. Nothing is printed: the print opener is replaced
 * by one that records its request, the design list by one that writes its arguments into a string,
 * and the workbook's name dialog is read and rejected. SetUp stores a sale and a purchase for one
 * account, and openSlip brings a form up on either.
 */
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/documents/tfbelgesec.h"
#include "framework/lists/printlist.h"
#include "tests/framework/dialogstest.h"
#include "tests/invoicing/model/slipfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <tuple>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::Turetimhar;

namespace {

/// A sale (700) and a purchase (800) of account 120 stored; the form
/// print's opener records what it is asked for.
class SlipFormPrint : public vexa::testing::SlipFixture
{
protected:
    void SetUp() override
    {
        SlipFixture::SetUp();
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_FAT_SATIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        grant(QStringLiteral("M_FAT_ALIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        invoicing::InvoicingModule().registerInto(session().registry());
        session().registry().part<core::FormOpeners>().registerOpener(
            QStringLiteral("form2pdfAc"), [this](const core::OpenerCall &call) {
                // The request is kept as document type and slip number, such as "F 700".
                printed << call.extras.value(QStringLiteral("cFisTip")).toString() + QLatin1Char(' ')
                               + QString::number(call.extras.value(QStringLiteral("nFisno")).toDouble());
            });
        // Both slips name account 120, so a single change to that account applies to the sale and
        // the purchase alike.
        for (const auto &[fisno, kind, gc] : {std::tuple{700, "Satış", "C"}, std::tuple{800, "Alış", "G"}})
            exec("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, KAPALI, KAPALIFAT, GENTOP, GENTOPC, "
                 "DOVKOD) VALUES (:FISNO, :FISTURU, :GC, '120', 'S1', :TARIH, 'H', 'H', 100, 100, 'TL')",
                 {{"FISNO", fisno}, {"FISTURU", QString::fromUtf8(kind)}, {"GC", QLatin1String(gc)},
                  {"TARIH", day(2025, 3, 10)}});
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SlipFixture::TearDown();
    }

    // The code picks the kind of slip the form lists: the tests pass "04" for the sale and "03"
    // for the purchase. A slip that cannot be entered is reported, but the form is still returned.
    std::unique_ptr<Turetimhar> openSlip(const char *code, const char *objectCode, double fisno)
    {
        invoicing::SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = QLatin1String(objectCode);
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        if (!form || !form->qry().locate(QStringLiteral("FISNO"), fisno) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "slip " << fisno << " is not entered";
        return form;
    }

    QStringList printed;
};

TEST_P(SlipFormPrint, TheFormPrintAsksAboutEInvoicesOnSalesOnlyAndPrintsTheStoredSlip)
{
    struct Case
    {
        double fisno;
        const char *efatkes;
        // The value is also used as a condition, which works because neither dialog result used in
        // the table is 0.
        int answer; // 0: nothing asked
        bool opened;
    };
    const Case cases[] = {
        {700, "0", 0, true},
        {700, "", 0, true},
        {700, "1", core::mesajSonucu::Evet, true},
        {700, "1", core::mesajSonucu::Hayir, false},
        {800, "1", 0, true},
    };
    // One form per slip, as a user keeps it open; the account is read at
    // every print.
    const std::unique_ptr<Turetimhar> sale = openSlip("04", "0050", 700);
    const std::unique_ptr<Turetimhar> purchase = openSlip("03", "0050", 800);
    ASSERT_TRUE(sale && purchase);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fisno);
        SCOPED_TRACE(c.efatkes);
        // The account is changed in the database while both forms stay open. A form that had kept
        // the value from its opening would fail as soon as the flag goes from empty to "1".
        exec("UPDATE KART SET EFATKES = :E WHERE KODU = '120'", {{"E", QLatin1String(c.efatkes)}});
        printed.clear();
        messages.clear();
        if (c.answer)
            messages.answer(c.answer);
        Turetimhar *form = c.fisno == 700 ? sale.get() : purchase.get();
        QAction *item = form->findChild<QAction *>(QStringLiteral("FaturaForm1"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("Fatura Yazdır (Form)"));
        item->trigger();
        // The whole list is compared, so an unexpected question on a purchase fails as surely as a
        // missing one on a sale.
        EXPECT_EQ(messages.takeTexts(),
                  c.answer ? QStringList{QStringLiteral("Müşteri e-fatura kapsamındadır. Devam edecek misiniz?")}
                           : QStringList());
        EXPECT_EQ(printed, c.opened ? QStringList{QStringLiteral("F %1").arg(c.fisno)} : QStringList());
    }
}

// "Fat.Dizayn" opens the design list of the slip's design on the slip's
// datasets, the names its designs read, the account located.
TEST_P(SlipFormPrint, TheDesignItemOpensItsDesignListOnTheSlipsDatasets)
{
    QStringList opened;
    session().registry().part<framework::PrintList>().opener = [&](core::Session &, const framework::PrintListRequest &r) {
        QStringList names;
        // A dataset passed as null gets a "?" after its name, so a missing KART would read "KART?"
        // and break the comparison below.
        for (const framework::NamedDataset &d : r.datasets)
            names << d.name + (d.dataset ? QString() : QStringLiteral("?"));
        opened << QStringList{r.FRkodu, r.FcSecDiz, r.FLocateDataSetKeyValue.toString(), names.join(QLatin1Char(','))}
                      .join(QLatin1Char('|'));
    };
    const std::unique_ptr<Turetimhar> sale = openSlip("04", "0050", 700);
    ASSERT_TRUE(sale);
    sale->FatDizayn1->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("F_FAT1|F|120|STKFIS,STOKHAR,KART,topluirs")});
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The workbook of an invoice and that of a waybill numbered "A/7" are
// offered under a name the number's "/" cannot take into a folder, as
// every output's name is cleaned (the waybill named by IRSDOCFMT).
TEST_P(SlipFormPrint, AnInvoicesAndAWaybillsWorkbookAreOfferedUnderACleanedName)
{
    exec("UPDATE STKFIS SET EVRAKNO = 'A/7' WHERE FISNO = 700");
    exec("INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, FATFISNO, DOVKOD) VALUES "
         "(10, 'Satış', 'C', '120', 'A/7', :TARIH, 0, 'TL')",
         {{"TARIH", day(2025, 3, 10)}});
    // This format joins the two fields with no separator, so the waybill gives "120A 7" where the
    // invoice gives "120-A 7". In both the "/" of "A/7" has become a space.
    setParameter(QStringLiteral("IRSDOCFMT"), QStringLiteral("KODU+EVRAKNO"));
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
        grant(kind.right, {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    const std::unique_ptr<Turetimhar> invoice = openSlip("04", "0050", 700);
    invoicing::WaybillFormOpening opening;
    opening.cFisTuru = QStringLiteral("Satış");
    const std::unique_ptr<invoicing::Tfirsaliye> waybill(invoicing::irsaliyeAc(session(), opening));
    ASSERT_TRUE(invoice && waybill);
    // The waybill form has no helper here, so it is positioned by hand: the record is located
    // first, and the page is changed only if that succeeds.
    ASSERT_TRUE(waybill->qry().locate(QStringLiteral("FISNO"), 10) && waybill->SayfaGec(waybill->TabSheet1, false));
    const struct
    {
        const char *what;
        QAction *item;
        const char *offered;
    } cases[] = {
        {"the invoice's KODU-EVRAKNO", invoice->ExcelDokumu1, "120-A 7"},
        {"the waybill's KODU+EVRAKNO", waybill->ExcelDkm1, "120A 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString offered;
        // The handler is set up before the action is triggered, because the dialog has to be
        // answered while it is open. It notes the suggested name and rejects, so the output goes
        // no further.
        const auto chooser = vexa::testing::whenOpen<framework::Tfbelgesec>([&](framework::Tfbelgesec &dialog) {
            offered = dialog.Edit1->text();
            dialog.reject();
        });
        c.item->trigger();
        // Had the dialog not opened, the name would still be empty and this comparison would fail.
        EXPECT_EQ(offered, QLatin1String(c.offered));
        EXPECT_TRUE(messages.takeTexts().isEmpty());
    }
}

// TEST_P bodies need an instantiation that supplies their parameters; without this line none of
// the three tests above would execute.
VEXA_INSTANTIATE_BACKENDS(SlipFormPrint);

} // namespace
