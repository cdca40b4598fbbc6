// The two quotation boards as a user drives them, offscreen, on both
// backends: opening a screen set from the layout file, tiling, keys, the
// approval board's columns and call-backs, the code change's right, the
// timer, the group board's drop, sequence, urgent flag and chooser, and
// the stage and card-field windows.

#include "core/counters/keys.h"
#include "core/locks/recordlocks.h"
#include "core/openers/plainopening.h"
#include "framework/boards/boardpanelframe.h"
#include "framework/boards/boardlayoutfile.h"
#include "framework/boards/screensets.h"
#include "framework/boards/stagechooser.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/boards/tvexaekipdetay5.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/skin/windowscolor.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "quotations/boards/boarddescriptions.h"
#include "quotations/boards/tftekliftakip.h"
#include "quotations/boards/tftekliftakip2.h"
#include "quotations/boards/tftekstep.h"
#include "quotations/boards/tfteksteph.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "tests/quotations/model/boardsessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::TVexaEkip5;
using quotations::TfTeklifTakip;
using quotations::TfTeklifTakip2;

namespace {

class QuotationBoards : public vexa::testing::BoardSessionTest
{
protected:
    void SetUp() override
    {
        BoardSessionTest::SetUp();
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfTeklifTakip, TfTeklifTakip2, quotations::Tfteklif, quotations::Tftekstep,
                                     quotations::Tfteksteph, quotations::Tfteksteph2>();
        BoardSessionTest::TearDown();
    }

    /// A stage of the approval board; `code` "-" waits for `person`.
    void approvalStage(double ekipno, const QString &code, const QString &person = {}, const QString &blocked = u"H"_s,
                       const QString &detail = u"H"_s)
    {
        db().exec(u"INSERT INTO TEKSTEP (EKIPNO, EKIPADI, ONAYKOD, PKODU, SEVKENGEL, DETAY, EKIPRENK, BTNRENK) "
                  "VALUES (:N, :A, :K, :P, :S, :D, 8404992, 16776957)"_s,
                  {{u"N"_s, ekipno}, {u"A"_s, u"Aşama %1"_s.arg(ekipno)}, {u"K"_s, code}, {u"P"_s, person}, {u"S"_s, blocked},
                   {u"D"_s, detail}});
    }

    /// A group (no `status`) or status column of the group board.
    void groupStage(double ekipno, const QString &status, const QString &tekn = {}, const QString &tekn2 = {})
    {
        db().exec(u"INSERT INTO TEKSTEP2 (EKIPNO, EKIPADI, ISLAH, TEKN, TEKN2, DETAY, EKIPRENK, BTNRENK) "
                  "VALUES (:N, :A, :I, :T, :T2, 'H', 8404992, 16776957)"_s,
                  {{u"N"_s, ekipno}, {u"A"_s, u"Grup %1"_s.arg(ekipno)}, {u"I"_s, status}, {u"T"_s, tekn}, {u"T2"_s, tekn2}});
    }

    /// Set "Genel" of a board showing every stage at `place`.
    void saveSet(const framework::BoardDescription &board, QList<double> stages)
    {
        QList<framework::PanelPlace> places;
        int left = 5;
        for (double stage : stages) {
            places << framework::PanelPlace{stage, QRect(left, 5, 150, 200)};
            left += 160;
        }
        framework::ScreenSets(db(), board).save(u"Genel"_s, places);
    }

    void writeLayout(const QString &fileName, const QByteArray &line)
    {
        QFile file(framework::boardLayoutPath(session(), fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

    template<typename Board>
    static TVexaEkip5 *panel(Board &board, double ekipno)
    {
        return dynamic_cast<TVexaEkip5 *>(board.panelOf(ekipno));
    }

    /// The quotations a panel lists, by FISNO, in its order.
    static QStringList rows(TVexaEkip5 *panel)
    {
        QStringList found;
        if (!panel)
            return {u"(no panel)"_s};
        platform::QueryDataset &rows = panel->DataSet();
        const int fisno = rows.fieldByName(u"FISNO"_s).index();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            found << QString::number(rows.valueAt(recNo, fisno).toDouble(), 'f', 0);
        return found;
    }

    /// The panel takes the focus, as a user's click on its grid gives it.
    static void focus(QWidget &board, TVexaEkip5 &panel)
    {
        QApplication::setActiveWindow(&board);
        panel.EkipGrid()->setFocus();
        QApplication::processEvents();
    }

    static void key(QWidget &target, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(&target, &press);
    }

    framework::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_system;
};

// A layout file naming the set Genel alone opens it sorted by FISNO, with
// its column panels, their captions, colours and counts, and the detail
// panel with its card fields; closing writes the set and the sort back.
TEST_P(QuotationBoards, ASetNamedAloneOpensSortedByTheQuotationNumber)
{
    approvalStage(1, u"-"_s, u"P01"_s);
    approvalStage(10, u"BB"_s);
    approvalStage(14, QString(), {}, u"H"_s, u"E"_s);
    db().exec(u"INSERT INTO TEKSTEPH (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'FIRMA', 'Firma'), "
              "(2, 'TEKLIF', 'EVRAKNO', 'Evrak No')"_s);
    saveSet(quotations::approvalBoardDescription(), {1, 10, 14});
    storeQuotation(2, u"121"_s);
    storeQuotation(1, u"120"_s);
    storeChain(1, {u"- P01"_s});
    storeChain(2, {u"- P01"_s});
    writeLayout(u"DefEkrTekTakip.txt"_s, "Genel\r\n");

    QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->windowTitle(), u"Onay Bazlı Teklif Takip Ekranı"_s);
    EXPECT_EQ(board->screenSet(), u"Genel"_s);
    EXPECT_EQ(board->sortColumn(), u"FISNO"_s);
    EXPECT_EQ(board->tbOrder->text(), u"Fiş No"_s);
    TVexaEkip5 *approver = panel(*board, 1);
    ASSERT_TRUE(approver);
    EXPECT_EQ(approver->objectName(), u"N_1"_s);
    EXPECT_EQ(approver->EkipCaption(), u"Aşama 1"_s);
    EXPECT_EQ(approver->EkipTekn1(), u"P01"_s);
    EXPECT_EQ(approver->statusText(0), u"2"_s);
    EXPECT_EQ(approver->statusText(1), u"P01"_s);
    EXPECT_EQ(rows(approver), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_TRUE(approver->isVisible());
    framework::TVexaEkipDetay5 *detail = board->FVexaEkipDetay();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->objectName(), u"N_14"_s);
    ASSERT_TRUE(detail->findChild<QLabel *>(u"lblFIRMA"_s));
    EXPECT_EQ(detail->findChild<QLabel *>(u"lblFIRMA"_s)->text(), u"Firma :"_s);
    focus(*board, *approver);
    EXPECT_EQ(detail->findChild<QLabel *>(u"dblblFIRMA"_s)->text(), u"Zeta Makina"_s);
    vexa::testing::saveScreenshot(*board, u"onay_bazli_teklif_takip"_s);

    // The search finds the account by a prefix of its code, and the detail
    // panel follows; a code no panel lists is told.
    dialogs.answerInput(u"12"_s);
    board->Ara();
    EXPECT_EQ(approver->DataSet().fieldByName(u"FISNO"_s).asFloat(), 1);
    dialogs.answerInput(u"121"_s);
    board->Ara();
    EXPECT_EQ(approver->DataSet().fieldByName(u"FISNO"_s).asFloat(), 2);
    EXPECT_EQ(detail->findChild<QLabel *>(u"dblblFIRMA"_s)->text(), u"Alfa Yapı"_s);
    EXPECT_EQ(board->cArananKod, u"121"_s);
    dialogs.answerInput(u"999"_s);
    board->Ara();
    EXPECT_EQ(messages.lastText(), u"Aradığınız kod bulunamadı"_s);

    // Shown again (another window of the host closed), it keeps its panels.
    approver->move(40, 50);
    board->hide();
    board->show();
    ASSERT_EQ(panel(*board, 1), approver);
    EXPECT_EQ(approver->pos(), QPoint(40, 50));

    board->close();
    QFile layout(framework::boardLayoutPath(session(), u"DefEkrTekTakip.txt"_s));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_EQ(layout.readAll(), QByteArray("Genel;FISNO\r\n"));
}

// Five panels tile a host of 1010 × 610 in rows of three and two; Ctrl+Left
// on a panel at left 4 with a step of 5 stops at 3; a typed number jumps
// to that group, a typed letter to that status column.
TEST_P(QuotationBoards, PanelsTileAndMoveByKeys)
{
    for (double n : {1.0, 2.0, 3.0, 4.0})
        groupStage(n, QString());
    groupStage(11, u"B"_s);
    saveSet(quotations::groupBoardDescription(u"KODU"_s), {1, 2, 3, 4, 11});
    writeLayout(u"DefEkrTekTakip2.txt"_s, "Genel;ISSIRANO\r\n");
    QPointer<TfTeklifTakip2> board = quotations::TeklifTakip2Ac(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->sortColumn(), u"ISSIRANO"_s);
    EXPECT_EQ(board->nTasiDuyar, 5);
    board->resize(1100, 700);
    QApplication::processEvents();
    board->EkipZemin->resize(1010, 610);
    board->EkranDose();
    QList<QRect> places;
    for (framework::BoardPanelFrame *p : board->panels())
        places << p->geometry();
    EXPECT_EQ(places, (QList<QRect>{QRect(5, 5, 333, 300), QRect(338, 5, 333, 300), QRect(671, 5, 333, 300),
                                     QRect(5, 305, 500, 300), QRect(505, 305, 500, 300)}));

    TVexaEkip5 *first = panel(*board, 1);
    first->move(4, 5);
    focus(*board, *first);
    key(*first->EkipGrid(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(first->pos(), QPoint(3, 5));
    const int width = first->width();
    key(*first->EkipGrid(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(first->width(), width + 5);
    key(*first->EkipGrid(), Qt::Key_3, Qt::NoModifier, u"3"_s);
    EXPECT_TRUE(panel(*board, 3)->hasPanelFocus());
    key(*panel(*board, 3)->EkipGrid(), Qt::Key_B, Qt::NoModifier, u"b"_s);
    EXPECT_TRUE(panel(*board, 11)->hasPanelFocus());
}

// A quotation approved in the window opened from the board: the column it
// stood in and the first column of its new state reload; for "SB" both of
// its columns do, and no other.
TEST_P(QuotationBoards, ApprovingInTheFormReloadsTheOldAndTheNewColumns)
{
    approvalStage(1, u"-"_s, u"P01"_s);
    approvalStage(10, u"BB"_s);
    approvalStage(12, u"SB"_s, {}, u"H"_s);
    approvalStage(13, u"SB"_s, {}, u"E"_s);
    saveSet(quotations::approvalBoardDescription(), {1, 10, 12, 13});
    writeLayout(u"DefEkrTekTakip.txt"_s, "Genel;FISNO\r\n");
    storeQuotation(5, u"121"_s);
    storeChain(5, {u"- P01"_s});
    // The approver may open the given quotations.
    grant(u"M_TEKLIF"_s, {});
    QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(rows(panel(*board, 1)), QStringList{u"5"_s});

    TVexaEkip5 *approver = panel(*board, 1);
    approver->OnEkipGridDblClick()(*approver);
    quotations::Tfteklif *form = vexa::testing::shownWindow<quotations::Tfteklif>();
    ASSERT_TRUE(form);
    // Meanwhile the quotation moves on to its order, and others arrive.
    storeChain(5, {u"O P01"_s, u"BB P01"_s, u"GB P01"_s, u"SB P01"_s});
    storeQuotation(6, u"120"_s);
    storeChain(6, {u"SB P01"_s});
    storeQuotation(7, u"121"_s);
    storeChain(7, {u"BB P01"_s});
    form->setTekTakipYeniFisNo(5);
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(rows(panel(*board, 1)), QStringList{});
    EXPECT_EQ(rows(panel(*board, 12)), QStringList{u"5"_s});
    EXPECT_EQ(rows(panel(*board, 13)), QStringList{u"6"_s});
    EXPECT_EQ(rows(panel(*board, 10)), QStringList{});

    // A new quotation's state reloads the first column showing it.
    storeQuotation(8, u"121"_s);
    storeChain(8, {u"- P01"_s});
    board->TeklifYeniKayitIsle(8);
    EXPECT_EQ(rows(panel(*board, 1)), QStringList{u"8"_s});
    EXPECT_EQ(rows(panel(*board, 10)), QStringList{});
}

// "Kod Değiştir" without M_GNL_KODDEG tells the rights message and opens
// nothing; "Cari Kart Ara" is still to come.
TEST_P(QuotationBoards, TheCodeChangeNeedsItsRight)
{
    approvalStage(1, u"-"_s, u"P01"_s);
    saveSet(quotations::approvalBoardDescription(), {1});
    writeLayout(u"DefEkrTekTakip.txt"_s, "Genel\r\n");
    storeQuotation(5, u"121"_s);
    storeChain(5, {u"- P01"_s});
    QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
    ASSERT_TRUE(board);
    focus(*board, *panel(*board, 1));
    board->KodDegistir1Click();
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    messages.clear();
    board->CariKartAra1Click();
    EXPECT_EQ(messages.lastText(), u"Bu bölüm henüz kullanılamıyor"_s);
}

// The timer runs only for a period above 0 (a text that is no number is
// none); a tick while the board is busy reloads nothing, the next one does.
TEST_P(QuotationBoards, TheTimerIsOffAtZeroAndSkipsATickWhileBusy)
{
    approvalStage(10, u"BB"_s);
    saveSet(quotations::approvalBoardDescription(), {10});
    writeLayout(u"DefEkrTekTakip.txt"_s, "Genel\r\n");
    setParameter(u"TEKEKIPSURE"_s, u"0"_s);
    setParameter(u"TEKTASIDUYAR"_s, u"hızlı"_s);
    {
        QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
        EXPECT_FALSE(board->timer().isActive());
        EXPECT_EQ(board->nTasiDuyar, 5);
        board->close();
    }
    setParameter(u"TEKEKIPSURE"_s, u"yok"_s);
    {
        QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
        EXPECT_FALSE(board->timer().isActive());
        board->close();
    }
    setParameter(u"TEKEKIPSURE"_s, u"30"_s);
    QPointer<TfTeklifTakip> board = quotations::TeklifTakipAc(session());
    EXPECT_TRUE(board->timer().isActive());
    EXPECT_EQ(board->timer().interval(), 30000);
    storeQuotation(5, u"121"_s);
    storeChain(5, {u"BB P01"_s});
    {
        const framework::BoardWindow::Busy busy(*board);
        board->timerTick();
        EXPECT_EQ(rows(panel(*board, 10)), QStringList{});
    }
    board->timerTick();
    EXPECT_EQ(rows(panel(*board, 10)), QStringList{u"5"_s});
    EXPECT_TRUE(board->timer().isActive());
}

// A drop on group 3 (first preparer P01, no second) writes the group and
// P01 and puts the quotation first in the group's sequence with 1; a drop
// on status "B" writes group 0 and "B"; "Acil" twice leaves "H"; "Yukarı"
// sorted by date refuses.
TEST_P(QuotationBoards, TheGroupBoardMovesAndOrdersQuotations)
{
    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    groupStage(3, QString(), u"P01"_s);
    groupStage(5, QString(), u"P02"_s, u"P01"_s);
    groupStage(11, u"B"_s);
    saveSet(quotations::groupBoardDescription(u"KODU"_s), {3, 5, 11});
    writeLayout(u"DefEkrTekTakip2.txt"_s, "Genel;ISSIRANO\r\n");
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s, 1);
    storeQuotation(2, u"121"_s, u"3"_s, u"B"_s, 2);
    storeQuotation(9, u"122"_s, u"5"_s, u"*"_s, 7);
    QPointer<TfTeklifTakip2> board = quotations::TeklifTakip2Ac(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(rows(panel(*board, 3)), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 1);

    TVexaEkip5 *source = panel(*board, 5);
    EXPECT_FALSE(source->OnEkipGridDragOver()(*source, *source));
    EXPECT_TRUE(source->OnEkipGridDragOver()(*panel(*board, 3), *source));
    board->VexaEkipDragDrop(*panel(*board, 3), *source);
    EXPECT_EQ(column(9, u"EKIPNO"_s), u"3"_s);
    EXPECT_EQ(column(9, u"HAZIRLAYAN"_s), u"P01"_s);
    EXPECT_EQ(column(9, u"HAZIRLAYA2"_s), u"H2"_s);
    EXPECT_EQ(column(9, u"ISLAH"_s), u"*"_s);
    EXPECT_EQ(rows(panel(*board, 3)), (QStringList{u"9"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 1);
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toInt(), 3);
    EXPECT_EQ(rows(source), QStringList{});

    TVexaEkip5 *group = panel(*board, 3);
    group->DataSet().first();
    board->VexaEkipDragDrop(*panel(*board, 11), *group);
    EXPECT_EQ(column(9, u"EKIPNO"_s), u"0"_s);
    EXPECT_EQ(column(9, u"ISLAH"_s), u"B"_s);
    EXPECT_EQ(rows(panel(*board, 11)), QStringList{u"9"_s});

    focus(*board, *group);
    ASSERT_EQ(board->focusedColumnPanel(), group);
    board->Acil1Click();
    EXPECT_EQ(column(1, u"ACIL"_s), u"E"_s);
    board->Acil1Click();
    EXPECT_EQ(column(1, u"ACIL"_s), u"H"_s);

    board->SiraDegistir(true);
    EXPECT_EQ(rows(group), (QStringList{u"2"_s, u"1"_s}));
    EXPECT_EQ(group->DataSet().fieldByName(u"FISNO"_s).asFloat(), 1);
    vexa::testing::saveScreenshot(*board, u"teklif_takip"_s);

    board->chooseSort({u"Tarih"_s, u"TARIH"_s});
    messages.clear();
    board->SiraDegistir(false);
    EXPECT_EQ(messages.lastText(), u"Sıralama iş sıra no'ya göre olmalı"_s);
    EXPECT_TRUE(messages.shown().size() == 1);
}

// A drop without the UPD right, or on a quotation another session holds,
// writes nothing and leaves both columns as they were.
TEST_P(QuotationBoards, ARefusedDropWritesNothing)
{
    groupStage(3, QString(), u"P01"_s);
    groupStage(5, QString(), u"P02"_s);
    saveSet(quotations::groupBoardDescription(u"KODU"_s), {3, 5});
    writeLayout(u"DefEkrTekTakip2.txt"_s, "Genel\r\n");
    storeQuotation(9, u"122"_s, u"5"_s, u"A"_s, 7);
    QPointer<TfTeklifTakip2> board = quotations::TeklifTakip2Ac(session());
    ASSERT_TRUE(board);
    board->VexaEkipDragDrop(*panel(*board, 3), *panel(*board, 5));
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_EQ(column(9, u"EKIPNO"_s), u"5"_s);

    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    const std::unique_ptr<core::Session> other = newSession(u"8"_s);
    platform::MemoryDataset record;
    record.addField(u"FISNO"_s, platform::FieldType::Float);
    record.open();
    record.append();
    record.fieldByName(u"FISNO"_s).setValue(9.0);
    record.post();
    ASSERT_TRUE(core::KayitKilitle(*other, u"TEKLIF"_s, record, {u"FISNO"_s}));
    board->VexaEkipDragDrop(*panel(*board, 3), *panel(*board, 5));
    EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
    EXPECT_EQ(column(9, u"EKIPNO"_s), u"5"_s);
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 7);
    EXPECT_EQ(rows(panel(*board, 5)), QStringList{u"9"_s});
    core::KayitKilitCoz(*other, u"TEKLIF"_s, record, {u"FISNO"_s});
}

// In the group chooser a status group loses its preparers and greys out
// "Teklif Listesi"; on "Kaydet" the changes are stored and every quotation
// of a ticked group takes its preparers.
TEST_P(QuotationBoards, TheGroupChooserAppliesItsRulesAndReassigns)
{
    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    groupStage(3, QString(), u"P01"_s);
    groupStage(11, u"B"_s, u"P02"_s, u"P02"_s);
    saveSet(quotations::groupBoardDescription(u"KODU"_s), {3});
    writeLayout(u"DefEkrTekTakip2.txt"_s, "Genel\r\n");
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s);
    QPointer<TfTeklifTakip2> board = quotations::TeklifTakip2Ac(session());
    ASSERT_TRUE(board);

    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *chooser = dynamic_cast<framework::StageChooser *>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->windowTitle(), u"Teklif Grubu İşlemleri"_s);
        QAction *workList = chooser->findChild<QAction *>(u"btnTeklifListesi"_s);
        ASSERT_TRUE(workList);
        EXPECT_TRUE(workList->isEnabled());
        EXPECT_EQ(chooser->rows().size(), 2);
        chooser->selectRow(1);
        EXPECT_FALSE(workList->isEnabled());
        EXPECT_FALSE(chooser->editOf(u"TEKN"_s)->isEnabled());
        EXPECT_EQ(chooser->stages().fieldByName(u"TEKN"_s).asString(), QString());
        chooser->selectRow(0);
        EXPECT_TRUE(workList->isEnabled());
        chooser->stages().edit();
        chooser->stages().fieldByName(u"TEKN"_s).setValue(u"P02"_s);
        chooser->toggle(1);
        vexa::testing::saveScreenshot(*chooser, u"teklif_grubu_islemleri"_s);
        checked = true;
        chooser->btnKaydetClick();
    });
    board->AsamaSecimi();
    EXPECT_TRUE(checked);
    EXPECT_EQ(db().scalar(u"SELECT COALESCE(TEKN, '') FROM TEKSTEP2 WHERE EKIPNO = 11"_s).toString(), QString());
    EXPECT_EQ(db().scalar(u"SELECT TEKN FROM TEKSTEP2 WHERE EKIPNO = 3"_s).toString(), u"P02"_s);
    EXPECT_EQ(column(1, u"HAZIRLAYAN"_s), u"P02"_s);
    ASSERT_TRUE(panel(*board, 11));
    EXPECT_EQ(panel(*board, 3)->EkipTekn1(), u"P02"_s);
    // Ticking wrote nothing to the set: the new panel stands at its default row.
    EXPECT_EQ(panel(*board, 11)->geometry(), QRect(200, 200, 150, 200));
}

// A new stage shows its colours as swatches and is no detail panel; the
// two card-field tables number from their own counters.
TEST_P(QuotationBoards, NewStagesAndCardFieldsTakeTheirDefaults)
{
    grant(u"M_TNM_TEKSTEPEKR"_s, {u"INS"_s, u"UPD"_s});
    quotations::Tftekstep *stages = quotations::tekstepAc(session(), {});
    ASSERT_TRUE(stages);
    stages->btnyeniClick();
    EXPECT_EQ(stages->table().fieldByName(u"DETAY"_s).asString(), u"H"_s);
    QMap<QString, QColor> swatches;
    for (framework::TQVLDBComEdit5 *edit : stages->findChildren<framework::TQVLDBComEdit5 *>())
        swatches.insert(edit->link().fieldName(), edit->link().colors().edit);
    EXPECT_EQ(swatches.value(u"EKIPRENK"_s), framework::toQColor(8404992));
    EXPECT_EQ(swatches.value(u"BTNRENK"_s), framework::toQColor(16776957));
    vexa::testing::saveScreenshot(*stages, u"teklif_asama_giris"_s);

    grant(u"M_TNM_TEKSTEPEKR2"_s, {u"INS"_s});
    db().exec(u"INSERT INTO TEKSTEPH (TEKSTEPHNO, DOSYA, SAHA) VALUES (40, 'KART', 'FIRMA')"_s);
    quotations::Tfteksteph *fields = quotations::tekstephAc(session(), {});
    fields->btnyeniClick();
    EXPECT_EQ(fields->dSet.fieldByName(u"TEKSTEPHNO"_s).asFloat(), 41);
    quotations::Tfteksteph2 *fields2 = quotations::teksteph2Ac(session(), {});
    fields2->btnyeniClick();
    const double second = fields2->dSet.fieldByName(u"TEKSTEPHNO"_s).asFloat();
    EXPECT_GE(second, 1);
    EXPECT_LT(second, 40);
    EXPECT_EQ(core::NoAl(session(), u"TEKSTEPHNO"_s, u"TEKSTEPH"_s, u"TEKSTEPHNO"_s), 42);
    EXPECT_EQ(core::NoAl(session(), u"TEKSTEPHNO2"_s, u"TEKSTEPH2"_s, u"TEKSTEPHNO"_s), second + 1);
}

VEXA_INSTANTIATE_BACKENDS(QuotationBoards);

} // namespace
