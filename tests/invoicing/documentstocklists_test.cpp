/*
 * Tests the stock lists that documents open: the containers offered for a slip or waybill line,
 * that list on its own, and the consignments of a waybill's account. The fixture writes stock
 * movements whose container balances are known beforehand. pickContainer presses the line's button
 * on a real form and answers the modal list from a queued step, after which the tests read the
 * document's line to see what arrived. The other lists are checked through their own rows and
 * conditions.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/settings/formats.h"
#include "framework/forms/listreportwindow.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/depots/containerpicks.h"
#include "stock/depots/tfkonteylist.h"
#include "stock/depots/tfstokkonsinye.h"
#include "tests/core/sessiontest.h"
#include "tests/invoicing/slipformtest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QTableView>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

/// The stock lists the documents open: containers C1 and C2 of VIDA bought
/// into depot D1, C2 sold out again; a sales invoice 8 of customer 120 with
/// one line of VIDA.
class DocumentStockLists : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.StkMikDec = 2;
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        // The period spans the current year, so movements dated today always fall within it.
        session().DonemBaslangic = QDate(session().Bugun.year(), 1, 1);
        session().DonemBitis = QDate(session().Bugun.year(), 12, 31);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('D1', 'Merkez', 'D')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL')"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
        db().exec(u"INSERT INTO KONTEYNER (KONTEYNO, STOKKOD, SATMUS, TARIH) VALUES ('C1', 'VIDA', '120', :T), "
                  "('C2', 'VIDA', '120', :T)"_s,
                  {{u"T"_s, QDateTime(session().Bugun, QTime(0, 0))}});
        const QDateTime day(session().Bugun, QTime(0, 0));
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, GC, FKDV, TARIH, DEPOKOD, MD) VALUES "
                  "(8, :SATIS, '120', 'A-8', 'C', 18, :T, 'D1', 'M'), (9, :ALIS, '120', 'B-9', 'G', 18, :T, 'D1', 'M')"_s,
                  {{u"SATIS"_s, u"Satış"_s}, {u"ALIS"_s, u"Alış"_s}, {u"T"_s, day}});
        // Container C1 has 10 in and none out, balance 10; C2 has 4 in and 4 out, balance 0. The
        // line of slip 8 names no container, so it leaves both balances alone and starts empty in
        // the slip test.
        db().exec(u"INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, "
                  "DOVKOD, DEPOKOD, KONTEYNO, TARIH, IFISNO, REFNOK) VALUES "
                  "(1, 10, 8, :SATIS, 'C', 'VIDA', 'ADET', 1, 1, 4, 18, 'TL', 'D1', NULL, :T, 0, 0), "
                  "(2, 10, 9, :ALIS, 'G', 'VIDA', 'ADET', 1, 10, 2, 18, 'TL', 'D1', 'C1', :T, 0, 0), "
                  "(3, 20, 9, :ALIS, 'G', 'VIDA', 'ADET', 1, 4, 2, 18, 'TL', 'D1', 'C2', :T, 0, 0), "
                  "(4, 30, 7, :SATIS, 'C', 'VIDA', 'ADET', 1, 4, 2, 18, 'TL', 'D1', 'C2', :T, 0, 0)"_s,
                  {{u"SATIS"_s, u"Satış"_s}, {u"ALIS"_s, u"Alış"_s}, {u"T"_s, day}});
        grant(u"M_FAT_SATIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The right differs by kind of waybill, so it is granted for the whole list of kinds.
        for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
            grant(kind.right, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The windows work on the session, so they go before the base class takes it down.
        vexa::testing::deleteWindows<invoicing::Turetimhar, invoicing::Tfirsaliye, framework::ListReportWindow>();
        SessionTest::TearDown();
    }

    /// The "..." of the current line's container, the list answered by
    /// `answer`; what it showed.
    QStringList pickContainer(framework::Tfmastdet2 &form, const std::function<void(stock::Tfkonteylist &)> &answer)
    {
        framework::GridLevel &level = form.detailLevel();
        // The column is added when the line grid lacks it, and the grid is rebuilt so that its
        // view has a cell for it.
        if (level.findColumn(u"KONTEYNO"_s) < 0) {
            level.addColumn(u"KONTEYNO"_s, u"Konteyner"_s, 80);
            form.DBGrid2->rebuild();
        }
        QTableView *view = form.DBGrid2->view(level);
        if (!view) {
            ADD_FAILURE() << "no line grid";
            return {};
        }
        // The button acts on the current cell, so the first line's container cell is made current
        // beforehand.
        view->setCurrentIndex(view->model()->index(0, level.findColumn(u"KONTEYNO"_s)));
        QStringList shown;
        vexa::testing::ModalSteps steps;
        // Queued before the button is pressed, because that call does not return until the list
        // has closed.
        steps.then([&](QWidget &window) {
            auto *list = dynamic_cast<stock::Tfkonteylist *>(&window);
            if (!list) {
                ADD_FAILURE() << "the container list did not open: " << window.windowTitle().toStdString();
                // Any other window is closed as well, since leaving it open would block the test.
                window.close();
                return;
            }
            platform::MemoryDataset &rows = list->list().rows();
            // The loop leaves the rows past the last record, so an answer that chooses has to
            // locate its row first.
            for (rows.first(); !rows.eof(); rows.next())
                shown << rows.fieldByName(u"KONTEYNO"_s).asString();
            answer(*list);
        });
        form.DBGrid2EditButtonClick();
        return shown;
    }
};

// The container "..." of a slip line and of a waybill line lists the
// containers with a balance; "Tamam" on one puts it into the line, "Çıkış"
// leaves the line as it was.
TEST_P(DocumentStockLists, TheChosenContainerGoesIntoTheSlipLineAndTheWaybillLine)
{
    const auto choose = [](const char *container) {
        return [container](stock::Tfkonteylist &list) {
            // Makes the wanted container the current row, which the button then takes.
            ASSERT_TRUE(list.list().rows().locate(u"KONTEYNO"_s, QLatin1String(container)));
            list.ToolButton7->trigger();
        };
    };
    const auto leave = [](stock::Tfkonteylist &list) { list.btnCikis->trigger(); };

    const auto slip = vexa::testing::openSlip(session(), {.cno = u"04"_s, .cObjKod = u"0050"_s}, 8,
                                              vexa::testing::SlipEditing::Edit);
    ASSERT_TRUE(slip);
    Dataset &slipLines = slip->document().lines;
    // Slip 8 has one line, and this makes it the current record that the checks read.
    slipLines.first();
    EXPECT_EQ(pickContainer(*slip, leave), QStringList{u"C1"_s}) << "C2 is sold out";
    EXPECT_EQ(slipLines.fieldByName(u"KONTEYNO"_s).asString(), QString());
    EXPECT_EQ(pickContainer(*slip, choose("C1")), QStringList{u"C1"_s});
    EXPECT_EQ(slipLines.fieldByName(u"KONTEYNO"_s).asString(), u"C1"_s);

    invoicing::WaybillFormOpening opening;
    opening.cFisTuru = u"Satış"_s;
    opening.lyeni = true;
    // The caller owns the returned form here; the unique_ptr deletes it at the end of the test,
    // before TearDown runs.
    const auto waybill = std::unique_ptr<invoicing::Tfirsaliye>(invoicing::irsaliyeAc(session(), opening));
    ASSERT_TRUE(waybill);
    invoicing::StockDocument &doc = waybill->document();
    doc.header.fieldByName(u"KODU"_s).setValue(u"120"_s);
    doc.lines.append();
    doc.lines.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
    doc.lines.fieldByName(u"MIKTAR"_s).setValue(2);
    // Posted before the list is asked for, so the grid has a finished first line to receive the
    // container.
    doc.lines.post();
    EXPECT_EQ(pickContainer(*waybill, choose("C1")), QStringList{u"C1"_s});
    EXPECT_EQ(doc.lines.fieldByName(u"KONTEYNO"_s).asString(), u"C1"_s);
}

// "Bakiyesizler" shows the sold-out container too; a double click chooses
// as "Tamam" does.
TEST_P(DocumentStockLists, TheListShowsTheSoldOutOnAskingAndChoosesOnADoubleClick)
{
    stock::Tfkonteylist list(session());
    // The list is never put on screen here, so the step that fills it is called directly.
    list.FormShow();
    EXPECT_EQ(list.windowTitle(), u"Konteyner Listesi"_s);
    // C1 alone, as C2 has no balance left.
    EXPECT_EQ(list.list().rows().recordCount(), 1);
    list.CheckBox1->setChecked(true);
    ASSERT_EQ(list.list().rows().recordCount(), 2);
    ASSERT_TRUE(list.list().rows().locate(u"KONTEYNO"_s, u"C2"_s));
    // Four bought less four sold.
    EXPECT_EQ(list.list().rows().fieldByName(u"KALAN"_s).asFloat(), 0);
    list.DBGrid1DblClick();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.cKonteyNo, u"C2"_s);
}

// The waybill's "Konsinye Liste" lists the consignments of its account.
TEST_P(DocumentStockLists, TheWaybillsConsignmentListIsOfItsAccount)
{
    invoicing::WaybillFormOpening opening;
    opening.cFisTuru = u"Konsinye çıkış"_s;
    opening.lyeni = true;
    const auto waybill = std::unique_ptr<invoicing::Tfirsaliye>(invoicing::irsaliyeAc(session(), opening));
    ASSERT_TRUE(waybill);
    // Set before the list opens, as the list takes the account over into its conditions at that
    // moment.
    waybill->document().header.fieldByName(u"KODU"_s).setValue(u"120"_s);
    waybill->KonsinyeListe1->trigger();
    // This list does not block as the container list does, so it is looked up among the shown
    // windows after the action returns.
    auto *list = vexa::testing::shownWindow<stock::TfStokKonsinye>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->conditionPage().text(u"cbKodu"_s), u"120"_s);
    // Only the account is carried over; the stock condition stays open.
    EXPECT_TRUE(list->conditionPage().text(u"cbStokKod"_s).isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(DocumentStockLists);

} // namespace
