// The statement windows on both backends: the balance sheet opened from
// its menu entry with the working year and the kind's first template, and
// its preview with the period widened to whole months, both sides, the
// past period's columns and dates, and the footnote's page.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "ledger/ledgermodule.h"
#include "ledger/statements/defaulttemplates.h"
#include "ledger/statements/statementreport.h"
#include "ledger/statements/statementrun.h"
#include "ledger/statements/tfmhmalirapor.h"
#include "platform/report/pagemodel.h"
#include "schema/systemdefinition.h"
#include "tests/core/sessiontest.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QDateEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::ledger::statements::TfmhMaliRapor;

namespace {

// Books amounts around the end of a March to May period, so that the preview shows whether the
// widening to whole months takes in 31 May and leaves out 1 June.
class StatementWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().CarDec = 2;
        // The day is pinned inside the year of the booked lines rather than left to the clock.
        session().Bugun = QDate(2024, 6, 1);
        // The test opens the window by name through FormOpeners, so the module has to register
        // itself first.
        ledger::LedgerModule().registerInto(session().registry());
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('100', 'KASA'), ('100.01', 'Merkez'), "
                  "('320', 'SATICILAR')"_s);
        // The credit of 700 lies on 31 May, after the 10 May entered in the test, so it prints
        // only if the end moves to the month's last day. The 9000 falls one day later.
        line(u"100.01"_s, u"2024-03-01"_s, 1234.5, 0);
        line(u"320"_s, u"2024-05-31"_s, 0, 700);
        line(u"100.01"_s, u"2024-06-01"_s, 9000, 0);
        // Number 3 is what the test enters in edOncekiDonem; the start and end given here are the
        // dates printed for the past period.
        db().exec(u"INSERT INTO MHGECMISM (FISNO, DONEMKODU, BASTARIH, BITTARIH) VALUES (3, '2023', :B, :E)"_s,
                  {{u"B"_s, QDate(2023, 1, 1)}, {u"E"_s, QDate(2023, 12, 31)}});
        db().exec(u"INSERT INTO MHGECMISH (REFNO, FISNO, HESAPKODU, BORC, ALACAK) VALUES (1, 3, '100', 987.25, 0)"_s);
        schema::SystemDefinition file(vexa::testing::FirmDatabase::systemDefinitionFile());
        // The templates must exist before the window opens, since it fills in the lowest BL number
        // by itself.
        ledger::statements::MaliTabloVarsayilanOlustur(db(), file, u"BL"_s);
    }
    // The window is opened by name and belongs to no variable of the test, so it is deleted here,
    // before the base class takes down the session it was opened with.
    void TearDown() override
    {
        vexa::testing::deleteWindows<TfmhMaliRapor>();
        SessionTest::TearDown();
    }

    // Lines are stamped 10:00 and not midnight, so a period end compared as the start of its last
    // day would lose the 31 May line.
    void line(const QString &account, const QString &day, double borc, double alacak)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, 1, :TARIH, '54', :HESAPKODU, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"TARIH"_s, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(10, 0))},
                   {u"HESAPKODU"_s, account},
                   {u"BORCTL"_s, borc},
                   {u"ALACAKTL"_s, alacak}});
    }

    int m_refno = 0;
};

TEST_P(StatementWindows, TheBalanceSheetPreviewsBothSidesWithThePastPeriodAndTheFootnote)
{
    session().registry().part<core::FormOpeners>().open(u"mhMaliBilancoAc"_s, core::OpenerCall{.session = session()});
    TfmhMaliRapor *form = vexa::testing::shownWindow<TfmhMaliRapor>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Bilanço Tablosu"_s);
    const double lowest = db().scalar(u"SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU = 'BL'"_s).toDouble();
    EXPECT_EQ(form->edRaporKodu->text(), QString::number(lowest));
    EXPECT_EQ(form->dtTarih1->date(), QDate(2024, 1, 1));
    // The field shows month and year; December is held as its first day, and the widening comes
    // with the report.
    EXPECT_EQ(form->dtTarih2->date(), QDate(2024, 12, 1));
    EXPECT_EQ(form->dtTarih1->displayFormat(), u"MM.yyyy"_s);
    EXPECT_EQ(form->edSeviye->value(), 2);
    ASSERT_NE(form->edOncekiDonem, nullptr);

    form->dtTarih1->setDate(QDate(2024, 3, 15));
    form->dtTarih2->setDate(QDate(2024, 5, 10));
    form->edOncekiDonem->setText(u"3"_s);
    vexa::testing::saveScreenshot(*form, u"bilanco-tablosu"_s);
    form->tbListe->trigger();
    if (auto *preview = vexa::testing::shownWindow<framework::ReportPreview>())
        vexa::testing::saveScreenshot(*preview, u"bilanco-onizleme"_s);
    const platform::report::PageModel pages = vexa::testing::takePreview();
    ASSERT_GE(pages.pages.size(), 3u);
    EXPECT_TRUE(pages.setup.landscape);
    const QStringList printed = vexa::testing::pageTexts(pages);
    // Whole printed texts are matched. 1.234,50 is the March debit of 100.01, 987,25 the past
    // period's debit of 100, and -700,00 is 0 - 700 for 320.
    for (const QString &text : {u"İşletme Bilanço Tablosu"_s, u"Önceki Dönem"_s, u"Cari Dönem"_s,
                                u"01.03.2024 / 31.05.2024"_s, u"01.01.2023 / 31.12.2023"_s, u"1.234,50"_s,
                                u"987,25"_s, u"-700,00"_s, u"Dipnot"_s})
        EXPECT_TRUE(printed.contains(text)) << qPrintable(text);
    // June added to its account would turn 1.234,50 into 10.234,50, which the check above catches;
    // this one looks for the line's own amount.
    EXPECT_FALSE(printed.contains(u"9.000,00"_s)) << "June is after the period";
    // The default balance sheet takes 320 by its debit character.
    EXPECT_FALSE(printed.contains(u"1.687,25"_s));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(StatementWindows);
