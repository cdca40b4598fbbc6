#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/tffatbarkodgirisi.h"
#include "stock/packages/tfpaketgiris.h"

#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/recordinglinesink.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// Screws (VIDA) with the barcode 111 and a box barcode 999, nuts (SOMUN),
/// and two packages, KIT of a screw and ZKIT of a nut.
class DocumentEntry : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('VIDA', 'Vida', 'ADET', 'S'), "
                  "('SOMUN', 'Somun', 'KG', 'S'), ('KIT', 'Kit', 'ADET', 'P'), ('ZKIT', 'Z Kit', 'ADET', 'P')"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KUTU', 12)"_s);
        db().exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, SIRANO) VALUES "
                  "('KIT', 'VIDA', 1, 1, 1), ('ZKIT', 'SOMUN', 2, 3, 2)"_s);
        db().exec(u"INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES ('111', 'VIDA', 'ADET'), ('999', 'VIDA', 'KUTU')"_s);
    }
};

// The picker lists the package cards only, and the one chosen goes into
// the document; without a document nothing is added.
TEST_P(DocumentEntry, ThePickerListsThePackagesAndAddsTheOneChosen)
{
    vexa::testing::RecordingLineSink sink(u"99"_s);
    stock::Tfpaketgiris picker(session(), &sink);
    ASSERT_EQ(picker.lstPaket->topLevelItemCount(), 2);
    EXPECT_EQ(picker.lstPaket->topLevelItem(0)->text(0), u"KIT"_s);
    EXPECT_EQ(picker.lstPaket->topLevelItem(1)->text(1), u"Z Kit"_s);
    picker.lstPaket->setCurrentItem(picker.lstPaket->topLevelItem(1));
    picker.btnTamamClick();
    ASSERT_EQ(sink.lines.size(), 1);
    EXPECT_EQ(sink.lines[0].STOKKOD, u"SOMUN"_s);
    EXPECT_EQ(sink.calls.last(), u"total 99"_s);

    stock::Tfpaketgiris alone(session(), nullptr);
    EXPECT_NO_THROW(alone.btnTamamClick());
}

// The entry shows the code of the barcode as typed, tells an unknown one
// and an added one in its status line, refuses a quantity of 0 and starts
// again with a blank barcode and a quantity of 1.
TEST_P(DocumentEntry, TheBarcodeEntryTellsWhatEachScanDid)
{
    vexa::testing::RecordingLineSink sink(u"04"_s);
    stock::Tffatbarkodgirisi entry(session(), sink);
    entry.Edit1->setText(u"999"_s);
    entry.Edit1Change();
    EXPECT_EQ(entry.lblStokkod->text(), u"VIDA"_s);
    entry.edtMiktar->setValue(2);
    entry.JvImgBtn1Click();
    ASSERT_EQ(sink.lines.size(), 1);
    EXPECT_EQ(sink.lines[0].BIRIM, u"KUTU"_s);
    EXPECT_EQ(sink.lines[0].BCARPAN, 12);
    EXPECT_EQ(sink.lines[0].MIKTAR, 2);
    EXPECT_EQ(sink.lines[0].STBARKOD, u"999"_s);
    EXPECT_EQ(entry.StatusBar1->text(), u"VIDA"_s + stock::messages::AddedToDocument);
    EXPECT_TRUE(entry.Edit1->text().isEmpty());
    EXPECT_EQ(entry.edtMiktar->value(), 1);

    entry.Edit1->setText(u"404"_s);
    entry.Edit1Change();
    EXPECT_TRUE(entry.lblStokkod->text().isEmpty());
    entry.JvImgBtn1Click();
    EXPECT_EQ(entry.StatusBar1->text(), u"404"_s + stock::messages::BarcodeNotFound);
    EXPECT_EQ(sink.lines.size(), 1);

    entry.Edit1->setText(u"111"_s);
    entry.edtMiktar->setValue(0);
    EXPECT_THROW(entry.JvImgBtn1Click(), platform::UserError);
    EXPECT_EQ(sink.lines.size(), 1);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(DocumentEntry);
