#include "orders/save/orderdeletion.h"
#include "tests/orders/model/ordertest.h"

#include "core/messages/messageservice.h"
#include "documents/deliveries/deliveryguard.h"
#include "documents/documentsmessages.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>
#include "invoicing/invoicingmessages.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using vexa::testing::Order;

namespace {

class OrderSaveTest : public vexa::testing::OrderTest
{
protected:
    /// The stored rows of an order: header and lines.
    int storedRows(double sipno)
    {
        const QString key = QString::number(sipno, 'f', 0);
        return count(u"SELECT COUNT(*) FROM SIPM WHERE SIPNO = "_s + key)
               + count(u"SELECT COUNT(*) FROM SIPH WHERE SIPNO = "_s + key);
    }

    /// A received order of one line of 10 screws saved once.
    Order storedOrder(const char *number = "")
    {
        Order o = newOrder();
        set(o.header(), "EVRAKNO", QString::fromUtf8(number));
        addLine(o, "VIDA", 10, 5);
        EXPECT_TRUE(save(o)) << qPrintable(messages.lastText());
        return o;
    }

    /// The key of the first line of order `sipno`.
    double firstLine(double sipno)
    {
        return db().scalar(u"SELECT MIN(SIPHNO) FROM SIPH WHERE SIPNO = :N"_s, {{u"N"_s, sipno}}).toDouble();
    }

    /// The order shown again, its delivered quantities recomputed as its
    /// entry page does, and put into edit.
    Order editing(double sipno, core::Session *s = nullptr)
    {
        Order o = opened(sipno, s);
        o.document->detail_refresh();
        o.header().edit();
        return o;
    }

    /// Another workstation's waybill `waybill` delivering `quantity` of
    /// order line `siphno` saved: its stock line and the delivery guard its
    /// save runs, committed.
    void deliverByWaybill(core::Session &s, double siphno, double quantity, double waybill)
    {
        deliver(siphno, quantity, "ADET", "Satış", 0, waybill);
        platform::Transaction tx(s.DBConn);
        documents::guardOrderDeliveries(s, documents::DocumentLink::Waybill, waybill);
        tx.commit();
    }
};

// Each check stops the save with its own message, and nothing of the order
// is stored; the order stays as typed.
TEST_P(OrderSaveTest, EachCheckRefusesWithItsMessageAndStoresNothing)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO) VALUES (900, 'Alınan', 'S-1'), (901, 'Verilen', 'S-2')");
    exec("UPDATE KART SET RISKLIMITI = 20, RISKSIPISLEM = '2' WHERE KODU = 'C2'");
    const auto line = [](Order &o) -> Dataset & {
        Dataset &l = o.lines();
        l.first();
        l.edit();
        return l;
    };
    const struct
    {
        const char *what;
        const char *account;
        std::function<void(Order &)> make;
        QString message;
    } cases[] = {
        {"the account's shipment block", "C1", [this](Order &) { exec("UPDATE KART SET SEVKENGEL = 'E' WHERE KODU = 'C1'"); },
         u"Müşterinin sevk engeli vardır, devam edemezsiniz."_s},
        {"a date outside the period", "C1", [](Order &o) { set(o.header(), "TARIH", QDateTime(QDate(2023, 12, 31), QTime())); },
         u"Dönem dışı, işlem yapamazsınız"_s},
        {"an authorisation code not the user's", "C1", [](Order &o) { set(o.header(), "YETKIKODU", u"GIZLI"_s); },
         u"Bu işlemi yapmaya yetkiniz yoktur"_s},
        {"a kind no order has", "C1", [](Order &o) { set(o.header(), "FISTURU", u"Satış"_s); }, u"Hatalı evrak türü"_s},
        {"a state not E, H, K", "C1", [](Order &o) { set(o.header(), "KAPALI", u"X"_s); },
         u"Sipariş durumunu\r\n\r\nlütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"_s},
        {"a number another order of the kind carries", "C1", [](Order &o) { set(o.header(), "EVRAKNO", u"S-1"_s); },
         u"Aynı evrak no mevcut"_s},
        {"a project not on file", "C1", [](Order &o) { set(o.header(), "PRJNO", 77); }, u"Proje no bulunamadı"_s},
        {"a device not on file", "C1", [](Order &o) { set(o.header(), "SISNO", u"CIHAZ-1"_s); },
         u"Belirtilen sistem mevcut değil"_s},
        {"no lines", "C1",
         [](Order &o) {
             o.lines().first();
             o.lines().deleteRecord();
         },
         u"Hareket girilmemiş"_s},
        {"more delivered and to deliver than ordered", "C1",
         [&](Order &o) {
             Dataset &l = line(o);
             set(l, "TESLIMEDILEN", 6);
             set(l, "VERILEN", 5);
             l.post();
         },
         u"Teslim edilen miktar sipariş miktarını geçiyor"_s},
        {"a line's shelf not on file", "C1",
         [&](Order &o) {
             // A shelf that came in past its column's check.
             Dataset &l = line(o);
             o.document->NoChange = true;
             set(l, "RAFKODU", u"R9"_s);
             l.post();
             o.document->NoChange = false;
         },
         u"R9\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"a line field SIPHNOTNULL names", "C1",
         [&](Order &o) {
             setParameter(u"SIPHNOTNULL"_s, u"NOSUCH;;BIRIM;TERMINTAR"_s);
             // A blank unit takes the price list's through its reaction.
             Dataset &l = line(o);
             o.document->NoChange = true;
             set(l, "BIRIM", u""_s);
             l.post();
             o.document->NoChange = false;
         },
         u"\"Birim\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."_s},
        {"the account's risk at the order's total", "C2", [](Order &) {},
         u"Bakiye risk limitini aştı. Kayıt yapamazsınız."_s},
        {"a reservation the balance cannot hold", "C1",
         [&](Order &o) {
             setParameter(u"SIP_REZERVE"_s, u"İşlemi durdur"_s);
             Dataset &l = line(o);
             set(l, "REZERVE", u"E"_s);
             l.post();
         },
         u"Stok Kod: VIDA\r\nEksi bakiye verir.\r\nİşlem tamamlanamadı."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *key : {"SIPHNOTNULL", "SIP_REZERVE"})
            db().exec(u"DELETE FROM PARL WHERE PARKOD = :K"_s, {{u"K"_s, QLatin1String(key)}});
        exec("UPDATE KART SET SEVKENGEL = NULL");
        Order o = newOrder(u"Alınan"_s, c.account);
        addLine(o, "VIDA", 10, 5);
        c.make(o);
        messages.clear();
        messages.answer(core::mesajSonucu::Hayir);
        EXPECT_FALSE(save(o));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(storedRows(o.key()), 0);
        EXPECT_TRUE(o.header().isEditing()) << "the order stays as typed";
    }
}

// What passes: 10 ordered, 6 delivered and 4 to deliver; a state typed "k"
// stored "K"; one number in two kinds; a reservation the balance cannot
// hold under the warning; the lines completed from the header.
TEST_P(OrderSaveTest, AnOrderThatPassesIsStoredWithItsLinesCompleted)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO) VALUES (900, 'Verilen', 'S-1')");
    setParameter(u"SIP_REZERVE"_s, u"Kullanıcıyı uyar"_s);
    Order o = newOrder();
    set(o.header(), "EVRAKNO", u"S-1"_s);
    set(o.header(), "KAPALI", u"k"_s);
    set(o.header(), "ADRESKOD", u"A1"_s);
    set(o.header(), "TERMINTAR", QVariant());
    exec("INSERT INTO KARTADRES (KODU, ADRESKOD) VALUES ('C1', 'A1')");
    Dataset &l = o.lines();
    addLine(o, "VIDA", 10, 5);
    l.edit();
    set(l, "TESLIMEDILEN", 6);
    set(l, "VERILEN", 4);
    set(l, "REZERVE", u"E"_s);
    set(l, "TERMINTAR", QVariant());
    l.post();
    messages.clear();
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Stok Kod: VIDA\r\n\r\nEksi bakiye verir."_s});
    EXPECT_EQ(rows(u"SELECT KAPALI, EVRAKNO, RECINSUSER, GENTOP FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, o.key()}}),
              QStringList{u"K|S-1|7|59"_s});
    EXPECT_FALSE(text(o.header(), "TAKIPREFNO").isEmpty());
    EXPECT_EQ(rows(u"SELECT SIPNO, FISTURU, KODU, ADRESKOD, MD, VERILEN, TESLIMEDILEN FROM SIPH"_s),
              QStringList{QString::number(o.key(), 'f', 0) + u"|Alınan|C1|A1|M|4|0"_s})
        << "no stock line delivers it: the save counts nothing delivered";
}

// Two workstations saving one number at once store it once: the second
// save's number test waits for the first under the numbering lock.
TEST_P(OrderSaveTest, TwoSessionsSavingOneNumberStoreItOnce)
{
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Order mine = newOrder();
    Order theirs = newOrder(u"Alınan"_s, "C1", other.get());
    for (Order *o : {&mine, &theirs}) {
        set(o->header(), "EVRAKNO", u"A-1"_s);
        addLine(*o, "VIDA", 1, 10);
    }
    bool theirsSaved = false;
    EXPECT_FALSE(save(mine, [&] { theirsSaved = save(theirs); }));
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), u"Aynı evrak no mevcut"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM WHERE EVRAKNO = 'A-1'"_s), 1);
    EXPECT_EQ(storedRows(mine.key()), 0) << "nothing of the refused order";
    EXPECT_TRUE(mine.header().isEditing());
}

// A number completed from a typed prefix that another workstation stores
// first is taken again under the numbering lock, and the order shows it.
TEST_P(OrderSaveTest, AProposedNumberStoredMeanwhileIsTakenAgain)
{
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Order mine = newOrder();
    Order theirs = newOrder(u"Alınan"_s, "C1", other.get());
    for (Order *o : {&mine, &theirs}) {
        set(o->header(), "EVRAKNO", u"S-"_s);
        addLine(*o, "VIDA", 1, 10);
    }
    ASSERT_EQ(text(mine.header(), "EVRAKNO"), u"S-1"_s);
    ASSERT_EQ(text(theirs.header(), "EVRAKNO"), u"S-1"_s);
    bool theirsSaved = false;
    EXPECT_TRUE(save(mine, [&] { theirsSaved = save(theirs); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(text(mine.header(), "EVRAKNO"), u"S-2"_s);
    EXPECT_EQ(rows(u"SELECT EVRAKNO FROM SIPM ORDER BY EVRAKNO"_s), (QStringList{u"S-1"_s, u"S-2"_s}));
}

// A discount rate outside 0 … 100 is refused as it is typed and at the save,
// naming the line; discounts beyond the order stop its save.
TEST_P(OrderSaveTest, DiscountsOutsideTheirBoundsAreRefusedAtEntryAndAtTheSave)
{
    const QString outOfRange = invoicing::messages::DiscountRateOutOfRange;
    Order typing = newOrder();
    addLine(typing, "VIDA", 1, 10);
    typing.lines().edit();
    messages.clear();
    EXPECT_THROW(set(typing.lines(), "ISKONTO2", 150), platform::Abort);
    EXPECT_THROW(set(typing.header(), "FISKONTO5", -3), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), (QStringList{outOfRange, outOfRange}));
    EXPECT_EQ(number(typing.lines(), "ISKONTO2"), 0);
    typing.lines().cancel();

    const struct
    {
        const char *what;
        std::function<void(Order &)> make;
        QString message;
    } cases[] = {
        {"a line's rate of 150 % given past the entry",
         [](Order &o) {
             addLine(o, "VIDA", 1, 10);
             o.document->NoChange = true;
             o.lines().edit();
             set(o.lines(), "ISKONTO", 150);
             o.lines().post();
             o.document->NoChange = false;
         },
         u"1. satır (VIDA): "_s + outOfRange},
        {"an amount discount beyond the order",
         [](Order &o) {
             addLine(o, "VIDA", 1, 10);
             set(o.header(), "SISKONTO", 11);
         },
         invoicing::messages::DiscountsExceedTotal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Order o = newOrder();
        c.make(o);
        messages.clear();
        EXPECT_FALSE(save(o));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
        EXPECT_EQ(storedRows(o.key()), 0);
    }
}

// A second workstation is told who holds the order and cannot edit it; the
// save releases the lock.
TEST_P(OrderSaveTest, ASecondSessionIsToldWhoHoldsTheOrder)
{
    Order o = storedOrder();
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Order theirs = opened(o.key(), other.get());
    o.header().edit();
    messages.clear();
    EXPECT_THROW(theirs.header().edit(), platform::Abort);
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)
                && messages.lastText().endsWith(u"Kullanıcı kodu: 7"_s))
        << qPrintable(messages.lastText());
    ASSERT_TRUE(save(o));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
    EXPECT_NO_THROW(theirs.header().edit());
}

// An order with a delivered line is not deleted, nothing removed; a line
// delivered refuses its own deletion and its stock; one that goes
// re-totals the order.
TEST_P(OrderSaveTest, DeliveredLinesKeepTheirOrder)
{
    Order o = newOrder();
    const double delivered = addLine(o, "VIDA", 10, 5);
    addLine(o, "KUTU", 2, 5);
    ASSERT_TRUE(save(o));
    deliver(delivered, 3);
    Order again = opened(o.key());
    again.document->detail_refresh();
    messages.clear();
    EXPECT_FALSE(again.editor->remove());
    EXPECT_EQ(messages.lastText(), u"Teslim edilen ürünler var"_s);
    EXPECT_EQ(storedRows(o.key()), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0) << "the lock taken for the deletion goes";

    again.header().edit();
    Dataset &l = again.lines();
    l.first();
    messages.clear();
    EXPECT_FALSE(run([&] { l.deleteRecord(); }));
    EXPECT_EQ(messages.lastText(), u"Teslim edilen ürünler var"_s);
    l.edit();
    EXPECT_FALSE(run([&] { set(l, "STOKKOD", u"KUTU"_s); }));
    l.cancel();
    EXPECT_EQ(number(again.header(), "GENTOP"), 70.8);
    l.last();
    l.deleteRecord();
    EXPECT_EQ(number(again.header(), "GENTOP"), 59) << "the order totals again without the line";
}

// A line of 10 with 5 delivered is shown and edited; another workstation
// delivers 3 more; lowered to 6 the line would hold 8 delivered: the save
// counts what is stored, refuses, and the order stays as stored.
TEST_P(OrderSaveTest, ASaveOverDeliveriesMadeSinceTheOrderWasShownIsRefused)
{
    Order o = storedOrder();
    const double line = firstLine(o.key());
    deliver(line, 5);
    Order shown = editing(o.key());
    Dataset &l = shown.lines();
    ASSERT_EQ(number(l, "TESLIMEDILEN"), 5);
    auto other = newSession(u"8"_s);
    useFormats(*other);
    deliverByWaybill(*other, line, 3, 77);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOLAR WHERE FLAG LIKE 'SIPTESLIM%'"_s), 0) << "the delivery lock leaves no row";

    l.edit();
    set(l, "MIKTAR", 6);
    l.post();
    messages.clear();
    EXPECT_FALSE(save(shown));
    EXPECT_EQ(messages.lastText(), documents::messages::overDelivered(QString(), o.key(), u"VIDA"_s));
    EXPECT_EQ(rows(u"SELECT MIKTAR, TESLIMEDILEN FROM SIPH"_s), QStringList{u"10|8"_s}) << "the order as stored";
    EXPECT_TRUE(shown.header().isEditing());
}

// A delivery saved between the deletion's checks and its transaction is
// counted under the delivery lock: the order is not deleted.
TEST_P(OrderSaveTest, ADeletionCountsADeliverySavedSinceItsChecks)
{
    Order o = storedOrder();
    Order shown = opened(o.key());
    messages.answer(core::mesajSonucu::Hayir);
    ASSERT_TRUE(run([&] { orders::checkOrderDeletion(session(), shown.header()); }));
    auto other = newSession(u"8"_s);
    useFormats(*other);
    deliverByWaybill(*other, firstLine(o.key()), 3, 77);

    messages.clear();
    EXPECT_FALSE(shown.editor->editor().remove());
    EXPECT_EQ(messages.lastText(), u"Teslim edilen ürünler var"_s);
    EXPECT_EQ(storedRows(o.key()), 2);
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN FROM SIPH"_s), QStringList{u"3"_s});
}

// Two workstations save orders X and Y while a third saves a waybill
// delivering 3 of a line of each: the delivery waits for X's save, Y's for
// nothing but the history's counter, and every line ends with what its
// stock lines deliver.
TEST_P(OrderSaveTest, OrderSavesAndADeliveryAtOnceCountEveryDelivery)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    const double x = storedOrder().key();
    const double y = storedOrder().key();
    const double lineX = firstLine(x);
    const double lineY = firstLine(y);
    deliver(lineX, 2);
    deliver(lineY, 2);
    Order mine = editing(x);
    mine.lines().edit();
    set(mine.lines(), "FIYAT", 6);
    mine.lines().post();

    const platform::ConnectionSettings settings = firm().settings();
    std::future<QString> delivery;
    std::future<bool> theirs;
    mine.editor->editor().afterWrite = [&] {
        std::promise<void> deliveryReady;
        std::promise<void> theirsReady;
        std::future<void> deliveryStarted = deliveryReady.get_future();
        std::future<void> theirsStarted = theirsReady.get_future();
        // A workstation and a connection of its own on each thread.
        delivery = std::async(std::launch::async, [settings, lineX, lineY, ready = std::move(deliveryReady)]() mutable {
            QTemporaryDir config;
            core::Session s(config.filePath(u"ws.ini"_s));
            try {
                s.DBConn.open(settings);
                platform::Transaction tx(s.DBConn);
                double refno = 5000;
                for (const double line : {lineX, lineY})
                    s.DBConn.exec(u"INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, REFNOK, FISTURU, STOKKOD, MIKTAR, BIRIM, "
                                  "BCARPAN, SIPHNO) VALUES (:R, 0, 88, 0, 'Satış', 'VIDA', 3, 'ADET', 1, :S)"_s,
                                  {{u"R"_s, ++refno}, {u"S"_s, line}});
                ready.set_value();
                documents::guardOrderDeliveries(s, documents::DocumentLink::Waybill, 88);
                tx.commit();
                return QString();
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            }
        });
        theirs = std::async(std::launch::async, [this, y, ready = std::move(theirsReady)]() mutable {
            auto s = newSession(u"8"_s);
            useFormats(*s);
            Order o = editing(y, s.get());
            o.lines().edit();
            set(o.lines(), "FIYAT", 7);
            o.lines().post();
            ready.set_value();
            return save(o);
        });
        deliveryStarted.wait();
        theirsStarted.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    const bool saved = save(mine);
    ASSERT_TRUE(delivery.valid() && theirs.valid());
    EXPECT_EQ(delivery.get(), QString());
    EXPECT_TRUE(theirs.get());
    EXPECT_TRUE(saved) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT H.TESLIMEDILEN, (SELECT SUM(S.MIKTAR) FROM STOKHAR S WHERE S.SIPHNO = H.SIPHNO), H.FIYAT "
                   "FROM SIPH H WHERE H.SIPHNO IN (:X, :Y) ORDER BY H.SIPHNO"_s,
                   {{u"X"_s, lineX}, {u"Y"_s, lineY}}),
              (QStringList{u"5|5|6"_s, u"5|5|7"_s}));
}

// Deleting takes the order's lines, tracking steps and notes with it,
// unlinks its service tickets, keeps its documents on "Hayır" and logs the
// account, date and total.
TEST_P(OrderSaveTest, DeletingRemovesTheCompanions)
{
    Order o = storedOrder();
    const double sipno = o.key();
    const platform::SqlParams key{{u"N"_s, sipno}};
    db().exec(u"INSERT INTO SIPTAKIPH (REFNO, SIPNO) VALUES (1, :N)"_s, key);
    db().exec(u"INSERT INTO NOTYAZ (NOTNO, YAZIKODU, YAZI) VALUES (1, :K, 'not')"_s, {{u"K"_s, orders::orderNoteKey(sipno)}});
    db().exec(u"INSERT INTO ARZ (AFIS, SIPREFNO, AKTAR) VALUES (5, :N, 'E')"_s, key);
    db().exec(u"INSERT INTO BELGE (DOCNO, SIPNO) VALUES (3, :N)"_s, key);
    Order shown = opened(sipno);
    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    ASSERT_TRUE(shown.editor->remove()) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Döküman/Belge linkleri silinsin mi?"_s});
    EXPECT_EQ(storedRows(sipno), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPTAKIPH"_s) + count(u"SELECT COUNT(*) FROM NOTYAZ"_s), 0);
    EXPECT_EQ(rows(u"SELECT SIPREFNO, COALESCE(AKTAR, '') FROM ARZ"_s), QStringList{u"0|"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BELGE"_s), 1) << "kept on Hayır";
    EXPECT_EQ(rows(u"SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"_s),
              QStringList{u"SIPM|D|OLDSIPNO="_s + QString::number(sipno, 'f', 0)
                          + u"|Müş.Kod: C1,Tarih: 05.03.2024,Tutar: 59.00"_s});
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(OrderSaveTest);
