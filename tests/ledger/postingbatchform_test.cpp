// The posting batch's window over the account movements: what it opens
// on, the list and its selection, the locked options, the run, "Yeni
// Sorgu", and the cheque and note kinds with their warnings' openers.
#include "ledger/posting/tfmhentegrasyon.h"

#include "accounts/posting/accountpostingsources.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/ledgermodule.h"
#include "ledger/posting/postingbatch.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfmhEntegrasyon;

namespace {

class PostingBatchFormTest : public vexa::testing::SessionTest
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
        // The window is opened by name and lists what the account posting registers, so both
        // registrations come before a test opens it.
        ledger::LedgerModule().registerInto(session().registry());
        accounts::registerAccountPosting(session().registry());
        // These three values come back as the starting choices of the window's combo boxes: one
        // voucher a record, lines not merged, currency grouping on.
        setParameter(u"MUHENT_PER"_s, u"Birebir Fiş Oluştur"_s);
        setParameter(u"MUHENT_SAT"_s, u"Hayır"_s);
        setParameter(u"MUHENT_DOV"_s, u"Evet"_s);
        // MHFISNO 0 marks both movements as not yet posted. The first has a document number and
        // the second an empty one, which gives two forms of document text in the list.
        db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, ICINSI, CEVRAK, MHFISNO) VALUES "
                  "(21, '2024-02-02', 'C1', 'C', 'N', 'MK-1', 0), (22, '2024-02-12', 'C1', 'C', 'N', '', 0)"_s);
    }

    void TearDown() override
    {
        // The windows refer to the session, so they are deleted while it still exists.
        vexa::testing::deleteWindows<TfmhEntegrasyon>();
        SessionTest::TearDown();
    }
};

// The steps build on each other: listing fixes the dates and options the records were read with,
// the run posts the selected records, and a new query gives the options back.
TEST_P(PostingBatchFormTest, TheWindowListsSelectsAndLocksItsOptionsUntilANewQuery)
{
    // The kind travels in the extras as nIslem. The opener is called by name and hands back no
    // form here, so the window is then looked up by its type.
    session().registry().part<core::FormOpeners>().open(u"mhEntegrasyonAc"_s,
                                                        {.session = session(), .extras = {{u"nIslem"_s, 0}}});
    TfmhEntegrasyon *form = vexa::testing::shownWindow<TfmhEntegrasyon>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblIslem->text(), u"Cari Hareketleri"_s);
    EXPECT_EQ(form->dtTarih1->date(), QDate(2024, 2, 1));
    // The range is the whole of February, up to the 29th in a leap year, and takes in the
    // movements of the 2nd and the 12th.
    EXPECT_EQ(form->dtTarih2->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form->cmbGrup->currentText(), u"Birebir Fiş Oluştur"_s);
    EXPECT_EQ(form->cmbSatir->currentText(), u"Hayır"_s);
    EXPECT_EQ(form->cmbDoviz->currentText(), u"Evet"_s);

    form->btnlistele->click();
    ASSERT_TRUE(form->batch().listed());
    EXPECT_EQ(form->batch().records().rows.size(), 2);
    // Movement 22 has no document number, so its text is built from its key.
    EXPECT_EQ(form->batch().records().rows[1].BELGENO, u"Ref.No:22"_s);
    EXPECT_FALSE(form->dtTarih1->isEnabled());
    EXPECT_FALSE(form->cmbGrup->isEnabled());
    // Listed records start selected, so the double click takes the first one out.
    form->listDblClick(0);
    EXPECT_FALSE(form->batch().records().rows[0].SEC);
    // Selecting all brings record 21 back; without it the run would post one movement and the
    // counts of 2 below would fail.
    form->TopluSec(u"E"_s);
    EXPECT_TRUE(form->batch().records().rows[0].SEC);
    vexa::testing::saveScreenshot(*form, u"postingbatch-list"_s);

    // One voucher a record; the movements without a cash desk post "XXX".
    form->btnfisolustur->click();
    // value(0) yields an empty warning when there is none, so a missing one shows as a failed
    // comparison and not as an index out of range.
    EXPECT_EQ(form->batch().log.warnings().value(0).UYARI, u"Muh.kodu boş. Ch.Ref:21,02.02.2024"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 2);
    // A missing account is a warning, not a refusal: both movements are stamped with a voucher
    // number.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO > 0"_s), 2);

    // This button starts the new query: it drops the list and unlocks the dates and options.
    form->JvImgBtn1->click();
    EXPECT_FALSE(form->batch().listed());
    EXPECT_TRUE(form->dtTarih1->isEnabled());
    EXPECT_TRUE(form->cmbDoviz->isEnabled());
}

// A double click on a warning opens its record through the opener of the
// kind's records, by the warning's key; a warning without a key opens
// nothing.
TEST_P(PostingBatchFormTest, AWarningOpensItsRecordThroughTheKindsOpener)
{
    std::vector<core::OpenerCall> calls;
    // The registered function records the call in place of opening a form, so the test can look at
    // what was passed.
    session().registry().part<core::FormOpeners>().registerOpener(u"cariharAc"_s,
                                                                  [&calls](const core::OpenerCall &call) { calls.push_back(call); });
    ledger::TfmhEntegrasyon *form = ledger::mhEntegrasyonAc(session(), {.nIslem = 0});
    ASSERT_NE(form, nullptr);
    // The warnings are put into the log by hand, so no posting run is needed. Row 0 has key 21,
    // row 1 has key 0.
    form->batch().log.UyariEkle(u"Muh.kodu boş. Ch.Ref:21"_s, 21);
    form->batch().log.UyariEkle(u"Muhasebe fiş kaydı oluşturulamadı."_s, 0);
    // The warning without a key goes first, while the list of calls is still empty; a call it made
    // would be seen at once.
    form->warningDblClick(1);
    EXPECT_TRUE(calls.empty());
    form->warningDblClick(0);
    ASSERT_EQ(calls.size(), 1);
    // The check stops at the colon and leaves the parameter's name open; the key itself is
    // compared through the parameters.
    EXPECT_TRUE(calls[0].csorgu.sql().startsWith(u"CREFNO = :"_s)) << qPrintable(calls[0].csorgu.sql());
    EXPECT_EQ(calls[0].csorgu.params().value(0).value.toDouble(), 21);
    EXPECT_EQ(calls[0].extras.value(u"cObjKod"_s).toString(), u"0061"_s);
    EXPECT_EQ(calls[0].extras.value(u"cModul"_s).toString(), u"M_CARI_HAREKET"_s);
    EXPECT_EQ(calls[0].sender, form);
}

// The cheque and note kinds list their vouchers of the posting states with
// "Bordro No:"; a warning of a voucher opens it through cekAc or senAc.
TEST_P(PostingBatchFormTest, TheChequeAndNoteKindsListTheirVouchersAndOpenThemFromAWarning)
{
    // Of the three cheque vouchers only 5 may be listed: 6 is unposted too but has ISLEMTUR 50,
    // and 7 already has voucher number 3.
    db().exec(u"INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, KODU, EVRAK, MHFISNO) VALUES (5, '51', '2024-02-03', 'C1', 'B-5', 0), "
              "(6, '50', '2024-02-03', 'C1', '', 0), (7, '56', '2024-02-04', 'C1', '', 3)"_s);
    db().exec(u"INSERT INTO SENB (BOREFNO, ISLEMTUR, TARIH, KODU, EVRAK, MHFISNO) VALUES (8, '69', '2024-02-03', 'C1', '', 0)"_s);
    // A voucher's EVRAK precedes "Bordro No:" when it has one, as in "B-5 Bordro No:5"; note
    // voucher 8 has none and shows the number part alone.
    const struct
    {
        int nIslem;
        QString opener;
        QString caption;
        QString document;
    } kinds[] = {{2, u"cekAc"_s, u"Çek Hareketleri"_s, u"B-5 Bordro No:5"_s}, {6, u"senAc"_s, u"Senet Hareketleri"_s, u"Bordro No:8"_s}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.opener.toStdString());
        std::vector<core::OpenerCall> calls;
        session().registry().part<core::FormOpeners>().registerOpener(k.opener,
                                                                      [&calls](const core::OpenerCall &call) { calls.push_back(call); });
        session().registry().part<core::FormOpeners>().open(u"mhEntegrasyonAc"_s,
                                                            {.session = session(), .extras = {{u"nIslem"_s, k.nIslem}}});
        TfmhEntegrasyon *form = vexa::testing::shownWindow<TfmhEntegrasyon>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->lblIslem->text(), k.caption);
        form->btnlistele->click();
        ASSERT_EQ(form->batch().records().rows.size(), 1);
        EXPECT_EQ(form->batch().records().rows[0].BELGENO, k.document);
        vexa::testing::saveScreenshot(*form, u"postingbatch-"_s + k.opener);
        // The key 5 serves both kinds. In the note pass the list holds voucher 8, yet the opener
        // is still called, so the key comes from the warning and not from the listed records.
        form->batch().log.UyariEkle(u"Muh.kodu boş."_s, 5);
        form->warningDblClick(0);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].csorgu.sql().startsWith(u"BOREFNO = :"_s)) << qPrintable(calls[0].csorgu.sql());
        // The next pass finds its window by type, so this one has to be gone before then.
        vexa::testing::deleteWindows<TfmhEntegrasyon>();
    }
}

// Runs the tests above once for each database backend the macro names.
VEXA_INSTANTIATE_BACKENDS(PostingBatchFormTest);

} // namespace
