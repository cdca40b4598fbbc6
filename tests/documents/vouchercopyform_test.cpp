#include "documents/documentsmodule.h"
#include "ledger/ledgermodule.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfisgririsi.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include "core/rights/rights.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::LineField;
using ledger::TfmhFisGririsi;

namespace {

/// The voucher form with the document copier's modules: two accounts, the
/// local currency, the period of 2024, user "7" with the voucher form's
/// rights.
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

    /// A stored journal voucher: 120.01 debit 75, 600.01 credit 75.
    double storedVoucher()
    {
        ledger::JournalVoucher v(session());
        v.create(ledger::voucherType::Journal);
        v.setLineValue(0, LineField::HESAPKODU, u"120.01"_s);
        v.setLineValue(0, LineField::BORC, 75);
        v.appendLine();
        v.setLineValue(1, LineField::HESAPKODU, u"600.01"_s);
        v.setLineValue(1, LineField::ALACAK, 75);
        EXPECT_TRUE(v.save()) << qPrintable(messages.lastText());
        return v.header.FISNO;
    }

    /// The voucher form on the stored voucher `fisNo`, as other forms open it.
    TfmhFisGririsi *storedForm(double fisNo)
    {
        return ledger::mhFisGirisiAc(
            {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo), .cActivePage = u"1"_s});
    }
};

// "Kopyasını Oluştur" copies only a stored voucher, after its question,
// and opens the copy, lines and all, in a form of its own.
TEST_P(VoucherCopyForm, AStoredVoucherIsCopiedAndTheCopyOpened)
{
    const double fisNo = storedVoucher();
    TfmhFisGririsi *form = storedForm(fisNo);
    ASSERT_NE(form, nullptr);
    // A changed line is not copied before it is saved.
    platform::MemoryDataset &lines = form->mhfish();
    lines.first();
    lines.edit();
    lines.fieldByName(u"ACIKLAMA"_s).setText(u"Kira"_s);
    EXPECT_EQ(form->KopyasiniOlustur1Click(), nullptr);
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());

    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_EQ(form->KopyasiniOlustur1Click(), nullptr);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);

    messages.answer(core::mesajSonucu::Evet);
    TfmhFisGririsi *copy = form->KopyasiniOlustur1Click();
    ASSERT_NE(copy, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), u"Fiş kopyasını oluşturmak istediğinize emin misiniz?"_s);
    EXPECT_GT(copy->voucher().header.FISNO, fisNo);
    EXPECT_EQ(copy->mhfism().fieldByName(u"FISNO"_s).asFloat(), copy->voucher().header.FISNO);
    EXPECT_EQ(copy->mhfish().recordCount(), 2);
    EXPECT_EQ(rows(u"SELECT HESAPKODU, ACIKLAMA, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                   {{u"F"_s, copy->voucher().header.FISNO}}),
              QStringList({u"120.01|Kira|75|0"_s, u"600.01||0|75"_s}));
}

// The copy is a new voucher: a user other than the administrator makes it
// only with the voucher form's "INS"; refused, nothing is written and no
// form opens.
TEST_P(VoucherCopyForm, TheCopyIsMadeOnlyForAUserWhoMayAddAVoucher)
{
    const double fisNo = storedVoucher();
    const struct
    {
        const char *user;
        QStringList actions;
        bool copied;
    } cases[] = {
        {"7", {u"UPD"_s, u"DEL"_s}, false},
        {"7", {u"INS"_s}, true},
        {"99", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((u"user %1 with %2"_s.arg(QString::fromUtf8(c.user), c.actions.join(u','))).toStdString());
        grant(u"M_MUH_FIS"_s, c.actions);
        session().KullaniciKodu = QString::fromUtf8(c.user);
        TfmhFisGririsi *form = storedForm(fisNo);
        ASSERT_NE(form, nullptr);
        const int before = count(u"SELECT COUNT(*) FROM MHFISM"_s);
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        TfmhFisGririsi *copy = form->KopyasiniOlustur1Click();
        EXPECT_EQ(copy != nullptr, c.copied) << qPrintable(messages.lastText());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), before + (c.copied ? 1 : 0));
        EXPECT_EQ(messages.lastText() == core::NoRightWarning, !c.copied) << qPrintable(messages.lastText());
        session().KullaniciKodu = u"7"_s;
        // Closed as their user closes them, so that their locks go.
        for (TfmhFisGririsi *window : vexa::testing::windowsOf<TfmhFisGririsi>())
            window->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }
}

VEXA_INSTANTIATE_BACKENDS(VoucherCopyForm);

} // namespace
