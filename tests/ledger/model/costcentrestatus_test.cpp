// The cost-centre status report's rows on both backends: each cost centre
// with its whole subtree's postings, the range and the options, and the
// total over the main cost centres only.
#include "ledger/reports/costcentrestatus.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Posts six lines on a three-level tree and compares the report's rows, and the total made from
// them, as text. costCentreStatus() gives the rows that the options choose, and
// costCentreStatusTotal() works on those rows alone, so the total depends on what the options left
// in. Both tests start from the options of year().
class CostCentreStatus : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, MASMERADI) VALUES ('M1', 'Üretim Genel Müdürlüğü Merkez'), "
                  "('M1.01', 'Hat'), ('M1.01.01', 'Pres'), ('M1.02', 'Boya'), ('M2', 'Satış')"_s);
        // The fifth line is the special voucher, of type 55. The sixth falls one day after the
        // year, so its 500 must appear nowhere.
        const struct
        {
            int refNo;
            QDate date;
            const char16_t *type;
            const char16_t *centre;
            double borc, alacak;
        } lines[] = {
            {1, QDate(2024, 2, 1), u"54", u"M1.01.01", 100, 0}, {2, QDate(2024, 2, 2), u"54", u"M1.02", 0, 40},
            {3, QDate(2024, 2, 3), u"54", u"M2", 10, 0},        {4, QDate(2024, 2, 4), u"54", u"M2", 0, 10},
            {5, QDate(2024, 2, 5), u"55", u"M1.01.01", 5, 0},   {6, QDate(2025, 1, 1), u"54", u"M1.02", 500, 0},
        };
        for (const auto &l : lines)
            db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, MASMERKOD, BORCTL, ALACAKTL) "
                      "VALUES (:REFNO, 1, :TARIH, :FISTURU, '770', :MASMERKOD, :BORCTL, :ALACAKTL)"_s,
                      {{u"REFNO"_s, l.refNo},
                       {u"TARIH"_s, platform::civilDateTime(l.date, QTime(9, 0))},
                       {u"FISTURU"_s, QString::fromUtf16(l.type)},
                       {u"MASMERKOD"_s, QString::fromUtf16(l.centre)},
                       {u"BORCTL"_s, l.borc},
                       {u"ALACAKTL"_s, l.alacak}});
    }

    static QStringList texts(const QList<ledger::CostCentreStatusRow> &rows)
    {
        QStringList out;
        for (const ledger::CostCentreStatusRow &r : rows)
            out << u"%1|%2|%3|%4|%5"_s.arg(r.MASMERKOD).arg(r.BORC).arg(r.ALACAK).arg(r.BBAK).arg(r.ABAK);
        return out;
    }

    ledger::CostCentreStatusOptions year() const
    {
        // The end is the last millisecond of 31 December, so a posting at any hour of that day is
        // inside the range.
        return {.from = platform::civilDateTime(QDate(2024, 1, 1)),
                .to = platform::civilDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))};
    }
};

TEST_P(CostCentreStatus, EachCostCentreHoldsItsWholeSubtreeAndTheTotalCountsMainOnesOnce)
{
    const QList<ledger::CostCentreStatusRow> rows = ledger::costCentreStatus(db(), year());
    // M1 has no postings of its own: 100 + 5 from M1.01.01 and 40 from M1.02 leave 65 on the debit
    // side. M2's 10 and 10 cancel, yet its row stays. The total is M1 + M2, 115 and 50; adding all
    // five rows would count the 105 three times.
    EXPECT_EQ(texts(rows), (QStringList{u"M1|105|40|65|0"_s, u"M1.01|105|0|105|0"_s, u"M1.01.01|105|0|105|0"_s,
                                        u"M1.02|0|40|0|40"_s, u"M2|10|10|0|0"_s}));
    // The stored name is longer; the row carries its first 20 characters.
    EXPECT_EQ(rows[0].MASMERADI, u"Üretim Genel Müdürlü"_s);
    EXPECT_TRUE(rows[0].isMain());
    EXPECT_TRUE(rows[1].isIntermediate());
    EXPECT_EQ(texts({ledger::costCentreStatusTotal(rows)}), QStringList{u"|115|50|65|0"_s});
}

TEST_P(CostCentreStatus, TheOptionsAndTheCodeRangeChooseTheRowsAndTheirLines)
{
    // Each call starts from a fresh year(), so no option carries over to the next case. The total
    // comes last, with an empty code.
    const auto with = [this](auto change) {
        ledger::CostCentreStatusOptions o = year();
        change(o);
        const QList<ledger::CostCentreStatusRow> rows = ledger::costCentreStatus(db(), o);
        return texts(rows) << texts({ledger::costCentreStatusTotal(rows)});
    };
    EXPECT_EQ(with([](auto &o) { o.specialVouchers = false; }),
              (QStringList{u"M1|100|40|60|0"_s, u"M1.01|100|0|100|0"_s, u"M1.01.01|100|0|100|0"_s, u"M1.02|0|40|0|40"_s,
                           u"M2|10|10|0|0"_s, u"|110|50|60|0"_s}));
    EXPECT_EQ(with([](auto &o) { o.detail = false; }), (QStringList{u"M1|105|40|65|0"_s, u"M2|10|10|0|0"_s, u"|115|50|65|0"_s}));
    // Both ends of the range are below M1, so without the detail no row is left and the total is
    // zero.
    EXPECT_EQ(with([](auto &o) {
                  o.detail = false;
                  o.fromCode = u"M1.01"_s;
                  o.toCode = u"M1.02"_s;
              }),
              QStringList{u"|0|0|0|0"_s});
    // M1.02 is listed but is not a main cost centre, so the total holds only M2's 10 and 10.
    EXPECT_EQ(with([](auto &o) { o.fromCode = u"M1.02"_s; }), (QStringList{u"M1.02|0|40|0|40"_s, u"M2|10|10|0|0"_s, u"|10|10|0|0"_s}));
    // The range chooses rows, not postings: M1 keeps the 40 of M1.02, although M1.02 itself is
    // outside the range.
    EXPECT_EQ(with([](auto &o) { o.toCode = u"M1.01"_s; }),
              (QStringList{u"M1|105|40|65|0"_s, u"M1.01|105|0|105|0"_s, u"|105|40|65|0"_s}));
}

VEXA_INSTANTIATE_BACKENDS(CostCentreStatus);

} // namespace
