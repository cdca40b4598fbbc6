#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/lists/printlist.h"
#include "tests/invoicing/model/slipfixture.h"

#include <QAction>
#include <QApplication>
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
                printed << call.extras.value(QStringLiteral("cFisTip")).toString() + QLatin1Char(' ')
                               + QString::number(call.extras.value(QStringLiteral("nFisno")).toDouble());
            });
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

VEXA_INSTANTIATE_BACKENDS(SlipFormPrint);

} // namespace
