#include "orders/followup/followupmessages.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/trackinglist.h"

#include "core/locks/recordkeylock.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/save/waybillsave.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "tests/orders/model/ordertest.h"
#include "tests/support/firmdatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::TrackingList;
using orders::TrackingListOptions;
using orders::TrackingState;
using orders::TransferKind;

namespace {

/// Received order 1 of C1 awaiting approval (line 11: ten screws, reserved,
/// open; line 12: five boxes of which seven went out), approved order 2 of
/// C2 (line 21: four screws reserved with KAPALI null; line 22: three
/// reserved, one delivered), cancelled order 3 of C1 (line 31), and given
/// order 4 of S1 whose line 41 orders three screws for line 11. Screws:
/// 20 in at D1, 4 out at D2; line 11 has passed two follow-up steps.
class OrderFollowUp : public vexa::testing::OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (IsSkipped())
            return;
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
        exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, TARIH, EVRAKNO, SIPONAY, SIPIPTAL, KAPALI) VALUES "
             "(1, 'Alınan', 'C1', :D1, 'A-1', 'Onay Bekliyor', 'H', 'H'), "
             "(2, 'Alınan', 'C2', :D2, 'A-2', 'Sevkedilebilir', NULL, 'K'), "
             "(3, 'Alınan', 'C1', :D3, 'A-3', 'Sevkedilebilir', 'E', 'H'), "
             "(4, 'Verilen', 'S1', :D4, 'V-1', 'Sevkedilebilir', 'H', 'H')", days());
        exec("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, BCARPAN, TESLIMEDILEN, "
             "REZERVE, KAPALI, DURUM, KSIPHNO, KDV, FIYAT, DOVKOD) VALUES "
             "(11, 1, 1, 'Alınan', 'C1', :D1, 'VIDA', 10, 'ADET', 1, 0, 'E', 'H', 'S', 0, 18, 10, 'TL'), "
             "(12, 1, 2, 'Alınan', 'C1', :D1, 'KUTU', 5, 'ADET', 1, 7, 'H', 'K', 'D', 0, 18, 5, 'TL'), "
             "(21, 2, 1, 'Alınan', 'C2', :D2, 'VIDA', 4, 'ADET', 1, 0, 'E', NULL, 'S', 0, 18, 10, 'TL'), "
             "(22, 2, 2, 'Alınan', 'C2', :D2, 'VIDA', 3, 'ADET', 1, 1, 'E', 'K', 'Y', 0, 18, 10, 'TL'), "
             "(31, 3, 1, 'Alınan', 'C1', :D3, 'VIDA', 9, 'ADET', 1, 0, 'H', 'H', 'S', 0, 18, 10, 'TL'), "
             "(41, 4, 1, 'Verilen', 'S1', :D4, 'VIDA', 3, 'ADET', 1, 0, 'H', 'H', 'S', 11, 18, 6, 'TL')", days());
        exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, REFNOK) VALUES "
             "(1, 'VIDA', 'D1', 'G', 20, 1, 0), (2, 'VIDA', 'D2', 'C', 4, 1, 0)");
        exec("INSERT INTO SIPTAKIPH (REFNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD) VALUES "
             "(1, 11, 1, 'Tasarım', 30), (2, 11, 2, 'Üretim', 50)");
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    /// The four orders' days, 1 to 4 March 2024.
    static platform::SqlParams days()
    {
        platform::SqlParams params;
        for (int day = 1; day <= 4; ++day)
            params.append({u"D%1"_s.arg(day), platform::civilDateTime(QDate(2024, 3, day))});
        return params;
    }

    /// The listed lines' keys, each with `column`'s value.
    static QStringList listed(const TrackingList &list, const char *column)
    {
        platform::QueryDataset &rows = list.rows();
        QStringList out;
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            out << QString::number(rows.floatAt(recNo, rows.fieldByName(u"SIPHNO"_s).index())) + u"="_s
                       + rows.valueTextAt(recNo, rows.fieldByName(QLatin1String(column)).index());
        return out;
    }

    static TrackingListOptions received(TrackingState state = TrackingState::AllOpen)
    {
        return {.fisTuru = u"Alınan"_s, .state = state};
    }

    QString state(double sipno)
    {
        return db().scalar(u"SELECT SIPONAY FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}).toString();
    }

    /// A database of the firm's kind beside it holding only the movement
    /// and order lines, named `name`: 5 screws in and one reserved open
    /// received line of 2 screws.
    void makeSecondStock(const QString &name)
    {
        platform::ConnectionSettings settings = firm().settings();
        if (isPostgres()) {
            platform::Database admin;
            admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
            admin.exec(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(name));
            admin.exec(u"CREATE DATABASE %1 TEMPLATE template0"_s.arg(name));
            m_dropSecond = name;
        }
        settings = orders::secondStockConnection(settings, name);
        settings.readOnly = false;
        settings.createFile = !isPostgres();
        if (!isPostgres())
            m_removeSecond = settings.database;
        platform::Database second;
        second.open(settings);
        second.exec(u"CREATE TABLE STOKHAR (STOKKOD VARCHAR(30), DEPOKOD VARCHAR(10), GC VARCHAR(1), MIKTAR FLOAT, "
                    "BCARPAN FLOAT)"_s);
        second.exec(u"CREATE TABLE SIPH (STOKKOD VARCHAR(30), FISTURU VARCHAR(20), MIKTAR FLOAT, TESLIMEDILEN FLOAT, "
                    "REZERVE VARCHAR(1), KAPALI VARCHAR(1))"_s);
        second.exec(u"INSERT INTO STOKHAR VALUES ('VIDA', 'D1', 'G', 5, 1), ('VIDA', 'D2', 'G', 1, 1)"_s);
        second.exec(u"INSERT INTO SIPH VALUES ('VIDA', 'Alınan', 2, 0, 'E', 'H'), ('VIDA', 'Alınan', 7, 0, 'E', NULL)"_s);
    }

    void TearDown() override
    {
        if (!m_dropSecond.isEmpty()) {
            platform::Database admin;
            admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
            admin.exec(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_dropSecond));
        }
        if (!m_removeSecond.isEmpty())
            QFile::remove(m_removeSecond);
        OrderTest::TearDown();
    }

    QString m_dropSecond;
    QString m_removeSecond;
};

// The computed columns: a cancelled order never listed; the reservation of
// every open reserved received line of the item (not one whose KAPALI is
// null), also on the given orders' list and on one order's; the balance by
// the depot, which changes no line; a negative open quantity; the counter
// orders, their account, the last step and the state's words.
TEST_P(OrderFollowUp, TheListComputesBalancesReservationsAndStates)
{
    TrackingList list(session());
    list.load(received());
    EXPECT_EQ(listed(list, "XTOPREZERVE"), (QStringList{u"11=12"_s, u"12=0"_s, u"21=12"_s, u"22=12"_s}));
    EXPECT_EQ(listed(list, "XSTOKBAKIYE"), (QStringList{u"11=16"_s, u"12=0"_s, u"21=16"_s, u"22=16"_s}));
    EXPECT_EQ(listed(list, "XKULBAKIYE"), (QStringList{u"11=4"_s, u"12=0"_s, u"21=4"_s, u"22=4"_s}));
    EXPECT_EQ(listed(list, "KALAN"), (QStringList{u"11=10"_s, u"12=-2"_s, u"21=4"_s, u"22=2"_s}));
    EXPECT_EQ(listed(list, "KSMIKTAR"), (QStringList{u"11=3"_s, u"12=0"_s, u"21=0"_s, u"22=0"_s}));
    EXPECT_EQ(listed(list, "SONISLEM"), (QStringList{u"11=Üretim"_s, u"12="_s, u"21="_s, u"22="_s}));
    EXPECT_EQ(listed(list, "ISLEMYZD").first(), u"11=80"_s);
    EXPECT_EQ(listed(list, "SDURUM"), (QStringList{u"11=Sipariş onay bekliyor"_s, u"12=Kısmi teslimat"_s, u"21="_s,
                                                    u"22=Kısmi teslimat"_s}));
    EXPECT_EQ(listed(list, "SEC"), (QStringList{u"11=H"_s, u"12=H"_s, u"21=H"_s, u"22=H"_s}));

    TrackingListOptions atD1 = received();
    atD1.depot = u"D1"_s;
    list.load(atD1);
    EXPECT_EQ(listed(list, "XSTOKBAKIYE"), (QStringList{u"11=20"_s, u"12=0"_s, u"21=20"_s, u"22=20"_s}));

    list.load({.fisTuru = u"Verilen"_s});
    EXPECT_EQ(listed(list, "XTOPREZERVE"), QStringList{u"41=12"_s});
    EXPECT_EQ(listed(list, "XKKODU"), QStringList{u"41=C1"_s});
    EXPECT_EQ(listed(list, "KSMIKTAR"), QStringList{u"41=0"_s});

    TrackingListOptions one = received(TrackingState::All);
    one.sipno = 2;
    list.load(one);
    EXPECT_EQ(listed(list, "XTOPREZERVE"), (QStringList{u"21=12"_s, u"22=12"_s}));
}

// The states and the conditions choose lines; the cancelled order stays out
// of every one.
TEST_P(OrderFollowUp, TheStatesAndConditionsChooseTheLines)
{
    struct Case
    {
        TrackingListOptions options;
        QStringList lines;
    };
    TrackingListOptions byAccount = received(TrackingState::All);
    byAccount.account = u"C1"_s;
    TrackingListOptions byDate = received(TrackingState::All);
    byDate.from = QDate(2024, 3, 2);
    TrackingListOptions byStock = received(TrackingState::All);
    byStock.stock = u"KUTU"_s;
    const Case cases[] = {
        {received(TrackingState::AwaitingApproval), {u"11=A-1"_s, u"12=A-1"_s}},
        {received(TrackingState::Approved), {u"21=A-2"_s, u"22=A-2"_s}},
        {received(TrackingState::Rejected), {}},
        {received(TrackingState::All), {u"11=A-1"_s, u"12=A-1"_s, u"21=A-2"_s, u"22=A-2"_s}},
        {byAccount, {u"11=A-1"_s, u"12=A-1"_s}},
        {byDate, {u"21=A-2"_s, u"22=A-2"_s}},
        {byStock, {u"12=A-1"_s}},
    };
    TrackingList list(session());
    for (const Case &c : cases) {
        list.load(c.options);
        EXPECT_EQ(listed(list, "SIPEVRAKNO"), c.lines) << qPrintable(orders::trackingStateItem(c.options.state));
    }
    EXPECT_EQ(orders::trackingStateCaption(TrackingState::AwaitingApproval), u"Onay Beleyen Siparişler"_s);
}

// A second stock database adds its balances and reservations by item; one
// that cannot be reached, or whose name is no plain name, is told once and
// leaves its columns empty.
TEST_P(OrderFollowUp, ASecondStockDatabaseAddsItsBalancesAndReservations)
{
    const QString name = u"vexa_stk2_%1"_s.arg(isPostgres() ? u"pg"_s : u"lite"_s);
    makeSecondStock(name);
    setParameter(u"STKDATA"_s, name);
    {
        TrackingList list(session());
        list.load(received());
        EXPECT_EQ(listed(list, "XSTOKBAKIYE3"), (QStringList{u"11=6"_s, u"12=0"_s, u"21=6"_s, u"22=6"_s}));
        EXPECT_EQ(listed(list, "XTOPREZERVE3").first(), u"11=2"_s);
        EXPECT_EQ(listed(list, "XKULBAKIYE3").first(), u"11=4"_s);
        TrackingListOptions atD1 = received();
        atD1.depot = u"D1"_s;
        list.load(atD1);
        EXPECT_EQ(listed(list, "XSTOKBAKIYE3").first(), u"11=5"_s);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    }
    for (const QString &missing : {u"vexa_yok_boyle"_s, u"STK;DROP"_s}) {
        messages.clear();
        setParameter(u"STKDATA"_s, missing);
        TrackingList list(session());
        list.load(received());
        list.load(received());
        ASSERT_EQ(messages.shown().size(), 1) << qPrintable(missing);
        EXPECT_TRUE(messages.lastText().startsWith(orders::messages::SecondStockUnreachable + missing));
        EXPECT_EQ(listed(list, "XSTOKBAKIYE3").first(), u"11="_s);
        EXPECT_EQ(listed(list, "XSTOKBAKIYE").first(), u"11=16"_s);
    }
}

// Approving one line's order approves all its lines; a second approval is
// refused; a rejection moves an awaiting order to "Sevkedilemez"; an order
// another session holds is refused and nothing is written.
TEST_P(OrderFollowUp, ApprovalIsOneConditionalStepUnderTheOrdersLock)
{
    TrackingList list(session());
    list.load(received());
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"SIPM"_s, u"SIPNO"_s, 1.0);
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(list.decide(true));
        EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
        EXPECT_EQ(state(1), u"Onay Bekliyor"_s);
    }
    messages.clear();
    list.rows().locate(u"SIPHNO"_s, 12.0);
    ASSERT_TRUE(list.decide(true));
    EXPECT_EQ(state(1), u"Sevkedilebilir"_s);
    EXPECT_EQ(list.rows().fieldByName(u"SIPHNO"_s).asFloat(), 12.0);
    EXPECT_EQ(listed(list, "SIPONAY"), (QStringList{u"11=Sevkedilebilir"_s, u"12=Sevkedilebilir"_s,
                                                     u"21=Sevkedilebilir"_s, u"22=Sevkedilebilir"_s}));
    EXPECT_FALSE(list.decide(false));
    EXPECT_EQ(messages.lastText(), orders::messages::NotAwaitingApproval);
    EXPECT_EQ(state(1), u"Sevkedilebilir"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SIPM'"_s).toInt(), 0);

    db().exec(u"UPDATE SIPM SET SIPONAY = 'Onay Bekliyor' WHERE SIPNO = 2"_s);
    list.reload();
    list.rows().locate(u"SIPHNO"_s, 21.0);
    ASSERT_TRUE(list.decide(false));
    EXPECT_EQ(state(2), u"Sevkedilemez"_s);
}

// Only approved orders' lines are chosen; "T.Seç" over none changes nothing
// and says nothing; the choice survives nowhere but in the list.
TEST_P(OrderFollowUp, OnlyApprovedOrdersLinesAreChosen)
{
    TrackingList list(session());
    list.load(received(TrackingState::AwaitingApproval));
    list.chooseAll(true);
    EXPECT_TRUE(list.chosenLines().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    try {
        list.toggle();
        ADD_FAILURE() << "an order awaiting approval was chosen";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), orders::messages::NotApprovedToChoose);
    }

    list.load(received());
    list.chooseAll(true);
    EXPECT_EQ(list.chosenLines(), (QList<double>{21, 22}));
    list.rows().locate(u"SIPHNO"_s, 22.0);
    list.toggle();
    EXPECT_EQ(list.chosenLines(), QList<double>{21});
    list.chooseAll(false);
    EXPECT_TRUE(list.chosenLines().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPH WHERE SIPHNO = 21"_s), 1);
}

// The order kinds propose what is still to be bought; the waybills the
// whole open quantity.
TEST_P(OrderFollowUp, TheOrderKindsProposeWhatIsStillToBeBought)
{
    struct Case
    {
        double open, counter, stock, proposed;
    };
    for (const Case c : {Case{10, 3, 4, 3}, Case{10, 3, -5, 7}, Case{10, 3, 8, 0}, Case{10, 0, 0, 10}, Case{0, 0, 0, 0},
                         Case{-2, 0, 0, -2}})
        EXPECT_EQ(orders::proposedQuantity(c.open, c.counter, c.stock), c.proposed) << c.open << " " << c.stock;

    platform::MemoryDataset rows;
    orders::readTransferLines(session(), {11, 22}, TransferKind::GivenOrder, rows);
    ASSERT_EQ(rows.recordCount(), 2);
    // Line 11: open 10, 3 ordered against it, 16 in stock: covered.
    EXPECT_EQ(rows.floatAt(1, rows.fieldByName(u"MIKTAR2"_s).index()), 0);
    EXPECT_EQ(rows.floatAt(1, rows.fieldByName(u"KSMIKTAR"_s).index()), 3);
    EXPECT_TRUE(rows.fieldByName(u"STOKKOD"_s).isReadOnly());
    EXPECT_FALSE(rows.fieldByName(u"MIKTAR2"_s).isReadOnly());
    db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, REFNOK) VALUES (3, 'VIDA', 'D1', 'C', 12, 1, 0)"_s);
    orders::readTransferLines(session(), {11}, TransferKind::GivenOrder, rows);
    // Stock 4 now: 10 − (3 + 4).
    EXPECT_EQ(rows.floatAt(1, rows.fieldByName(u"MIKTAR2"_s).index()), 3);
    orders::readTransferLines(session(), {11}, TransferKind::SalesWaybill, rows);
    EXPECT_EQ(rows.floatAt(1, rows.fieldByName(u"MIKTAR2"_s).index()), 10);
    orders::readTransferLines(session(), {}, TransferKind::SalesWaybill, rows);
    EXPECT_TRUE(rows.isActive());
    EXPECT_EQ(rows.recordCount(), 0);
}

// "Kaydet"'s checks in their order, each told.
TEST_P(OrderFollowUp, TheTransferIsCheckedBeforeAnythingIsMade)
{
    platform::MemoryDataset rows;
    orders::readTransferLines(session(), {11}, TransferKind::SalesWaybill, rows);
    const QDate day(2024, 3, 5);
    EXPECT_FALSE(orders::checkTransfer(session(), {u"C1"_s, QDate()}, rows));
    EXPECT_EQ(messages.lastText(), orders::messages::DateMissing);
    EXPECT_FALSE(orders::checkTransfer(session(), {u" "_s, day}, rows));
    EXPECT_EQ(messages.lastText(), orders::messages::AccountMissing);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(orders::checkTransfer(session(), {u"YOK"_s, day}, rows));
    EXPECT_TRUE(messages.lastText().endsWith(u" Kod bulunamadı. Yeni Kayıt?"_s));
    EXPECT_TRUE(orders::checkTransfer(session(), {u"C1"_s, day}, rows));
    for (const double quantity : {0.0, -2.0}) {
        rows.edit();
        rows.fieldByName(u"MIKTAR2"_s).setValue(quantity);
        rows.post();
        EXPECT_FALSE(orders::checkTransfer(session(), {u"C1"_s, day}, rows));
        EXPECT_EQ(messages.lastText(), orders::messages::QuantityMissing);
    }
}

// The supplier order gets one line per quantity, each the counter order of
// its line, for its customer, at the supplier's price; it stays unsaved.
TEST_P(OrderFollowUp, TheSupplierOrderIsBuiltAndLeftUnsaved)
{
    platform::MemoryDataset rows;
    orders::readTransferLines(session(), {11, 22}, TransferKind::SalesWaybill, rows);
    rows.first();
    rows.edit();
    rows.fieldByName(u"MIKTAR2"_s).setValue(0);
    rows.post();
    const int ordersBefore = count(u"SELECT COUNT(*) FROM SIPM"_s);
    vexa::testing::Order order = newOrder(u"Verilen"_s, "");
    ASSERT_TRUE(run([&] { orders::addGivenOrderLines(session(), *order.document, rows, {u"S1"_s, QDate(2024, 3, 6)}); }))
        << qPrintable(messages.lastText());
    EXPECT_EQ(text(order.header(), "KODU"), u"S1"_s);
    EXPECT_EQ(text(order.header(), "FISTURU"), u"Verilen"_s);
    platform::Dataset &lines = order.lines();
    QStringList made;
    for (lines.first(); !lines.eof(); lines.next())
        if (!text(lines, "STOKKOD").isEmpty())
            made << u"%1 %2 %3 %4 %5"_s.arg(text(lines, "STOKKOD"))
                        .arg(number(lines, "MIKTAR"))
                        .arg(number(lines, "KSIPHNO"))
                        .arg(text(lines, "KULLANICI"))
                        .arg(number(lines, "FIYAT"));
    EXPECT_EQ(made, QStringList{u"VIDA 2 22 C2 6"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM"_s), ordersBefore);
}

// A line the order refuses (its item gone) stops the building, told with
// the line; the lines before it stay in the order.
TEST_P(OrderFollowUp, ALineTheOrderRefusesStopsTheTransferNamingIt)
{
    platform::MemoryDataset rows;
    orders::readTransferLines(session(), {12, 22}, TransferKind::SalesWaybill, rows);
    rows.first();
    rows.edit();
    rows.fieldByName(u"MIKTAR2"_s).setValue(1);
    rows.post();
    exec("DELETE FROM STOK WHERE STOKKOD = 'KUTU'");
    vexa::testing::Order order = newOrder(u"Verilen"_s, "");
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { orders::addGivenOrderLines(session(), *order.document, rows, {u"S1"_s, QDate(2024, 3, 6)}); }));
    EXPECT_EQ(messages.lastText(), orders::messages::TransferStoppedAtLine + u"12 (KUTU)"_s);
}

// The waybill leaves out a line that has to be reserved and is not, told,
// and saves the rest linked to their order lines, whose deliveries follow.
TEST_P(OrderFollowUp, TheWaybillLeavesOutUnreservedLinesAndSavesTheRest)
{
    setParameter(u"SIP_RZVGECIS"_s, u"E"_s);
    setParameter(u"STK_DEPO"_s, u"D1"_s);
    db().exec(u"UPDATE SIPM SET SIPONAY = 'Sevkedilebilir' WHERE SIPNO = 1"_s);
    platform::MemoryDataset chosen;
    orders::readTransferLines(session(), {11, 12, 22}, TransferKind::SalesWaybill, chosen);
    // Line 12 is over-delivered (its open quantity negative), 11 and 22 go.
    auto document = std::make_unique<invoicing::StockDocument>(session(), invoicing::SlipOpening::waybill(u"Satış"_s, 0));
    auto save = std::make_unique<invoicing::WaybillSave>(session(), *document);
    invoicing::SlipEditor editor(session(), *document, std::move(save));
    document->header.open();
    document->header.append();
    document->lines.open();
    document->serials.open();
    db().exec(u"UPDATE SIPH SET REZERVE = 'H' WHERE SIPHNO = 22"_s);
    int added = 0;
    ASSERT_TRUE(run([&] {
        added = orders::addWaybillLines(session(), *document, chosen, u"Satış"_s, {u"C1"_s, QDate(2024, 3, 6)});
        editor.save();
    })) << qPrintable(messages.lastText());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(messages.lastText(), u"Rezerve yapılmayan kayıt var."_s);
    EXPECT_EQ(rows(u"SELECT SIPHNO, MIKTAR, DEPOKOD, GC FROM STOKHAR WHERE IFISNO > 0 ORDER BY REFNO"_s),
              QStringList{u"11|10|D1|C"_s});
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI FROM SIPH WHERE SIPHNO = 11"_s), QStringList{u"10|E"_s});
}

// The counter orders of a line: the lines ordered for it.
TEST_P(OrderFollowUp, TheCounterOrdersAreTheLinesOrderedForTheLine)
{
    const framework::SqlStatement statement = orders::counterOrdersStatement(11);
    platform::QueryDataset read(db());
    read.setSql(statement.sql, statement.params);
    read.open();
    ASSERT_EQ(read.recordCount(), 1);
    EXPECT_EQ(text(read, "SIPHNO"), u"41"_s);
    EXPECT_EQ(text(read, "XFIRMA"), u"Tedarikçi"_s);
    EXPECT_EQ(number(read, "KALAN"), 3);
    EXPECT_EQ(text(read, "SIPEVRAKNO"), u"V-1"_s);
}

VEXA_INSTANTIATE_BACKENDS(OrderFollowUp);

} // namespace
