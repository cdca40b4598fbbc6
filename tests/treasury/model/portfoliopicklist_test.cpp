// The portfolio list as a voucher picks from it and as the menu browses it,
// on both backends: the state table decides which items a kind lists, the
// marks and the panel follow the user's choice, and the marked rows become
// the voucher's lines.

#include "treasury/cheques/portfolioitem.h"
#include "treasury/cheques/portfoliopicklist.h"
#include "treasury/cheques/portfoliotables.h"
#include "treasury/cheques/portfoliovoucher.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QSet>

using namespace vexa;
using namespace vexa::treasury;
using namespace Qt::StringLiterals;

namespace {

constexpr PortfolioFamily PickFamilies[] = {PortfolioFamily::Cheque, PortfolioFamily::Note};
const QDate PickVoucherDate(2024, 3, 5);

/// Portfolio rows written straight into the family's tables.
class PortfolioPickList : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('K', 'Kaya Ticaret'), ('L', 'Lale Gıda')"_s);
    }

    void voucher(PortfolioFamily family, int borefno, const QString &kind, const QString &account, const QString &bank)
    {
        db().exec(u"INSERT INTO "_s + portfolioTables(family).vouchers
                      + u" (BOREFNO, ISLEMTUR, TARIH, KODU, BKODU) VALUES (:B, :I, :T, :K, :BK)"_s,
                  {{u"B"_s, borefno},
                   {u"I"_s, kind},
                   {u"T"_s, platform::civilDateTime(PickVoucherDate)},
                   {u"K"_s, account},
                   {u"BK"_s, bank}});
    }

    void item(PortfolioFamily family, int erefno, bool own, double amount = 100, int dueInDays = 30)
    {
        db().exec(u"INSERT INTO "_s + portfolioTables(family).items
                      + u" (EREFNO, FIRCEK, TUTAR, TUTARTL, VADE, BKODU, BANKA, CEKNO, BORCLU) "
                        "VALUES (:E, :F, :T, :T, :V, 'OB', 'Ziraat', :N, 'Borçlu A')"_s,
                  {{u"E"_s, erefno},
                   {u"F"_s, own ? u"E"_s : u"H"_s},
                   {u"T"_s, amount},
                   {u"V"_s, platform::civilDateTime(PickVoucherDate.addDays(dueInDays))},
                   {u"N"_s, QString::number(erefno)}});
    }

    void movement(PortfolioFamily family, int ehrefno, int erefno, int borefno, const QString &state)
    {
        db().exec(u"INSERT INTO "_s + portfolioTables(family).movements
                      + u" (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (:H, :E, :B, :D)"_s,
                  {{u"H"_s, ehrefno}, {u"E"_s, erefno}, {u"B"_s, borefno}, {u"D"_s, state}});
    }

    /// An item entered on a "51" voucher of `account` and moved on by a
    /// voucher of `kind`, the voucher numbered after the item.
    void enteredThenMoved(PortfolioFamily family, int erefno, const QString &account, const QString &kind,
                          const QString &currentAccount, const QString &bank)
    {
        item(family, erefno, false);
        voucher(family, erefno * 10, u"51"_s, account, QString());
        movement(family, erefno * 10, erefno, erefno * 10, u"PO"_s);
        if (kind == u"51"_s)
            return;
        voucher(family, erefno * 10 + 1, kind, currentAccount, bank);
        movement(family, erefno * 10 + 1, erefno, erefno * 10 + 1, portfolioKind(family, kind)->state);
    }

    QList<double> listed(PortfolioFamily family, const PortfolioPickRequest &request,
                         PortfolioListMode mode = PortfolioListMode::Pick)
    {
        readPortfolioList(session(), m_rows, family, mode, request);
        QList<double> items;
        for (int recNo = 1; recNo <= m_rows.recordCount(); ++recNo)
            items << m_rows.valueAt(recNo, m_rows.fieldByName(u"EREFNO"_s).index()).toDouble();
        std::sort(items.begin(), items.end());
        return items;
    }

    static PortfolioPickRequest request(PortfolioFamily family, const QString &kind, const QString &account = {},
                                        const QString &bank = {}, const QList<double> &items = {})
    {
        return {.family = family, .kind = kind, .account = account, .bank = bank, .date = PickVoucherDate, .items = items};
    }

    QString value(const QString &field) { return m_rows.fieldByName(field).asString(); }

    bool locate(double erefno) { return m_rows.locate(u"EREFNO"_s, erefno); }

    platform::MemoryDataset m_rows;
};

TEST_P(PortfolioPickList, EachKindListsExactlyTheItemsTheStateTableLetsItMove)
{
    // Every item's facts against every kind: the latest state of each kind,
    // own and received, entered by K, by L or not on a "51" at all, its
    // current voucher of K at bank B or of L at bank C.
    const QStringList states = {u"PO"_s, u"CI"_s, u"TK"_s, u"TM"_s, u"MI"_s, u"PT"_s, u"BT"_s, u"PK"_s, u"BK"_s, u"MP"_s,
                                u"BP"_s, u"MK"_s, u"KA"_s, u"FI"_s, u"FT"_s, u"KT"_s, u"KO"_s, u"CT"_s, u"FO"_s};
    struct Party { QString account, bank; };
    const Party parties[] = {{u"K"_s, u"B"_s}, {u"L"_s, u"C"_s}};
    const QString entries[] = {u"K"_s, u"L"_s, QString()};
    for (const PortfolioFamily family : PickFamilies) {
        QHash<int, PortfolioItemFacts> facts;
        int erefno = 0;
        for (const QString &state : states)
            for (const bool own : {true, false})
                for (const QString &entry : entries)
                    for (const Party &party : parties) {
                        if (state == u"PO"_s && entry.isEmpty())
                            continue;
                        ++erefno;
                        item(family, erefno, own);
                        int movementNo = erefno * 10;
                        if (!entry.isEmpty()) {
                            voucher(family, movementNo, u"51"_s, entry, party.bank);
                            movement(family, movementNo, erefno, movementNo, u"PO"_s);
                        }
                        if (state != u"PO"_s || entry.isEmpty()) {
                            ++movementNo;
                            voucher(family, movementNo, u"52"_s, party.account, party.bank);
                            movement(family, movementNo, erefno, movementNo, state);
                        }
                        const bool enteredHere = movementNo == erefno * 10;
                        facts.insert(erefno, {.latestState = state,
                                              .own = own,
                                              .currentAccount = enteredHere ? entry : party.account,
                                              .currentBank = party.bank,
                                              .entryAccount = entry});
                    }
        for (int code = 51; code <= 69; ++code) {
            const PortfolioKind *kind = portfolioKind(family, QString::number(code));
            if (!kind)
                continue;
            QList<double> expected;
            for (auto it = facts.cbegin(); it != facts.cend(); ++it)
                if (kindMovesItem(*kind, it.value(), u" K"_s, u"B "_s))
                    expected << it.key();
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(listed(family, request(family, kind->code, u" K"_s, u"B "_s)), expected)
                << qPrintable(portfolioTables(family).items) << " " << code;
        }
    }
}

TEST_P(PortfolioPickList, TheRowsVoucherIsTheCurrentOneButForAReturnWhereItIsTheEntryVoucher)
{
    for (const PortfolioFamily family : PickFamilies) {
        // 1 and 2 with bank B, 3 with bank C, 4 still in the portfolio.
        enteredThenMoved(family, 1, u"K"_s, u"53"_s, {}, u"B"_s);
        enteredThenMoved(family, 2, u"L"_s, u"54"_s, {}, u"B"_s);
        enteredThenMoved(family, 3, u"K"_s, u"53"_s, {}, u"C"_s);
        enteredThenMoved(family, 4, u"K"_s, u"51"_s, {}, {});
        enteredThenMoved(family, 5, u"L"_s, u"51"_s, {}, {});
        EXPECT_EQ(listed(family, request(family, u"57"_s, {}, u"B"_s)), (QList<double>{1, 2}));
        ASSERT_TRUE(locate(2));
        EXPECT_EQ(value(u"ISLEMTUR"_s), u"54"_s);
        EXPECT_EQ(value(u"BKODU"_s), u"B"_s);
        EXPECT_EQ(value(u"DURUM"_s), u"TM"_s);
        EXPECT_EQ(value(u"CEKDURUM"_s), u"Banka teminata ver."_s);

        // Entered by K: the one in the portfolio and the one the bank returns.
        enteredThenMoved(family, 6, u"K"_s, u"58"_s, {}, {});
        EXPECT_EQ(listed(family, request(family, u"55"_s, u"K"_s)), (QList<double>{4, 6}));
        ASSERT_TRUE(locate(6));
        EXPECT_EQ(value(u"ISLEMTUR"_s), u"51"_s);
        EXPECT_EQ(value(u"CKODU"_s), u"K"_s);
        EXPECT_EQ(value(u"XFIRMA"_s), u"Kaya Ticaret"_s);
        EXPECT_EQ(value(u"DURUM"_s), u"PK"_s);

        EXPECT_TRUE(listed(family, request(family, u"51"_s, u"K"_s)).isEmpty());
        EXPECT_EQ(listed(family, request(family, u"66"_s)), (QList<double>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(listed(family, request(family, u"55"_s, u"K"_s), PortfolioListMode::Browse),
                  (QList<double>{1, 2, 3, 4, 5, 6}));
        ASSERT_TRUE(locate(3));
        EXPECT_EQ(value(u"ISLEMTUR"_s), u"53"_s);
        EXPECT_EQ(value(u"OKUNDU"_s), u" "_s);
    }
}

TEST_P(PortfolioPickList, MarksRunEHEWhileAnItemOnTheVoucherStaysXAndThePanelCountsTheMarkedOnly)
{
    const PortfolioFamily family = PortfolioFamily::Cheque;
    item(family, 1, false, 100, 10);
    item(family, 2, false, 300, 30);
    item(family, 3, false, 1000, 90);
    item(family, 4, false, 5000, 60);
    voucher(family, 10, u"51"_s, u"K"_s, {});
    for (int i = 1; i <= 4; ++i)
        movement(family, i, i, 10, u"PO"_s);
    EXPECT_EQ(listed(family, request(family, u"52"_s, u"K"_s, {}, {3})), (QList<double>{1, 2, 3, 4}));

    ASSERT_TRUE(locate(3));
    EXPECT_EQ(value(u"OKUNDU"_s), u"X"_s);
    EXPECT_FALSE(cksecim(m_rows));
    EXPECT_EQ(value(u"OKUNDU"_s), u"X"_s);

    ASSERT_TRUE(locate(4));
    QStringList marks;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cksecim(m_rows));
        marks << value(u"OKUNDU"_s);
    }
    EXPECT_EQ(marks, (QStringList{u"E"_s, u"H"_s, u"E"_s}));
    EXPECT_TRUE(cksecim(m_rows)); // 4 unmarked again: "H" does not count

    for (const double erefno : {1.0, 2.0}) {
        ASSERT_TRUE(locate(erefno));
        cksecim(m_rows);
    }
    const PortfolioPickPanel panel = ckchoihes(m_rows, PickVoucherDate);
    EXPECT_EQ(panel.count, 2);
    EXPECT_DOUBLE_EQ(panel.days, 25);
    EXPECT_DOUBLE_EQ(panel.total, 400);
    EXPECT_EQ(panel.averageDue, PickVoucherDate.addDays(25));

    // Amounts that cancel out weigh the days by the plain sum.
    ASSERT_TRUE(locate(2));
    m_rows.edit();
    m_rows.fieldByName(u"TUTAR"_s).setValue(-100);
    m_rows.post();
    const PortfolioPickPanel even = ckchoihes(m_rows, PickVoucherDate);
    EXPECT_DOUBLE_EQ(even.total, 0);
    EXPECT_DOUBLE_EQ(even.days, 100 * 10 - 100 * 30);
    EXPECT_EQ(even.averageDue, PickVoucherDate.addDays(-2000));

    const QList<PortfolioLine> lines = markedPortfolioLines(m_rows, family);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).EREFNO, 1);
    EXPECT_EQ(lines.at(1).EREFNO, 2);
}

/// A voucher that only keeps what it is given.
struct Collector final : PortfolioPickTarget
{
    PortfolioPickRequest pickRequest() const override { return {}; }
    void appendPicked(const QList<PortfolioLine> &picked) override { lines << picked; }
    QList<PortfolioLine> lines;
};

TEST_P(PortfolioPickList, TheMarkedRowsBecomeLinesWithTheItemsFieldsAndNothingGoesToAClosedVoucher)
{
    for (const PortfolioFamily family : PickFamilies) {
        db().exec(u"INSERT INTO "_s + portfolioTables(family).items
                      + u" (EREFNO, FIRCEK, BKODU, BANKA, SUBE, HESAPNO, CEKNO, BORCLU, VADE, TUTAR, DOVKOD, DOVKUR, "
                        "TUTARTL) VALUES (7, 'E', 'B1', 'Garanti', 'Kadıköy', 'TR12', 'A-17', 'Ahmet', :V, 250, 'USD', "
                        "30.5, 7625)"_s,
                  {{u"V"_s, platform::civilDateTime(QDate(2024, 6, 30))}});
        if (family == PortfolioFamily::Note)
            db().exec(u"UPDATE SENM SET KEFILADI = 'Kefil Ali', KEFILADR = 'Moda', KEFILVNO = '123', KEFILTEL = '555' "
                      "WHERE EREFNO = 7"_s);
        voucher(family, 20, u"52"_s, u"L"_s, {});
        movement(family, 20, 7, 20, u"CI"_s);
        EXPECT_EQ(listed(family, request(family, u"64"_s, u"L"_s)), (QList<double>{7}));
        ASSERT_TRUE(cksecim(m_rows));

        const QString closed = family == PortfolioFamily::Cheque ? u"Çek giriş ekranı kapatılmış"_s
                                                                 : u"Senet giriş ekranı kapatılmış"_s;
        messages.clear();
        EXPECT_FALSE(cekkart_aktar(m_rows, family, nullptr));
        EXPECT_EQ(messages.takeTexts(), QStringList{closed});

        Collector voucher;
        EXPECT_TRUE(cekkart_aktar(m_rows, family, &voucher));
        ASSERT_EQ(voucher.lines.size(), 1);
        const PortfolioLine &line = voucher.lines.first();
        const QStringList got = {line.FIRCEK,  line.BKODU,  line.BANKA,    line.SUBE,     line.HESAPNO,  line.CEKNO,
                                 line.BORCLU,  line.DOVKOD, line.KEFILADI, line.KEFILADR, line.KEFILVNO, line.KEFILTEL};
        const bool note = family == PortfolioFamily::Note;
        EXPECT_EQ(got, (QStringList{u"E"_s, u"B1"_s, u"Garanti"_s, u"Kadıköy"_s, u"TR12"_s, u"A-17"_s, u"Ahmet"_s,
                                    u"USD"_s, note ? u"Kefil Ali"_s : QString(), note ? u"Moda"_s : QString(),
                                    note ? u"123"_s : QString(), note ? u"555"_s : QString()}));
        EXPECT_EQ(line.EREFNO, 7);
        EXPECT_EQ(line.VADE, QDate(2024, 6, 30));
        EXPECT_DOUBLE_EQ(line.TUTAR, 250);
        EXPECT_DOUBLE_EQ(line.DOVKUR, 30.5);
        EXPECT_DOUBLE_EQ(line.TUTARTL, 7625);
        EXPECT_EQ(line.EHREFNO, 0); // the movement is the voucher's new one
    }
}

TEST_P(PortfolioPickList, TheItemsCardShowsItsMovementsInVoucherOrderAndNothingForAGoneNumber)
{
    for (const PortfolioFamily family : PickFamilies) {
        item(family, 1, false, 100);
        // The collection's voucher has the lower number, its movement the higher.
        voucher(family, 30, u"51"_s, u"K"_s, {});
        voucher(family, 25, u"53"_s, {}, u"B"_s);
        voucher(family, 40, u"57"_s, {}, u"B"_s);
        movement(family, 300, 1, 30, u"PO"_s);
        movement(family, 301, 1, 40, u"BT"_s);
        movement(family, 302, 1, 25, u"TK"_s);
        platform::MemoryDataset card, moves;
        ASSERT_TRUE(readPortfolioItem(session(), family, 1, card, moves));
        EXPECT_EQ(card.fieldByName(u"CEKNO"_s).asString(), u"1"_s);
        QStringList got;
        for (moves.first(); !moves.eof(); moves.next())
            got << QString::number(moves.fieldByName(u"BOREFNO"_s).asFloat()) + u" "_s + moves.fieldByName(u"CEKDURUM"_s).asString();
        EXPECT_EQ(got, (QStringList{u"25 Banka tahsile ver."_s, u"30 Portföye girdi"_s, u"40 Bankada tahsil edi."_s}));

        EXPECT_FALSE(readPortfolioItem(session(), family, 2, card, moves));
        EXPECT_TRUE(card.isEmpty());
        EXPECT_TRUE(moves.isEmpty());
    }
}

VEXA_INSTANTIATE_BACKENDS(PortfolioPickList);

} // namespace
