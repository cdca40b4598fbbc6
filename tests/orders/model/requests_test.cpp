#include "orders/requests/requestactions.h"
#include "orders/requests/requestcard.h"
#include "orders/requests/requestconversion.h"
#include "orders/requests/requestentry.h"
#include "orders/requests/requestlist.h"
#include "orders/requests/requestsmessages.h"
#include "tests/core/holdingworkstation.h"
#include "tests/orders/model/ordertest.h"

#include "core/dictionary/fielddictionary.h"
#include "core/registry/registry.h"
#include "core/users/userpersonnel.h"
#include "invoicing/documents/stockdocument.h"
#include "platform/db/transaction.h"
#include "stock/checks/stockchecks.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using namespace vexa::orders::requests;

namespace {

/// The orders' firm with a third stock (SOMUN), the personnel card P7 of
/// the user, a device of C1 and requests approved on entry unless a test
/// says otherwise.
class Requests : public vexa::testing::OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().StkMikDec = 2;
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('SOMUN', 'Somun', 'ADET')");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Ayşe', '7'), ('P9', 'Depocu', '9')");
        exec("INSERT INTO TEKNIKT (SISNO, KODU) VALUES ('CH1', 'C1')");
        setParameter(u"TALEPONAY"_s, messages::Proposal);
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P7"_s}); });
    }

    /// A stored request.
    void request(double refno, const char *stock, double miktar, double met, const char *approval,
                 const char *kind = "S", const char *kapali = "H", const char *account = "C1")
    {
        db().exec(u"INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, KARSILANAN, "
                  "KARSILAMATURU, TALEPONAY, KAPALI, TALEPEDEN, ISTENENTARIH, ACIKLAMA) VALUES (:R, :T, :D, :K, :S, :M, "
                  "'ADET', 1, :MET, :KT, :ONAY, :KAPALI, 'P9', :IST, 'Atölye')"_s,
                  {{u"R"_s, refno},
                   {u"T"_s, u"T%1"_s.arg(refno)},
                   {u"D"_s, platform::civilDateTime(QDate(2024, 3, 1).addDays(int(refno)))},
                   {u"K"_s, QString::fromUtf8(account)},
                   {u"S"_s, QString::fromUtf8(stock)},
                   {u"M"_s, miktar},
                   {u"MET"_s, met},
                   {u"KT"_s, QString::fromUtf8(kind)},
                   {u"ONAY"_s, QString::fromUtf8(approval)},
                   {u"KAPALI"_s, QString::fromUtf8(kapali)},
                   {u"IST"_s, platform::civilDateTime(QDate(2024, 4, 1))}});
    }

    QVariant column(double refno, const char *name)
    {
        return db().scalar(u"SELECT %1 FROM TALEP WHERE REFNO = :R"_s.arg(QLatin1String(name)), {{u"R"_s, refno}});
    }
    int historyRows(const char *kind)
    {
        return db().scalar(u"SELECT COUNT(*) FROM TALEP_LOG WHERE LOGTIP = :T"_s, {{u"T"_s, QString::fromLatin1(kind)}}).toInt();
    }

    /// The entry saved as its record editor saves it: the checks, then the
    /// write in one transaction. False when a check refused.
    using OrderTest::save;
    bool save(RequestEntry &entry)
    {
        return run([&] {
            entry.checkRecord(entry.talepm);
            platform::Transaction tx(session().DBConn);
            entry.writeRecord(tx, entry.talepm);
            tx.commit();
        });
    }

    static void line(RequestEntry &e, const char *stock, double quantity)
    {
        e.SatirEkleTalep(e.talepm.fieldByName(u"TARIH"_s).asDateTime(), u"C1"_s, QString::fromUtf8(stock), u"ADET"_s,
                         quantity, platform::civilDateTime(QDate(2024, 4, 1)));
    }
};

// Three lines, the second moved up, are written in screen order as three
// rows of one tracking number under keys taken anew, each with its "I"
// history row, carrying the header's values and the entry's defaults.
TEST_P(Requests, AnEntryWritesItsLinesInScreenOrderUnderOneTrackingNumber)
{
    RequestEntry entry(session());
    entry.newEntry();
    EXPECT_EQ(entry.talepm.fieldByName(u"TALEPEDEN"_s).asString(), u"P7"_s);
    EXPECT_EQ(entry.talepm.fieldByName(u"TALEPONAY"_s).asString(), messages::Proposal);
    entry.talepm.fieldByName(u"ACIKLAMA"_s).setValue(u"Bakım"_s);
    line(entry, "VIDA", 1);
    line(entry, "KUTU", 2);
    line(entry, "SOMUN", 3);
    const double lastScreenKey = number(entry.talep, "REFNO");
    entry.talep.setRecNo(2);
    entry.moveLine(-1);
    EXPECT_EQ(text(entry.talep, "STOKKOD"), u"KUTU"_s);
    ASSERT_TRUE(save(entry)) << qPrintable(messages.lastText());

    platform::Query rows(db(), u"SELECT REFNO, TAKIPREFNO, STOKKOD, MIKTAR, KODU, ACIKLAMA, TALEPONAY, GARANTI, KAPALI, "
                               "BCARPAN FROM TALEP ORDER BY REFNO"_s);
    rows.exec();
    QStringList stocks;
    QSet<QString> tracking;
    while (rows.next()) {
        stocks << rows.text(u"STOKKOD"_s);
        tracking << rows.text(u"TAKIPREFNO"_s);
        EXPECT_GT(rows.number(u"REFNO"_s), lastScreenKey);
        EXPECT_EQ(rows.text(u"KODU"_s), u"C1"_s);
        EXPECT_EQ(rows.text(u"ACIKLAMA"_s), u"Bakım"_s);
        EXPECT_EQ(rows.text(u"TALEPONAY"_s), messages::Proposal);
        EXPECT_EQ(rows.text(u"GARANTI"_s) + rows.text(u"KAPALI"_s), u"HH"_s);
        EXPECT_EQ(rows.number(u"BCARPAN"_s), 1.0);
    }
    EXPECT_EQ(stocks, (QStringList{u"KUTU"_s, u"VIDA"_s, u"SOMUN"_s}));
    ASSERT_EQ(tracking.size(), 1);
    EXPECT_TRUE(tracking.begin()->startsWith(u"C1_"_s)) << qPrintable(*tracking.begin());
    EXPECT_EQ(entry.talepm.fieldByName(u"TAKIPREFNO"_s).asString(), QString());
    EXPECT_EQ(entry.lastTrackingNumber(), *tracking.begin());
    EXPECT_EQ(historyRows("I"), 3);
}

// A refused line writes nothing: a line without a stock code, a warranty
// in lower case, a device of another account, an entry without lines.
TEST_P(Requests, ARefusedEntryWritesNothing)
{
    const struct
    {
        const char *stock;
        const char *warranty;
        const char *device;
        QString message;
    } cases[] = {{"", "H", "", messages::StockCodeMissing},
                 {"VIDA", "e", "", messages::WarrantyEorH},
                 {"VIDA", "H", "CH9", u"CH9"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        messages.answer(core::mesajSonucu::Hayir);
        RequestEntry entry(session());
        entry.newEntry();
        entry.talepm.fieldByName(u"KODU"_s).setValue(u"C1"_s);
        entry.talep.fieldByName(u"STOKKOD"_s).setValue(QString::fromUtf8(c.stock));
        entry.talep.fieldByName(u"GARANTI"_s).setValue(QString::fromUtf8(c.warranty));
        entry.talep.fieldByName(u"SISNO"_s).setValue(QString::fromUtf8(c.device));
        entry.talep.fieldByName(u"MIKTAR"_s).setValue(1.0);
        EXPECT_FALSE(save(entry));
        EXPECT_TRUE(messages.lastText().contains(c.message)) << qPrintable(messages.lastText());
    }
    RequestEntry empty(session());
    empty.newEntry();
    empty.talep.cancel();
    EXPECT_FALSE(save(empty));
    EXPECT_EQ(messages.lastText(), messages::NoLines);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TALEP"_s).toInt(), 0);
    EXPECT_EQ(historyRows("I"), 0);
}

// The line's device is its own, checked against the account; a line
// without one takes the header's. A new stock code resets the unit, and
// SatirEkleTalep leaves the header on its last account.
TEST_P(Requests, LinesKeepTheirDevicesAndTheStockCodeSetsTheUnit)
{
    exec("INSERT INTO TEKNIKT (SISNO, KODU) VALUES ('CH2', 'C2'), ('CH3', 'C2')");
    RequestEntry entry(session());
    entry.newEntry();
    entry.SatirEkleTalep(platform::civilDateTime(session().Bugun), u"C1"_s, u"VIDA"_s, u"KOLI"_s, 1, {});
    entry.SatirEkleTalep(platform::civilDateTime(session().Bugun), u"C2"_s, u"KUTU"_s, u"ADET"_s, 2, {});
    EXPECT_EQ(text(entry.talepm, "KODU"), u"C2"_s);
    entry.talep.first();
    entry.stockCodeCommitted(u"SOMUN"_s);
    EXPECT_EQ(text(entry.talep, "BIRIM"), u"ADET"_s);
    entry.talep.fieldByName(u"SISNO"_s).setValue(u"CH3"_s);
    entry.talep.post();
    entry.talepm.fieldByName(u"SISNO"_s).setValue(u"CH2"_s);
    ASSERT_TRUE(save(entry)) << qPrintable(messages.lastText());
    platform::Query rows(db(), u"SELECT STOKKOD, SISNO, KODU FROM TALEP ORDER BY REFNO"_s);
    rows.exec();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(u"STOKKOD"_s) + u"/"_s + rows.text(u"SISNO"_s) + u"/"_s + rows.text(u"KODU"_s), u"SOMUN/CH3/C2"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(u"STOKKOD"_s) + u"/"_s + rows.text(u"SISNO"_s), u"KUTU/CH2"_s);
}

// The single editor: 3 met and 2 cancelled of 10 is "K"; nothing met
// leaves the state; more than the quantity and a transfer without both
// depots are refused.
TEST_P(Requests, TheSingleEditorSetsPartlyDeliveredAndRefusesTooMuch)
{
    const struct
    {
        double met;
        double cancelled;
        const char *kind;
        const char *depot;
        QString expected;
    } cases[] = {{3, 2, "S", "", u"K"_s},
                 {0, 2, "S", "", u"H"_s},
                 {3, 7, "S", "", u"H"_s},
                 {3, 7.01, "S", "", messages::MetAndCancelledAboveQuantity},
                 {0, 0, "D", "D1", messages::DepotsRequired}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        messages.clear();
        platform::MemoryDataset record;
        core::AlanlariOlustur(session(), u"TALEP"_s, record);
        record.open();
        record.append();
        set(record, "MIKTAR", 10.0);
        set(record, "KARSILANAN", c.met);
        set(record, "IPTALEDILEN", c.cancelled);
        set(record, "KARSILAMATURU", QString::fromUtf8(c.kind));
        set(record, "DEPOKOD", QString::fromUtf8(c.depot));
        set(record, "KAPALI", u"H"_s);
        set(record, "PRJNO", 0.0);
        if (run([&] { checkSingleRequest(session(), record); }))
            EXPECT_EQ(text(record, "KAPALI"), c.expected);
        else
            EXPECT_EQ(messages.lastText(), c.expected);
    }
}

// The list keeps its ticks and its current row across a reload; a row
// that leaves the list loses its tick.
TEST_P(Requests, TicksSurviveTheReloadUntilTheRowLeavesTheList)
{
    request(1, "VIDA", 10, 0, "Onaylandı");
    request(2, "KUTU", 5, 0, "Onaylandı");
    request(3, "SOMUN", 5, 0, "Onaylandı");
    RequestList list(session());
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    platform::Dataset &rows = list.taleplist();
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(number(rows, "REFNO"), 3.0);
    EXPECT_EQ(text(rows, "TDURUM"), u"Açık"_s);
    EXPECT_EQ(text(rows, "XFIRMA"), u"Müşteri 1"_s);
    for (double key : {1.0, 2.0}) {
        rows.locate(u"REFNO"_s, key);
        list.setTicked(true);
    }
    list.SorguAc();
    EXPECT_EQ(number(rows, "REFNO"), 2.0);
    ASSERT_TRUE(list.SeciliTalepAl());
    QList<double> ticked;
    for (const RequestRow &r : list.selectedRows())
        ticked << r.REFNO;
    EXPECT_EQ(ticked, (QList<double>{2, 1}));

    ASSERT_TRUE(runApproval(session(), ApprovalAction::Undo, 1, messages::Approved));
    list.SorguAc();
    ASSERT_TRUE(list.SeciliTalepAl());
    EXPECT_EQ(list.selectedRows().size(), 1);
    EXPECT_EQ(list.selectedRows().first().REFNO, 2.0);
}

// "D" and "S" ticked together are refused, nothing ticked too; the
// conversions want approved requests.
TEST_P(Requests, MixedWaysOfMeetingAndUnapprovedRequestsAreRefused)
{
    request(1, "VIDA", 10, 0, "Onaylandı", "D");
    request(2, "KUTU", 5, 0, "Onaylandı", "S");
    RequestList list(session());
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    EXPECT_FALSE(list.SeciliTalepAl());
    EXPECT_EQ(messages.lastText(), messages::SelectFirst);
    for (platform::Dataset &rows = list.taleplist(); !rows.eof(); rows.next())
        list.setTicked(true);
    EXPECT_FALSE(list.SeciliTalepAl());
    EXPECT_EQ(messages.lastText(), messages::MixedFulfilment);

    RequestRow proposal;
    proposal.TALEPONAY = messages::Proposal;
    EXPECT_FALSE(checkApproved({proposal}));
    EXPECT_EQ(messages.lastText(), messages::ApprovedOnly);
}

// Of 10 with 4 met: cancelling 6 asks for the receiver and closes the
// request, stamped; 5 makes it "K"; 7 is refused; declining the receiver
// writes nothing, its history row neither. Resetting gives "K" with
// something met, "H" without.
TEST_P(Requests, CancelledQuantitiesCloseOrPartlyDeliverAtTheStockDecimals)
{
    request(1, "VIDA", 10, 4, "Onaylandı", "S", "K");
    request(2, "VIDA", 10, 4, "Onaylandı", "S", "K");
    request(3, "VIDA", 10, 4, "Onaylandı", "S", "K");
    request(4, "VIDA", 10, 0, "Öneri");
    QStringList proposed;
    const ReceiverQuestion receiver = [&](const QString &p) {
        proposed << p;
        return u"P9"_s;
    };
    ASSERT_TRUE(addCancelledQuantity(session(), 1, 6.004, receiver));
    EXPECT_EQ(proposed, QStringList{u"P9"_s});
    EXPECT_EQ(column(1, "KAPALI").toString(), u"E"_s);
    EXPECT_EQ(column(1, "TESLIMALAN").toString(), u"P9"_s);
    EXPECT_EQ(column(1, "TESLIMEDEN").toString(), u"P7"_s);
    EXPECT_TRUE(column(1, "TESLIMTAR").isValid() && !column(1, "TESLIMTAR").isNull());

    ASSERT_TRUE(addCancelledQuantity(session(), 2, 5, receiver));
    EXPECT_EQ(column(2, "KAPALI").toString(), u"K"_s);
    EXPECT_EQ(column(2, "IPTALEDILEN").toDouble(), 5.0);
    EXPECT_EQ(historyRows("U"), 2);

    EXPECT_FALSE(addCancelledQuantity(session(), 3, 7, receiver));
    EXPECT_EQ(messages.lastText(), messages::MetAndCancelledAboveQuantity);
    EXPECT_FALSE(addCancelledQuantity(session(), 3, 0, receiver));
    EXPECT_EQ(messages.lastText(), messages::AboveZero);
    EXPECT_FALSE(addCancelledQuantity(session(), 4, 1, receiver));
    EXPECT_EQ(messages.lastText(), messages::NotApproved);
    EXPECT_FALSE(addCancelledQuantity(session(), 3, 6, [](const QString &) { return QString(); }));
    EXPECT_EQ(messages.lastText(), messages::Cancelled);
    EXPECT_EQ(column(3, "KAPALI").toString(), u"K"_s);
    EXPECT_TRUE(column(3, "IPTALEDILEN").isNull());
    EXPECT_EQ(historyRows("U"), 2);

    ASSERT_TRUE(resetCancelledQuantity(session(), 2));
    EXPECT_EQ(column(2, "KAPALI").toString(), u"K"_s);
    EXPECT_EQ(column(2, "IPTALEDILEN").toDouble(), 0.0);
    db().exec(u"UPDATE TALEP SET KARSILANAN = 0 WHERE REFNO = 2"_s);
    ASSERT_TRUE(resetCancelledQuantity(session(), 2));
    EXPECT_EQ(column(2, "KAPALI").toString(), u"H"_s);
}

// Approval from the state the list showed: the first of two sessions
// approves, the second finds the request changed and writes nothing; the
// approver and date are stamped, taken back by the undo.
TEST_P(Requests, OfTwoSessionsApprovingOneRequestOneWins)
{
    request(1, "VIDA", 10, 0, "Öneri");
    std::unique_ptr<core::Session> other = newSession(u"9"_s);
    ASSERT_TRUE(runApproval(session(), ApprovalAction::Approve, 1, messages::Proposal));
    EXPECT_FALSE(runApproval(*other, ApprovalAction::Reject, 1, messages::Proposal));
    EXPECT_EQ(messages.lastText(), messages::ChangedMeanwhile);
    EXPECT_EQ(column(1, "TALEPONAY").toString(), messages::Approved);
    EXPECT_EQ(column(1, "ONAYLAYAN").toString(), u"P7"_s);
    EXPECT_EQ(historyRows("U"), 1);

    EXPECT_FALSE(runApproval(session(), ApprovalAction::Reject, 1, messages::Approved));
    ASSERT_TRUE(runApproval(session(), ApprovalAction::Undo, 1, messages::Approved));
    EXPECT_EQ(column(1, "TALEPONAY").toString(), messages::Proposal);
    EXPECT_EQ(column(1, "ONAYLAYAN").toString(), QString());
    EXPECT_TRUE(column(1, "ONAYTARIH").isNull());
    EXPECT_EQ(historyRows("U"), 2);
}

// Two workstations approving one request at once: the second waits for
// the first one's commit, finds the state gone and writes nothing, its
// history row neither.
TEST_P(Requests, OnPostgresASecondApprovalAtOnceWaitsAndIsRefused)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    request(1, "VIDA", 10, 0, "Öneri");
    vexa::testing::HoldingWorkstation other(
        firm().settings(),
        [](core::Session &s) {
            s.KullaniciKodu = u"9"_s;
            s.Bugun = QDate(2024, 3, 5);
            runApproval(s, ApprovalAction::Approve, 1, messages::Proposal);
        },
        std::chrono::milliseconds(600));
    ASSERT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(runApproval(session(), ApprovalAction::Reject, 1, messages::Proposal));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << "it waited for the other";
    other.join();
    EXPECT_EQ(messages.lastText(), messages::ChangedMeanwhile);
    EXPECT_EQ(column(1, "TALEPONAY").toString(), messages::Approved);
    EXPECT_EQ(historyRows("U"), 1);
}

// 10 and 5 of one stock, 4 met on the first, become order lines of 6 and
// 5, each with its request and wanted date; the quotation takes the whole
// 10; a request met meanwhile (read again) gives no line; requests on an
// open order line are named.
TEST_P(Requests, ApprovedRequestsBecomeOrderLinesOfWhatIsLeft)
{
    request(2, "VIDA", 10, 0, "Onaylandı");
    request(1, "VIDA", 5, 0, "Onaylandı");
    request(3, "KUTU", 5, 0, "Onaylandı");
    RequestList list(session());
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    for (platform::Dataset &rows = list.taleplist(); !rows.eof(); rows.next())
        list.setTicked(true);
    ASSERT_TRUE(list.SeciliTalepAl());
    const QList<RequestRow> rows = list.selectedRows();
    db().exec(u"UPDATE TALEP SET KARSILANAN = 4 WHERE REFNO = 2"_s);
    db().exec(u"UPDATE TALEP SET KARSILANAN = 5, KAPALI = 'E' WHERE REFNO = 3"_s);

    const QList<ConversionLine> requested = conversionLines(session(), rows, ConversionQuantity::Requested);
    ASSERT_EQ(requested.size(), 3);
    EXPECT_EQ(requested[1].request.REFNO, 2.0);
    EXPECT_EQ(requested[1].quantity, 10.0);

    const QList<ConversionLine> lines = conversionLines(session(), rows, ConversionQuantity::Remaining);
    vexa::testing::Order o = newOrder(u"Verilen"_s, "");
    fillOrder(session(), *o.document, rows.first(), lines);
    EXPECT_EQ(text(o.header(), "KODU"), u"C1"_s);
    ASSERT_EQ(o.lines().recordCount(), 2);
    QStringList got;
    for (o.lines().first(); !o.lines().eof(); o.lines().next())
        got << u"%1 %2 %3 %4"_s.arg(text(o.lines(), "STOKKOD"))
                   .arg(number(o.lines(), "MIKTAR"))
                   .arg(number(o.lines(), "TALEPNO"))
                   .arg(o.lines().fieldByName(u"TERMINTAR"_s).asDateTime().date().toString(Qt::ISODate));
    EXPECT_EQ(got, (QStringList{u"VIDA 6 2 2024-04-01"_s, u"VIDA 5 1 2024-04-01"_s}));
    ASSERT_TRUE(save(o)) << qPrintable(messages.lastText());

    const QStringList named = requestsOnOpenOrders(session(), rows);
    ASSERT_EQ(named.size(), 2);
    EXPECT_TRUE(named.first().startsWith(u"T1 / VIDA"_s)) << qPrintable(named.first());
}

// The list's statement: the four lists' conditions, the costly columns only
// when shown, the planning balance over the planning depots alone.
TEST_P(Requests, TheListComputesItsBalancesOnlyWhenShown)
{
    request(1, "VIDA", 10, 0, "Öneri");
    request(2, "VIDA", 10, 0, "Onaylanmadı");
    request(3, "VIDA", 10, 0, "Onaylandı", "S", "E");
    exec("INSERT INTO DEPO (DEPOKOD, MPLNDEPO) VALUES ('D1', 'E'), ('D2', 'H')");
    exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'VIDA', 'D1', 'G', 7, 1), "
         "(2, 'VIDA', 'D2', 'G', 2, 12), (3, 'VIDA', 'D1', 'C', 1, 1)");
    RequestList list(session());
    for (const auto &[filter, key] : {std::pair{RequestFilter::AwaitingApproval, 1.0}, {RequestFilter::Rejected, 2.0},
                                      {RequestFilter::Closed, 3.0}}) {
        list.nxFilter = filter;
        list.SorguAc();
        ASSERT_EQ(list.taleplist().recordCount(), 1);
        EXPECT_EQ(number(list.taleplist(), "REFNO"), key);
    }
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    EXPECT_TRUE(list.taleplist().isEmpty());

    list.nxFilter = RequestFilter::AwaitingApproval;
    EXPECT_FALSE(list.taleplist().findField(u"XKULBAKIYE"_s));
    list.columns = RequestListColumns::ofDesign({u"XSTOKBAKIYE"_s, u"XKULBAKIYE"_s, u"XSTOKADI"_s});
    list.SorguAc();
    EXPECT_EQ(number(list.taleplist(), "XSTOKBAKIYE"), 30.0);
    EXPECT_EQ(number(list.taleplist(), "XKULBAKIYE"), 6.0);
    EXPECT_EQ(text(list.taleplist(), "XSTOKADI"), u"Vida"_s);
    exec("UPDATE DEPO SET MPLNDEPO = 'H'");
    list.SorguAc();
    EXPECT_EQ(number(list.taleplist(), "XKULBAKIYE"), 30.0);
}

// A transfer of what is left: the depot of STK_DEPO when the request has
// none, each line with its request and the factor of its unit (1 without a
// unit row); a request with nothing left gives no line.
TEST_P(Requests, ATransferSlipTakesTheDefaultDepotAndTheUnitsFactor)
{
    setParameter(u"STK_DEPO"_s, u"D1"_s);
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
    exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('SOMUN', 'ADET', 'ADET', 1)");
    request(1, "VIDA", 2, 0, "Onaylandı", "D");
    request(2, "SOMUN", 4, 1, "Onaylandı", "D");
    request(3, "KUTU", 4, 4, "Onaylandı", "D");
    db().exec(u"UPDATE TALEP SET DEPOKODK = 'D2', BIRIM = 'KOLI' WHERE REFNO = 1"_s);
    RequestList list(session());
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    for (platform::Dataset &rows = list.taleplist(); !rows.eof(); rows.next())
        list.setTicked(true);
    ASSERT_TRUE(list.SeciliTalepAl());
    const QList<ConversionLine> lines = conversionLines(session(), list.selectedRows(), ConversionQuantity::Remaining);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().request.REFNO, 2.0);

    invoicing::StockDocument slip(session(), invoicing::SlipOpening{u"14"_s, u"0048"_s});
    slip.header.open();
    slip.header.append();
    slip.lines.open();
    ASSERT_TRUE(run([&] { fillStockDocument(session(), slip, StockTarget::Transfer, list.selectedRows().first(), lines); }))
        << qPrintable(messages.takeTexts().join(u" | "_s));
    EXPECT_EQ(text(slip.header, "DEPOKOD"), u"D1"_s);
    QStringList got;
    for (slip.lines.first(); !slip.lines.eof(); slip.lines.next())
        got << u"%1 %2 %3 %4"_s.arg(text(slip.lines, "STOKKOD"))
                   .arg(number(slip.lines, "MIKTAR"))
                   .arg(number(slip.lines, "TALEPNO"))
                   .arg(number(slip.lines, "BCARPAN"));
    EXPECT_EQ(got, (QStringList{u"SOMUN 3 2 1"_s, u"VIDA 2 1 12"_s}));
    EXPECT_EQ(stock::unitFactorOf(session(), u"SOMUN"_s, u"KOLI"_s), 1.0);
}

VEXA_INSTANTIATE_BACKENDS(Requests);

// The mailed PDF's name holds no folder of the codes it is made of.
TEST(RequestPdfFileName, NamesTheAccountAndTheTrackingNumberInOneFileName)
{
    EXPECT_EQ(requestPdfFileName(u"C1"_s, u"C1_240305101010"_s), u"C1-TFC1_240305101010.pdf"_s);
    EXPECT_EQ(requestPdfFileName(u" "_s, u"TALEP_1"_s), u"TFTALEP_1.pdf"_s);
    const QString odd = requestPdfFileName(u"../C1"_s, u"a/b\\c"_s);
    EXPECT_FALSE(odd.contains(u'/') || odd.contains(u'\\')) << qPrintable(odd);
}

} // namespace
