// The ledger's summaries and cost-centre reports offscreen, on both
// backends: the cards' menus open the summaries and the statement, the
// status report prints its levels and its total over the main cost centres,
// and the source records of a voucher open their own forms by name.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "ledger/chart/tfmhhesplan.h"
#include "ledger/chart/tfmhmasrafmerkezi.h"
#include "ledger/ledgermodule.h"
#include "ledger/reports/costcentrestatement.h"
#include "ledger/reports/costcentrestatementreport.h"
#include "ledger/reports/costcentrestatus.h"
#include "ledger/reports/costcentrestatusreport.h"
#include "ledger/reports/tfmasrafdurumrap.h"
#include "ledger/reports/tfmasrafekstresi.h"
#include "ledger/reports/tfmhentegrefisler.h"
#include "ledger/reports/tfmhhesapozeti.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "framework/grid/datagrid.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>
#include <map>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// The rows of a page top to bottom, each its texts left to right joined by
/// "|", a bold row marked "*" and an italic one "/".
QStringList pageRows(const platform::report::Page &page)
{
    // Two sorted maps put the texts in reading order, whatever order the page holds them in: first
    // by top, then by left. The top is rounded so that texts a fraction apart share a row; 39.8
    // and 40.2 both fall on 40. The maps point into `page` and are used only while it lives.
    std::map<int, std::map<double, const platform::report::PlacedText *>> rows;
    for (const platform::report::PlacedText &t : page.texts)
        rows[qRound(t.rect.top())][t.rect.left()] = &t;
    QStringList out;
    for (const auto &[top, cells] : rows) {
        QStringList texts;
        for (const auto &[left, t] : cells)
            texts << t->text();
        // The first cell's font speaks for the whole row, and bold wins over italic. A bold row of
        // M1 and Üretim becomes "*M1|Üretim".
        const platform::report::PlacedText *first = cells.begin()->second;
        out << (first->font.bold() ? u"*"_s : first->font.italic() ? u"/"_s : QString()) + texts.join(u'|');
    }
    return out;
}

// Holds one small ledger that the summary, statement and status tests all read, so their expected
// figures can be worked out from the lines seeded in SetUp. Changing a line there changes the
// numbers in several tests. Modal dialogs are handled by whileShown(), the other windows by
// TearDown.
class LedgerReports : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        ledger::LedgerModule().registerInto(session().registry());
        grant(u"M_MUH_HPLAN"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_MUH_MASMER"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The lines are booked on 770.01 only, so whatever a report shows for 770 has to come from
        // the account below it.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES ('770', 'GENEL YÖNETİM', 'E'), "
                  "('770.01', 'KİRA', 'E')"_s);
        // The codes form a tree by their dots: M1 is a main centre, M1.01 an intermediate one and
        // M1.01.01 the lowest, while M2 is a main centre with nothing below it.
        db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES ('M1', 'Üretim', 'E'), ('M1.01', 'Hat', 'E'), "
                  "('M1.01.01', 'Pres', 'E'), ('M2', 'Satış', 'E')"_s);
        // The figures behind the expectations: M1 with its subtree has debits of 1250.5 and 5 and
        // a credit of 2000, and M2 has a credit of 300. The 5 is on type 55, the special voucher,
        // so it counts only where special vouchers are asked for: the debit total is 1255.5 with
        // it and 1250.5 without.
        const struct
        {
            int refNo;
            QDate date;
            const char16_t *type;
            const char16_t *centre;
            double borc, alacak;
        } lines[] = {
            {1, QDate(2024, 2, 1), u"54", u"M1.01.01", 1250.5, 0}, {2, QDate(2024, 2, 2), u"54", u"M2", 0, 300},
            {3, QDate(2024, 3, 3), u"55", u"M1.01.01", 5, 0},      {4, QDate(2024, 3, 4), u"54", u"M1", 0, 2000},
        };
        // :REFNO is bound once and used for both the line's key and its voucher number, so each
        // line is a voucher of its own.
        for (const auto &l : lines)
            db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, MASMERKOD, ACIKLAMA, BORCTL, ALACAKTL) "
                      "VALUES (:REFNO, :REFNO, :TARIH, :FISTURU, '770.01', :MASMERKOD, 'Satır', :BORCTL, :ALACAKTL)"_s,
                      {{u"REFNO"_s, l.refNo},
                       {u"TARIH"_s, platform::civilDateTime(l.date, QTime(9, 0))},
                       {u"FISTURU"_s, QString::fromUtf16(l.type)},
                       {u"MASMERKOD"_s, QString::fromUtf16(l.centre)},
                       {u"BORCTL"_s, l.borc},
                       {u"ALACAKTL"_s, l.alacak}});
    }

    void TearDown() override
    {
        // The summaries and the cost centre statement are missing from this list because
        // whileShown() has already closed them.
        vexa::testing::deleteWindows<ledger::TfMhHesPlan, ledger::TfmhMasrafMerkezi, ledger::TfMasrafDurumRap,
                                     ledger::TfmhEntegreFisler, ledger::TfmhFisGririsi>();
        SessionTest::TearDown();
    }

    /// Runs `step`, which opens a modal dialog, and hands the dialog to
    /// `look` before closing it.
    template<typename Dialog>
    void whileShown(const std::function<void()> &step, const std::function<void(Dialog &)> &look)
    {
        bool seen = false;
        // The timer has to be set before step() is called: a modal dialog blocks step() in an
        // event loop of its own, and it is that loop that runs this callback while the dialog is
        // up.
        QTimer::singleShot(0, qApp, [&] {
            // The cast gives null when no modal window is up or when it is of another type; `look`
            // is then not called and `seen` stays false.
            auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
            if (dialog) {
                seen = true;
                look(*dialog);
                // Rejecting ends the modal loop and lets step() return, so it comes after `look`
                // has finished with the dialog.
                dialog->reject();
            }
        });
        step();
        // Without this check a step that opens nothing would pass, since the expectations inside
        // `look` would simply not run.
        EXPECT_TRUE(seen);
    }
};

TEST_P(LedgerReports, TheCardsMenusOpenTheSummariesAndTheStatementOfTheCurrentCode)
{
    // The card is opened on the main account 770, which has no lines of its own, so the summary
    // has to gather those of 770.01.
    ledger::TfMhHesPlan *chart = ledger::mhHesPlanAc(session(), {.csorgu = platform::SqlCondition::equals(u"HESAPKODU"_s, u"770"_s),
                                                                 .cActivePage = u"1"_s});
    ASSERT_TRUE(chart);
    whileShown<ledger::TfmhHesapOzeti>([&] { chart->HesapOzeti1->trigger(); }, [](ledger::TfmhHesapOzeti &summary) {
        EXPECT_EQ(summary.windowTitle(), u"Hesap Özeti"_s);
        platform::MemoryDataset &rows = summary.rows();
        ASSERT_EQ(rows.recordCount(), 15);
        // Months sit one record after their number: February is record 3 and March record 4.
        // February's balance is 1250.5 debit less 300 credit, which is 950.5; the account's
        // summary takes in the lines of both M1 and M2.
        rows.setRecNo(3);
        EXPECT_EQ(rows.fieldByName(u"AYLAR"_s).asString(), u"ŞUBAT"_s);
        EXPECT_EQ(rows.fieldByName(u"BAKIYE"_s).asFloat(), 950.5);
        rows.setRecNo(4);
        // The special voucher of March stays out of the main account's row.
        EXPECT_EQ(rows.fieldByName(u"ALACAK"_s).asFloat(), 2000);
        EXPECT_EQ(rows.fieldByName(u"BORC"_s).asFloat(), 0);
        // March has only the 2000 credit left, so its balance stands on the credit side, marked A.
        EXPECT_EQ(rows.fieldByName(u"BA2"_s).asString(), u"A"_s);
        // The grid is checked apart from the dataset because it adds the captions and the number
        // format. Model rows count from 0, so record 3 is row 2, and 950.5 is shown as 950,50.
        QAbstractItemModel *model = summary.cxGrid1->findChild<QTableView *>()->model();
        EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), u"Küm. Bakiye"_s);
        EXPECT_EQ(model->data(model->index(2, 3)).toString(), u"950,50"_s);
    });

    ledger::TfmhMasrafMerkezi *centres =
        ledger::mhMasrafMerkeziAc(session(), {.csorgu = platform::SqlCondition::equals(u"MASMERKOD"_s, u"M1"_s),
                                              .cActivePage = u"1"_s});
    ASSERT_TRUE(centres);
    whileShown<ledger::TfMasrafHesapOzeti>([&] { centres->HesapOzeti1->trigger(); }, [](ledger::TfMasrafHesapOzeti &summary) {
        platform::MemoryDataset &rows = summary.rows();
        rows.setRecNo(3);
        // M1 has no line of its own in February; the amount comes from M1.01.01, two levels down.
        // The 300 of the same month belongs to M2 and must not appear.
        EXPECT_EQ(rows.fieldByName(u"BORC"_s).asFloat(), 1250.5);
        QAbstractItemModel *model = summary.cxGrid1->findChild<QTableView *>()->model();
        EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), u"Küm.Bakiye"_s);
    });
    // The statement takes its code from the current card and starts with the whole year. Its end
    // is the last millisecond of 31 December, so a line entered at any hour of that day is inside
    // the range.
    whileShown<ledger::TfMasrafEkstresi>([&] { centres->Ekstre1->trigger(); }, [](ledger::TfMasrafEkstresi &statement) {
        const ledger::CostCentreStatementRange r = statement.range();
        EXPECT_EQ(r.code, u"M1"_s);
        EXPECT_EQ(r.from, platform::civilDateTime(QDate(2024, 1, 1)));
        EXPECT_EQ(r.to, platform::civilDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
        EXPECT_FALSE(r.specialVouchers);
    });
}

TEST_P(LedgerReports, TheCostCentreStatementRunsItsBalanceOverTheSubtreesLines)
{
    // Builds the statement of M1 and returns its rows without the first four, which stand above
    // the lines. An empty accountTo leaves the range open at its upper end: with accountFrom 770
    // and no end, the lines of 770.01 are listed.
    const auto pages = [this](bool special, const QString &accountTo = QString()) {
        const ledger::CostCentreStatementRange range{.code = u"M1"_s,
                                                     .from = platform::civilDateTime(QDate(2024, 1, 1)),
                                                     .to = platform::civilDateTime(QDate(2024, 12, 31), QTime(23, 59)),
                                                     .accountFrom = u"770"_s,
                                                     .accountTo = accountTo,
                                                     .specialVouchers = special};
        // The date passed in is fixed rather than today's, so the pages come out the same on each
        // run.
        const platform::report::PageModel model = ledger::costCentreStatementPages(
            ledger::costCentreStatement(db(), range), range, u"Deneme A.Ş."_s, platform::civilDateTime(QDate(2024, 3, 5)));
        EXPECT_EQ(model.pageCount(), 1);
        return pageRows(model.pages.front()).mid(4);
    };
    // The balance runs from line to line and is printed without a sign, its side given by a
    // letter: 1250.50 debit is B, and after the credit of 2000 it is 749.50 on side A. M2's line
    // is outside the subtree and is left out.
    EXPECT_EQ(pages(false), (QStringList{u"01.02.2024|1|54|770.01|M1.01.01|Satır|1.250,50|0,00|1.250,50|B"_s,
                                         u"04.03.2024|4|54|770.01|M1|Satır|0,00|2.000,00|749,50|A"_s,
                                         u"*Toplam :|1.250,50|2.000,00"_s}));
    // With special vouchers the line of 3 March comes between the other two by its date and raises
    // the balance from 1250.50 to 1255.50.
    EXPECT_EQ(pages(true).at(1), u"03.03.2024|3|55|770.01|M1.01.01|Satır|5,00|0,00|1.255,50|B"_s);
    // Account codes are compared as text, and 770.01 sorts after 770. An end of 770 therefore
    // shuts out every line, yet the total row is still printed, with zeros.
    EXPECT_EQ(pages(false, u"770"_s), QStringList{u"*Toplam :|0,00|0,00"_s});
}

TEST_P(LedgerReports, TheStatusReportPrintsMainCostCentresBoldIntermediateOnesItalicAndTotalsTheMainOnes)
{
    auto *window = ledger::mhMasrafDurumRapAc(session());
    // The window starts with both boxes checked and the whole year as its range; the reports below
    // change only the boxes and keep these dates.
    EXPECT_EQ(window->windowTitle(), u"Masraf Merkezi Durum Raporu"_s);
    EXPECT_TRUE(window->cbDetay->isChecked());
    EXPECT_TRUE(window->cbOzel->isChecked());
    EXPECT_EQ(window->dtTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(window->dtTarih2->date(), QDate(2024, 12, 31));

    // Sets the boxes and reads the options back through the window, so the way from checkbox to
    // query is tested along with the figures. The two rows above the column heads are dropped.
    const auto report = [&](bool detail, bool special) {
        window->cbDetay->setChecked(detail);
        window->cbOzel->setChecked(special);
        const ledger::CostCentreStatusOptions o = window->options();
        const platform::report::PageModel model =
            ledger::costCentreStatusPages(ledger::costCentreStatus(db(), o), o.detail, platform::civilDateTime(QDate(2024, 3, 5)));
        EXPECT_EQ(model.pageCount(), 1);
        return pageRows(model.pages.front()).mid(2);
    };
    const QString head = u"*M.Merkezi Kodu|Masraf Merkezi Adı|Borç|Alacak|Bakiye Borç|Bakiye Alacak"_s;
    // M1 adds up its subtree: debit 1250.5 + 5 = 1255.5 against a credit of 2000 leaves 744.5 on
    // the credit side. M1.01 has no lines itself and shows those of M1.01.01. The total takes M1
    // and M2 only, 2300 - 1255.5 = 1044.5; adding the lower levels would count the same 1255.5
    // three times.
    EXPECT_EQ(report(true, true), (QStringList{head, u"*M1|Üretim|1.255,50|2.000,00|0,00|744,50"_s,
                                               u"/M1.01|Hat|1.255,50|0,00|1.255,50|0,00"_s,
                                               u"M1.01.01|Pres|1.255,50|0,00|1.255,50|0,00"_s,
                                               u"*M2|Satış|0,00|300,00|0,00|300,00"_s,
                                               u"*Toplam :|1.255,50|2.300,00|0,00|1.044,50"_s}));
    // Without detail only the main centres are printed, and then in plain type, as there is no
    // level to set them apart from. Without the special voucher M1 stands at 2000 - 1250.5 = 749.5
    // and the total at 2300 - 1250.5 = 1049.5.
    EXPECT_EQ(report(false, false), (QStringList{head, u"M1|Üretim|1.250,50|2.000,00|0,00|749,50"_s,
                                                 u"M2|Satış|0,00|300,00|0,00|300,00"_s,
                                                 u"*Toplam :|1.250,50|2.300,00|0,00|1.049,50"_s}));
}

// Every letter's records open the form they belong to, by its opener's
// name, with their key; the test's openers stand for the later modules'.
TEST_P(LedgerReports, ASourceRecordOpensItsOwnFormByNameWithItsKey)
{
    // Both rows belong to voucher 7 but differ in CFISNO. The one with 0 is opened by its own
    // CREFNO, 11; the one with 4 is opened as part of a collective entry, by CFISNO 4.
    db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, MHFISNO, CFISNO) VALUES (11, '2024-03-02', 'C1', 7, 0), "
              "(12, '2024-03-03', 'C1', 7, 4)"_s);
    db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, MHFISNO) VALUES (21, '2024-03-01', 7)"_s);
    // The T in FISTURU2 comes back in the expected call as the extra cFisturu2, which shows that
    // it is read from the row.
    db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, FISTURU2, MHFISNO) VALUES (61, '2024-03-04', 'Alış', 'T', 7)"_s);
    QStringList calls;
    core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    // Each opener writes down its call instead of opening a form. `name` is captured by copy
    // because the loop variable ends with its turn, while `calls` is shared by all of them and
    // outlives their use in this test.
    for (const QString &name : {u"cariharAc"_s, u"caritopluhareketAc"_s, u"bnkh01Ac"_s, u"furetimharAc"_s})
        openers.registerOpener(name, [&calls, name](const core::OpenerCall &call) {
            QStringList extras;
            for (auto it = call.extras.cbegin(); it != call.extras.cend(); ++it)
                extras << it.key() + u'=' + it.value().toString();
            // Sorted so that the expected text does not depend on the order in which the extras
            // are kept.
            extras.sort();
            // A call becomes one line: opener, first word of the condition (the column), first
            // bound value, extras in brackets, then the page. An empty page leaves a blank at the
            // end, as in most of the expected texts. The values go into one arg() call, so a
            // percent sign in one of them is not taken for a placeholder.
            calls << u"%1 %2 %3 [%4] %5"_s.arg(name, call.csorgu.sql().section(u' ', 0, 0),
                                               call.csorgu.params().value(0).value.toString(), extras.join(u','),
                                               call.cActivePage);
        });
    // The letter chooses the caption, the columns and the opener. M and K share a caption and have
    // no rows here, so nothing may be opened for them and their grid is not looked at.
    const struct
    {
        QString letter;
        QString caption;
        QString firstColumn;
        QString firstDate;
        int rows;
        QStringList opened;
    } cases[] = {
        {u"C"_s, u"Cari Hareketleri"_s, u"Ref No"_s, u"02.03.2024"_s, 2,
         {u"cariharAc CREFNO 11 [cModul=M_CARI_HAREKET,cObjKod=0061] "_s, u"caritopluhareketAc CFISNO 4 [] "_s}},
        {u"B"_s, u"Banka Hareketleri"_s, u"Ref No"_s, u"01.03.2024"_s, 1, {u"bnkh01Ac BREFNO 21 [lKK=false] "_s}},
        {u"F"_s, u"Fatura Hareketleri"_s, u"Fiş No"_s, u"04.03.2024"_s, 1, {u"furetimharAc FISNO 61 [cFisturu2=T,cObjKod=0050,cno=03] 1"_s}},
        {u"M"_s, u"Entegrasyon Fişleri"_s, QString(), QString(), 0, {}},
        {u"K"_s, u"Entegrasyon Fişleri"_s, QString(), QString(), 0, {}},
    };
    for (const auto &c : cases) {
        calls.clear();
        // The form under test is opened by name as well, through the same FormOpeners that holds
        // the recording ones, with the source letter and the voucher number as extras.
        openers.open(u"mhEntegreFislerAc"_s,
                     {.session = session(), .extras = {{u"cKaynak"_s, c.letter}, {u"nFisNo"_s, 7}}});
        auto *form = vexa::testing::shownWindow<ledger::TfmhEntegreFisler>();
        ASSERT_TRUE(form) << qPrintable(c.letter);
        EXPECT_EQ(form->windowTitle(), c.caption);
        // A letter may leave the query closed; that counts as no rows, and the record count is
        // asked only of an open query.
        const int rows = form->qry().isActive() ? form->qry().recordCount() : 0;
        EXPECT_EQ(rows, c.rows) << qPrintable(c.letter);
        for (int row = 0; row < rows; ++row)
            form->cxGrid1DblClick(row);
        EXPECT_EQ(calls, c.opened) << qPrintable(c.letter);
        if (rows > 0) {
            QAbstractItemModel *model = form->cxGrid1->findChild<QTableView *>()->model();
            EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), c.firstColumn) << qPrintable(c.letter);
            EXPECT_EQ(model->data(model->index(0, 1)).toString(), c.firstDate) << qPrintable(c.letter);
        }
        // Deleted on each turn so that shownWindow() finds the next letter's form and not this
        // one.
        delete form;
    }
}

TEST_P(LedgerReports, TheVouchersIlgiliCariFislerListsTheSourceRecordsOfTheStoredVoucher)
{
    grant(u"M_MUH_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
    db().exec(u"INSERT INTO MHFISM (FISNO, FISTURU, TARIH, KAYNAK) VALUES (9, '54', '2024-03-01', 'B')"_s);
    // Row 22 belongs to voucher 8 and is there to be left out; only 21 may be listed for voucher
    // 9.
    db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, MHFISNO) VALUES (21, '2024-03-01', 9), (22, '2024-03-01', 8)"_s);
    ledger::TfmhFisGririsi *voucher = ledger::mhFisGirisiAc(
        {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, 9), .cActivePage = u"1"_s});
    ASSERT_TRUE(voucher);
    EXPECT_EQ(voucher->IlgiliCariFisler1->text(), u"İlgili Cari Fişler"_s);
    voucher->IlgiliCariFisler1->trigger();
    auto *sources = vexa::testing::shownWindow<ledger::TfmhEntegreFisler>();
    ASSERT_TRUE(sources);
    // The letter comes from the header's KAYNAK and the number from its FISNO, so the user gives
    // neither.
    EXPECT_EQ(sources->cKaynak, u"B"_s);
    EXPECT_EQ(sources->FISNO, 9);
    EXPECT_EQ(sources->windowTitle(), u"Banka Hareketleri"_s);
    ASSERT_EQ(sources->qry().recordCount(), 1);
    EXPECT_EQ(sources->qry().fieldByName(u"REFNO"_s).asFloat(), 21);
    // Must be gone before the next click, or the search for a shown window could return this one
    // and prove nothing.
    delete sources;

    // Edited, the voucher still has its records; a new one has none.
    platform::QueryDataset &header = voucher->mhfism();
    // The header may already be in edit state when the form opens, so edit() is called only if it
    // is not.
    if (header.state() != platform::Dataset::State::Edit)
        header.edit();
    header.fieldByName(u"ACIKLAMA"_s).setValue(u"Düzeltildi"_s);
    voucher->IlgiliCariFisler1->trigger();
    sources = vexa::testing::shownWindow<ledger::TfmhEntegreFisler>();
    ASSERT_TRUE(sources);
    EXPECT_EQ(sources->FISNO, 9);
    delete sources;
    ledger::TfmhFisGririsi *fresh = ledger::mhFisGirisiAc({.session = session(), .lyeni = true, .extras = {{u"cFisTuru"_s, u"54"_s}}});
    ASSERT_TRUE(fresh);
    fresh->IlgiliCariFisler1->trigger();
    // This holds only because both earlier source windows were deleted; one left open would be
    // found here.
    EXPECT_FALSE(vexa::testing::shownWindow<ledger::TfmhEntegreFisler>());
}

// Runs the tests of this suite on the backends; without it the TEST_P bodies above would have no
// instances.
VEXA_INSTANTIATE_BACKENDS(LedgerReports);

} // namespace
