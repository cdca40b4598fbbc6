// The journal numbering and the journal windows through their menu codes:
// where the numbering starts, its question and refusals, and the journal's
// preview with its options.
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/tfmhyevmiyedefterisorgu.h"
#include "ledger/books/tfmhyevmiyenover.h"
#include "ledger/ledgermodule.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfmhYevmiyeDefteri_Sorgu;
using ledger::TfmhYevmiyeNo_Ver;

namespace {

// Drives the two journal windows as a user would: a test seeds vouchers with voucher(), opens a
// window by its menu code through openFromMenu(), then reads the form's texts, the messages shown
// and the numbers stored. The session's registry links the steps, so SetUp registers the ledger
// module before a menu code can be looked up, and it also inserts the accounts the vouchers are
// booked on. The windows belong to a running session, so TearDown deletes them before the base
// class ends it.
class JournalWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the seeding would carry on in a skipped test.
        if (IsSkipped())
            return;
        ledger::LedgerModule().registerInto(session().registry());
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('120', 'ALICILAR'), ('120.01', 'Alıcı A'), "
                  "('600', 'SATIŞLAR'), ('600.01', 'Yurt içi')"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfmhYevmiyeNo_Ver, TfmhYevmiyeDefteri_Sorgu, framework::ReportPreview>();
        SessionTest::TearDown();
    }

    template<typename Window>
    Window *openFromMenu(const char *code)
    {
        // The code leads to an entry, and the entry's target is the name of the opener to call.
        // ASSERT cannot be used in a function that returns a value, so an unknown code fails here
        // softly and returns null, and the caller's ASSERT_NE ends the test.
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QString::fromUtf8(code));
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target), {.session = session()});
        return vexa::testing::shownWindow<Window>();
    }

    // Stores a header and two lines that balance: 100 debit on 120.01 and 100 credit on 600.01.
    // The line keys are derived from the voucher number, so voucher 3 gets 31 and 32, and whole
    // voucher numbers never share a key.
    void voucher(double fisNo, const QDate &date, const QVariant &number)
    {
        // An invalid time with a valid date becomes midnight in QDateTime.
        const QDateTime day(date, QTime());
        // An invalid `number` means a voucher not yet numbered. It is bound as a null of type
        // double, so the parameter keeps its type and YEVMIYENO is stored as NULL.
        db().exec(u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, YEVMIYENO, EVRAKNO) VALUES (:FISNO, :TARIH, '54', :NO, :EVRAK)"_s,
                  {{u"FISNO"_s, fisNo},
                   {u"TARIH"_s, day},
                   {u"NO"_s, number.isValid() ? number : QVariant(QMetaType(QMetaType::Double))},
                   {u"EVRAK"_s, u"E-%1"_s.arg(fisNo)}});
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, BA, BORCTL, ALACAKTL) VALUES "
                  "(:R1, :FISNO, 1, :TARIH, '54', '120.01', '0', 100, 0), (:R2, :FISNO, 2, :TARIH, '54', '600.01', '1', 0, 100)"_s,
                  {{u"R1"_s, fisNo * 10 + 1}, {u"R2"_s, fisNo * 10 + 2}, {u"FISNO"_s, fisNo}, {u"TARIH"_s, day}});
    }

    QString number(double fisNo)
    {
        return db().scalar(u"SELECT YEVMIYENO FROM MHFISM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}}).toString();
    }
};

// The start follows from the numbers given before the first date. From 1 January nothing lies
// earlier, which gives 0 and 1; from 1 February the last numbered voucher is 1234 of 10 January,
// so the next number is 1235.
TEST_P(JournalWindows, TheNumberingShowsWhereItStartsAndNumbersOnlyAfterYes)
{
    voucher(1, QDate(2024, 1, 5), 1233.0);
    voucher(2, QDate(2024, 1, 10), 1234.0);
    voucher(3, QDate(2024, 2, 3), QVariant());
    TfmhYevmiyeNo_Ver *form = openFromMenu<TfmhYevmiyeNo_Ver>("231301");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Yevmiye Madde Numarası"_s);
    EXPECT_EQ(form->edTarih1->text(), u"01.01.2024"_s);
    EXPECT_EQ(form->edTarih2->text(), u"31.12.2024"_s);
    const auto start = [form] { return QStringList{form->edSonTarih->text(), form->edSonNo->text(), form->edIlkNo->text()}; };
    EXPECT_EQ(start(), (QStringList{u"01.01.2024"_s, u"0"_s, u"1"_s}));
    EXPECT_TRUE(form->edIlkNo->isReadOnly());

    form->edTarih1->setDate(QDate(2024, 2, 1));
    // Emitted by hand to stand for the user leaving the field, after which the three start fields
    // are expected to follow the new date.
    Q_EMIT form->edTarih1->editingFinished();
    EXPECT_EQ(start(), (QStringList{u"10.01.2024"_s, u"1.234"_s, u"1.235"_s}));
    vexa::testing::saveScreenshot(*form, u"journal-numbering"_s);

    // No answer has been prepared for this question, and the expectation below counts that as a
    // no: voucher 3 keeps its NULL.
    form->btnTamam->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Devam edecek misiniz?"_s});
    EXPECT_TRUE(db().scalar(u"SELECT YEVMIYENO FROM MHFISM WHERE FISNO = 3"_s).isNull()) << "no is no";

    // The answer has to be prepared before the key is sent, because the question comes up while
    // sendEvent() is still running. Return on the form must do the same as btnTamam.
    messages.answer(core::mesajSonucu::Evet);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_EQ(messages.takeTexts(), (QStringList{u"Devam edecek misiniz?"_s, u"Yevmiye numaralama işlemi tamamlanmıştır"_s}));
    EXPECT_EQ(number(3), u"1235"_s);

    // The range now runs from 1 February 2024 to 31 January 2025 and so touches two years. The
    // refusal is the only text, which shows that the question was not asked.
    form->edTarih2->setDate(QDate(2025, 1, 31));
    form->btnTamam->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Tarih aralığı tek bir mali yıl içinde olmalıdır"_s}) << "refused before the question";

    // The QPointer turns null once the form is destroyed. Closing only posts the deletion, so the
    // deferred deletes are sent by hand here; `form` must not be used after that.
    QPointer<TfmhYevmiyeNo_Ver> open(form);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &esc);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

TEST_P(JournalWindows, TheJournalListsItsPreviewWithTheOptionsShown)
{
    // Vouchers 10 to 79, one a day from 2 January to 11 March, carry the journal numbers 1 to 70.
    // Their 140 lines are there to fill more than one page, so that the carried-over total has a
    // page to appear on.
    for (int v = 0; v < 70; ++v)
        voucher(10 + v, QDate(2024, 1, 2).addDays(v), double(v + 1));
    TfmhYevmiyeDefteri_Sorgu *form = openFromMenu<TfmhYevmiyeDefteri_Sorgu>("230502");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Yevmiye Defteri"_s);
    EXPECT_EQ(form->edTarih1->text(), u"01.01.2024"_s);
    EXPECT_EQ(form->edTarih2->text(), u"31.12.2024"_s);
    EXPECT_EQ((QStringList{form->cbUstHesap->currentText(), form->cbFisNo->currentText(), form->cbTarih->currentText()}),
              (QStringList{u"Evet"_s, u"Hayır"_s, u"Evet"_s}));
    EXPECT_EQ(form->edSayfa->value(), 1);

    form->cbFisNo->setCurrentText(u"Evet"_s);
    form->edSayfa->setValue(0);
    form->btnListe->trigger();
    framework::ReportPreview *preview = vexa::testing::shownWindow<framework::ReportPreview>();
    ASSERT_NE(preview, nullptr);
    preview->resize(1000, 900);
    preview->fitPage();
    vexa::testing::saveScreenshot(*preview, u"journal-preview-1"_s);
    preview->nextPage();
    vexa::testing::saveScreenshot(*preview, u"journal-preview-2"_s);
    const platform::report::PageModel pages = vexa::testing::takePreview();
    ASSERT_GE(pages.pages.size(), 2u);
    // The checks read the texts of the page model, not the screenshots. contains() compares whole
    // strings, so the two blanks before 600.01 are part of what is tested, and E-10 is the
    // document number of the first voucher.
    const QStringList texts = vexa::testing::pageTexts(pages);
    for (const QString &text : {u"YEVMİYE DEFTERİ"_s, u"Sayfa : 1"_s, u"Sayfa : 2"_s, u"Devir :"_s, u"Toplam :"_s, u"E-10"_s,
                                u"ALICILAR"_s, u"  600.01"_s})
        EXPECT_TRUE(texts.contains(text)) << qPrintable(text);
}

} // namespace

// A parameterised suite has no tests to run until it is instantiated; this gives JournalWindows
// its backends.
VEXA_INSTANTIATE_BACKENDS(JournalWindows);
