#include "quotations/conversion/quotationorder.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::QuotationOrderLine;
using quotations::QuotationOrderSource;

namespace {

/// A sales quotation 42 of account C1 at its frozen rates (dollar 30, euro
/// 35, sterling 40, yen 0.2), accepted, in the local currency "TL".
QuotationOrderSource source()
{
    QuotationOrderSource s;
    quotations::TeklifRow &q = s.quotation;
    q.FISNO = 42;
    q.FISTURU = u"Verilen"_s;
    q.KODU = u"C1"_s;
    q.EVRAKNO = u"T-42"_s;
    q.HAZIRLAYAN = u"P1"_s;
    q.HAZIRLAYA2 = u"Ek"_s;
    q.DOVKOD = u"TL"_s;
    q.TAKIPREFNO = u"C1_240305"_s;
    q.TESLIMTAR = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    q.FKDV = 20;
    q.SISKONTO = 5;
    q.GENTOPC = 1200;
    q.PRJNO = 3;
    q.TEKACIK15 = u"son"_s;
    q.USDDOVKUR = 30;
    q.EURODOVKUR = 35;
    q.STERLINDOVKUR = 40;
    q.YENDOVKUR = 0.2;
    s.today = QDate(2024, 3, 5);
    s.accountTerm = 30;
    s.localCurrency = u"TL"_s;
    s.note = u"düz metin"_s;
    return s;
}

QuotationOrderLine line(double refno, double sirano, const char *stock, const char *type, double quantity = 1,
                        double parent = 0, const char *currency = "TL")
{
    QuotationOrderLine l;
    l.line.REFNO = refno;
    l.line.SIRANO = sirano;
    l.line.REFNOK = parent;
    l.line.STOKKOD = QString::fromUtf8(stock);
    l.line.MIKTAR = quantity;
    l.line.DOVKOD = QString::fromUtf8(currency);
    l.line.KDV = 20;
    l.stockType = QString::fromUtf8(type);
    return l;
}

QStringList stocks(const documents::OrderDraft &draft)
{
    QStringList codes;
    for (const QVariantMap &l : draft.lines)
        codes << l.value(u"STOKKOD"_s).toString();
    return codes;
}

// Only package cards stay out: their components follow the package's place,
// a card without a type and a line without a card stay, blank stocks and
// quantities of 0 or less go.
TEST(QuotationOrderDraft, LinesAreChosenAndOrderedByTheirPlace)
{
    QuotationOrderSource s = source();
    s.lines = {line(1, 30, "SON", "S"),          line(2, 10, "PAKET", "P"),   line(3, 50, "PARCA2", "S", 2, 2),
               line(4, 40, "PARCA1", "S", 1, 2), line(5, 20, "TIPSIZ", ""),   line(6, 25, "", "S"),
               line(7, 26, "SIFIR", "S", 0),     line(8, 5, "ILK", "S")};
    const documents::OrderDraft draft = quotations::quotationOrderDraft(s);
    EXPECT_EQ(stocks(draft), (QStringList{u"ILK"_s, u"PARCA1"_s, u"PARCA2"_s, u"TIPSIZ"_s, u"SON"_s}));
    EXPECT_EQ(draft.ending, documents::OrderDraft::Ending::Save);

    s.lines = {line(2, 10, "PAKET", "P")};
    EXPECT_TRUE(quotations::quotationOrderDraft(s).lines.isEmpty()) << "a package alone gives a header without lines";
}

// A line takes the frozen rate of its letter, sterling and yen too; the
// local currency and any other code 0.
TEST(QuotationOrderDraft, ALineTakesTheFrozenRateOfItsLetter)
{
    QuotationOrderSource s = source();
    const struct
    {
        const char *currency;
        double rate;
    } cases[] = {{"D", 30}, {"E", 35}, {"S", 40}, {"Y", 0.2}, {"TL", 0}, {"CHF", 0}};
    double refno = 0;
    for (const auto &c : cases) {
        ++refno;
        s.lines << line(refno, refno, "VIDA", "S", 1, 0, c.currency);
    }
    const documents::OrderDraft draft = quotations::quotationOrderDraft(s);
    ASSERT_EQ(draft.lines.size(), std::size(cases));
    for (int i = 0; i < draft.lines.size(); ++i) {
        SCOPED_TRACE(cases[i].currency);
        EXPECT_DOUBLE_EQ(draft.lines.at(i).value(u"DOVKUR"_s).toDouble(), cases[i].rate);
    }
}

// The header: the kind's opposite, the working date and the term's due
// date, the quotation's key, number, preparer, note as text and totals;
// every line the account as its user.
TEST(QuotationOrderDraft, TheHeaderFollowsTheQuotation)
{
    QuotationOrderSource s = source();
    s.lines = {line(1, 1, "VIDA", "S", 3)};
    const documents::OrderDraft draft = quotations::quotationOrderDraft(s);
    const QVariantMap &h = draft.header;
    EXPECT_EQ(h.value(u"FISTURU"_s).toString(), u"Alınan"_s);
    EXPECT_EQ(h.value(u"TARIH"_s).toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(h.value(u"FVADE"_s).toDateTime().date(), QDate(2024, 4, 4));
    EXPECT_FALSE(h.value(u"SEVKTAR"_s).toDateTime().isValid());
    EXPECT_EQ(h.value(u"TESLIMTAR"_s).toDateTime().date(), QDate(2024, 4, 1));
    EXPECT_EQ(h.value(u"TEKREFNO"_s).toDouble(), 42);
    EXPECT_EQ(h.value(u"ISSIPNOT"_s).toString(), u"T-42"_s);
    EXPECT_EQ(h.value(u"SIPALAN"_s).toString() + h.value(u"ACIKLAMA2"_s).toString(), u"P1Ek"_s);
    EXPECT_EQ(h.value(u"SIPACIK"_s).toString(), u"düz metin"_s);
    EXPECT_EQ(h.value(u"EVRAKNO"_s).toString(), QString());
    EXPECT_EQ(h.value(u"TEKACIK15"_s).toString(), u"son"_s);
    EXPECT_EQ(h.value(u"SISKONTO"_s).toDouble() + h.value(u"GENTOPC"_s).toDouble() + h.value(u"PRJNO"_s).toDouble(), 1208);
    const QVariantMap &l = draft.lines.first();
    EXPECT_EQ(l.value(u"KULLANICI"_s).toString(), u"C1"_s);
    EXPECT_EQ(l.value(u"MIKTAR"_s).toDouble(), 3);
    EXPECT_EQ(l.value(u"KDV"_s).toInt(), 20);

    s.quotation.FISTURU = u"Alınan"_s;
    EXPECT_EQ(quotations::quotationOrderDraft(s).header.value(u"FISTURU"_s).toString(), u"Verilen"_s);
}

} // namespace
