/*
 * Runs the barcode generation window from its list through the question, the range checks and the
 * writing of barcodes, on three cards of which one already has a barcode. The first round fills in
 * the cards that have none; the second lists all cards and replaces barcodes, except the one used
 * on a movement. Results are read from STOKBARKOD, from the window's own list and from the
 * messages.
 */
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/tfstok_barkodolustur.h"

#include "core/messages/messageservice.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

class BarcodeGenerationWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skip in the base SetUp does not stop this one, so it has to leave before it uses the
        // database.
        if (IsSkipped())
            return;
        // K1 and K3 have no barcode and make up the first list. K2 has one that a movement uses,
        // so it must survive the replacing run.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('K1', 'Kalem', 'ADET'), ('K2', 'Silgi', 'ADET'), "
                  "('K3', 'Defter', 'PAKET')"_s);
        db().exec(u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES ('K2', 'ESKI', 'ADET')"_s);
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, STBARKOD, MIKTAR) VALUES (1, 'K2', 'ESKI', 1)"_s);
    }
};

// The window lists the cards without a barcode ("Barkodu olmayan stoklar"
// "E"); "  Barkod Oluştur  " asks first, refuses parameters out of range,
// then gives the listed cards barcodes, says how many and lists again.
TEST_P(BarcodeGenerationWindow, TheButtonAsksChecksMakesAndCounts)
{
    Tfstok_barkodolustur *form = stok_barkodolusturAc(session());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->conditionPage().text(u"edtNotBarkod"_s), u"E"_s);
    QAction *make = form->button(u"tbBarkodOlustur"_s);
    EXPECT_FALSE(make->isEnabled());
    EXPECT_FALSE(form->button(u"tbExcel"_s)->isEnabled());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->query().recordCount(), 2);
    EXPECT_TRUE(make->isEnabled());
    form->resize(900, 560);
    vexa::testing::saveScreenshot(*form, u"stok_barkodolustur"_s);

    // No is the question's answer unless a Yes is given.
    make->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::GenerationQuestion});
    // The length is checked after the question, so both texts appear. 14 is over the limit and 0
    // under it, while 13 is accepted below.
    for (const auto &[length, message] : {std::pair{u"14"_s, messages::GenerationTooLong},
                                          std::pair{u"0"_s, messages::GenerationNotPositive}}) {
        form->edtBasamak->setText(length);
        messages.answer(core::mesajSonucu::Evet);
        make->trigger();
        EXPECT_EQ(messages.takeTexts(), (QStringList{messages::GenerationQuestion, message}));
    }
    // The one row is K2's from SetUp: neither the "no" nor the refused lengths wrote anything.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD"_s), 1);

    form->edtBasamak->setText(u"13"_s);
    messages.answer(core::mesajSonucu::Evet);
    make->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::GenerationQuestion, u"2"_s + messages::GenerationDone}));
    // The number 1 is padded to twelve digits and gets an EAN-13 check digit: the last of the
    // twelve weighs 3, 3 x 1 = 3, and 10 - 3 = 7.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STOKKOD = 'K1' AND STBARKOD = '0000000000017'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STOKKOD = 'K3' AND BIRIM = 'PAKET'"_s), 1);
    // The list was read again after the run, and no card without a barcode is left.
    EXPECT_EQ(form->query().recordCount(), 0);

    // Every card listed, replacing: the barcode used on a movement stays.
    form->button(u"tbCikis"_s)->trigger();
    // The exit button went back from the list to the conditions, where "H" lifts the limit to
    // cards without a barcode.
    form->conditionPage().setText(u"edtNotBarkod"_s, u"H"_s);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->query().recordCount(), 3);
    form->edtAktar->setCurrentIndex(1);
    // Numbering starts at 500. In 000000000500 the 5 weighs 3, which makes 15 and the check digit
    // 5; in 501 the last 1 adds 3, which makes 18 and the check digit 2.
    form->edtBasno->setText(u"500"_s);
    messages.answer(core::mesajSonucu::Evet);
    make->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::GenerationQuestion,
                                                 u"2"_s + messages::GenerationDone + u"\n1"_s + messages::GenerationKept}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STBARKOD IN ('ESKI', '0000000005005', '0000000005012')"_s), 3);
    // Still three rows: the new barcodes of K1 and K3 took the place of the old ones instead of
    // joining them.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD"_s), 3);
    form->close();
}

VEXA_INSTANTIATE_BACKENDS(BarcodeGenerationWindow);

} // namespace
