#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using invoicing::SlipFormOpening;
using invoicing::Turetimhar;
using platform::Dataset;

namespace {

/// The customer 120, the item VIDA at 4 TL a piece and the rights of the
/// purchases, import purchases, sales and counts.
class SlipForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        for (const char *module : {"M_FAT_ALIS", "M_FAT_ITH", "M_FAT_SATIS", "M_FAT_GIDER", "M_SAYIM_FISLERI"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"));
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
                                 "('VIDA', 'Vida', 'ADET', 18, 4, 'TL')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"));
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SessionTest::TearDown();
    }

    std::unique_ptr<Turetimhar> open(const char *code, const char *objectCode, bool yeni = false, const char *subKind = "")
    {
        SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = QLatin1String(objectCode);
        opening.cFisturu2 = QLatin1String(subKind);
        opening.lyeni = yeni;
        return std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    }

    static QStringList listed(Turetimhar &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(QStringLiteral("EVRAKNO")).asString();
        return numbers;
    }
};

// Each menu code lists its own kind and sub-kind only.
TEST_P(SlipForm, AKindListsItsOwnSlips)
{
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2, EVRAKNO) VALUES "
                             "(1, 'Alış', NULL, 'A1'), (2, 'Alış', 'T', 'IT1'), (3, 'Satış', '', 'S1'), (4, 'Alış', '', 'A2')"));
    const struct
    {
        const char *code;
        const char *subKind;
        QStringList numbers;
        const char *right;
    } cases[] = {
        {"03", "", {QStringLiteral("A1"), QStringLiteral("A2")}, "M_FAT_ALIS"},
        {"03", "T", {QStringLiteral("IT1")}, "M_FAT_ITH"},
        {"04", "", {QStringLiteral("S1")}, "M_FAT_SATIS"},
    };
    for (const auto &c : cases) {
        const auto form = open(c.code, "0050", false, c.subKind);
        ASSERT_TRUE(form);
        QStringList numbers = listed(*form);
        numbers.sort();
        EXPECT_EQ(numbers, c.numbers) << c.code << c.subKind;
        EXPECT_EQ(form->cmodul, QLatin1String(c.right));
    }
}

TEST_P(SlipForm, TheObjectCodeChoosesTheLinesPrintAndItems)
{
    const auto sale = open("04", "0050");
    EXPECT_EQ(sale->FaturaBas1->text(), QStringLiteral("Fat.Yazdır"));
    EXPECT_TRUE(sale->KdvTevkifat1->isVisible());
    EXPECT_GE(sale->detailLevel().columnCount(), 1);

    const auto expense = open("16", "0053");
    EXPECT_FALSE(expense->KdvTevkifat1->isVisible());
    EXPECT_FALSE(expense->OdemePlani1->isVisible());
    const auto transfer = open("14", "0048");
    EXPECT_EQ(transfer->FaturaBas1->text(), QStringLiteral("Fiş Yazdır"));
    const auto count = open("13", "0059");
    EXPECT_FALSE(count->btnyeni->isVisible()) << "counts come from the count's acceptance";
}

// A new sales invoice with one line goes to STKFIS and STOKHAR in one save.
TEST_P(SlipForm, ANewInvoiceIsSavedWithItsLines)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    ASSERT_EQ(doc.header.state(), Dataset::State::Insert);
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-1"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(5);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 20);
    // Leaving the header's discount re-totals.
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(50);
    QWidget *discount = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("FISKONTO"));
    ASSERT_TRUE(discount);
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(discount, &leave);
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("GENTOP")).asFloat(), 11.8);
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(0);
    QApplication::sendEvent(discount, &leave);
    form->btnpostClick();

    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE FISTURU = 'Satış' AND KODU = '120'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT STOKKOD FROM STOKHAR WHERE FISNO = %1").arg(fisno)), QStringLiteral("VIDA"));
    EXPECT_EQ(text(QStringLiteral("SELECT GENTOP FROM STKFIS WHERE FISNO = %1").arg(fisno)).toDouble(), 23.6);
    EXPECT_EQ(text(QStringLiteral("SELECT FKDV FROM STKFIS WHERE FISNO = %1").arg(fisno)).toInt(), 18);
}

// A slip that closed another keeps its account, depots and due date.
TEST_P(SlipForm, AClosingSlipKeepsItsAccountDepotsAndDueDate)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    QWidget *account = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("KODU"));
    QWidget *depot = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("DEPOKOD"));
    ASSERT_TRUE(account && depot);
    EXPECT_TRUE(account->isEnabled());
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(7);
    EXPECT_FALSE(account->isEnabled());
    EXPECT_FALSE(depot->isEnabled());
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(0);
    EXPECT_TRUE(account->isEnabled());
}

VEXA_INSTANTIATE_BACKENDS(SlipForm);

} // namespace
