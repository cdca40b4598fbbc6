#include "documents/documentsmodule.h"
#include "ledger/ledgermodule.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfisgririsi.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::LineField;
using ledger::TfmhFisGririsi;

namespace {

/// The voucher form with the document copier's modules: two accounts, the
/// local currency, the period of 2024, the administrator logged in.
class VoucherCopyForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        ledger::LedgerModule().registerInto(session().registry());
        documents::DocumentsModule().registerInto(session().registry());
        // The copier writes a voucher for the administrator: the ledger's
        // vouchers have no document right of their own yet.
        session().KullaniciKodu = u"99"_s;
        grant(u"M_MUH_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, ALT) VALUES ('120.01', 'X'), ('600.01', 'X')"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
        db().exec(u"DELETE FROM KULLAN WHERE KNO = '7'"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7')"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfmhFisGririsi>();
        SessionTest::TearDown();
    }
};

// "Kopyasını Oluştur" copies only a stored voucher, after its question,
// and opens the copy, lines and all, in a form of its own.
TEST_P(VoucherCopyForm, AStoredVoucherIsCopiedAndTheCopyOpened)
{
    double fisNo = 0;
    {
        ledger::JournalVoucher v(session());
        v.create(ledger::voucherType::Journal);
        v.setLineValue(0, LineField::HESAPKODU, u"120.01"_s);
        v.setLineValue(0, LineField::BORC, 75);
        v.appendLine();
        v.setLineValue(1, LineField::HESAPKODU, u"600.01"_s);
        v.setLineValue(1, LineField::ALACAK, 75);
        ASSERT_TRUE(v.save());
        fisNo = v.header.FISNO;
    }
    auto *form = new TfmhFisGririsi(session());
    ASSERT_TRUE(form->openVoucher(fisNo));
    // A changed line is not copied before it is saved.
    form->lines()->item(0, 1)->setText(u"Kira"_s);
    EXPECT_EQ(form->KopyasiniOlustur1Click(), nullptr);
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    ASSERT_TRUE(form->save());

    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_EQ(form->KopyasiniOlustur1Click(), nullptr);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);

    messages.answer(core::mesajSonucu::Evet);
    TfmhFisGririsi *copy = form->KopyasiniOlustur1Click();
    ASSERT_NE(copy, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), u"Fiş kopyasını oluşturmak istediğinize emin misiniz?"_s);
    EXPECT_GT(copy->voucher().header.FISNO, fisNo);
    EXPECT_EQ(copy->lines()->rowCount(), 2);
    EXPECT_EQ(rows(u"SELECT HESAPKODU, ACIKLAMA, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                   {{u"F"_s, copy->voucher().header.FISNO}}),
              QStringList({u"120.01|Kira|75|0"_s, u"600.01||0|75"_s}));
    delete form;
}

VEXA_INSTANTIATE_BACKENDS(VoucherCopyForm);

} // namespace
