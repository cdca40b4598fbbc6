// The shipment board without a window: what each panel lists, the day and
// salesperson menus, the settings' defaults, the row-colour rule, the
// board's writes with their right and lock, the layout file and the detail
// panel's statement, on both backends.

#include "core/locks/recordkeylock.h"
#include "core/session/session.h"
#include "framework/boards/boardlayoutfile.h"
#include "framework/boards/boardgeometry.h"
#include "framework/boards/detailstatement.h"
#include "framework/boards/screensets.h"
#include "orders/shipment/shipmentboard.h"
#include "tests/orders/model/shipmentsessiontest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::ShipmentColumn;
using orders::ShipmentFilter;
using orders::ShipmentOrder;
using orders::ShipmentTarget;

namespace {

class ShipmentBoardModel : public vexa::testing::ShipmentSessionTest
{
protected:
    QStringList panel(const ShipmentColumn &column, const ShipmentFilter &filter = {}, const QString &sort = u"SIPNO"_s)
    {
        const framework::SqlStatement statement =
            orders::shipmentColumnStatement(column, orders::ShipmentStateCodes::read(session()), filter, sort);
        return keys(statement.sql, statement.params);
    }

    QList<ShipmentOrder> stageRows(double stage)
    {
        platform::Query q(db(), u"SELECT SIPNO, FISTURU, ISSIRANO FROM SIPM WHERE EKIPNO = :E ORDER BY ISSIRANO, SIPNO"_s);
        q.exec({{u"E"_s, stage}});
        QList<ShipmentOrder> rows;
        while (q.next())
            rows << ShipmentOrder{q.number(u"SIPNO"_s), q.text(u"FISTURU"_s), {}, int(q.number(u"ISSIRANO"_s))};
        return rows;
    }
};

// A stage lists its orders in the three states, a state panel the orders
// of its state on no stage; the day narrows by SEVKTAR (a time of day kept
// in), the salesperson by SIPALAN (null as empty); the sort item orders
// them, a column that is no sort item reads as SIPNO.
TEST_P(ShipmentBoardModel, PanelsListTheirOrdersWithinTheDayAndTheSalesperson)
{
    const QDate monday(2024, 3, 4);
    storeOrder(1, u"A"_s, 3, 2, monday, u"P01"_s);
    storeOrder(2, u"*"_s, 3, 1, monday.addDays(1));
    storeOrder(3, u"X"_s, 3);
    storeOrder(4, u"B"_s);
    storeOrder(5, u"B"_s, 0, 0, monday, u"P01"_s);
    storeOrder(6, u"B"_s, 4);
    db().exec(u"UPDATE SIPM SET SEVKTAR = :T WHERE SIPNO = 2"_s,
              {{u"T"_s, platform::civilDateTime(monday.addDays(1), QTime(15, 30))}});

    EXPECT_EQ(panel({3, {}}), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(panel({3, {}}, {}, u"ISSIRANO"_s), (QStringList{u"2"_s, u"1"_s}));
    EXPECT_EQ(panel({3, {}}, {}, u"FIRMA; DROP TABLE SIPM"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(panel({0, u"B"_s}), (QStringList{u"4"_s, u"5"_s}));
    EXPECT_EQ(panel({0, u"X"_s}), QStringList{});
    EXPECT_EQ(panel({3, {}}, {monday.addDays(1), {}}), QStringList{u"2"_s});
    EXPECT_EQ(panel({0, u"B"_s}, {monday, {}}), QStringList{u"5"_s});
    EXPECT_EQ(panel({0, u"B"_s}, {{}, u"P01"_s}), QStringList{u"5"_s});
    EXPECT_EQ(panel({0, u"B"_s}, {{}, QString()}), QStringList{u"4"_s});
}

// The day menu counts the orders of each shipment day in the three states
// (none without a day), the salesperson menu those of each SIPALAN, an
// order without one under the empty code.
TEST_P(ShipmentBoardModel, TheMenusCountTheOrdersOfEachDayAndSalesperson)
{
    const QDate friday(2024, 3, 8);
    for (int i = 1; i <= 12; ++i)
        storeOrder(i, u"A"_s, 1, 0, friday, u"P02"_s);
    storeOrder(13, u"B"_s, 0, 0, friday.addDays(2), u"P01"_s);
    storeOrder(14, u"X"_s, 0, 0, friday.addDays(3), u"P01"_s);
    storeOrder(15, u"*"_s, 0, 0, QDate(1900, 1, 1));
    const orders::ShipmentStateCodes codes = orders::ShipmentStateCodes::read(session());

    const QList<orders::CountedChoice> days = orders::shipmentDays(session(), codes);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].caption, u"(   12 )  08.03.2024 Cuma"_s);
    EXPECT_EQ(days[0].value.toDate(), friday);
    EXPECT_EQ(days[1].caption, u"(    1 )  10.03.2024 Pazar"_s);

    const QList<orders::CountedChoice> people = orders::shipmentSalespeople(session(), codes);
    ASSERT_EQ(people.size(), 3);
    EXPECT_EQ(people[0].caption, u"(    1 )  "_s);
    EXPECT_EQ(people[0].value.toString(), QString());
    EXPECT_EQ(people[1].caption, u"(    1 )  P01"_s);
    EXPECT_EQ(people[2].caption, u"(   12 )  P02"_s);
}

// A numeric parameter holding no number takes its default (the timer
// off); a column that is none of the orders' is left out (the first reads
// KODU); a colour mark is offered only with a whole colour of 0 or more.
TEST_P(ShipmentBoardModel, SettingsTakeTheirDefaultsWhereAParameterHoldsNoNumber)
{
    setParameter(u"SEVKEKIPSURE"_s, u"sık"_s);
    setParameter(u"SEVKTASIDUYAR"_s, QString());
    setParameter(u"SEVKACILRENK"_s, u"1.5"_s);
    setParameter(u"AEKIPCOLNAME1"_s, u"YOKBOYLE"_s);
    setParameter(u"AEKIPCOLWIDTH1"_s, u"geniş"_s);
    setParameter(u"AEKIPCOLNAME2"_s, u"evrakno"_s);
    setParameter(u"AEKIPCOLWIDTH2"_s, u"60"_s);
    setParameter(u"AEKIPCOLNAME3"_s, u"TARIH"_s);
    setParameter(u"AEKIPCOLWIDTH3"_s, u"0"_s);
    setParameter(u"SEVKR1"_s, u"0"_s);
    setParameter(u"SEVKRA1"_s, u"&Siyah"_s);
    setParameter(u"SEVKR2"_s, QString());
    setParameter(u"SEVKR3"_s, u"255"_s);
    setParameter(u"SEVKRA3"_s, u"Kırmızı"_s);
    setParameter(u"SEVKR4"_s, u"-1"_s);
    const orders::ShipmentBoardSettings settings = orders::ShipmentBoardSettings::read(session());
    EXPECT_EQ(settings.seconds, 0);
    EXPECT_EQ(settings.step, 5);
    EXPECT_EQ(settings.urgentColour, 8421631u);
    ASSERT_EQ(settings.columns.size(), 2);
    EXPECT_EQ(settings.columns[0].field, u"KODU"_s);
    EXPECT_EQ(settings.columns[0].width, 100);
    EXPECT_EQ(settings.columns[1].field, u"EVRAKNO"_s);
    EXPECT_EQ(settings.columns[1].width, 60);
    ASSERT_EQ(settings.marks.size(), 2);
    EXPECT_EQ(settings.marks[0].number, 1);
    EXPECT_EQ(settings.marks[0].colour, 0u);
    EXPECT_EQ(settings.marks[0].captionColour(), 0xFFFFFFu) << "white on black";
    EXPECT_EQ(settings.marks[1].number, 3);
    EXPECT_EQ(settings.marks[1].caption, u"Kırmızı"_s);
    EXPECT_EQ(settings.marks[1].captionColour(), 0u);
}

// A drop on a state panel leaves no stage and sets the state; on a stage
// with a day chosen it sets the shipment day and keeps the state; the
// dropped order leaves the working order, and a reload sorted by ISSIRANO
// writes the numbers once, nothing while they hold.
TEST_P(ShipmentBoardModel, ADropPlacesTheOrderAndTheNumberingWritesOnlyWhatDiffers)
{
    grant(u"M_SIP_ESKI"_s, {u"UPD"_s});
    storeOrder(1, u"A"_s, 3, 1);
    storeOrder(2, u"A"_s, 3, 2);
    storeOrder(9, u"B"_s, 5, 4);
    orders::ShipmentBoardWrites writes(session());
    ASSERT_TRUE(writes.drop({9, u"Alınan"_s, {}, 4}, ShipmentTarget{3, {}}, QDate(2024, 3, 8)));
    EXPECT_EQ(column(9, u"EKIPNO"_s).toDouble(), 3);
    EXPECT_EQ(column(9, u"ISLAH"_s), u"B"_s);
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toDouble(), 0);
    EXPECT_EQ(db().scalar(u"SELECT SEVKTAR FROM SIPM WHERE SIPNO = 9"_s).toDateTime().date(), QDate(2024, 3, 8));
    EXPECT_EQ(writes.numberSequence(stageRows(3)), (QList<int>{0, 1, 2}));
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toDouble(), 1);
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 3);
    EXPECT_EQ(writes.numberSequence(stageRows(3)), QList<int>{});

    ASSERT_TRUE(writes.drop({1, u"Alınan"_s, {}, 2}, ShipmentTarget{11, u"*"_s}, QDate(2024, 3, 9)));
    EXPECT_TRUE(db().scalar(u"SELECT EKIPNO FROM SIPM WHERE SIPNO = 1"_s).isNull());
    EXPECT_EQ(column(1, u"ISLAH"_s), u"*"_s);
    EXPECT_TRUE(db().scalar(u"SELECT SEVKTAR FROM SIPM WHERE SIPNO = 1"_s).isNull());
    EXPECT_EQ(panel({0, u"*"_s}), QStringList{u"1"_s});

    // Without a day the stage keeps the order's shipment day.
    ASSERT_TRUE(writes.drop({9, u"Alınan"_s, {}, 1}, ShipmentTarget{4, {}}, QDate()));
    EXPECT_EQ(column(9, u"EKIPNO"_s).toDouble(), 4);
    EXPECT_EQ(db().scalar(u"SELECT SEVKTAR FROM SIPM WHERE SIPNO = 9"_s).toDateTime().date(), QDate(2024, 3, 8));

    ASSERT_TRUE(writes.setUrgent({2, u"Alınan"_s, {}, 3}, u"E"_s));
    EXPECT_EQ(column(2, u"ACIL"_s), u"E"_s);
    ASSERT_TRUE(writes.setColourMark({2, u"Alınan"_s, {}, 3}, 255));
    EXPECT_EQ(column(2, u"SEVKRENK"_s), u"255"_s);
    ASSERT_TRUE(writes.swapSequence({2, u"Alınan"_s, {}, 3}, {9, u"Alınan"_s, {}, 1}));
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 1);
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toDouble(), 3);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// Without the UPD right of the order's kind module nothing is written: not
// a drop, not a mark, not the numbering (silently); a given order needs
// the given orders' right.
TEST_P(ShipmentBoardModel, AWriteNeedsTheRightOfTheOrdersKind)
{
    grant(u"M_SIP_ESKI"_s, {u"INS"_s});
    storeOrder(1, u"A"_s, 3, 5);
    storeOrder(2, u"A"_s, 3, 7, {}, {}, u"Verilen"_s);
    orders::ShipmentBoardWrites writes(session());
    EXPECT_FALSE(writes.drop({1, u"Alınan"_s, {}, 5}, ShipmentTarget{4, {}}, QDate()));
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_FALSE(writes.setColourMark({1, u"Alınan"_s, {}, 5}, 255));
    EXPECT_EQ(column(1, u"EKIPNO"_s).toDouble(), 3);
    EXPECT_EQ(column(1, u"ISSIRANO"_s).toDouble(), 5);
    EXPECT_EQ(column(1, u"SEVKRENK"_s), QString());
    EXPECT_EQ(writes.numberSequence(stageRows(3)), QList<int>{});

    grant(u"M_SIP_ESKI"_s, {u"UPD"_s});
    messages.clear();
    EXPECT_FALSE(writes.setUrgent({2, u"Verilen"_s, {}, 7}, u"E"_s));
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_EQ(column(2, u"ACIL"_s), u"H"_s);
    EXPECT_EQ(writes.numberSequence(stageRows(3)), QList<int>{0});
}

// While another workstation holds an order's record lock a drop on it is
// refused naming the holder and writes nothing; released, it goes, and
// the board's own lock goes with its write.
TEST_P(ShipmentBoardModel, ADropOnAnOrderAnotherSessionHoldsWritesNothing)
{
    grant(u"M_SIP_ESKI"_s, {u"UPD"_s});
    storeOrder(1, u"A"_s, 3, 5);
    orders::ShipmentBoardWrites writes(session());
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"SIPM"_s, u"SIPNO"_s, 1);
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(writes.drop({1, u"Alınan"_s, {}, 5}, ShipmentTarget{0, u"B"_s}, QDate()));
        EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
        EXPECT_FALSE(writes.setColourMark({1, u"Alınan"_s, {}, 5}, 255));
        EXPECT_EQ(column(1, u"EKIPNO"_s).toDouble(), 3);
        EXPECT_EQ(column(1, u"ISLAH"_s), u"A"_s);
        EXPECT_EQ(column(1, u"ISSIRANO"_s).toDouble(), 5);
    }
    EXPECT_TRUE(writes.drop({1, u"Alınan"_s, {}, 5}, ShipmentTarget{0, u"B"_s}, QDate()));
    EXPECT_EQ(column(1, u"ISLAH"_s), u"B"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);
}

// The numbering at a reload passes over an order another workstation holds,
// silently, and numbers it once it is free; it leaves no lock behind.
TEST_P(ShipmentBoardModel, TheNumberingLeavesAnOrderAnotherSessionHoldsAsItIs)
{
    grant(u"M_SIP_ESKI"_s, {u"UPD"_s});
    storeOrder(1, u"A"_s, 3, 7);
    storeOrder(2, u"A"_s, 3, 8);
    storeOrder(3, u"A"_s, 3, 9);
    orders::ShipmentBoardWrites writes(session());
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"SIPM"_s, u"SIPNO"_s, 2);
        ASSERT_TRUE(held.held());
        EXPECT_EQ(writes.numberSequence(stageRows(3)), (QList<int>{0, 2}));
        EXPECT_EQ(column(1, u"ISSIRANO"_s).toDouble(), 1);
        EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 8) << "the held order keeps its number";
        EXPECT_EQ(column(3, u"ISSIRANO"_s).toDouble(), 3);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        EXPECT_EQ(db().scalar(u"SELECT KNO FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toString(), u"8"_s);
    }
    // Released, it takes its place after the ones numbered before it.
    EXPECT_EQ(writes.numberSequence(stageRows(3)), (QList<int>{1, 2}));
    EXPECT_EQ(column(3, u"ISSIRANO"_s).toDouble(), 2);
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toDouble(), 3);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);
}

// The detail panel reads the order's and its account's columns that the
// dictionary knows; a row of another table, an unknown column and a
// column named twice are left out, label and all.
TEST_P(ShipmentBoardModel, TheDetailPanelReadsOnlyTheOrdersAndTheAccountsColumns)
{
    db().exec(u"INSERT INTO SEVKSTEPH (EKIPMHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'FIRMA', 'Firma'), "
              "(2, 'sipm', 'evrakno', 'Evrak'), (3, 'STOK', 'CINSI', 'Cinsi'), (4, 'SIPM', 'YOK_BOYLE', 'Yok'), "
              "(5, 'KART', 'EVRAKNO', 'İkinci'), (6, 'SIPM', 'SEVKTAR', 'Sevk.Tar.')"_s);
    storeOrder(1, u"A"_s, 3);
    const framework::DetailStatement statement = framework::detailStatement(db(), orders::shipmentBoardDescription());
    QStringList fields;
    for (const framework::DetailField &field : statement.fields)
        fields << field.column + u'=' + field.caption;
    EXPECT_EQ(fields, (QStringList{u"FIRMA=Firma :"_s, u"EVRAKNO=Evrak :"_s, u"SEVKTAR=Sevk.Tar. :"_s}));
    platform::Query q(db(), statement.sql);
    q.exec({{u"SIPNO"_s, 1}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"FIRMA"_s), u"Alfa Yapı"_s);
    EXPECT_EQ(q.text(u"EVRAKNO"_s), u"S-1"_s);
}

VEXA_INSTANTIATE_BACKENDS(ShipmentBoardModel);

// The row's colour, the first that holds: the selected row of the focused
// grid, urgent, finished, a colour mark above 0, the card colour.
TEST(ShipmentRowColour, TheFirstRuleThatHoldsDecides)
{
    orders::ShipmentBoardSettings settings;
    settings.codes = {u"A"_s, u"B"_s, u"*"_s};
    settings.urgentColour = 1;
    settings.finishedColour = 2;
    constexpr quint32 card = 3;
    struct Case
    {
        bool selected;
        const char16_t *acil;
        const char16_t *islah;
        const char16_t *mark;
        quint32 colour;
    };
    for (const Case &c : {Case{true, u"E", u"*", u"77", framework::BoardSelectedRowColour}, Case{false, u" E ", u"*", u"77", 1},
                          Case{false, u"H", u"*", u"77", 2}, Case{false, u"H", u"A", u"77", 77},
                          Case{false, u"H", u"A", u"0", card}, Case{false, u"H", u"A", u"-5", card},
                          Case{false, u"", u"B", u"kırmızı", card}, Case{false, u"", u"B", u"", card}}) {
        const orders::ShipmentRow row{c.selected, QString::fromUtf16(c.acil), QString::fromUtf16(c.islah),
                                      QString::fromUtf16(c.mark)};
        EXPECT_EQ(orders::shipmentRowColour(row, settings, card), c.colour) << QString::fromUtf16(c.mark).toStdString();
    }
}

// The layout file keeps its three lines: the set and the sort, the day,
// the salesperson; an older file of one line reads without them.
TEST(ShipmentLayoutFile, TheThreeLinesRoundTrip)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"7DefEkrSevkT.txt"_s);
    ASSERT_TRUE(framework::writeBoardLayout(path, {u"Depo Ekranı"_s, u"ISSIRANO"_s, {u"08.03.2024"_s, u"< Tamamı >"_s}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 3);
    file.close();
    const std::optional<framework::BoardLayout> read = framework::readBoardLayout(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->screenSet, u"Depo Ekranı"_s);
    EXPECT_EQ(read->sortColumn, u"ISSIRANO"_s);
    EXPECT_EQ(read->lines, (QStringList{u"08.03.2024"_s, u"< Tamamı >"_s}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Genel\r\n");
    file.close();
    ASSERT_TRUE(framework::readBoardLayout(path));
    EXPECT_EQ(framework::readBoardLayout(path)->lines, QStringList{});
}


/// A firm as the upgrade makes it, with the board's shipped layout.
class ShippedShipmentBoard : public vexa::testing::SessionTest
{
};

// A new firm's shipment board opens on "Genel": every stage and the detail
// panel tiled, in their numbers' order, over a host of 890 x 690.
TEST_P(ShippedShipmentBoard, TheScreenSetTilesEveryStage)
{
    const framework::BoardDescription board = orders::shipmentBoardDescription();
    const QList<framework::StageRow> rows = framework::ScreenSets(db(), board).open(u"Genel"_s);
    const QList<QRect> tiles = framework::tiledPanels(10, QSize(890, 690));
    QList<double> stages;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        stages << rows.at(i).EKIPNO;
        EXPECT_EQ(rows.at(i).place, tiles.value(i)) << rows.at(i).EKIPNO;
    }
    EXPECT_EQ(stages, (QList<double>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
    EXPECT_TRUE(rows.last().detail);
}

VEXA_INSTANTIATE_BACKENDS(ShippedShipmentBoard);

} // namespace
