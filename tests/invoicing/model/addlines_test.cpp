/*
 * Adds lines from an order to a new sales slip through the same call other documents use, and
 * checks what reaches the header, the line and the user's messages. The fixture holds an order's
 * header values; a test copies or passes them, varies a few and adds lines to a slip it has just
 * made. Later tests cover which lines may be deleted and how the waybills and orders behind a slip
 * are summed up. Much is driven by tables of cases, each on a fresh slip, because a call compares
 * its header with what the slip already holds.
 */
#include "invoicing/addlines/linelinks.h"
#include "invoicing/addlines/satirekle.h"
#include "invoicing/addlines/waybillsummary.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"

#include "core/settings/formats.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipHeaderValues;
using invoicing::SlipLineValues;
using invoicing::SlipOpening;
using invoicing::StockDocument;

namespace {

// Midnight in UTC, so a date compares equal after its way through the database whatever the time
// zone of the machine.
QDateTime onDay(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// The customer 120, the item VIDA in pieces, the depots D1 (the default),
/// D2 and D3, the projects 5 and 7; an order's header as an order gives it.
class AddLines : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        // A fixed working day keeps the dates in these tests independent of the clock.
        session().Bugun = QDate(2025, 3, 10);
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        // VALOR gives the account a due date of its own, which the first test expects to see
        // replaced by the order's.
        exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('120', 'Müşteri', 30)");
        // The card's price is 4 while the order's lines carry 5, so a test can tell which of the
        // two ended up in the slip.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube'), ('D3', 'Depo 3')");
        exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (5, 'PRJ-5'), (7, 'PRJ-7')");
        // Emptied first, so that TL is the only currency and its insert cannot meet a row already
        // there.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");

        // The kind, the depot and the withholding fractions are left unset. The tag NSFAT then
        // decides the kind, and the slip keeps its default depot, D1.
        order.cDesen = QStringLiteral("NSFAT");
        order.dBelgeTarih = onDay(2025, 3, 10);
        order.dfVade = onDay(2025, 4, 30);
        order.dSipTar = onDay(2025, 3, 1);
        order.ceBelgeNo = QStringLiteral("F-100");
        order.cKodu = QStringLiteral("120");
        order.cSipNo = QStringLiteral("S-7");
        order.cAciklamam = QStringLiteral("Siparişten");
        order.nFkdv = 18;
        order.nFiskonto = 2;
        order.fisAciklama = QStringLiteral("fatura notu");
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A new slip of the sales invoices opened for `project` (0: none).
    std::unique_ptr<StockDocument> newSlip(double project = 0)
    {
        SlipOpening opening{QStringLiteral("04"), QStringLiteral("0050")};
        opening.project = project;
        // The header gets its new row before the lines are opened. The caller owns the slip, and
        // each call gives one with no lines yet.
        auto d = std::make_unique<StockDocument>(session(), opening);
        d->header.open();
        d->header.append();
        d->lines.open();
        return d;
    }

    // A valid line for the one seeded item. Depot and project stay unset, so tests can show where
    // they come from when the line is silent about them.
    static SlipLineValues screws(double quantity)
    {
        SlipLineValues line;
        line.cStokkod = QStringLiteral("VIDA");
        line.cBirim = QStringLiteral("ADET");
        line.cDovKod = QStringLiteral("TL");
        line.nMiktar = quantity;
        line.nFiyat = 5;
        line.nKdv = 18;
        line.cKdvDah = QStringLiteral("H");
        line.cGaranti = QStringLiteral("H");
        return line;
    }

    // Gives false when the call is refused, so that a test can state a refusal as an expected
    // result.
    bool add(StockDocument &d, const SlipHeaderValues &header, const SlipLineValues &line)
    {
        return run([&] { invoicing::SatirEkleFatura(session(), d, header, line); });
    }

    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }

    // Shared by all tests as the starting point; those that vary it change a copy.
    SlipHeaderValues order;
};

// The first call brings the header to the order's values, the account's
// handler running on the way (its due date then overwritten by the
// order's); a second call with the same header only appends its line.
TEST_P(AddLines, TwoCallsWithOneHeaderWriteItOnce)
{
    const auto slip = newSlip();
    ASSERT_TRUE(add(*slip, order, screws(3)));
    const platform::Dataset &h = slip->header;
    EXPECT_EQ(text(h, "FISTURU"), QStringLiteral("Satış"));
    EXPECT_EQ(text(h, "KODU"), QStringLiteral("120"));
    EXPECT_EQ(text(h, "EVRAKNO"), QStringLiteral("F-100"));
    EXPECT_EQ(text(h, "SIPNO"), QStringLiteral("S-7"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("FVADE")).asDateTime(), onDay(2025, 4, 30)) << "the order's due date, not the account's";
    EXPECT_EQ(number(h, "FISKONTO"), 2);
    EXPECT_EQ(text(h, "FISACIK"), QStringLiteral("fatura notu"));

    QStringList written;
    // Subscribed only after the first call, so the list holds the header fields written by the
    // second one alone. The subscription is kept in a variable while that call runs.
    const platform::Dataset::Subscription watch = slip->header.subscribe([&](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::FieldChanged && change.field)
            written << change.field->name();
    });
    ASSERT_TRUE(add(*slip, order, screws(4)));
    // An empty list means each value was compared before writing. Rewriting the account, for
    // example, could run its handler again and replace the due date set by the order.
    EXPECT_EQ(written, QStringList{}) << "nothing of the header differs on the second call";
    ASSERT_EQ(slip->lines.recordCount(), 2);
    // The cursor stands on the line added last, the one with 4 pieces, not on the first with 3.
    EXPECT_EQ(number(slip->lines, "MIKTAR"), 4);
    EXPECT_EQ(text(slip->lines, "STOKKOD"), QStringLiteral("VIDA"));
    EXPECT_EQ(number(slip->lines, "FIYAT"), 5) << "the order's price over the one proposed";
    EXPECT_EQ(slip->lines.state(), platform::Dataset::State::Browse) << "the line is posted";
}

// The kind is the given one, else the tag's; a new kind sets the direction.
TEST_P(AddLines, TheKindIsTheGivenOneElseTheTags)
{
    // An empty kind leaves the choice to the tag, and so does one of blanks only, as for IAFAT. In
    // the second case NSFAT alone would give "Satış", but the given "Alış" wins and turns the
    // direction to G. An unknown tag such as XXFAT leaves the kind empty and still takes the line.
    // A null direction means it is not checked.
    const struct
    {
        const char *tag;
        const char *kind;
        const char *expected;
        const char *direction;
    } cases[] = {
        {"KCFAT", "", "Konsinye çıkış", "C"},
        {"NSFAT", "Alış", "Alış", "G"},
        {"IAFAT", "  ", "İade alınan", "G"},
        {"DTFAT", "", "Depo Transfer", nullptr},
        {"XXFAT", "", "", nullptr},
    };
    for (const auto &c : cases) {
        const auto slip = newSlip();
        SlipHeaderValues header = order;
        header.cDesen = QLatin1String(c.tag);
        // The kinds hold letters such as ş and ı, which would be garbled if read as Latin-1; the
        // tags are plain ASCII.
        header.cFisturu = QString::fromUtf8(c.kind);
        ASSERT_TRUE(add(*slip, header, screws(1))) << c.tag;
        EXPECT_EQ(text(slip->header, "FISTURU"), QString::fromUtf8(c.expected)) << c.tag << " " << c.kind;
        if (c.direction) {
            EXPECT_EQ(text(slip->header, "GC"), QLatin1String(c.direction)) << c.tag << " " << c.kind;
        }
    }
}

// The header takes a given depot and keeps its own for none; the line its
// own depot, else the given one, else the header's.
TEST_P(AddLines, TheLineTakesItsOwnDepotElseTheGivenOne)
{
    // The third case shows that a line's depot does not spread upwards: the line goes to D3 while
    // the header stays at D1. In the first the line has none and takes D2, as the header does.
    const struct
    {
        const char *depot;
        const char *lineDepot;
        const char *header;
        const char *line;
    } cases[] = {
        {"D2", "", "D2", "D2"},
        {"D2", "D3", "D2", "D3"},
        {"", "D3", "D1", "D3"},
        {"", "", "D1", "D1"},
    };
    for (const auto &c : cases) {
        const auto slip = newSlip();
        SlipHeaderValues header = order;
        header.cDepokod = QLatin1String(c.depot);
        SlipLineValues line = screws(1);
        line.cDepokodH = QLatin1String(c.lineDepot);
        ASSERT_TRUE(add(*slip, header, line)) << c.depot << "/" << c.lineDepot;
        EXPECT_EQ(text(slip->header, "DEPOKOD"), QLatin1String(c.header)) << c.depot << "/" << c.lineDepot;
        EXPECT_EQ(text(slip->lines, "DEPOKOD"), QLatin1String(c.line)) << c.depot << "/" << c.lineDepot;
    }
}

// A line given no project keeps the one the form was opened for.
TEST_P(AddLines, ALineWithoutAProjectKeepsTheFormsProject)
{
    // 0 stands for no project, so the 5 the slip was opened with remains; 7 replaces it on the
    // line.
    for (const auto &[given, expected] : {std::pair{0.0, 5.0}, std::pair{7.0, 7.0}}) {
        const auto slip = newSlip(5);
        SlipLineValues line = screws(1);
        line.nxPrjNo = given;
        ASSERT_TRUE(add(*slip, order, line)) << given;
        EXPECT_EQ(number(slip->lines, "PRJNO"), expected) << given;
    }
}

// A withholding fraction is 0/0, n/0 or 0 < n < d; any other is refused
// before anything is written. A refused item drops its line.
TEST_P(AddLines, ABadFractionOrARefusedItemLeavesTheSlipAsItWas)
{
    // Each row has a collected and a withheld fraction, and one bad fraction refuses the call.
    // 0/10 fails for its zero, 10/10 and 11/10 for not being below one. 3/10 with 7/10 passes. 4/0
    // passes too, since a zero denominator means no fraction at all.
    const struct
    {
        int collected, collectedOf, withheld, withheldOf;
        bool accepted;
    } fractions[] = {
        {0, 10, 0, 0, false}, {10, 10, 0, 0, false}, {11, 10, 0, 0, false}, {0, 0, 0, 10, false},
        {3, 10, 7, 10, true}, {0, 0, 0, 0, true},    {4, 0, 0, 0, true},
    };
    for (const auto &f : fractions) {
        const auto slip = newSlip();
        SlipHeaderValues header = order;
        header.nTahKdvPay = f.collected;
        header.nTahKdvPayda = f.collectedOf;
        header.nTevKdvPay = f.withheld;
        header.nTevKdvPayda = f.withheldOf;
        // Drops messages left from before, so that the check after the call sees this call's
        // message only.
        messages.takeTexts();
        EXPECT_EQ(add(*slip, header, screws(1)), f.accepted) << f.collected << "/" << f.collectedOf << " " << f.withheld
                                                              << "/" << f.withheldOf;
        if (f.accepted)
            continue;
        EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::BadFraction});
        // The slip was empty before the call, so an account still missing shows that the fractions
        // are checked ahead of the first header write.
        EXPECT_EQ(text(slip->header, "KODU"), QString()) << "nothing of the header written";
        EXPECT_EQ(slip->lines.recordCount(), 0);
    }

    // The slip starts with one good line, so the refusal must take away just the line it had
    // begun. The Browse state shows that no half-filled row is left open for the next call to trip
    // over.
    const auto slip = newSlip();
    ASSERT_TRUE(add(*slip, order, screws(1)));
    SlipLineValues unknown = screws(2);
    unknown.cStokkod = QStringLiteral("YOK");
    EXPECT_FALSE(add(*slip, order, unknown)) << "the item's check reaches the caller";
    EXPECT_EQ(slip->lines.recordCount(), 1);
    EXPECT_EQ(slip->lines.state(), platform::Dataset::State::Browse);
}

// A line taken over from a waybill stays silently; one of an order line or
// a request stays after its warning; the slip's own line goes.
TEST_P(AddLines, LinesOfOtherDocumentsCannotBeDeleted)
{
    // The first three rows each set one link to another document. In the last IFISNO is 0, which
    // counts as no waybill, so the line is the slip's own and may go.
    const struct
    {
        const char *column;
        double value;
        bool deleted;
        QStringList told;
    } cases[] = {
        {"IFISNO", 7, false, {}},
        {"SIPHNO", 12, false, {invoicing::messages::OrderLinked}},
        {"TALEPNO", 3, false, {invoicing::messages::RequestLinked}},
        {"IFISNO", 0, true, {}},
    };
    for (const auto &c : cases) {
        const auto slip = newSlip();
        ASSERT_TRUE(add(*slip, order, screws(1)));
        platform::Dataset &l = slip->lines;
        // The link is written straight into the posted line, which spares the test a real waybill,
        // order or request. The line is posted again so that the deletion starts from a settled
        // row.
        l.edit();
        l.fieldByName(QLatin1String(c.column)).setValue(c.value);
        l.post();
        messages.takeTexts();
        // False means the deletion was refused. The record count is checked as well, so a refusal
        // that removed the line anyway would be caught.
        EXPECT_EQ(run([&] { l.deleteRecord(); }), c.deleted) << c.column << " " << c.value;
        EXPECT_EQ(l.recordCount(), c.deleted ? 0 : 1) << c.column << " " << c.value;
        EXPECT_EQ(messages.takeTexts(), c.told) << c.column << " " << c.value;
        // Asked for the waybill case only: such a line is closed to changes as well as to
        // deletion.
        if (!c.deleted && QLatin1String(c.column) == QLatin1String("IFISNO")) {
            EXPECT_FALSE(invoicing::irssatirkont(l)) << "its item and quantity are kept too";
        }
    }
}

// The waybills behind the slip's lines and the orders of its order lines,
// each once, in ascending order; a line outside any order adds nothing.
TEST_P(AddLines, TheSummaryListsTheWaybillsAndOrdersOnce)
{
    // The numbers run against the keys, order 1 being S-2 and order 2 being S-1, so sorting by key
    // and sorting by document number give different results.
    exec("INSERT INTO SIPM (SIPNO, EVRAKNO, KODU) VALUES (1, 'S-2', '120'), (2, 'S-1', '120')");
    exec("INSERT INTO SIPH (SIPHNO, SIPNO) VALUES (11, 1), (12, 2)");
    // Slip 50 has three lines over two waybills, with 101 named twice, and the line with SIPHNO 0
    // belongs to no order. The line of slip 51 must not show up in the summary of slip 50.
    exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, IFISNO, SIPHNO) VALUES "
         "(1, 50, 'VIDA', 102, 0), (2, 50, 'VIDA', 101, 11), (3, 50, 'VIDA', 101, 12), (4, 51, 'VIDA', 103, 0)");

    // The waybills this slip invoiced, by date: 102 the earlier.
    db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, EVRAKNO, TARIH, FATFISNO) VALUES "
                             "(101, 'IRS-101', :LATER, 50), (102, 'IRS-102', :EARLIER, 50), (103, 'IRS-103', :EARLIER, 51)"),
              {{QStringLiteral("LATER"), onDay(2025, 3, 5)}, {QStringLiteral("EARLIER"), onDay(2025, 3, 4)}});

    const invoicing::WaybillSummary summary = invoicing::readWaybillSummary(session(), 50.0);
    EXPECT_EQ(summary.TIRSNO, QStringLiteral("101,102"));
    // The numbers above are sorted by value, but document numbers and dates follow the waybills'
    // dates, with 102 of 4 March ahead of 101 of 5 March. The texts can therefore not be paired by
    // position: 101 stands first in one and IRS-102 first in the other.
    EXPECT_EQ(summary.TIRSEVRNO, QStringLiteral("IRS-102,IRS-101"));
    EXPECT_EQ(summary.TIRSTARIH, QStringLiteral("04.03.2025,05.03.2025"));
    EXPECT_EQ(summary.TSIPEVRNO, QStringLiteral("S-1,S-2"));

    const auto slip = newSlip();
    // The slip here only lends its summary dataset; the slip number to sum up is passed on its
    // own. The second call must replace the row of the first and not add another.
    invoicing::topluirsaliye(session(), 50.0, slip->topluirs);
    invoicing::topluirsaliye(session(), 51.0, slip->topluirs);
    ASSERT_EQ(slip->topluirs.recordCount(), 1) << "one row, written again";
    EXPECT_EQ(text(slip->topluirs, "TIRSNO"), QStringLiteral("103"));
    // The first call had filled this with S-1 and S-2. Slip 51 has no order line, so the field has
    // to be cleared and not just left alone.
    EXPECT_EQ(text(slip->topluirs, "TSIPEVRNO"), QString());
}

// Runs the tests above on the database backends, the summary's queries included.
VEXA_INSTANTIATE_BACKENDS(AddLines);

} // namespace
