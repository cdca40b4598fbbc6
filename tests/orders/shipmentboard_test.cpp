// The shipment board as a user drives it, offscreen, on both backends:
// opening without and with a layout file, the day and salesperson menus,
// the panels and the detail panel, a drop, the working order, the urgent
// flag and a colour mark, the stage dialog with its shipment list, the
// order form's call-backs, and the stage and card-field windows.

#include "core/counters/keys.h"
#include "core/openers/plainopening.h"
#include "framework/boards/boardlayoutfile.h"
#include "framework/boards/screensets.h"
#include "framework/boards/stagechooser.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/boards/tvexaekipdetay5.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/skin/windowscolor.h"
#include "orders/ordersmodule.h"
#include "orders/shipment/shipmentboard.h"
#include "orders/shipment/shipmentlist.h"
#include "orders/shipment/tfsevkiyattakip.h"
#include "orders/shipment/tfsevkstep.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "tests/orders/model/shipmentsessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::TVexaEkip5;
using orders::TfSevkiyatTakip;

namespace {

class ShipmentBoard : public vexa::testing::ShipmentSessionTest
{
protected:
    void SetUp() override
    {
        ShipmentSessionTest::SetUp();
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfSevkiyatTakip, orders::TfSevkStep, orders::TfSevkSteph>();
        ShipmentSessionTest::TearDown();
    }

    void stage(double ekipno, const QString &title, const QString &state = {}, const QString &detail = u"H"_s)
    {
        db().exec(u"INSERT INTO SEVKSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (:N, :A, :I, :D, 8404992, 16776957)"_s,
                  {{u"N"_s, ekipno}, {u"A"_s, title}, {u"I"_s, state}, {u"D"_s, detail}});
    }

    /// Set "Genel" showing every stage, side by side.
    void saveSet(QList<double> stages)
    {
        QList<framework::PanelPlace> places;
        int left = 5;
        for (double stage : stages) {
            places << framework::PanelPlace{stage, QRect(left, 5, 190, 260)};
            left += 200;
        }
        framework::ScreenSets(db(), orders::shipmentBoardDescription()).save(u"Genel"_s, places);
    }

    QString layoutPath() { return framework::boardLayoutPath(session(), u"DefEkrSevkT.txt"_s); }

    void writeLayout(const QByteArray &text)
    {
        QFile file(layoutPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray layoutText()
    {
        QFile file(layoutPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static TVexaEkip5 *panel(TfSevkiyatTakip &board, double ekipno) { return dynamic_cast<TVexaEkip5 *>(board.panelOf(ekipno)); }

    static QStringList rows(TVexaEkip5 *panel)
    {
        if (!panel)
            return {u"(no panel)"_s};
        QStringList found;
        platform::QueryDataset &rows = panel->DataSet();
        const int sipno = rows.fieldByName(u"SIPNO"_s).index();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            found << QString::number(rows.valueAt(recNo, sipno).toDouble(), 'f', 0);
        return found;
    }

    static void focus(QWidget &board, TVexaEkip5 &panel)
    {
        QApplication::setActiveWindow(&board);
        panel.EkipGrid()->setFocus();
        QApplication::processEvents();
    }

    static QStringList captions(QMenu *menu)
    {
        QStringList found;
        for (QAction *action : menu->actions())
            found << (action->isSeparator() ? u"-"_s : action->text());
        return found;
    }

    framework::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_system;
};

// Without a layout file the board opens no set, sorted by SIPNO, on every
// day and salesperson; closing writes the three lines.
TEST_P(ShipmentBoard, AMissingLayoutFileOpensNoSetOnEveryDayAndSalesperson)
{
    stage(1, u"Kamyon 1"_s);
    QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->windowTitle(), u"Sevkiyat Takip Ekranı"_s);
    EXPECT_EQ(board->screenSet(), QString());
    EXPECT_EQ(board->sortColumn(), u"SIPNO"_s);
    EXPECT_EQ(board->tbOrder->text(), u"Sip.No"_s);
    EXPECT_EQ(board->tbRandevuList->text(), TfSevkiyatTakip::Tamami);
    EXPECT_EQ(board->tbPers->text(), TfSevkiyatTakip::Tamami);
    EXPECT_TRUE(board->panels().isEmpty());
    EXPECT_FALSE(board->timer().isActive());
    board->close();
    // The file is in code page 1254, as the board's layout files are.
    EXPECT_EQ(layoutText(), QByteArray(";SIPNO\r\n< Tamam\xFD >\r\n< Tamam\xFD >\r\n"));
}

// A user without a layout file yet opens the firm's first screen set; one
// whose file names no set (he closed it) opens none.
TEST_P(ShipmentBoard, AFirstOpeningShowsTheFirmsFirstSet)
{
    stage(1, u"Kamyon 1"_s);
    stage(2, u"Kamyon 2"_s);
    saveSet({1, 2});
    framework::ScreenSets(db(), orders::shipmentBoardDescription()).save(u"Yedek"_s, {{1, QRect(5, 5, 190, 260)}});
    {
        QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
        ASSERT_TRUE(board);
        EXPECT_EQ(board->screenSet(), u"Genel"_s);
        EXPECT_EQ(board->panels().size(), 2);
        board->close();
    }
    vexa::testing::deleteWindows<TfSevkiyatTakip>();
    writeLayout(";SIPNO\r\n");
    QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->screenSet(), QString());
    EXPECT_TRUE(board->panels().isEmpty());
}

// A set opened from the layout file with its day: the stage lists that
// day's orders numbered in working order, the state panel its state's
// orders on no stage, the detail panel the order's fields and lines; the
// day menu counts every day; a drop on the stage takes the chosen day;
// "Yukarı" trades places, "Acil" and a colour mark colour the rows.
TEST_P(ShipmentBoard, AStageListsItsDaysOrdersAndTakesADrop)
{
    grant(u"M_SIP_ESKI"_s, {u"UPD"_s});
    setParameter(u"SEVKR1"_s, u"65280"_s);
    setParameter(u"SEVKRA1"_s, u"Yeşil"_s);
    setParameter(u"AEKIPCOLNAME2"_s, u"EVRAKNO"_s);
    setParameter(u"AEKIPCOLWIDTH2"_s, u"50"_s);
    stage(1, u"Kamyon 1"_s);
    stage(10, u"Yeni Sevkiyatlar"_s, u"A"_s);
    stage(13, u"Detay Bilgi"_s, QString(), u"E"_s);
    db().exec(u"INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'FIRMA', 'Firma'), "
              "(2, 'SIPM', 'EVRAKNO', 'Sipariş No')"_s);
    saveSet({1, 10, 13});
    const QDate friday(2024, 3, 8);
    storeOrder(1, u"A"_s, 1, 0, friday);
    storeOrder(2, u"B"_s, 1, 0, friday);
    storeOrder(3, u"A"_s, 1, 0, friday.addDays(3));
    storeOrder(4, u"A"_s, 0, 0, friday);
    storeOrder(5, u"A"_s);
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, TESLIMEDILEN) VALUES (1, 1, 'VIDA', 10, 4), (2, 1, 'KUTU', 2, NULL)"_s);
    writeLayout("Genel;ISSIRANO\r\n08.03.2024\r\n< Tamam\xFD >\r\n");

    QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
    ASSERT_TRUE(board);
    board->resize(1000, 600);
    EXPECT_EQ(board->tbRandevuList->text(), u"08.03.2024"_s);
    EXPECT_EQ(board->tbOrder->text(), u"İş Sıra No"_s);
    TVexaEkip5 *truck = panel(*board, 1);
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->EkipCaption(), u"Kamyon 1"_s);
    EXPECT_EQ(rows(truck), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(column(1, u"ISSIRANO"_s).toDouble(), 1);
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 2);
    EXPECT_EQ(truck->gridColumns().size(), 2);
    EXPECT_EQ(rows(panel(*board, 10)), QStringList{u"4"_s});

    framework::TVexaEkipDetay5 *detail = board->FVexaEkipDetay();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->EkipMasDet());
    focus(*board, *truck);
    EXPECT_EQ(detail->findChild<QLabel *>(u"dblblFIRMA"_s)->text(), u"Alfa Yapı"_s);
    EXPECT_EQ(detail->findChild<QLabel *>(u"dblblEVRAKNO"_s)->text(), u"S-1"_s);
    ASSERT_EQ(detail->DataSetH().recordCount(), 2);
    EXPECT_EQ(detail->DataSetH().fieldByName(u"KALAN"_s).asFloat(), 6);
    EXPECT_EQ(detail->DataSetH().fieldByName(u"KALAN"_s).label(), u"Kalan"_s);

    board->GunMenuOlustur();
    EXPECT_EQ(captions(board->PopupRandevu),
              (QStringList{u"< Tamamı >"_s, u"-"_s, u"(    3 )  08.03.2024 Cuma"_s, u"(    1 )  11.03.2024 Pazartesi"_s}));
    EXPECT_TRUE(board->PopupRandevu->actions()[2]->isChecked());
    board->show();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*board, u"sevkiyat_takip"_s);

    // The order of the state panel, dropped on the stage, takes the day.
    TVexaEkip5 *fresh = panel(*board, 10);
    board->VexaEkipDragDrop(*truck, *fresh);
    EXPECT_EQ(column(4, u"EKIPNO"_s).toDouble(), 1);
    EXPECT_EQ(rows(truck), (QStringList{u"4"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(rows(fresh), QStringList{});

    // Every day: the stage lists the third order too, out of the working
    // order so far and numbered first.
    board->PopupRandevuClick(std::nullopt);
    EXPECT_EQ(board->tbRandevuList->text(), TfSevkiyatTakip::Tamami);
    EXPECT_EQ(rows(truck), (QStringList{u"3"_s, u"4"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 4);

    focus(*board, *truck);
    truck->DataSet().locate(u"SIPNO"_s, 1.0);
    board->SiraDegistir(false);
    EXPECT_EQ(rows(truck), (QStringList{u"3"_s, u"1"_s, u"4"_s, u"2"_s}));
    EXPECT_EQ(truck->DataSet().fieldByName(u"SIPNO"_s).asFloat(), 1);
    board->Acil1Click();
    EXPECT_EQ(column(1, u"ACIL"_s), u"E"_s);
    ASSERT_EQ(board->SevkRenk.size(), 1);
    EXPECT_EQ(board->SevkRenk[0]->text(), u"Yeşil"_s);
    truck->DataSet().locate(u"SIPNO"_s, 2.0);
    board->SevkRenk[0]->trigger();
    EXPECT_EQ(column(2, u"SEVKRENK"_s), u"65280"_s);

    // Under another sort the working order only says so.
    board->chooseSort({u"Sip.No"_s, u"SIPNO"_s});
    board->SiraDegistir(true);
    EXPECT_EQ(messages.lastText(), u"Sıralama iş sıra no'ya göre olmalı"_s);
    board->close();
    EXPECT_EQ(layoutText(), QByteArray("Genel;SIPNO\r\n< Tamam\xFD >\r\n< Tamam\xFD >\r\n"));
}

// The order form's call-backs: a new order reloads the first panel of its
// state; a changed order reloads the panel listing it and, left from a
// state panel, the panel of its new state.
TEST_P(ShipmentBoard, TheOrderFormsCallBacksReloadThePanels)
{
    stage(10, u"Yeni"_s, u"A"_s);
    stage(11, u"Bekleyen"_s, u"B"_s);
    saveSet({10, 11});
    writeLayout("Genel\r\n");
    storeOrder(1, u"A"_s);
    QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
    ASSERT_TRUE(board);
    storeOrder(2, u"A"_s);
    board->SipYeniKayitIsle(2);
    EXPECT_EQ(rows(panel(*board, 10)), (QStringList{u"1"_s, u"2"_s}));
    db().exec(u"UPDATE SIPM SET ISLAH = 'B' WHERE SIPNO = 1"_s);
    board->SipEskiKayitDuzelt(1, 1);
    EXPECT_EQ(rows(panel(*board, 10)), QStringList{u"2"_s});
    EXPECT_EQ(rows(panel(*board, 11)), QStringList{u"1"_s});
}

// The stage dialog: its banner, marks that survive moving between rows,
// "İş Dökümü" only on a plain stage; "Kaydet" builds the ticked panels.
TEST_P(ShipmentBoard, TheStageDialogMarksStagesAndPrintsOnlyAPlainStage)
{
    stage(1, u"Kamyon 1"_s);
    stage(2, u"Kamyon 2"_s);
    stage(10, u"Yeni"_s, u"A"_s);
    stage(13, u"Detay Bilgi"_s, QString(), u"E"_s);
    saveSet({1});
    writeLayout("Genel\r\n");
    QPointer<TfSevkiyatTakip> board = orders::SevkiyatTakipAc(session());
    ASSERT_TRUE(board);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *chooser = dynamic_cast<framework::StageChooser *>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->windowTitle(), u"Sevkiyat Aşamaları"_s);
        ASSERT_TRUE(chooser->findChild<QLabel *>(u"lblBanner"_s));
        EXPECT_EQ(chooser->findChild<QLabel *>(u"lblBanner"_s)->text(),
                  u"Sevkiyat Takip ekranında görmek istediğiniz aşamaları çift tıklayarak seçiniz"_s);
        QAction *list = chooser->findChild<QAction *>(u"btnIsDokumu"_s);
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isEnabled());
        chooser->toggle(1);
        chooser->selectRow(2);
        EXPECT_FALSE(list->isEnabled()) << "a state stage";
        chooser->selectRow(3);
        EXPECT_FALSE(list->isEnabled()) << "the detail panel";
        chooser->selectRow(0);
        EXPECT_TRUE(list->isEnabled());
        QList<framework::StageChooser::Row> rows = chooser->rows();
        ASSERT_EQ(rows.size(), 4);
        EXPECT_TRUE(rows[0].ticked);
        EXPECT_TRUE(rows[1].ticked) << "the mark survives moving";
        EXPECT_FALSE(rows[2].ticked);
        vexa::testing::saveScreenshot(*chooser, u"sevkiyat_asamalari"_s);
        checked = true;
        chooser->btnKaydetClick();
    });
    board->AsamaSecimi();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(panel(*board, 2));
}

// The shipment list of a stage: a group per order with the carrier's
// address, the lines with two decimals, the closing wish; a stage without
// orders prints its title over an empty list.
TEST_P(ShipmentBoard, TheShipmentListGroupsTheStagesOrders)
{
    storeOrder(1, u"A"_s, 1);
    storeOrder(2, u"X"_s, 1);
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, ACIKLAMA) VALUES ('VIDA', 'Vida', 'ADET', 'Çelik')"_s);
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, ACIKLAMA) VALUES (1, 1, 'VIDA', 12.5, 'Kapıya'), "
              "(2, 2, 'VIDA', 1, NULL)"_s);
    const auto pageTexts = [this](double stage, const QString &title) {
        platform::QueryDataset lines(db());
        const framework::SqlStatement statement = orders::shipmentListStatement(stage, orders::ShipmentStateCodes::read(session()));
        lines.setSql(statement.sql, statement.params);
        lines.open();
        const platform::report::PageModel pages = orders::shipmentListPages(lines, title, QDateTime(QDate(2024, 3, 8), QTime(9, 0)));
        QStringList texts;
        for (const platform::report::Page &page : pages.pages)
            for (const platform::report::PlacedText &text : page.texts)
                texts << text.text();
        return texts;
    };
    const QStringList texts = pageTexts(1, u"Kamyon 1"_s);
    EXPECT_TRUE(texts.contains(u"Kamyon 1 Sevkiyat Listesi"_s));
    EXPECT_TRUE(texts.contains(u"Kartal / İstanbul"_s));
    EXPECT_TRUE(texts.contains(u"Liman Yolu 5"_s));
    EXPECT_TRUE(texts.contains(u"12.50"_s));
    EXPECT_TRUE(texts.contains(u"Çelik"_s));
    EXPECT_TRUE(texts.contains(u"Başarılar Dileriz"_s));
    EXPECT_FALSE(texts.contains(u"1.00"_s)) << "an order in no shipment state";
    const QStringList empty = pageTexts(2, u"Kamyon 2"_s);
    EXPECT_TRUE(empty.contains(u"Kamyon 2 Sevkiyat Listesi"_s));
    EXPECT_FALSE(empty.contains(u"Stok Kodu"_s));
}

// A new stage shows both swatches and is no detail panel; a colour that is
// no number shows no swatch; a new card field takes its key from its
// counter.
TEST_P(ShipmentBoard, NewStagesAndCardFieldsTakeTheirDefaults)
{
    grant(u"M_TNM_SEVKSTEPEKR"_s, {u"INS"_s, u"UPD"_s});
    orders::TfSevkStep *stages = orders::SevkStepAc(session(), {});
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->windowTitle(), u"Aktivite Aşama Giriş"_s);
    stages->btnyeniClick();
    EXPECT_EQ(stages->table().fieldByName(u"DETAY"_s).asString(), u"H"_s);
    QMap<QString, framework::TQVLDBComEdit5 *> edits;
    for (framework::TQVLDBComEdit5 *edit : stages->findChildren<framework::TQVLDBComEdit5 *>())
        edits.insert(edit->link().fieldName(), edit);
    ASSERT_TRUE(edits.value(u"EKIPRENK"_s) && edits.value(u"BTNRENK"_s));
    EXPECT_EQ(edits.value(u"EKIPRENK"_s)->link().colors().edit, framework::toQColor(8404992));
    EXPECT_EQ(edits.value(u"BTNRENK"_s)->link().colors().edit, framework::toQColor(16776957));
    vexa::testing::saveScreenshot(*stages, u"aktivite_asama_giris"_s);
    stages->table().fieldByName(u"BTNRENK"_s).setValue(QVariant());
    edits.value(u"BTNRENK"_s)->setText(u"mavi"_s);
    edits.value(u"BTNRENK"_s)->showAsSwatch();
    EXPECT_NE(edits.value(u"BTNRENK"_s)->link().colors().edit, QColor(Qt::black));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    db().exec(u"INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA) VALUES (40, 'KART', 'FIRMA')"_s);
    orders::TfSevkSteph *fields = orders::SevkStephAc(session(), {});
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->windowTitle(), u"Ekip Takip Detay Bilgi"_s);
    fields->btnyeniClick();
    EXPECT_EQ(fields->dSet.fieldByName(u"EKIPMHNO"_s).asFloat(), 41);
    EXPECT_EQ(core::NoAl(session(), u"SEVKSTEPHNO"_s, u"SEVKSTEPH"_s, u"EKIPMHNO"_s), 42);
}

VEXA_INSTANTIATE_BACKENDS(ShipmentBoard);

} // namespace
